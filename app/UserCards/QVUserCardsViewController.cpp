#include "app/UserCards/QVUserCardsViewController.h"

#include <regex>

#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/ViewDealWithError.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/StringURLString.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "app/UserCards/QVMedalView.h"
#include "app/UserCards/QVUCAvatarView.h"
#include "app/UserCards/QVUCCommunityView.h"
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsButtons.h"
#include "app/UserCards/QVUserCardsRankCircleObject.h"
#include "app/UserCards/QVUserCardsView.h"
#include "app/UserCards/QVUserProfileRequestManager.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

std::string olderText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

bool olderSignedIn() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

} // namespace

std::shared_ptr<QVUserCardsViewController> QVUserCardsViewController::initWithUserID(const std::string& userID,
                                                                                     const std::string&,
                                                                                     const std::string& roomID,
                                                                                     const std::string& fromLink) {
    auto card = std::make_shared<QVUserCardsViewController>(userID, roomID);
    card->setTransitioningDelegate(std::weak_ptr<ui::ViewControllerTransitioningDelegate>(card));
    card->setFromLink(fromLink);
    return card;
}

QVUserCardsViewController::QVUserCardsViewController(const std::string& userID, const std::string& roomID)
    : BaseViewController(std::string()), userCard_(std::make_shared<QVUserCards>()), fromRoomID_(roomID) {
    userCard_->setID(base::String::make(userID));
    setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
}

QVUserCardsViewController::~QVUserCardsViewController() = default;

std::shared_ptr<QVUserCardsViewController> QVUserCardsViewController::sharedCard() const {
    return std::static_pointer_cast<QVUserCardsViewController>(sharedController());
}

void QVUserCardsViewController::setFromLink(const std::string& link) {
    if (linkSet_ && link == fromLink_) return;
    linkSet_ = true;
    fromLink_ = link;
    ++linkParses_;
    const auto question = link.find('?');
    const std::string head = question == std::string::npos ? link : link.substr(0, question);
    const std::string query = question == std::string::npos ? link : link.substr(link.rfind('?') + 1);
    auto values = queryContentsDicUsingEncoding(query);
    static const std::regex roomLink("((qv?|quenvar?)://)?room", std::regex::icase);
    isFromLiveHouse_ = std::regex_search(head, roomLink) && boolForKey(ModelValueDictionary(values), "isLiveHouse");
}

std::int64_t QVUserCardsViewController::_cardStyleWithRoles(std::uint64_t roles) const {
    switch (roles) {
    case 0: return isFromLiveHouse_ ? 2 : 8;
    case 2: return 2;
    case 4: return 4;
    case 8: return 8;
    default: return 0;
    }
}

// ---- life cycle

void QVUserCardsViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(gfx::Color::fromRgb(0x000000, 0.4));
    std::weak_ptr<QVUserCardsViewController> weak = sharedCard();
    auto tapMain = std::make_shared<ui::TapGestureRecognizer>();
    tapMain->addHandler([weak](ui::GestureRecognizer& r) {
        auto self = weak.lock();
        if (self && r.state() == ui::GestureRecognizerState::Ended) self->didTapMainViewAt(r.locationInView(self->view().get()));
    });
    root->addGestureRecognizer(tapMain);

    auto body = QVUserCardsView::create({45, 100, root->bounds().width() - 90, 300});
    body->setBackgroundColor(gfx::Color::whiteColor());
    // Taps on the body never close the card.
    body->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    root->addSubview(body);
    contentView_ = body;
    body->setCenter({root->bounds().midX(), root->bounds().midY()});

    auto cover = QVUCLoadingCoverView::create({0, 0, 200, 100});
    cover->buttonClickedBlock = [weak](ui::Button&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate()) delegate->QVUserCardsViewControllerErrorOccurred(*self, nullptr);
    };
    body->setLoadingView(cover);

    auto connect = [weak](const std::shared_ptr<ui::Button>& button, void (QVUserCardsViewController::*action)()) {
        if (!button) return;
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
            if (auto self = weak.lock()) (self.get()->*action)();
        });
    };
    connect(body->moreButton(), &QVUserCardsViewController::_moreAction);
    connect(body->giftsToButton(), &QVUserCardsViewController::_giftsToArtists);
    connect(body->followButton(), &QVUserCardsViewController::_followArtists);
    connect(body->toArtistsSiteButton(), &QVUserCardsViewController::_gotoArtistsSite);
    communityView_ = QVUCCommunityView::create({0, 0, 300, 100});
    fitAndCentre();
    load();
}

void QVUserCardsViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    fitAndCentre();
}

void QVUserCardsViewController::fitAndCentre() {
    auto body = contentView_.lock();
    if (!body || !isViewLoaded()) return;
    const gfx::Rect root = view()->bounds();
    gfx::Size size = body->sizeThatFits(body->bounds().size);
    body->setFrame({(root.width() - size.width) / 2, (root.height() - size.height) / 2, size.width, size.height});
}

void QVUserCardsViewController::load() {
    const std::string user = olderText(userCard_->ID());
    std::optional<base::Error> invalid;
    if (fromRoomID_.empty()) invalid = QVError::invalidArgumentErrorWithName("roomID", base::String::make(fromRoomID_), std::nullopt);
    if (user.empty()) invalid = QVError::invalidArgumentErrorWithName("userID", base::String::make(user), std::nullopt);
    if (invalid) {
        failed(*invalid);
        return;
    }
    std::weak_ptr<QVUserCardsViewController> weak = sharedCard();
    QVUserProfileRequestManager::userCardsWithUserID(
        user, fromRoomID_, std::nullopt, isFromLiveHouse_,
        [weak](const std::shared_ptr<QVUserCards>& card, const base::ObjectPtr&) {
            if (auto self = weak.lock()) self->_fetchUserCardsSuccess(card);
        },
        [weak](const base::Error& error) {
            if (auto self = weak.lock()) self->failed(error);
        });
}

void QVUserCardsViewController::_fetchUserCardsSuccess(const std::shared_ptr<QVUserCards>& card) {
    if (!card) return;
    userCard_ = card;
    update();
}

void QVUserCardsViewController::failed(const base::Error& error) {
    auto root = view();
    ::removeAllHUDViews(*root, false);
    if (codeForError(error).value_or("") == "INVALID_TOKEN") {
        ::showTimedHUD(root, true, QVError::messageWithError(error).value_or(""), kInvalidTokenDelay);
        std::weak_ptr<QVUserCardsViewController> weak = sharedCard();
        auto copy = error;
        base::DispatchQueue::main().after(base::fromSeconds(kInvalidTokenDelay), [weak, copy] {
            auto self = weak.lock();
            if (!self) return;
            if (auto delegate = self->delegate()) delegate->QVUserCardsViewControllerErrorOccurred(*self, &copy);
        });
        return;
    }
    auto body = contentView_.lock();
    if (!body || !body->loadingView()) return;
    body->loadingView()->setErrorText(QVError::messageWithError(error));
    body->loadingView()->setState(QVUCLoadingCoverView::kStateError);
}

std::shared_ptr<ui::View> QVUserCardsViewController::_otherView() const {
    const std::string own = olderText(userCard_->roomID);
    if (own != fromRoomID_ && userCard_->showCommunity) return communityView_;
    return nullptr;
}

