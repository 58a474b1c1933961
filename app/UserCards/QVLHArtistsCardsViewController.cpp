#include "app/UserCards/QVLHArtistsCardsViewController.h"

#include <cmath>

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/ViewDealWithError.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVLHArtistsCardsFlowLayout.h"
#include "app/UserCards/QVLHArtistsCardsViewModel.h"
#include "app/UserCards/QVUserCardsButtons.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

std::string carouselText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

bool carouselSignedIn() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

} // namespace

std::shared_ptr<QVLHArtistsCardsViewController> QVLHArtistsCardsViewController::initWithRoom(
    std::shared_ptr<RoomInfoObject> room) {
    auto carousel = std::make_shared<QVLHArtistsCardsViewController>(std::move(room));
    carousel->setTransitioningDelegate(std::weak_ptr<ui::ViewControllerTransitioningDelegate>(carousel));
    return carousel;
}

QVLHArtistsCardsViewController::QVLHArtistsCardsViewController(std::shared_ptr<RoomInfoObject> room)
    : BaseViewController(std::string()), room_(std::move(room)) {
    setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
}

QVLHArtistsCardsViewController::~QVLHArtistsCardsViewController() {
    if (isViewLoaded()) clearScrollViewDelegate(*view());
}

std::shared_ptr<QVLHArtistsCardsViewController> QVLHArtistsCardsViewController::sharedCarousel() const {
    return std::static_pointer_cast<QVLHArtistsCardsViewController>(sharedController());
}

void QVLHArtistsCardsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(gfx::Color::fromRgb(0x000000, 0.4));
    std::weak_ptr<QVLHArtistsCardsViewController> weak = sharedCarousel();
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer& r) {
        auto self = weak.lock();
        if (self && r.state() == ui::GestureRecognizerState::Ended) self->tapEdgesAt(r.locationInView(self->view().get()));
    });
    root->addGestureRecognizer(tap);

    auto layout = std::make_shared<QVLHArtistsCardsFlowLayout2>();
    auto strip = ui::CollectionView::create(root->bounds(), layout);
    strip->setBackgroundColor(gfx::Color::clearColor());
    strip->setShowsHorizontalScrollIndicator(false);
    strip->registerCellClass<QVLHArtistsCardsViewCell>(QVLHArtistsCardsViewCell::kReuseIdentifier);
    strip->setAllowsSelection(false);
    strip->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(sharedCarousel()));
    strip->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(sharedCarousel()));
    root->addSubview(strip);
    contentView_ = strip;
    layout_ = layout;

    ::showChrysanthemumHUD(root, true);
    const std::string roomID = room_ ? carouselText(room_->roomID) : std::string();
    LiveHouseRequestManager::requestArtistsListWithRoomID(
        roomID, operationUser_,
        [weak](const LiveHouseRequestManager::ArtistsCardList& list) {
            if (auto self = weak.lock()) self->showList(list);
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            ::showTimedHUD(self->view(), true, titleForError(error));
            auto copy = std::make_shared<base::Error>(error);
            base::DispatchQueue::main().after(base::fromSeconds(kErrorDelay), [weak, copy] {
                auto self = weak.lock();
                if (!self) return;
                if (auto delegate = self->delegate()) delegate->LHArtistsCardsViewControllerErrorOccurred(*self, copy.get());
            });
        });
}

void QVLHArtistsCardsViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    auto strip = contentView_.lock();
    if (!strip) return;
    if (strip->frame() != view()->bounds() && !activeTransition()) strip->setFrame(view()->bounds());
    if (selectionPending_ && !list_.empty()) {
        selectionPending_ = false;
        for (std::size_t i = 0; i < list_.size(); ++i) {
            auto card = list_[i] ? list_[i]->artistsCards() : nullptr;
            if (card && carouselText(card->userId) == selectedUserID_) {
                strip->layoutIfNeeded();
                strip->scrollToItemAtIndexPath({0, static_cast<int>(i)}, ui::CollectionViewScrollPosition::CenteredHorizontally,
                                               false);
                break;
            }
        }
    }
}

void QVLHArtistsCardsViewController::showList(std::vector<std::shared_ptr<QVLHArtistsCardsViewModel>> list) {
    ::removeAllHUDViews(*view(), true);
    list_ = std::move(list);
    auto strip = contentView_.lock();
    if (!strip) return;
    strip->reloadData();
    selectionPending_ = !selectedUserID_.empty();
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

std::optional<std::size_t> QVLHArtistsCardsViewController::centredIndex() {
    auto strip = contentView_.lock();
    if (!strip || list_.empty()) return std::nullopt;
    const double middle = strip->contentOffset().x + strip->bounds().width() / 2;
    std::optional<std::size_t> best;
    double distance = 0;
    for (std::size_t i = 0; i < list_.size(); ++i) {
        auto a = strip->layoutAttributesForItemAtIndexPath({0, static_cast<int>(i)});
        if (!a) continue;
        const double d = std::abs(a->frame.midX() - middle);
        if (!best || d < distance) best = i, distance = d;
    }
    return best;
}

void QVLHArtistsCardsViewController::tapEdgesAt(gfx::Point point) {
    if (!presentingViewController()) return;
    auto strip = contentView_.lock();
    if (strip) {
        for (const auto& cell : strip->visibleCells()) {
            gfx::Point at = view()->convertPointToView(point, cell.get());
            if (cell->bounds().contains(at)) return;
        }
    }
    dismissViewController(true);
}

// ---- the strip

int QVLHArtistsCardsViewController::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(list_.size());
}

