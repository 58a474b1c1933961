#pragma once

// The current user card: slides up from the bottom over the dimmed room,
// fetches the tapped user's card (over the room's socket in show rooms and
// phone broadcasts, over HTTP in a live house), and lets the viewer follow,
// block, report, open the homepage and take the administration actions the
// card's rights allow; the server checks every one of them. Closing,
// reporting and the homepage go back to the presenter through the blocks.
// Main thread only; every completion holds the card weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "platform/gfx/Color.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace ui {
class ActionSheet;
class AlertView;
class Button;
} // namespace ui
class QVBlockActionSheet;
class QVFGEnterInfo;
class QVUCLoadingCoverView;
class QVUserCards;
class QVUserCardsRequest;
class QVUserCardsViewV2;

class QVUserCardsViewControllerV2 : public BaseViewController,
                                    public ui::ViewControllerTransitioningDelegate,
                                    public ui::ViewControllerAnimatedTransitioning {
public:
    static constexpr double kTransitionDuration = 0.25;
    static constexpr std::int64_t kMoreSheetTag = 1000;
    static constexpr std::int64_t kBanSheetTag = 1001;
    static constexpr std::int64_t kKickSheetTag = 1002;
    static constexpr std::int64_t kReasonSheetTag = 1003;

    static std::shared_ptr<QVUserCardsViewControllerV2> initWithType(std::string type, std::string roomID,
                                                                     std::string userID, std::string roomAuthorID);
    QVUserCardsViewControllerV2(std::string type, std::string roomID, std::string userID, std::string roomAuthorID);
    ~QVUserCardsViewControllerV2() override;

    const std::string& type() const { return type_; }
    const std::string& userID() const { return userID_; }
    const std::string& roomID() const { return roomID_; }
    const std::string& roomAuthorID() const { return roomAuthorID_; }
    std::shared_ptr<QVUserCardsViewV2> cardsView() const { return cardsView_.lock(); }
    std::shared_ptr<QVUCLoadingCoverView> loadingView() const { return loadingView_.lock(); }
    const std::shared_ptr<QVUserCards>& user() const { return user_; }
    std::shared_ptr<ui::ActionSheet> actionSheet() const { return actionSheet_.lock(); }
    std::shared_ptr<ui::AlertView> alertView() const { return alertView_.lock(); }
    const gfx::Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const gfx::Color& color) { backgroundColor_ = color; }

    std::function<void(const std::shared_ptr<ui::View>& view)> clickedCloseBlock;
    std::function<void(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<QVFGEnterInfo>& info)>
        clickedToHomepageBlock;
    std::function<void(const std::shared_ptr<QVUserCards>& card)> clickedReportBlock;

    // The "more" menu's items for the card held (what the card's rights allow).
    std::vector<std::string> moreMenuTitles() const;
    // Whether the "more" button shows for a card.
    static bool moreButtonVisible(const QVUserCards& card, const std::string& currentUserID);

    // ---- actions (the card view's buttons)
    void moreAction();
    void followAction();
    void homepageAction();
    void blockAction();
    void reportAction();
    void _fetchUserCards();
    // Fills the card view from a fetched card and takes the cover away.
    void showCard(const std::shared_ptr<QVUserCards>& card);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    // Its own animator.
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<ui::ViewController>& presented, const std::shared_ptr<ui::ViewController>& presenting) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<ui::ViewController>& dismissed) override;
    double transitionDuration(const ui::TransitionContext& context) const override;
    void animateTransition(const std::shared_ptr<ui::TransitionContext>& context) override;

private:
    std::shared_ptr<QVUserCardsViewControllerV2> sharedCard() const;
    std::uint64_t roomType() const;
    void placeCard();
    void showSheet(std::int64_t tag, const std::string& title, const std::vector<std::string>& items);
    void sheetChoice(std::int64_t tag, const std::string& title);
    void confirm(const std::string& text, std::shared_ptr<QVUserCardsRequest> context);
    void send(const std::shared_ptr<QVUserCardsRequest>& context);
    void follow();
    void unfollow();
    void showLiveHouseMenu();
    void setFollowShown(bool followed);

    std::string type_;
    std::string roomID_;
    std::string userID_;
    std::string roomAuthorID_;
    std::weak_ptr<QVUserCardsViewV2> cardsView_;
    std::weak_ptr<QVUCLoadingCoverView> loadingView_;
    std::shared_ptr<QVUserCards> user_;
    std::weak_ptr<ui::ActionSheet> actionSheet_;
    std::weak_ptr<ui::AlertView> alertView_;
    gfx::Color backgroundColor_ = gfx::Color::clearColor();
    base::ObserverToken followObserver_;
    base::ObserverToken unfollowObserver_;
};

// A presenting screen remembers the card it shows (held weakly).
void setUserCardsViewController(ui::ViewController& holder, const std::shared_ptr<ui::ViewController>& card);
std::shared_ptr<ui::ViewController> userCardsViewController(const ui::ViewController& holder);
