#pragma once

// One room activity as the activity list stores it (the server's item).

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
class URL;
} // namespace base

class QVActivityObject : public base::Object {
    QV_CLASS(QVActivityObject, base::Object)
public:
    std::shared_ptr<base::String> imageUrl; // "midUrl"
    std::shared_ptr<base::String> name;     // "name"
    std::int64_t startTime = 0;             // "start", ms since 1970
    std::int64_t endTime = 0;               // "end", ms since 1970
    std::shared_ptr<base::URL> webUrl;      // "link", blanks trimmed
    // 0 every room type, 1 show rooms (type 0), 2 phone broadcasts (type 8).
    std::uint64_t type = 0;                 // "adPattern"

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();
    bool modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>& dictionary);
};
