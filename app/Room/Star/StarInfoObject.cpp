#include "app/Room/Star/StarInfoObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(StarInfoObject, QV_PROPERTY(userId, base::attr::copy), QV_PROPERTY(starAvail),
                  QV_PROPERTY(todayGain), QV_PROPERTY(needSeconds), QV_PROPERTY(starTotalMax),
                  QV_PROPERTY(starTodayMax), QV_PROPERTY(starGap))

std::shared_ptr<StarInfoObject> StarInfoObject::initWithDic(const base::ObjectPtr& dictionary) {
    ModelValueDictionary d(dictionary);
    auto star = std::make_shared<StarInfoObject>();
    star->userId = room_models::idText(d, "userId");
    star->starAvail = intForKey(d, "starAvail", 0);
    star->todayGain = intForKey(d, "starTodayGain", 0);
    star->needSeconds = intForKey(d, "leftSeconds", 0);
    star->starTotalMax = intForKey(d, "starTotalMax", 0);
    star->starTodayMax = intForKey(d, "starTodayMax", 0);
    star->starGap = intForKey(d, "starGap", 0);
    return star;
}
