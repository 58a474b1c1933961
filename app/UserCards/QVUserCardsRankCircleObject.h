#pragma once

#include <memory>

#include "app/FansGroup/QVComunityRankCircleObject.h"

// A user card's community level record; the card's own kind of the record.
class QVUserCardsRankCircleObject : public QVComunityRankCircleObject {
    QV_CLASS(QVUserCardsRankCircleObject, QVComunityRankCircleObject)
public:
    static std::shared_ptr<QVUserCardsRankCircleObject> initWithUserCardsActiveDictionary(
        const base::ObjectPtr& dictionary);
    static std::shared_ptr<QVUserCardsRankCircleObject> initWithUserCardsConsumerDictionary(
        const base::ObjectPtr& dictionary);
};
