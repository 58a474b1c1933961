#pragma once

// The older user card: a card body centred over the room that springs up
// from below, loads the user's HTTP card, picks its style from the user's
// role, and follows, unfollows, opens the administration menu and goes to
// the user's room. What leaves the card goes to its delegate, which
// dismisses it first. Main thread only; request blocks hold it weakly.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/BaseUI/BaseViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace base {
struct Error;
}
namespace ui {
class GestureRecognizer;
}
class QVUCCommunityView;
class QVUserCards;
class QVUserCardsView;
class QVUserCardsViewController;

// What the card hands back; every call has a default that does nothing.
class QVUserCardsViewControllerDelegate {
public:
    virtual ~QVUserCardsViewControllerDelegate() = default;
    virtual void QVUserCardsViewControllerGotoRoomWithArtists(QVUserCardsViewController&,
                                                              const std::shared_ptr<QVUserCards>&) {}
    virtual void QVUserIsNotLoginFromUserCardsViewController(QVUserCardsViewController&) {}
    // No error: the cover's "关闭".
    virtual void QVUserCardsViewControllerErrorOccurred(QVUserCardsViewController&, const base::Error*) {}
    virtual void QVUserCardsViewControllerReportUser(QVUserCardsViewController&, const std::shared_ptr<QVUserCards>&) {}
    virtual void userCardsViewControllerGiftsToArtists(QVUserCardsViewController&, const std::shared_ptr<QVUserCards>&) {}
};

class QVUserCardsViewController : public BaseViewController,
                                  public ui::ViewControllerTransitioningDelegate,
                                  public ui::ViewControllerAnimatedTransitioning {
public:
    static constexpr double kTransitionDuration = 0.5;
    static constexpr double kInvalidTokenDelay = 2.0;

    // The podcast id is not used.
    static std::shared_ptr<QVUserCardsViewController> initWithUserID(const std::string& userID,
                                                                     const std::string& podcastID,
                                                                     const std::string& roomID,
                                                                     const std::string& fromLink);
    QVUserCardsViewController(const std::string& userID, const std::string& roomID);
    ~QVUserCardsViewController() override;

    const std::shared_ptr<QVUserCards>& userCard() const { return userCard_; }
    const std::string& fromRoomID() const { return fromRoomID_; }
    const std::string& fromLink() const { return fromLink_; }
    bool isFromLiveHouse() const { return isFromLiveHouse_; }
    // Parses the link once per new link: a room link with a true
    // "isLiveHouse" comes from a live house.
    void setFromLink(const std::string& link);
    std::shared_ptr<QVUserCardsViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVUserCardsViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<QVUserCardsView> contentView() const { return contentView_.lock(); }
    const std::shared_ptr<QVUCCommunityView>& communityView() const { return communityView_; }

    // The style for a user's room role bits.
    std::int64_t _cardStyleWithRoles(std::uint64_t roles) const;
    // How many times the link was parsed (a repeated link is not).
    int linkParses() const { return linkParses_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // The reply's card: fills the body.
    void _fetchUserCardsSuccess(const std::shared_ptr<QVUserCards>& card);

    // ---- actions
    void _moreAction();
    void _followArtists();
    void _gotoArtistsSite();
    void _giftsToArtists();
    // A tap at a point of the root view: closes the card unless it lies on the body.
    void didTapMainViewAt(gfx::Point point);

    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<ui::ViewController>& presented, const std::shared_ptr<ui::ViewController>& presenting) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<ui::ViewController>& dismissed) override;
    double transitionDuration(const ui::TransitionContext& context) const override;
    void animateTransition(const std::shared_ptr<ui::TransitionContext>& context) override;

private:
    std::shared_ptr<QVUserCardsViewController> sharedCard() const;
    void load();
    void failed(const base::Error& error);
    void update();
    std::shared_ptr<ui::View> _otherView() const;
    void fitAndCentre();
    void follow();
    void unfollow();
    void showUnfollowAlert();

    std::shared_ptr<QVUserCards> userCard_;
    std::string fromRoomID_;
    std::string fromLink_;
    bool isFromLiveHouse_ = false;
    bool linkSet_ = false;
    int linkParses_ = 0;
    std::weak_ptr<QVUserCardsViewControllerDelegate> delegate_;
    std::weak_ptr<QVUserCardsView> contentView_;
    std::shared_ptr<QVUCCommunityView> communityView_;
};