void QVUserCardsViewController::update() {
    auto body = contentView_.lock();
    if (!body) return;
    const QVUserCards& card = *userCard_;
    body->setLoadingView(nullptr);
    body->nicknameLable()->setText(olderText(card.nickname()));
    body->userIDLabel()->setText(card.formatUID().value_or(""));
    body->userIDLabel()->setHidden(card.roles == RoomUserObject::kRoleSuperAdmin);
    body->descriptionLabel()->setText(card.intro());
    body->setGender(static_cast<std::int64_t>(card.gender()));
    body->setStyle(_cardStyleWithRoles(card.roles));
    body->setOtherView(_otherView());
    body->setStarTotal(base::Number::make(static_cast<unsigned long long>(card.starTotality)));
    body->setLikeTotal(base::Number::make(static_cast<unsigned long long>(card.followingTotality)));
    body->followButton()->setFollowed(card.isFollowing());
    body->toArtistsSiteButton()->setLiveing(card.isShowing());
    body->toArtistsSiteButton()->setIsCurrentPodcast(card.isRoomOwner);
    body->moreButton()->setHidden(!card.canBeManaged());
    auto medals = body->medalView();
    medals->setRoomID(fromRoomID_);
    if (card.activeDetail) medals->setActiveText(card.activeDetail->currentStageName());
    medals->setMedals(card.medals);
    auto url = card.avatarURL();
    if (auto avatar = body->basicUserInfoCrad()->avatarView()) avatar->setAvatarURL(url ? url->absoluteString() : "");
    medals->reload();
    if (card.activeDetail) card.activeDetail->roomId = base::String::make(fromRoomID_);
    communityView_->setActiveObject(card.activeDetail);
    communityView_->setConsumerObject(card.consumerDetail);
    communityView_->setRemainingTimeText(card.remainingTimeText());
    body->setNeedsLayout();
    fitAndCentre();
}

// ---- actions

void QVUserCardsViewController::_followArtists() {
    if (!olderSignedIn()) {
        if (auto delegate = this->delegate()) delegate->QVUserIsNotLoginFromUserCardsViewController(*this);
        return;
    }
    auto body = contentView_.lock();
    if (body && body->followButton()->isFollowed()) showUnfollowAlert();
    else follow();
}

// "取消" is the cancel button: a dismissal from outside never unfollows.
void QVUserCardsViewController::showUnfollowAlert() {
    auto alert = QVBlockAlertView::create(userCardsLocalized("不再关注该主播?"), userCardsLocalized("不再关注后，活跃等级会被清零"),
                                          userCardsLocalized("取消"), {userCardsLocalized("不再关注")});
    std::weak_ptr<QVUserCardsViewController> weak = sharedCard();
    alert->setClickedButtonBlock([weak](std::int64_t index) {
        auto self = weak.lock();
        if (self && index == 1) self->unfollow();
    });
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
    alert->show();
}

void QVUserCardsViewController::follow() {
    auto root = view();
    ::showChrysanthemumHUD(root, true);
    std::weak_ptr<QVUserCardsViewController> weak = sharedCard();
    LiveHouseRequestManager::sendFollowV2RequestWithUserID(
        olderText(userCard_->userId), fromRoomID_,
        [weak](const base::ObjectPtr&) {
            auto self = weak.lock();
            if (!self) return;
            ::removeAllHUDViews(*self->view(), true);
            self->userCard_->isAttention = true;
            self->userCard_->followingTotality += 1;
            ::showTimedHUD(self->view(), true,
                           userCardsSubstitute(userCardsLocalized("你将%@添加到了关注列表"), olderText(self->userCard_->nickname())));
            self->update();
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            ::removeAllHUDViews(*self->view(), false);
            ::dealWithError(self->view(), &error);
        });
}

void QVUserCardsViewController::unfollow() {
    ::showChrysanthemumHUD(view(), true);
    std::weak_ptr<QVUserCardsViewController> weak = sharedCard();
    const std::string id = olderText(userCard_->ID());
    LiveHouseRequestManager::sendCancelAttention(
        id,
        [weak, id] {
            auto self = weak.lock();
            if (!self) return;
            ::removeAllHUDViews(*self->view(), true);
            self->userCard_->isAttention = false;
            // An unsigned count: it stays at 0.
            if (self->userCard_->followingTotality > 0) self->userCard_->followingTotality -= 1;
            ::showTimedHUD(self->view(), true,
                           userCardsSubstitute(userCardsLocalized("你取消了对%@的关注"), olderText(self->userCard_->nickname())));
            self->update();
            postNotificationOnMainThreadWithName(std::string(kCancelAttentionActorNotification), base::String::make(id));
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            ::removeAllHUDViews(*self->view(), false);
            ::dealWithError(self->view(), &error);
        });
}

