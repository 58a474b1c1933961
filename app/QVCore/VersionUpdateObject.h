#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// The server's answer about newer versions, from "v1/ios/check" or a
// "VERSION_UPGRAD" reply.
class VersionUpdateObject : public base::Object {
    QV_CLASS(VersionUpdateObject, base::Object)
public:
    enum Tactics : std::int64_t { None = 0, Optional = 1, Forced = 2 };

    VersionUpdateObject();
    // Reads "link", "version" and "tactics"; missing texts become "", a
    // missing or unreadable tactic 0.
    static std::shared_ptr<VersionUpdateObject> initWithDic(const std::shared_ptr<base::Dictionary>& dic);

    std::shared_ptr<base::String> link;         // the download page
    std::shared_ptr<base::String> lastVersion;  // the newest version
    std::int64_t type = 0;                       // 1 optional, 2 forced, anything else nothing

    bool isForced() const { return type == Forced; }
};
