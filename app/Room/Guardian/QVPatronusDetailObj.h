#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// One guardian of a room, as the guardian list ("psUpdate") carries it.
class QVPatronusDetailObj : public base::Object {
    QV_CLASS(QVPatronusDetailObj, base::Object)
public:
    std::shared_ptr<base::String> userId;   // "u"
    bool isSuper = false;                   // "i"
    std::int64_t guizuLevel = 0;            // "l"
    std::shared_ptr<base::String> faceUrl;  // "f"
    bool isOnline = false;                  // "io"
    std::int64_t leftDays = 0;              // "ld"
    std::int64_t leftHours = 0;             // "lh"
    std::shared_ptr<base::String> nickName; // "n"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
};
