#include "app/Broadcast/QVLiveStream.h"

#include "app/Broadcast/QVLiveVideoStreamingConfiguration.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/GeometryEncoding.h"

QV_REGISTER_CLASS(QVLiveStream,
                  QV_PROPERTY(roomId, base::attr::copy),
                  QV_PROPERTY(alias, base::attr::copy),
                  QV_PROPERTY(uptoken, base::attr::copy),
                  QV_PROPERTY(url, base::attr::copy),
                  QV_PROPERTY(userId, base::attr::copy),
                  QV_PROPERTY(csId, base::attr::copy),
                  QV_PROPERTY(csPar, base::attr::copy),
                  QV_PROPERTY(streamId, base::attr::copy),
                  QV_PROPERTY(host, base::attr::copy),
                  QV_PROPERTY(port),
                  QV_PROPERTY(token, base::attr::copy),
                  QV_METHOD(videoSize),
                  QV_METHOD_AS(setVideoSize, "setVideoSize:"),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

gfx::Size QVLiveStream::videoSize() const {
    return QVLiveVideoStreamingConfiguration::defaultConfiguration()->videoSize();
}

std::shared_ptr<base::Dictionary> QVLiveStream::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"roomId", base::String::make("r")},
        {"alias", base::String::make("ln")},
        {"uptoken", base::String::make("upT")},
        {"url", base::String::make("upUrl")},
        {"userId", base::String::make("uid")},
    });
}
