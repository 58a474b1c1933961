#include "app/UserCards/QVLHArtistsCards.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/StringURLString.h"
#include "app/UserCards/QVLHFansInArtistsCards.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVLHArtistsCards, QV_PROPERTY(harvestCoins), QV_PROPERTY(anchorDescription, base::attr::copy))
QV_REGISTER_CLASS(QVLHFansInArtistsCards, QV_PROPERTY(level), QV_PROPERTY(coins), QV_PROPERTY(indexURL))

namespace {

std::shared_ptr<base::URL> artistsCardsURL(const ModelValueDictionary& values, std::string_view key) {
    auto text = stringForKey(values, key);
    return text ? toURL(text->utf8()) : nullptr;
}

} // namespace

std::shared_ptr<QVLHFansInArtistsCards> QVLHFansInArtistsCards::fansWithDictionary(const base::ObjectPtr& dictionary) {
    ModelValueDictionary d(dictionary);
    auto fan = std::make_shared<QVLHFansInArtistsCards>();
    fan->setNickname(stringForKey(d, "nickName"));
    fan->coins = numberForKey(d, "coins");
    // Read as text first, so a number and a numeric text give the same level.
    auto level = QVNumberFromValue(stringForKey(d, "userLevel"));
    fan->level = level ? level->longLongValue() : 0;
    fan->indexURL = artistsCardsURL(d, "indexUrl");
    fan->setAvatarURL(artistsCardsURL(d, "faceUrl"));
    return fan;
}

std::shared_ptr<QVLHArtistsCards> QVLHArtistsCards::initWithDictionary(const base::ObjectPtr& dictionary) {
    ModelValueDictionary d(dictionary);
    auto card = std::make_shared<QVLHArtistsCards>();
    card->readCardDictionary(d);
    card->roomID = stringForKey(d, "roomId");
    card->roomURL = artistsCardsURL(d, "roomUri");
    card->harvestCoins = numberForKey(d, "coin");
    card->anchorLevel = integerForKey(d, "anchorLevel", 0);
    card->nobleLevel = integerForKey(d, "userLevel", 0);
    card->anchorDescription = stringForKey(d, "anchorResume");
    if (auto fans = qv_objectForKey<base::Array>(d, "topFans")) {
        for (const auto& element : fans->objects()) {
            card->contributionList.push_back(QVLHFansInArtistsCards::fansWithDictionary(element));
        }
    }
    return card;
}

std::shared_ptr<QVLHArtistsCards> QVLHArtistsCards::userCardInfoWithDictionary(const base::ObjectPtr& dictionary) {
    return initWithDictionary(dictionary);
}
