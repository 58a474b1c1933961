#include "app/Room/Models/StreamInfoObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(StreamInfoObject,
                  QV_PROPERTY(appID),
                  QV_PROPERTY(token, base::attr::copy),
                  QV_PROPERTY(definition),
                  QV_PROPERTY(alias, base::attr::copy),
                  QV_PROPERTY(streamID, base::attr::copy),
                  QV_PROPERTY(plurl, base::attr::copy),
                  QV_PROPERTY(format, base::attr::copy),
                  QV_PROPERTY(url, base::attr::copy))

std::shared_ptr<StreamInfoObject> StreamInfoObject::initWithDic(const base::ObjectPtr& dictionary) {
    using namespace room_models;
    ModelValueDictionary d(dictionary);
    auto stream = std::make_shared<StreamInfoObject>();
    stream->appID = longForKey(d, "appId", 0);
    stream->token = text(d, "token");
    stream->definition = intForKey(d, "definition", 0);
    stream->alias = text(d, "alias");
    stream->plurl = text(d, "plUrl");
    stream->format = text(d, "format");
    stream->url = text(d, "url");
    return stream;
}
