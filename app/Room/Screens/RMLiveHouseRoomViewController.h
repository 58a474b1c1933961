#pragma once

// The live-house room (type 3) as a plain screen until the room itself is
// built: the room id, type and cover, and, until the audience page takes
// their place, the anchors and fans of the room's ranks as plain lines. An
// anchor's line opens the artists carousel on that anchor, a fan's the older
// user card; the screen answers both cards as their delegate (it dismisses
// the card, then goes to the user's room, to sign-in or to the report
// screen). Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Room/Screens/RMRoomViewController.h"
#include "app/UserCards/QVLHArtistsCardsViewController.h"
#include "app/UserCards/QVUserCardsViewController.h"

namespace ui {
class Button;
}
class OnlineUserObject;
class QVAudienceAnchorRankShowItem;

class RMLiveHouseRoomViewController : public RMRoomViewController,
                                      public QVUserCardsViewControllerDelegate,
                                      public QVLHArtistsCardsViewControllerDelegate {
public:
    RMLiveHouseRoomViewController();
    ~RMLiveHouseRoomViewController() override;

    void viewDidLoad() override;

    // The audience page's face taps: an anchor of the anchor rank, a
    // contributor (user id as decimal text), an online user.
    void audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                       const std::shared_ptr<QVAudienceAnchorRankShowItem>& item,
                                                                       std::int64_t index);
    void audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                       const std::string& userId);
    void audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(const base::ObjectPtr& model,
                                                                   const std::shared_ptr<OnlineUserObject>& item);

    // The lines shown now (anchors first, then fans).
    const std::vector<std::shared_ptr<ui::Button>>& rankLines() const { return rankLines_; }

    // ---- the older card
    void QVUserCardsViewControllerGotoRoomWithArtists(QVUserCardsViewController& card,
                                                      const std::shared_ptr<QVUserCards>& user) override;
    void QVUserIsNotLoginFromUserCardsViewController(QVUserCardsViewController& card) override;
    void QVUserCardsViewControllerErrorOccurred(QVUserCardsViewController& card, const base::Error* error) override;
    void QVUserCardsViewControllerReportUser(QVUserCardsViewController& card, const std::shared_ptr<QVUserCards>& user) override;
    // ---- the carousel
    void LHArtistsCardsViewControllerGotoRoomWithArtists(QVLHArtistsCardsViewController& carousel,
                                                         const std::shared_ptr<QVLHArtistsCards>& card) override;
    void LHUserIsNotLoginFromArtistsCardsViewController(QVLHArtistsCardsViewController& carousel) override;
    void LHArtistsCardsViewControllerErrorOccurred(QVLHArtistsCardsViewController& carousel, const base::Error* error) override;
    void LHArtistsCardsViewControllerReportUser(QVLHArtistsCardsViewController& carousel,
                                                const std::shared_ptr<QVLHArtistsCards>& card) override;
    void LHArtistsCardsViewControllerGiftGivingToUser(QVLHArtistsCardsViewController& carousel,
                                                      const std::shared_ptr<QVLHArtistsCards>& card,
                                                      std::int64_t index) override;

private:
    void loadRanks();
    void addLine(const std::string& title, std::function<void()> action);
    void openOlderCard(const std::string& userId);
    void goToRoomOf(const std::shared_ptr<QVUserCards>& user);
    void showSignIn();
    void showReport(const std::shared_ptr<QVUserCards>& user);

    std::vector<std::shared_ptr<ui::Button>> rankLines_;
    std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors_;
};
