#include "app/UserCards/QVLHArtistsCardsViewModel.h"

#include <cmath>
#include <cstdio>

#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/QVNumberFormatter.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVLHFansInArtistsCards.h"
#include "app/UserCards/QVLHFansInArtistsCardsViewModel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVLHArtistsCardsViewModel)
QV_REGISTER_CLASS(QVLHFansInArtistsCardsViewModel)

namespace {

// A missing figure reads as 0, so the line still says what it counts.
std::string artistsCardsGrouped(const std::shared_ptr<base::Number>& number) {
    return QVNumberFormatter::localizedStringWithDecimalStyleFromNumber(number ? *number : *base::Number::make(0));
}

} // namespace

std::shared_ptr<QVLHFansInArtistsCardsViewModel> QVLHFansInArtistsCardsViewModel::viewModelWithModel(
    const std::shared_ptr<QVLHFansInArtistsCards>& model) {
    auto row = std::make_shared<QVLHFansInArtistsCardsViewModel>();
    row->setModel(model);
    return row;
}

std::shared_ptr<QVLHFansInArtistsCardsViewModel> QVLHFansInArtistsCardsViewModel::nullViewModel() {
    return std::make_shared<QVLHFansInArtistsCardsViewModel>();
}

void QVLHFansInArtistsCardsViewModel::setModel(const std::shared_ptr<QVLHFansInArtistsCards>& model) {
    if (model == model_) return;
    model_ = model;
    if (!model_) return;
    if (model_->coins && model_->coins->doubleValue() >= 100000000) {
        coinsText_ = coinsTextForCoins(model_->coins->doubleValue());
    } else {
        coinsText_ = artistsCardsGrouped(model_->coins) + "星币";
    }
    auto name = model_->nickname();
    nickname_ = name ? name->utf8() : std::string();
}

std::string QVLHFansInArtistsCardsViewModel::coinsTextForCoins(double coins) {
    if (coins < 100000000) return artistsCardsGrouped(base::Number::make(coins)) + "星币";
    // Tenths of ten thousands, rounded toward negative infinity.
    double tenths = std::floor(coins / 1000);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f.%.0f万星币", std::floor(tenths / 10), std::fmod(tenths, 10));
    return buffer;
}

std::shared_ptr<QVLHArtistsCardsViewModel> QVLHArtistsCardsViewModel::viewModelWithModel(
    const std::shared_ptr<QVLHArtistsCards>& model) {
    auto viewModel = std::make_shared<QVLHArtistsCardsViewModel>();
    viewModel->setArtistsCards(model);
    return viewModel;
}

void QVLHArtistsCardsViewModel::setArtistsCards(const std::shared_ptr<QVLHArtistsCards>& artistsCards) {
    if (artistsCards == artistsCards_) return;
    artistsCards_ = artistsCards;
    fansViewModels_.clear();
    if (!artistsCards_) return;
    harvestText_ = "本场收获" + artistsCardsGrouped(artistsCards_->harvestCoins) + "星币";
    auto id = artistsCards_->ID();
    UID_ = "UID " + (id ? id->utf8() : std::string("(null)"));
    for (const auto& fan : artistsCards_->contributionList) {
        auto row = QVLHFansInArtistsCardsViewModel::viewModelWithModel(fan);
        row->setIndexText(std::to_string(fansViewModels_.size() + 1));
        fansViewModels_.push_back(std::move(row));
    }
    while (fansViewModels_.size() < kFansRowsShown) {
        auto row = QVLHFansInArtistsCardsViewModel::nullViewModel();
        row->setIndexText(std::to_string(fansViewModels_.size() + 1));
        fansViewModels_.push_back(std::move(row));
    }
}

std::shared_ptr<base::String> QVLHArtistsCardsViewModel::nickname() const {
    return artistsCards_ ? artistsCards_->nickname() : nullptr;
}
std::shared_ptr<base::URL> QVLHArtistsCardsViewModel::avatarURL() const {
    return artistsCards_ ? artistsCards_->avatarURL() : nullptr;
}
std::shared_ptr<base::String> QVLHArtistsCardsViewModel::anchorDescription() const {
    return artistsCards_ ? artistsCards_->anchorDescription : nullptr;
}
bool QVLHArtistsCardsViewModel::isFollowing() const { return artistsCards_ && artistsCards_->isAttention; }
bool QVLHArtistsCardsViewModel::isShowing() const { return artistsCards_ && artistsCards_->isShowing(); }

void QVLHArtistsCardsViewModel::setIsAdminsWithOperationUser(const std::shared_ptr<RoomUserObject>& operationUser) {
    bool manageable = artistsCards_ && artistsCards_->canBeManaged();
    isAdmins_ = operationUser ? manageable && operationUser->rights != 0 : manageable;
}