std::shared_ptr<ui::CollectionViewCell> QVLHArtistsCardsViewController::cellForItemAtIndexPath(
    ui::CollectionView& view, const ui::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<QVLHArtistsCardsViewCell>(
        view.dequeueReusableCell(QVLHArtistsCardsViewCell::kReuseIdentifier, path));
    if (!cell) return nullptr;
    cell->setDelegate(std::weak_ptr<QVLHArtistsCardsViewCellDelegate>(sharedCarousel()));
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < list_.size()) cell->setViewModel(list_[path.row]);
    return cell;
}

// ---- the cards' buttons

std::shared_ptr<QVLHArtistsCards> QVLHArtistsCardsViewController::cardOf(QVLHArtistsCardsViewCell& cell) const {
    return cell.viewModel() ? cell.viewModel()->artistsCards() : nullptr;
}

void QVLHArtistsCardsViewController::refreshCellOf(const std::shared_ptr<QVLHArtistsCardsViewModel>& viewModel) {
    auto strip = contentView_.lock();
    if (!strip) return;
    for (const auto& cell : strip->visibleCells()) {
        auto page = std::dynamic_pointer_cast<QVLHArtistsCardsViewCell>(cell);
        if (page && page->viewModel() == viewModel) page->refresh();
    }
}

void QVLHArtistsCardsViewController::LHArtistsCardsViewCellClickedGotoRoomButton(QVLHArtistsCardsViewCell& cell,
                                                                                ui::Button&) {
    if (auto delegate = this->delegate()) delegate->LHArtistsCardsViewControllerGotoRoomWithArtists(*this, cardOf(cell));
}

void QVLHArtistsCardsViewController::LHArtistsCardsViewCellClickedMoreButton(QVLHArtistsCardsViewCell& cell, ui::Button&) {
    if (!carouselSignedIn()) {
        if (auto delegate = this->delegate()) delegate->LHUserIsNotLoginFromArtistsCardsViewController(*this);
        return;
    }
    auto card = cardOf(cell);
    auto viewModel = cell.viewModel();
    if (!card) return;
    std::weak_ptr<QVLHArtistsCardsViewController> weak = sharedCarousel();
    LiveHouseUserManager::uc_showMenuInViewController(
        sharedCarousel(), carouselText(card->userId), carouselText(card->userName),
        room_ ? carouselText(room_->roomID) : std::string(), true, card->isAttention,
        operationUser_ ? operationUser_->rights : 0, [weak, viewModel, card](const std::string& title) {
            auto self = weak.lock();
            if (!self) return;
            if (title == "关注TA") self->follow(viewModel);
            else if (title == "取消关注") self->confirmUnfollow(viewModel);
            else if (title == "举报") {
                if (auto delegate = self->delegate()) delegate->LHArtistsCardsViewControllerReportUser(*self, card);
            }
        });
}

void QVLHArtistsCardsViewController::LHArtistsCardsViewCellClickedFollowButton(QVLHArtistsCardsViewCell& cell,
                                                                              QVFollowButton& button) {
    if (!carouselSignedIn()) {
        if (auto delegate = this->delegate()) delegate->LHUserIsNotLoginFromArtistsCardsViewController(*this);
        return;
    }
    // What the button shows decides, whatever the model says by now.
    if (button.isFollowed()) confirmUnfollow(cell.viewModel());
    else follow(cell.viewModel());
}

void QVLHArtistsCardsViewController::LHArtistsCardsViewCellClickedGiftGivingButton(QVLHArtistsCardsViewCell& cell,
                                                                                  ui::Button&) {
    if (!carouselSignedIn()) {
        if (auto delegate = this->delegate()) delegate->LHUserIsNotLoginFromArtistsCardsViewController(*this);
        return;
    }
    auto card = cardOf(cell);
    if (!card) return;
    card->avatar = cell.avatar();
    std::int64_t index = 0;
    if (auto strip = contentView_.lock())
        if (auto path = strip->indexPathForCell(cell)) index = path->row;
    if (auto delegate = this->delegate()) delegate->LHArtistsCardsViewControllerGiftGivingToUser(*this, card, index);
}

