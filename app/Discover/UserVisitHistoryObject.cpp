#include "app/Discover/UserVisitHistoryObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(UserVisitHistoryObject,
                  QV_PROPERTY(anchorId),
                  QV_PROPERTY(nickName),
                  QV_PROPERTY(faceUrl),
                  QV_PROPERTY(anchorLevel),
                  QV_PROPERTY(roomId),
                  QV_PROPERTY(isLiving, base::attr::getter("isLiving")),
                  QV_PROPERTY(link),
                  QV_PROPERTY(visitTime),
                  QV_PROPERTY(nextShow))

std::shared_ptr<UserVisitHistoryObject> UserVisitHistoryObject::initWithDic(const base::ObjectPtr& dictionary) {
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return nullptr;
    auto visit = std::make_shared<UserVisitHistoryObject>();
    visit->anchorId = stringForKey(values, "id", base::String::make());
    visit->nickName = stringForKey(values, "nickName", base::String::make());
    visit->faceUrl = stringForKey(values, "faceUrl", base::String::make());
    visit->anchorLevel = longLongForKey(values, "anchorLevel");
    visit->roomId = stringForKey(values, "rid", base::String::make());
    visit->isLiving = longLongForKey(values, "living") != 0;
    visit->link = stringForKey(values, "link", base::String::make());
    visit->visitTime = longLongForKey(values, "timestamp");
    visit->nextShow = longLongForKey(values, "nextShow");
    return visit;
}
