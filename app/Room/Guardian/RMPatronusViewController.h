#pragma once
// The guardian purchase sheet: 430 points sliding up over a 60 % dim that
// closes it, with the anchor, the months, the price and valid-until lines,
// the privileges and one button by state (buy, notify, extend, recharge).
// The server checks every purchase; the sheet's own checks only spare a
// request. The button is disabled while a purchase is in flight, and
// answering the confirmation forgets it. Replies reach the sheet weakly.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewControllerTransitioning.h"

namespace ui {
class Button;
class ImageView;
class Label;
}
class HonorProductView;
class QVBlockAlertView;
class QVPatronusDetailObj;
class QVPatronusProduct;
class QVWebImageView;
class RMPatronusViewModel;
class RoomObject;

class RMPatronusViewController : public BaseViewController,
                                 public ui::ViewControllerTransitioningDelegate,
                                 public ui::ViewControllerAnimatedTransitioning,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate {
    QV_CLASS(RMPatronusViewController, BaseViewController)
public:
    static constexpr double kSheetHeight = 430;
    static constexpr double kTransitionSeconds = 0.25;
    static constexpr double kCloseDelaySeconds = 2;

    static std::shared_ptr<RMPatronusViewController> create();
    RMPatronusViewController();
    ~RMPatronusViewController() override;

    std::shared_ptr<RoomObject> room;
    std::function<void()> gotoRechargeBlock;
    std::function<void()> buyPatronusSuccessBlock;
    void setPatronusList(const std::vector<std::shared_ptr<QVPatronusDetailObj>>& list) { patronusList_ = list; }
    const std::vector<std::shared_ptr<QVPatronusDetailObj>>& patronusList() const { return patronusList_; }

    const std::shared_ptr<RMPatronusViewModel>& patronusViewModel();
    const std::shared_ptr<QVBlockAlertView>& tipAlertView() const { return tipAlertView_; }
    bool isPurchasing() const { return purchasing_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void closeButtonClicked();
    void dismissCurrentViewControllerw();
    void dismissCurrentViewControllerWithComplete(std::function<void()> complete);
    void updateBaseInfomation();
    void updatePriceInfomation();
    void _commitButtonClick();
    void buyPatronusWithProduct(const std::shared_ptr<QVPatronusProduct>& product, std::uint64_t state);
    void _v2BuyPatronsaintWithProduct(const std::shared_ptr<QVPatronusProduct>& product, std::uint64_t type);
    void requestToNotify();
    void requestToRecharge();
    void goRecharge();

    // The views, made on first use.
    const std::shared_ptr<ui::Button>& closeButton();
    const std::shared_ptr<QVWebImageView>& avatarImageView();
    const std::shared_ptr<ui::ImageView>& genderImageView();
    const std::shared_ptr<ui::Label>& nameLabel();
    const std::shared_ptr<ui::Label>& titleLabel();
    const std::shared_ptr<HonorProductView>& productView();
    const std::shared_ptr<ui::Label>& priceLabel();
    const std::shared_ptr<ui::Label>& validDateLabel();
    const std::shared_ptr<ui::Label>& featurelabe();
    const std::shared_ptr<ui::CollectionView>& rightsView();
    const std::shared_ptr<ui::Button>& commitButton();
    const std::shared_ptr<ui::View>& backColorView() const { return backColorView_; }

    // Transitions.
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresentedController(
        const std::shared_ptr<ui::ViewController>& presented, const std::shared_ptr<ui::ViewController>& presenting) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissedController(
        const std::shared_ptr<ui::ViewController>& dismissed) override;
    double transitionDuration(const ui::TransitionContext& context) const override;
    void animateTransition(const std::shared_ptr<ui::TransitionContext>& context) override;

    // The privilege grid.
    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::optional<gfx::Size> sizeForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override;
    std::optional<gfx::EdgeInsets> insetForSectionAtIndex(ui::CollectionView&, int) override;

private:
    std::shared_ptr<RMPatronusViewController> strongSelf();
    void onStateChanged();
    void layoutSheet();
    void closeLater(std::function<void()> then);
    void spreadPrivileges();

    std::vector<std::shared_ptr<QVPatronusDetailObj>> patronusList_;
    std::shared_ptr<RMPatronusViewModel> patronusViewModel_;
    std::shared_ptr<QVBlockAlertView> tipAlertView_;
    bool purchasing_ = false;
    gfx::EdgeInsets padding_{25, 15, 20, 15};
    std::shared_ptr<ui::Button> closeButton_;
    std::shared_ptr<QVWebImageView> avatarImageView_;
    std::shared_ptr<ui::ImageView> genderImageView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<HonorProductView> productView_;
    std::shared_ptr<ui::Label> priceLabel_;
    std::shared_ptr<ui::Label> validDateLabel_;
    std::shared_ptr<ui::Label> featurelabe_;
    std::shared_ptr<ui::CollectionView> rightsView_;
    std::shared_ptr<ui::CollectionViewFlowLayout> rightsLayout_;
    std::shared_ptr<ui::Button> commitButton_;
    std::shared_ptr<ui::View> backColorView_;
};
