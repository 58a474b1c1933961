#include "app/Room/Models/LivingRankUserObject.h"

#include "app/Room/Models/ModelReading.h"
#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(LivingRankUserObject, QV_PROPERTY(coins), QV_PROPERTY(isLastObj), QV_PROPERTY(rankNum))

std::shared_ptr<LivingRankUserObject> LivingRankUserObject::initWithDic(const base::ObjectPtr& dictionary) {
    auto user = std::make_shared<LivingRankUserObject>();
    user->readBaseFields(dictionary);
    user->coins = longLongForKey(ModelValueDictionary(dictionary), "coins", 0);
    return user;
}
