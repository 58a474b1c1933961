#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// The stream descriptor of a room's video ("stream" block), and the result
// of resolving it through the play-list resolver.
class StreamInfoObject : public base::Object {
    QV_CLASS(StreamInfoObject, base::Object)
public:
    std::int64_t appID = 0;                 // "appId"
    std::shared_ptr<base::String> token;    // "token"
    std::int32_t definition = 0;            // "definition"
    std::shared_ptr<base::String> alias;    // "alias"
    std::shared_ptr<base::String> streamID; // set by the resolution
    std::shared_ptr<base::String> plurl;    // "plUrl", the play-list resolver
    std::shared_ptr<base::String> format;   // "format"
    std::shared_ptr<base::String> url;      // "url"

    // Never null.
    static std::shared_ptr<StreamInfoObject> initWithDic(const base::ObjectPtr& dictionary);
};
