#include "app/Discover/RankActorObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(RankActorObject,
                  QV_PROPERTY(anchorId),
                  QV_PROPERTY(nickName),
                  QV_PROPERTY(faceUrl),
                  QV_PROPERTY(anchorLevel),
                  QV_PROPERTY(fansCount),
                  QV_PROPERTY(roomId),
                  QV_PROPERTY(roomType),
                  QV_PROPERTY(isLiving, base::attr::getter("isLiving")),
                  QV_PROPERTY(link),
                  QV_PROPERTY(nextShow),
                  QV_PROPERTY(type))

std::shared_ptr<RankActorObject> RankActorObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto actor = std::make_shared<RankActorObject>();
    actor->anchorId = stringForKey(values, "id", base::String::make());
    actor->nickName = stringForKey(values, "nickName", base::String::make());
    actor->faceUrl = stringForKey(values, "faceUrl", base::String::make());
    actor->anchorLevel = longLongForKey(values, "anchorLevel");
    actor->fansCount = longLongForKey(values, "fans");
    actor->roomId = stringForKey(values, "rid", base::String::make());
    actor->roomType = longLongForKey(values, "roomType");
    actor->isLiving = longLongForKey(values, "living") != 0;
    actor->link = stringForKey(values, "link", base::String::make());
    actor->nextShow = longLongForKey(values, "nextShow");
    return actor;
}
