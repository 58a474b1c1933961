#pragma once

// One fan on a check-in board. Parsed with its board, then main thread.

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
}

class QVFGCheckinUser : public base::Object {
    QV_CLASS(QVFGCheckinUser, base::Object)
public:
    // Null for anything that is not a dictionary.
    static std::shared_ptr<QVFGCheckinUser> itemWithDic(const base::ObjectPtr& dic);

    std::shared_ptr<base::String> uid;       // "uid"
    std::uint64_t level = 0;                 // "ul"
    std::uint64_t role = 0;                  // "role"
    std::shared_ptr<base::String> name;      // "nn"
    std::shared_ptr<base::String> avatarURL; // "fu"
    std::int64_t timestamp = 0;              // "tt", milliseconds
    std::uint64_t rank = 0;                  // position on the board, from 1; set by the board
};
