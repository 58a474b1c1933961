#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace base {
class String;
class URL;
} // namespace base
class QVLHArtistsCards;
class QVLHFansInArtistsCardsViewModel;
class RoomUserObject;

// The display texts of one artists card.
class QVLHArtistsCardsViewModel : public base::Object {
    QV_CLASS(QVLHArtistsCardsViewModel, base::Object)
public:
    static constexpr std::size_t kFansRowsShown = 5;

    static std::shared_ptr<QVLHArtistsCardsViewModel> viewModelWithModel(
        const std::shared_ptr<QVLHArtistsCards>& model);

    const std::shared_ptr<QVLHArtistsCards>& artistsCards() const { return artistsCards_; }
    // Recomputes the texts and rows; the card already held changes nothing.
    void setArtistsCards(const std::shared_ptr<QVLHArtistsCards>& artistsCards);

    const std::string& UID() const { return UID_; }
    const std::string& harvestText() const { return harvestText_; }
    // At least five rows: the fans, then placeholders numbered on.
    const std::vector<std::shared_ptr<QVLHFansInArtistsCardsViewModel>>& fansViewModels() const {
        return fansViewModels_;
    }
    std::shared_ptr<base::String> nickname() const;
    std::shared_ptr<base::URL> avatarURL() const;
    std::shared_ptr<base::String> anchorDescription() const;
    bool isFollowing() const;
    bool isShowing() const;

    // Whether the operating user may manage this anchor: the card must allow
    // it and the user must hold some right in the room; without a user, the
    // card's answer alone.
    bool isAdmins() const { return isAdmins_; }
    void setIsAdminsWithOperationUser(const std::shared_ptr<RoomUserObject>& operationUser);

private:
    std::shared_ptr<QVLHArtistsCards> artistsCards_;
    std::string UID_;
    std::string harvestText_;
    std::vector<std::shared_ptr<QVLHFansInArtistsCardsViewModel>> fansViewModels_;
    bool isAdmins_ = false;
};
