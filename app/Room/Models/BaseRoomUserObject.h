#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// The base of the user entries of room lists (ranks, contributions, visits).
class BaseRoomUserObject : public base::Object {
    QV_CLASS(BaseRoomUserObject, base::Object)
public:
    std::shared_ptr<base::String> userId;   // "userId", decimal text of a 64-bit id
    std::shared_ptr<base::String> faceUrl;  // "faceUrl"
    std::shared_ptr<base::String> nickName; // "nickName"
    std::int64_t gender = 0;                // "gender"
    std::int64_t level = 0;                 // "userLevel" when present (even null), else "level"

    static std::shared_ptr<BaseRoomUserObject> initWithDic(const base::ObjectPtr& dictionary);

protected:
    // Fills the fields above; subclasses call it before reading their own.
    void readBaseFields(const base::ObjectPtr& dictionary);
};
