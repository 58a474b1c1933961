#pragma once

// The live house's artists carousel: every anchor's card in a strip that
// snaps a card to the middle, the chosen anchor's first. Follow, the
// administration menu, the anchor's room and gifts go through it to the
// room screen, its delegate. It springs up from below and leaves through the
// top; a tap beside the cards closes it. Main thread only; request blocks
// hold it weakly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/UserCards/QVLHArtistsCardsViewCell.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace base {
struct Error;
}
class QVLHArtistsCards;
class QVLHArtistsCardsFlowLayout2;
class QVLHArtistsCardsViewController;
class QVLHArtistsCardsViewModel;
class RoomInfoObject;
class RoomUserObject;

class QVLHArtistsCardsViewControllerDelegate {
public:
    virtual ~QVLHArtistsCardsViewControllerDelegate() = default;
    virtual void LHArtistsCardsViewControllerGotoRoomWithArtists(QVLHArtistsCardsViewController&,
                                                                 const std::shared_ptr<QVLHArtistsCards>&) {}
    virtual void LHUserIsNotLoginFromArtistsCardsViewController(QVLHArtistsCardsViewController&) {}
    virtual void LHArtistsCardsViewControllerErrorOccurred(QVLHArtistsCardsViewController&, const base::Error*) {}
    virtual void LHArtistsCardsViewControllerReportUser(QVLHArtistsCardsViewController&,
                                                        const std::shared_ptr<QVLHArtistsCards>&) {}
    virtual void LHArtistsCardsViewControllerGiftGivingToUser(QVLHArtistsCardsViewController&,
                                                              const std::shared_ptr<QVLHArtistsCards>&,
                                                              std::int64_t /*index*/) {}
};

class QVLHArtistsCardsViewController : public BaseViewController,
                                       public ui::ViewControllerTransitioningDelegate,
                                       public ui::ViewControllerAnimatedTransitioning,
                                       public ui::CollectionViewDataSource,
                                       public ui::CollectionViewDelegate,
                                       public QVLHArtistsCardsViewCellDelegate {
public:
    static constexpr double kTransitionDuration = 0.5;
    static constexpr double kErrorDelay = 1.3;

    static std::shared_ptr<QVLHArtistsCardsViewController> initWithRoom(std::shared_ptr<RoomInfoObject> room);
    explicit QVLHArtistsCardsViewController(std::shared_ptr<RoomInfoObject> room);
    ~QVLHArtistsCardsViewController() override;

    const std::shared_ptr<RoomInfoObject>& room() const { return room_; }
    const std::shared_ptr<RoomUserObject>& operationUser() const { return operationUser_; }
    void setOperationUser(std::shared_ptr<RoomUserObject> user) { operationUser_ = std::move(user); }
    const std::string& selectedUserID() const { return selectedUserID_; }
    void setSelectedUserID(std::string id) { selectedUserID_ = std::move(id); }
    std::shared_ptr<QVLHArtistsCardsViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLHArtistsCardsViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::CollectionView> contentView() const { return contentView_.lock(); }
    std::shared_ptr<QVLHArtistsCardsFlowLayout2> layout() const { return layout_.lock(); }
    const std::vector<std::shared_ptr<QVLHArtistsCardsViewModel>>& list() const { return list_; }
    // The card centred in the strip now (none before the list).
    std::optional<std::size_t> centredIndex();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The root view's tap, at a point of the root view.
    void tapEdgesAt(gfx::Point point);
    // Shows a list as a reply would (the list request's success).
    void showList(std::vector<std::shared_ptr<QVLHArtistsCardsViewModel>> list);

    // ---- the strip
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& path) override;

    // ---- the cards' buttons
    void LHArtistsCardsViewCellClickedGotoRoomButton(QVLHArtistsCardsViewCell& cell, ui::Button& button) override;
    void LHArtistsCardsViewCellClickedMoreButton(QVLHArtistsCardsViewCell& cell, ui::Button& button) override;
    void LHArtistsCardsViewCellClickedFollowButton(QVLHArtistsCardsViewCell& cell, QVFollowButton& button) override;
    void LHArtistsCardsViewCellClickedGiftGivingButton(QVLHArtistsCardsViewCell& cell, ui::Button& button) override;

    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<ui::ViewController>& presented, const std::shared_ptr<ui::ViewController>& presenting) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<ui::ViewController>& dismissed) override;
    double transitionDuration(const ui::TransitionContext& context) const override;
    void animateTransition(const std::shared_ptr<ui::TransitionContext>& context) override;

private:
    std::shared_ptr<QVLHArtistsCardsViewController> sharedCarousel() const;
    std::shared_ptr<QVLHArtistsCards> cardOf(QVLHArtistsCardsViewCell& cell) const;
    void refreshCellOf(const std::shared_ptr<QVLHArtistsCardsViewModel>& viewModel);
    void follow(const std::shared_ptr<QVLHArtistsCardsViewModel>& viewModel);
    void confirmUnfollow(const std::shared_ptr<QVLHArtistsCardsViewModel>& viewModel);

    std::shared_ptr<RoomInfoObject> room_;
    std::shared_ptr<RoomUserObject> operationUser_;
    std::string selectedUserID_;
    std::weak_ptr<QVLHArtistsCardsViewControllerDelegate> delegate_;
    std::weak_ptr<ui::CollectionView> contentView_;
    std::weak_ptr<QVLHArtistsCardsFlowLayout2> layout_;
    std::vector<std::shared_ptr<QVLHArtistsCardsViewModel>> list_;
    bool selectionPending_ = false;
};
