#include "app/Room/Models/RoomAnchorObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(RoomAnchorObject,
                  QV_PROPERTY(anchorID, base::attr::copy),
                  QV_PROPERTY(anchorlevel),
                  QV_PROPERTY(userlevel),
                  QV_PROPERTY(nickName, base::attr::copy),
                  QV_PROPERTY(headUrl, base::attr::copy),
                  QV_PROPERTY(fansNum),
                  QV_PROPERTY(hadBeans),
                  QV_PROPERTY(needBeans),
                  QV_PROPERTY(starNum),
                  QV_PROPERTY(qqNum, base::attr::copy),
                  QV_PROPERTY(wxNum, base::attr::copy),
                  QV_PROPERTY(posterUrl, base::attr::copy),
                  QV_PROPERTY(faceUrl, base::attr::copy),
                  QV_PROPERTY(birthday, base::attr::copy),
                  QV_PROPERTY(age),
                  QV_PROPERTY(time),
                  QV_PROPERTY(screenTime),
                  QV_PROPERTY(giftNum),
                  QV_PROPERTY(gender),
                  QV_PROPERTY(nextShowTime, base::attr::copy),
                  QV_PROPERTY(showing),
                  QV_PROPERTY(hasLive),
                  QV_PROPERTY(medals))

std::shared_ptr<RoomAnchorObject> RoomAnchorObject::initWithDic(const base::ObjectPtr& dictionary) {
    using namespace room_models;
    ModelValueDictionary d(dictionary);
    auto anchor = std::make_shared<RoomAnchorObject>();
    anchor->anchorID = idText(d, "id");
    anchor->anchorlevel = intForKey(d, "level", 0);
    anchor->userlevel = intForKey(d, "guizuLevel", 0);
    anchor->nickName = text(d, "nickName");
    anchor->headUrl = text(d, "faceUrl");
    anchor->fansNum = intForKey(d, "fansNum", 0);
    anchor->hadBeans = longForKey(d, "hadBeans", 0);
    anchor->needBeans = longForKey(d, "needBeans", 0);
    anchor->starNum = longForKey(d, "star", 0);
    anchor->qqNum = text(d, "qq");
    anchor->wxNum = text(d, "wx");
    anchor->posterUrl = text(d, "posterUrl");
    anchor->faceUrl = text(d, "faceUrl");
    anchor->birthday = text(d, "birthday");
    anchor->age = intForKey(d, "age", 0);
    anchor->time = intForKey(d, "time", 0);
    anchor->screenTime = intForKey(d, "screenTime", 0);
    anchor->giftNum = intForKey(d, "giftNum", 0);
    // The default gender applies only to a real anchor block.
    anchor->gender = intForKey(d, "gender", d.get() ? 2 : 0);
    anchor->nextShowTime = text(d, "nextShow");
    anchor->showing = intForKey(d, "showing", 0);
    anchor->hasLive = intForKey(d, "hasLive", 0);
    anchor->medals = raw<base::Array>(d, "medals");
    return anchor;
}
