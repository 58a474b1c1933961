#include "app/UserCards/QVUserCardsRankCircleObject.h"

#include "platform/base/ClassRegistration.h"

QV_REGISTER_CLASS(QVUserCardsRankCircleObject)

namespace {

std::shared_ptr<QVUserCardsRankCircleObject> userCardsCircleFrom(const QVComunityRankCircleObject& record) {
    auto circle = std::make_shared<QVUserCardsRankCircleObject>();
    static_cast<QVComunityRankCircleObject&>(*circle) = record;
    return circle;
}

} // namespace

std::shared_ptr<QVUserCardsRankCircleObject> QVUserCardsRankCircleObject::initWithUserCardsActiveDictionary(
    const base::ObjectPtr& dictionary) {
    return userCardsCircleFrom(*QVComunityRankCircleObject::initWithUserCardsActiveDictionary(dictionary));
}

std::shared_ptr<QVUserCardsRankCircleObject> QVUserCardsRankCircleObject::initWithUserCardsConsumerDictionary(
    const base::ObjectPtr& dictionary) {
    return userCardsCircleFrom(*QVComunityRankCircleObject::initWithUserCardsConsumerDictionary(dictionary));
}
