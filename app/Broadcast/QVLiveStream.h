#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

namespace base {
class Dictionary;
class String;
} // namespace base

// One go-live: the room, the uploader lookup address and, once the lookup
// has answered, the upload server and the handshake credentials. Built by
// the model mapper from the "stream" object of the preview reply; the
// session and the publisher share one instance and the lookup writes into it.
class QVLiveStream : public base::Object {
    QV_CLASS(QVLiveStream, base::Object)
public:
    std::shared_ptr<base::String> roomId;   // "r"
    std::shared_ptr<base::String> alias;    // "ln"
    std::shared_ptr<base::String> uptoken;  // "upT"
    std::shared_ptr<base::String> url;      // "upUrl": the uploader lookup
    std::shared_ptr<base::String> userId;   // "uid"
    std::shared_ptr<base::String> csId;
    std::shared_ptr<base::String> csPar;
    std::shared_ptr<base::String> streamId;
    std::shared_ptr<base::String> host;
    std::int64_t port = 0;
    std::shared_ptr<base::String> token;

    // Always the video configuration's size, the size the encoder really
    // produces; what was set is kept but never read back.
    gfx::Size videoSize() const;
    void setVideoSize(gfx::Size size) { storedVideoSize_ = size; }

    static std::shared_ptr<base::Dictionary> modelCustomPropertyMapper();

private:
    gfx::Size storedVideoSize_;
};
