#pragma once

#include <memory>
#include <string>

#include "platform/base/Object.h"

class QVLHFansInArtistsCards;

// One row of an artists card's top fans: a fan, or a placeholder row.
class QVLHFansInArtistsCardsViewModel : public base::Object {
    QV_CLASS(QVLHFansInArtistsCardsViewModel, base::Object)
public:
    static std::shared_ptr<QVLHFansInArtistsCardsViewModel> viewModelWithModel(
        const std::shared_ptr<QVLHFansInArtistsCards>& model);
    static std::shared_ptr<QVLHFansInArtistsCardsViewModel> nullViewModel();

    const std::shared_ptr<QVLHFansInArtistsCards>& model() const { return model_; }
    // Recomputes the texts; the fan already held changes nothing.
    void setModel(const std::shared_ptr<QVLHFansInArtistsCards>& model);
    const std::string& indexText() const { return indexText_; }
    void setIndexText(std::string indexText) { indexText_ = std::move(indexText); }
    const std::string& nickname() const { return nickname_; }
    const std::string& coinsText() const { return coinsText_; }

    // Below 100,000,000 grouped in the current locale ("1,234,567星币"),
    // above in ten thousands with one digit, never rounded up ("12345.6万星币").
    static std::string coinsTextForCoins(double coins);

private:
    std::shared_ptr<QVLHFansInArtistsCards> model_;
    std::string indexText_;
    std::string nickname_ = "虚位以待";
    std::string coinsText_ = "--,--,--";
};
