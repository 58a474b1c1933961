#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"

namespace base {
class String;
} // namespace base

// A resolved live-house stream. roomStatus 1 means a stream is available.
class LiveStreamObject : public base::Object {
    QV_CLASS(LiveStreamObject, base::Object)
public:
    std::int64_t roomStatus = 0;              // atomic accessors in the runtime record
    std::shared_ptr<base::String> streamID;   // the whole stream
    std::shared_ptr<base::String> streamID16; // the chosen definition
    std::shared_ptr<base::String> avUrl;      // audio and video
    std::shared_ptr<base::String> aUrl;       // audio only

};
