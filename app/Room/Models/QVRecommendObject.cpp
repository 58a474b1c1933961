#include "app/Room/Models/QVRecommendObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVRecommendObject,
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_PROPERTY(headUrl, base::attr::copy),
                  QV_PROPERTY(link, base::attr::copy))

std::shared_ptr<QVRecommendObject> QVRecommendObject::initWithDic(const base::ObjectPtr& dictionary) {
    using namespace room_models;
    ModelValueDictionary d(dictionary);
    auto recommend = std::make_shared<QVRecommendObject>();
    recommend->nickName = text(d, "nn");
    recommend->level = intForKey(d, "al", 0);
    recommend->headUrl = text(d, "headUrl");
    recommend->link = text(d, "link");
    return recommend;
}
