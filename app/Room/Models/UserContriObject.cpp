#include "app/Room/Models/UserContriObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(UserContriObject,
                  QV_PROPERTY(coins),
                  QV_PROPERTY(rank),
                  QV_PROPERTY(isShowing),
                  QV_PROPERTY(guizuLevel),
                  QV_PROPERTY(link, base::attr::copy))

std::shared_ptr<UserContriObject> UserContriObject::initWithDic(const base::ObjectPtr& dictionary) {
    auto contribution = std::make_shared<UserContriObject>();
    contribution->readBaseFields(dictionary);
    ModelValueDictionary d(dictionary);
    contribution->coins = longLongForKey(d, "coins", 0);
    contribution->rank = intForKey(d, "rank", 0);
    contribution->isShowing = longLongForKey(d, "showing", 0) != 0;
    contribution->guizuLevel = intForKey(d, "guizuLevel", 0);
    contribution->link = stringForKey(d, "link", base::String::make(""));
    return contribution;
}
