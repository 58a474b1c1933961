#pragma once

#include <memory>
#include <vector>

#include "app/UserCards/QVUserCards.h"

namespace base {
class Number;
} // namespace base
class QVLHFansInArtistsCards;

// One anchor of a live house: their user card, introduction, this show's
// harvest and top fans.
class QVLHArtistsCards : public QVUserCards {
    QV_CLASS(QVLHArtistsCards, QVUserCards)
public:
    std::vector<std::shared_ptr<QVLHFansInArtistsCards>> contributionList;  // reply order
    std::shared_ptr<base::Number> harvestCoins;                             // may be absent
    std::shared_ptr<base::String> anchorDescription;

    // The user card reader first, then the card's own keys, which win.
    static std::shared_ptr<QVLHArtistsCards> initWithDictionary(const base::ObjectPtr& dictionary);
    static std::shared_ptr<QVLHArtistsCards> userCardInfoWithDictionary(const base::ObjectPtr& dictionary);
};