void QVUserCardsViewController::_moreAction() {
    auto body = contentView_.lock();
    if (!body || body->moreButton()->hidden()) return;
    if (!olderSignedIn()) {
        if (auto delegate = this->delegate()) delegate->QVUserIsNotLoginFromUserCardsViewController(*this);
        return;
    }
    std::weak_ptr<QVUserCardsViewController> weak = sharedCard();
    const QVUserCards& card = *userCard_;
    LiveHouseUserManager::uc_showMenuInViewController(
        sharedCard(), olderText(card.userId), olderText(card.userName), fromRoomID_,
        card.roles == RoomUserObject::kRolePodcast, card.isAttention, card.optRight, [weak](const std::string& title) {
            auto self = weak.lock();
            if (!self) return;
            if (title == "关注TA") self->follow();
            else if (title == "取消关注") self->showUnfollowAlert();
            else if (title == "举报") {
                if (auto delegate = self->delegate()) delegate->QVUserCardsViewControllerReportUser(*self, self->userCard_);
            }
        });
}

void QVUserCardsViewController::_gotoArtistsSite() {
    auto body = contentView_.lock();
    if (!body || body->toArtistsSiteButton()->isCurrentPodcast()) return;
    if (auto delegate = this->delegate()) delegate->QVUserCardsViewControllerGotoRoomWithArtists(*this, userCard_);
}

void QVUserCardsViewController::_giftsToArtists() {
    if (auto delegate = this->delegate()) delegate->userCardsViewControllerGiftsToArtists(*this, userCard_);
}

void QVUserCardsViewController::didTapMainViewAt(gfx::Point point) {
    auto body = contentView_.lock();
    if (!body) return;
    gfx::Point at = view()->convertPointToView(point, body.get());
    const gfx::Size size = body->bounds().size;
    const bool outside = at.x < 0 || at.y < 0 || at.x > size.width || at.y > size.height;
    if (outside && presentingViewController()) dismissViewController(true);
}

// ---- presentation: a spring up from below, out through the top

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
QVUserCardsViewController::animationControllerForPresentedController(const std::shared_ptr<ui::ViewController>&,
                                                                    const std::shared_ptr<ui::ViewController>&) {
    return sharedCard();
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
QVUserCardsViewController::animationControllerForDismissedController(const std::shared_ptr<ui::ViewController>&) {
    return sharedCard();
}

double QVUserCardsViewController::transitionDuration(const ui::TransitionContext&) const { return kTransitionDuration; }

void QVUserCardsViewController::animateTransition(const std::shared_ptr<ui::TransitionContext>& context) {
    auto presenter = context->isPresenting() ? context->fromViewController() : context->toViewController();
    auto presenterView = presenter ? presenter->view() : nullptr;
    const auto& container = context->containerView();
    auto root = view();
    auto body = contentView_.lock();
    auto done = [context](bool) { context->completeTransition(!context->transitionWasCancelled()); };
    if (context->isPresenting()) {
        root->setFrame(container->bounds());
        container->addSubview(root);
        fitAndCentre();
        if (presenterView) presenterView->setTintAdjustmentMode(ui::View::TintAdjustmentMode::Dimmed);
        if (!body) {
            done(true);
            return;
        }
        const gfx::Rect home = body->frame();
        body->setFrame(home.offsetBy(0, root->bounds().height() - home.minY()));
        ui::View::animateWithSpring(kTransitionDuration, 0, 0.75, 0.5, ui::AnimationOptions::None,
                                    [body, home] { body->setFrame(home); }, done);
        return;
    }
    const double rootTop = root->frame().minY();
    ui::View::animate(kTransitionDuration, 0, ui::AnimationOptions::None,
                      [body, root, presenterView, rootTop] {
                          if (body) body->setFrame(body->frame().offsetBy(0, rootTop - body->frame().maxY()));
                          root->setAlpha(0.1);
                          if (presenterView) presenterView->setTintAdjustmentMode(ui::View::TintAdjustmentMode::Automatic);
                      },
                      done);
}
