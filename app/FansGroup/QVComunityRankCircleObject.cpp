#include "app/FansGroup/QVComunityRankCircleObject.h"

#include <string>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVComunityRankCircleObject,
                  QV_PROPERTY(stageName, base::attr::copy),
                  QV_PROPERTY(level),
                  QV_PROPERTY(rank),
                  QV_PROPERTY(currentExperience),
                  QV_PROPERTY(startExperience),
                  QV_PROPERTY(endExperience),
                  QV_PROPERTY(medalId, base::attr::copy),
                  QV_PROPERTY(isFans),
                  QV_PROPERTY(stage),
                  QV_PROPERTY(nextStage),
                  QV_PROPERTY(roomId, base::attr::copy),
                  QV_PROPERTY(type))

namespace {

void rankCircleFillCommon(QVComunityRankCircleObject& circle, const ModelValueDictionary& values) {
    circle.level = longLongForKey(values, "ul", 0);
    circle.rank = longLongForKey(values, "rk", 0);
    circle.currentExperience = longLongForKey(values, "ue", 0);
    circle.startExperience = longLongForKey(values, "se", 0);
    circle.endExperience = longLongForKey(values, "ee", 0);
    circle.medalId = base::String::make(std::to_string(longLongForKey(values, "mi", 0)));
}

} // namespace

std::shared_ptr<QVComunityRankCircleObject> QVComunityRankCircleObject::initWithUserCardsActiveDictionary(
    const base::ObjectPtr& dictionary) {
    auto circle = std::make_shared<QVComunityRankCircleObject>();
    circle->type = 1;
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return circle;
    rankCircleFillCommon(*circle, values);
    circle->stage = longLongForKey(values, "us", 1);
    circle->nextStage = longLongForKey(values, "ns", 1);
    circle->stageName = stringForKey(values, "sn");
    circle->isFans = longLongForKey(values, "isF", 0) != 0;
    return circle;
}

std::shared_ptr<QVComunityRankCircleObject> QVComunityRankCircleObject::initWithUserCardsConsumerDictionary(
    const base::ObjectPtr& dictionary) {
    auto circle = std::make_shared<QVComunityRankCircleObject>();
    circle->type = 0;
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return circle;
    rankCircleFillCommon(*circle, values);
    return circle;
}