void QVLHArtistsCardsViewController::follow(const std::shared_ptr<QVLHArtistsCardsViewModel>& viewModel) {
    auto card = viewModel ? viewModel->artistsCards() : nullptr;
    if (!card) return;
    ::showChrysanthemumHUD(view(), true);
    std::weak_ptr<QVLHArtistsCardsViewController> weak = sharedCarousel();
    std::weak_ptr<QVLHArtistsCardsViewModel> weakModel = viewModel;
    LiveHouseRequestManager::sendAttention(
        carouselText(card->ID()),
        [weak, weakModel] {
            auto self = weak.lock();
            auto model = weakModel.lock();
            if (!self) return;
            ::removeAllHUDViews(*self->view(), true);
            if (!model || !model->artistsCards()) return;
            model->artistsCards()->isAttention = true;
            self->refreshCellOf(model);
            ::showTimedHUD(self->view(), true,
                           userCardsSubstitute(userCardsLocalized("你将%@添加到了关注列表"),
                                               carouselText(model->artistsCards()->nickname())));
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            ::removeAllHUDViews(*self->view(), false);
            ::dealWithError(self->view(), &error);
        });
}

// "取消" is the cancel button: a dismissal from outside never unfollows.
void QVLHArtistsCardsViewController::confirmUnfollow(const std::shared_ptr<QVLHArtistsCardsViewModel>& viewModel) {
    auto alert = QVBlockAlertView::create(userCardsLocalized("不再关注该主播?"), userCardsLocalized("不再关注后，活跃等级会被清零"),
                                          userCardsLocalized("取消"), {userCardsLocalized("不再关注")});
    std::weak_ptr<QVLHArtistsCardsViewController> weak = sharedCarousel();
    std::weak_ptr<QVLHArtistsCardsViewModel> weakModel = viewModel;
    alert->setClickedButtonBlock([weak, weakModel](std::int64_t index) {
        auto self = weak.lock();
        auto model = weakModel.lock();
        if (!self || !model || index != 1 || !model->artistsCards()) return;
        const std::string id = carouselText(model->artistsCards()->ID());
        ::showChrysanthemumHUD(self->view(), true);
        LiveHouseRequestManager::sendCancelAttention(
            id,
            [weak, weakModel, id] {
                auto self = weak.lock();
                auto model = weakModel.lock();
                if (!self) return;
                ::removeAllHUDViews(*self->view(), true);
                if (!model || !model->artistsCards()) return;
                ::showTimedHUD(self->view(), true,
                               userCardsSubstitute(userCardsLocalized("你取消了对%@的关注"),
                                                   carouselText(model->artistsCards()->nickname())));
                model->artistsCards()->isAttention = false;
                self->refreshCellOf(model);
                postNotificationOnMainThreadWithName(std::string(kCancelAttentionActorNotification), base::String::make(id));
            },
            [weak](const base::Error& error) {
                auto self = weak.lock();
                if (!self) return;
                ::removeAllHUDViews(*self->view(), false);
                ::dealWithError(self->view(), &error);
            });
    });
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
    alert->show();
}

// ---- presentation: the strip springs up from below and leaves through the top

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
QVLHArtistsCardsViewController::animationControllerForPresentedController(const std::shared_ptr<ui::ViewController>&,
                                                                         const std::shared_ptr<ui::ViewController>&) {
    return sharedCarousel();
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
QVLHArtistsCardsViewController::animationControllerForDismissedController(const std::shared_ptr<ui::ViewController>&) {
    return sharedCarousel();
}

double QVLHArtistsCardsViewController::transitionDuration(const ui::TransitionContext&) const {
    return kTransitionDuration;
}

void QVLHArtistsCardsViewController::animateTransition(const std::shared_ptr<ui::TransitionContext>& context) {
    auto presenter = context->isPresenting() ? context->fromViewController() : context->toViewController();
    auto presenterView = presenter ? presenter->view() : nullptr;
    const auto& container = context->containerView();
    auto root = view();
    auto strip = contentView_.lock();
    auto done = [context](bool) { context->completeTransition(!context->transitionWasCancelled()); };
    if (context->isPresenting()) {
        root->setFrame(container->bounds());
        container->addSubview(root);
        if (presenterView) presenterView->setTintAdjustmentMode(ui::View::TintAdjustmentMode::Dimmed);
        if (!strip) {
            done(true);
            return;
        }
        const gfx::Rect home = root->bounds();
        strip->setFrame(home.offsetBy(0, root->bounds().height() - home.minY()));
        ui::View::animateWithSpring(kTransitionDuration, 0, 0.75, 0.5, ui::AnimationOptions::None,
                                    [strip, home] { strip->setFrame(home); }, done);
        return;
    }
    const double rootTop = root->frame().minY();
    ui::View::animate(kTransitionDuration, 0, ui::AnimationOptions::None,
                      [strip, root, presenterView, rootTop] {
                          if (strip) strip->setFrame(strip->frame().offsetBy(0, rootTop - strip->frame().maxY()));
                          root->setAlpha(0.1);
                          if (presenterView) presenterView->setTintAdjustmentMode(ui::View::TintAdjustmentMode::Automatic);
                      },
                      done);
}
