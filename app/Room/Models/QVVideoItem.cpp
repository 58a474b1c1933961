#include "app/Room/Models/QVVideoItem.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/GeometryEncoding.h"

QV_REGISTER_CLASS(QVVideoItem,
                  QV_PROPERTY(alias, base::attr::copy),
                  QV_PROPERTY(appId, base::attr::copy),
                  QV_PROPERTY(token, base::attr::copy),
                  QV_PROPERTY(playListUrl, base::attr::copy),
                  QV_PROPERTY(videoSize),
                  QV_PROPERTY(showing),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> QVVideoItem::modelCustomPropertyMapper() {
    return base::Dictionary::make({{"playListUrl", base::String::make("plUrl")}});
}
