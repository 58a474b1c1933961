#include "app/UserCards/QVUserCardsViewControllerV2.h"

#include <algorithm>

#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseUserManager.h"
#include "app/LoginGuide/QVUsersLibrary.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/ViewDealWithError.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/Views/QVBlockActionSheet.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "app/UserCards/QVUCAvatarView.h"
#include "app/UserCards/QVUCBlockButton.h"
#include "app/UserCards/QVUCFollowButton.h"
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsRequest.h"
#include "app/UserCards/QVUserCardsViewV2.h"
#include "app/UserCards/QVUserProfileRequestManager.h"
#include "app/UserCards/UserCardsText.h"
#include "platform/base/AttachedValues.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {

constexpr const char* kCardTypeLiveHouse = "RMRoomTypeLiveHouse";

std::string currentUserID() {
    auto profile = QVProfile::currentProfile();
    return profile && profile->userID() ? profile->userID()->utf8() : std::string();
}

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::string errorText(const base::Error& error) { return QVError::messageWithError(error).value_or(std::string()); }

} // namespace

std::shared_ptr<QVUserCardsViewControllerV2> QVUserCardsViewControllerV2::initWithType(std::string type,
                                                                                       std::string roomID,
                                                                                       std::string userID,
                                                                                       std::string roomAuthorID) {
    auto card = std::make_shared<QVUserCardsViewControllerV2>(std::move(type), std::move(roomID), std::move(userID),
                                                              std::move(roomAuthorID));
    card->setTransitioningDelegate(std::weak_ptr<ui::ViewControllerTransitioningDelegate>(card));
    return card;
}

QVUserCardsViewControllerV2::QVUserCardsViewControllerV2(std::string type, std::string roomID, std::string userID,
                                                         std::string roomAuthorID)
    : BaseViewController(std::string()),
      type_(std::move(type)),
      roomID_(std::move(roomID)),
      userID_(std::move(userID)),
      roomAuthorID_(std::move(roomAuthorID)) {
    setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
}

QVUserCardsViewControllerV2::~QVUserCardsViewControllerV2() = default;

std::shared_ptr<QVUserCardsViewControllerV2> QVUserCardsViewControllerV2::sharedCard() const {
    return std::static_pointer_cast<QVUserCardsViewControllerV2>(sharedController());
}

std::uint64_t QVUserCardsViewControllerV2::roomType() const { return QVUserCardsRequest::roomTypeWithCardType(type_); }

// ---- life cycle

void QVUserCardsViewControllerV2::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto root = view();
    auto cards = QVUserCardsViewV2::create({10, 100, root->bounds().width() - 20, 100});
    root->addSubview(cards);
    cardsView_ = cards;
    const gfx::Rect bounds = cards->bounds();
    auto cover = QVUCLoadingCoverView::create({0, 32, bounds.width(), bounds.height() - 32});
    cover->setLoadingText(userCardsLocalized("努力加载ING"));
    cover->setButtonText(userCardsLocalized("刷新一下"));
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    cover->buttonClickedBlock = [weak](ui::Button&) {
        if (auto self = weak.lock()) self->_fetchUserCards();
    };
    cards->addSubview(cover);
    loadingView_ = cover;
    placeCard();

    auto connect = [weak](const std::shared_ptr<ui::Button>& button, void (QVUserCardsViewControllerV2::*action)()) {
        if (!button) return;
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak, action](ui::Control&) {
            if (auto self = weak.lock()) (self.get()->*action)();
        });
    };
    connect(cards->moreButton(), &QVUserCardsViewControllerV2::moreAction);
    connect(cards->followButton(), &QVUserCardsViewControllerV2::followAction);
    connect(cards->homepageButton(), &QVUserCardsViewControllerV2::homepageAction);
    connect(cards->blockButton(), &QVUserCardsViewControllerV2::blockAction);
    connect(cards->feedbackButton(), &QVUserCardsViewControllerV2::reportAction);

    root->setBackgroundColor(backgroundColor_);
    _fetchUserCards();
    auto& center = base::NotificationCenter::defaultCenter();
    // Only a change of this card's user touches the button.
    auto forThisUser = [weak](const base::Notification& note, bool followed) {
        auto self = weak.lock();
        if (!self) return;
        auto id = std::dynamic_pointer_cast<base::String>(note.object);
        if (!id || id->utf8() != self->userID_) return;
        self->setFollowShown(followed);
    };
    followObserver_ = center.addObserver(std::string(kAttentionActorNotification), nullptr,
                                         [forThisUser](const base::Notification& note) { forThisUser(note, true); });
    unfollowObserver_ = center.addObserver(std::string(kCancelAttentionActorNotification), nullptr,
                                           [forThisUser](const base::Notification& note) { forThisUser(note, false); });
}

void QVUserCardsViewControllerV2::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // Taken down with their cancel buttons: leaving the card chooses nothing.
    if (auto sheet = actionSheet_.lock()) sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    if (auto alert = alertView_.lock()) alert->dismissWithClickedButtonIndex(alert->cancelButtonIndex(), false);
}

void QVUserCardsViewControllerV2::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    auto cards = cardsView_.lock();
    if (!touches.empty() && cards) {
        gfx::Point at = touches.front()->locationInView(cards.get());
        if (!cards->bounds().contains(at)) {
            if (clickedCloseBlock) clickedCloseBlock(view());
            return;
        }
    }
    BaseViewController::touchesBegan(touches, event);
}

void QVUserCardsViewControllerV2::placeCard() {
    auto cards = cardsView_.lock();
    if (!cards || !isViewLoaded()) return;
    const gfx::Rect root = view()->bounds();
    gfx::Size size = cards->sizeThatFits(cards->bounds().size);
    cards->setFrame({(root.width() - size.width) / 2, root.height() - 10 - size.height, size.width, size.height});
    // The cover keeps to the card below its first 32 points.
    if (auto cover = loadingView_.lock()) cover->setFrame({0, 32, size.width, std::max(0.0, size.height - 32)});
}

// ---- the card

void QVUserCardsViewControllerV2::_fetchUserCards() {
    if (auto cover = loadingView_.lock()) cover->setState(QVUCLoadingCoverView::kStateLoading);
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    auto failed = [weak](const base::Error& error) {
        auto self = weak.lock();
        if (!self) return;
        if (auto cover = self->loadingView_.lock()) {
            cover->setErrorText(QVError::messageWithError(error));
            cover->setState(QVUCLoadingCoverView::kStateError);
        }
    };
    if (type_ == kCardTypeLiveHouse) {
        // A live house has no socket card: the HTTP card serves it.
        QVUserProfileRequestManager::userCardsWithUserID(
            userID_, roomID_, roomAuthorID_, true,
            [weak](const std::shared_ptr<QVUserCards>& card, const base::ObjectPtr&) {
                if (auto self = weak.lock()) self->showCard(card);
            },
            failed);
        return;
    }
    QVUserProfileRequestManager::userCardsWithType(
        type_, userID_, roomID_,
        [weak, failed](const std::shared_ptr<QVUserCards>& card, const std::optional<base::Error>& error) {
            if (error || !card) {
                failed(error.value_or(base::Error()));
                return;
            }
            if (auto self = weak.lock()) self->showCard(card);
        });
}

bool QVUserCardsViewControllerV2::moreButtonVisible(const QVUserCards& card, const std::string& currentUserID) {
    if (card.roles & RoomUserObject::kRoleSuperAdmin) return false;
    if (!(card.optRole & RoomUserObject::kRoleSuperAdmin) && (card.roles & RoomUserObject::kRolePodcast)) return false;
    if (text(card.userId) == currentUserID || card.isGhost) return false;
    return true;
}

void QVUserCardsViewControllerV2::showCard(const std::shared_ptr<QVUserCards>& card) {
    auto cards = cardsView_.lock();
    if (!card || !cards) return;
    user_ = card;
    const std::string me = currentUserID();
    // A menu without items is no menu: without rights the button stays away
    // (a live house's HTTP menu always has its report item).
    const bool emptyMenu = roomType() != QVUserCardsRequest::kRoomTypeLiveHouse && moreMenuTitles().empty();
    cards->moreButton()->setHidden(emptyMenu || !moreButtonVisible(*card, me));
    cards->followButton()->setFollowed(card->isFollowing());
    cards->nameLabel()->setText(text(card->nickname()));
    cards->biographyLabel()->setText(card->intro2());
    cards->journalLabel()->setText(text(card->journal));
    cards->blockButton()->setBlocking(card->isBlocking);
    cards->setMode(userID_ == me || card->isGhost ? QVUserCardsViewV2::kModeOwn : QVUserCardsViewV2::kModeOther);
    if (cards->mode() == QVUserCardsViewV2::kModeOther) cards->homepageButton()->setHidden(roomAuthorID_ == me);
    cards->avatarView()->setGender(static_cast<std::int64_t>(card->gender()));
    auto url = card->avatarURL();
    cards->avatarView()->setAvatarURL(url ? url->absoluteString() : std::string());
    if (auto cover = loadingView_.lock()) cover->removeFromSuperview();
    cards->setNeedsLayout();
    placeCard();
}

void QVUserCardsViewControllerV2::setFollowShown(bool followed) {
    if (auto cards = cardsView_.lock()) cards->followButton()->setFollowed(followed);
}

// ---- the "more" menu

std::vector<std::string> QVUserCardsViewControllerV2::moreMenuTitles() const {
    std::vector<std::string> items;
    if (!user_) return items;
    const QVUserCards& card = *user_;
    const std::uint64_t rights = card.optRight;
    if ((card.optRole & RoomUserObject::kRoleSuperAdmin) && roomAuthorID_ == userID_) {
        items.emplace_back("强制下麦");
    } else {
        if ((rights & RoomUserObject::kRightManagers) && roomType() != QVUserCardsRequest::kRoomTypeMobile) {
            if (card.adminLevel == 1) {
                items.insert(items.end(), {"设为Lv2管理员", "解除管理员"});
            } else if (card.adminLevel == 2) {
                items.insert(items.end(), {"设为Lv1管理员", "解除管理员"});
            } else {
                items.insert(items.end(), {"设为Lv1管理员", "设为Lv2管理员"});
            }
        }
        if (rights & RoomUserObject::kRightBanSpeak) items.emplace_back(card.isBanSpeak ? "取消禁言" : "禁言");
        if (rights & RoomUserObject::kRightKickOut) items.emplace_back(card.isKickOut ? "取消踢出" : "踢出");
    }
    if ((rights & RoomUserObject::kRightGlobalKickOut) && !card.isKickOutGlobal) items.emplace_back("全站踢出");
    return items;
}

void QVUserCardsViewControllerV2::moreAction() {
    if (!user_ || text(user_->userId) == currentUserID()) return;
    if (roomType() == QVUserCardsRequest::kRoomTypeLiveHouse) {
        showLiveHouseMenu();
        return;
    }
    const std::uint64_t rights = user_->optRight;
    const bool forceStop = (user_->optRole & RoomUserObject::kRoleSuperAdmin) && roomAuthorID_ == userID_;
    if (!forceStop && (rights & RoomUserObject::kRightBanSpeak)) QVAnalytics::shared().logEvent("v30_user_card_click_ban");
    if (!forceStop && (rights & RoomUserObject::kRightKickOut))
        QVAnalytics::shared().logEvent("v30_user_card_click_kick_out");
    if (rights & RoomUserObject::kRightGlobalKickOut) QVAnalytics::shared().logEvent("v30_user_card_click_kick_out");
    auto items = moreMenuTitles();
    if (items.empty()) return;
    showSheet(kMoreSheetTag, text(user_->userName), items);
}

// A live house's card takes the HTTP administration menu: no socket event exists there.
void QVUserCardsViewControllerV2::showLiveHouseMenu() {
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    LiveHouseUserManager::uc_showMenuInViewController(
        sharedCard(), text(user_->userId), text(user_->userName), roomID_, false, user_->isFollowing(),
        user_->optRight, [weak](const std::string& title) {
            auto self = weak.lock();
            if (self && title == "举报") self->reportAction();
        });
}

void QVUserCardsViewControllerV2::showSheet(std::int64_t tag, const std::string& title,
                                            const std::vector<std::string>& items) {
    auto sheet = QVBlockActionSheet::create(title, {}, std::string("取消"), std::nullopt, items);
    sheet->setTag(tag);
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    sheet->didDismissBlock = [weak, tag](QVBlockActionSheet& shown, std::int64_t index) {
        // A closed menu leaves the navigator's list of open sheets (after this
        // call: the list may hold the sheet's last reference).
        const void* closed = &shown;
        base::DispatchQueue::main().async([closed] {
            if (auto navigator = QVApp::sharedApp().navigator())
                std::erase_if(navigator->actionSheetArray(),
                              [closed](const std::shared_ptr<ui::ActionSheet>& s) { return s.get() == closed; });
        });
        auto self = weak.lock();
        if (!self || index == shown.cancelButtonIndex() || index < 0 || index >= shown.numberOfButtons()) return;
        self->sheetChoice(tag, shown.buttonTitleAtIndex(static_cast<int>(index)));
    };
    sheet->showInView(view());
    if (tag == kMoreSheetTag) {
        actionSheet_ = sheet;
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->actionSheetArray().push_back(sheet);
    } else {
        actionSheet_ = sheet;
    }
}

void QVUserCardsViewControllerV2::sheetChoice(std::int64_t tag, const std::string& title) {
    if (!user_) return;
    const std::uint64_t type = roomType();
    const std::optional<std::string> id = user_->userId ? std::optional<std::string>(user_->userId->utf8()) : std::nullopt;
    std::vector<std::string> durations;
    for (const auto& d : QVUserCardsRequest::durations()) durations.emplace_back(d.title);
    auto secondsOf = [](const std::string& choice) -> std::optional<std::int64_t> {
        for (const auto& d : QVUserCardsRequest::durations())
            if (choice == d.title) return d.seconds;
        return std::nullopt;
    };
    switch (tag) {
    case kMoreSheetTag:
        if (title == "禁言") showSheet(kBanSheetTag, "禁言", durations);
        else if (title == "取消禁言") send(QVUserCardsRequest::speakingContextWithType(type, id));
        else if (title == "踢出") showSheet(kKickSheetTag, "踢出", durations);
        else if (title == "取消踢出") send(QVUserCardsRequest::unkickContextWithType(type, id));
        else if (title == "设为Lv1管理员")
            confirm("你确认要任命Lv1管理员吗?", QVUserCardsRequest::adminContextWithType(type, id, 1));
        else if (title == "设为Lv2管理员")
            confirm("你确认要任命Lv2管理员吗?", QVUserCardsRequest::adminContextWithType(type, id, 2));
        else if (title == "解除管理员")
            confirm("\u200B你确认要解除管理员吗?", QVUserCardsRequest::unadminContextWithType(type, id));
        else if (title == "全站踢出")
            confirm("你确认要全站踢出该用户吗?", QVUserCardsRequest::kickInQuenVarContextWithType(type, id));
        else if (title == "强制下麦") showSheet(kReasonSheetTag, "下麦", QVUserCardsRequest::forceStopReasons());
        break;
    case kBanSheetTag:
        if (auto seconds = secondsOf(title)) send(QVUserCardsRequest::unSpeakingContextWithType(type, id, *seconds));
        break;
    case kKickSheetTag:
        if (auto seconds = secondsOf(title)) send(QVUserCardsRequest::kickContextWithType(type, id, *seconds));
        break;
    case kReasonSheetTag:
        for (const auto& reason : QVUserCardsRequest::forceStopReasons())
            if (reason == title) send(QVUserCardsRequest::forceStopContextWithType(type, id, reason));
        break;
    default:
        break;
    }
}

void QVUserCardsViewControllerV2::confirm(const std::string& question, std::shared_ptr<QVUserCardsRequest> context) {
    auto alert = QVBlockAlertView::create(question, "", std::string("取消"), {"确认"});
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    alert->setClickedButtonBlock([weak, context](std::int64_t index) {
        auto self = weak.lock();
        if (self && index == 1) self->send(context);
    });
    alertView_ = alert;
    alert->show();
}

void QVUserCardsViewControllerV2::send(const std::shared_ptr<QVUserCardsRequest>& context) {
    showChrysanthemumHUD(true);
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    QVUserProfileRequestManager::sendRequest(
        context, [weak](const std::optional<std::string>&, const std::optional<base::Error>& error) {
            auto self = weak.lock();
            if (!self) return;
            if (!error) self->_fetchUserCards();
            // A success shows no text; the toast call still takes the spinner away.
            self->showTimedHUD(true, error ? errorText(*error) : std::string());
            if (!error) self->removeAllHUDViews(true);
        });
}

// ---- follow, block, report, homepage

void QVUserCardsViewControllerV2::followAction() {
    auto cards = cardsView_.lock();
    if (!cards) return;
    if (userID_ == currentUserID()) {
        ::showTimedHUD(cards, true, userCardsLocalized("自己不能关注自己哦。"));
        return;
    }
    if (!cards->followButton()->isFollowed()) {
        follow();
        return;
    }
    auto alert = QVBlockAlertView::create("不再关注该主播?", "不再关注后，活跃等级会被清零", std::string("取消"), {"不再关注"});
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    alert->setClickedButtonBlock([weak](std::int64_t index) {
        auto self = weak.lock();
        if (self && index == 1) self->unfollow();
    });
    alertView_ = alert;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
    alert->show();
}

void QVUserCardsViewControllerV2::follow() {
    QVAnalytics::shared().logEvent("v30_user_card_click_attention");
    auto cards = cardsView_.lock();
    ::showChrysanthemumHUD(cards, true);
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    LiveHouseRequestManager::sendFollowV2RequestWithUserID(
        userID_, roomID_,
        [weak](const base::ObjectPtr&) {
            auto self = weak.lock();
            auto cards = self ? self->cardsView_.lock() : nullptr;
            if (!cards) return;
            ::removeAllHUDViews(*cards, true);
            if (self->user_) {
                self->user_->isAttention = true;
                self->user_->followingTotality += 1;
            }
            cards->followButton()->setFollowed(true);
            std::string name = self->user_ ? text(self->user_->nickname()) : std::string();
            ::showTimedHUD(cards, true, userCardsSubstitute(userCardsLocalized("你将%@添加到了关注列表"), name));
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            auto cards = self ? self->cardsView_.lock() : nullptr;
            if (!cards) return;
            ::removeAllHUDViews(*cards, true);
            ::dealWithError(cards, &error);
        });
}

void QVUserCardsViewControllerV2::unfollow() {
    auto cards = cardsView_.lock();
    if (!cards || !user_) return;
    ::showChrysanthemumHUD(cards, true);
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    const std::string id = text(user_->ID());
    LiveHouseRequestManager::sendCancelAttention(
        id,
        [weak, id] {
            auto self = weak.lock();
            auto cards = self ? self->cardsView_.lock() : nullptr;
            if (!cards) return;
            ::removeAllHUDViews(*cards, true);
            if (self->user_) {
                self->user_->isAttention = false;
                if (self->user_->followingTotality > 0) self->user_->followingTotality -= 1;
            }
            cards->followButton()->setFollowed(false);
            std::string name = self->user_ ? text(self->user_->nickname()) : std::string();
            ::showTimedHUD(cards, true, userCardsSubstitute(userCardsLocalized("你取消了对%@的关注"), name));
            postNotificationOnMainThreadWithName(std::string(kCancelAttentionActorNotification), base::String::make(id));
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            auto cards = self ? self->cardsView_.lock() : nullptr;
            if (!cards) return;
            ::removeAllHUDViews(*cards, true);
            ::dealWithError(cards, &error);
        });
}

void QVUserCardsViewControllerV2::blockAction() {
    auto cards = cardsView_.lock();
    if (!cards || !user_) return;
    const std::string id = text(user_->ID());
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    auto finished = [weak](bool blocking, const std::optional<base::Error>& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error) {
            self->showTimedHUD(true, errorText(*error));
            return;
        }
        self->showTimedHUD(true, blocking ? "拉黑成功" : "取消拉黑成功");
        if (self->user_) self->user_->isBlocking = blocking;
        if (auto cards = self->cardsView_.lock()) cards->blockButton()->setBlocking(blocking);
    };
    if (cards->blockButton()->isBlocking()) {
        showChrysanthemumHUD(true);
        QVUsersLibrary::unblockUser(id, [finished](const std::shared_ptr<QVULUser>&, const std::optional<base::Error>& error) {
            finished(false, error);
        });
        return;
    }
    auto alert = QVBlockAlertView::create("", "拉黑后该用户进入您的黑名单，将不能互相关注，确认拉黑？", std::string("取消"), {"拉黑"});
    alert->setClickedButtonBlock([weak, id, finished](std::int64_t index) {
        auto self = weak.lock();
        if (!self || index != 1) return;
        self->showChrysanthemumHUD(true);
        QVUsersLibrary::blockUser(id, [finished](const std::shared_ptr<QVULUser>&, const std::optional<base::Error>& error) {
            finished(true, error);
        });
    });
    alertView_ = alert;
    alert->show();
}

void QVUserCardsViewControllerV2::reportAction() {
    if (clickedReportBlock) clickedReportBlock(user_);
}

void QVUserCardsViewControllerV2::homepageAction() {
    auto cards = cardsView_.lock();
    if (!cards || !user_) return;
    ::showChrysanthemumHUD(cards, true);
    std::weak_ptr<QVUserCardsViewControllerV2> weak = sharedCard();
    QVFansGroupRequestManager::getEnterInfo(
        text(user_->userId),
        [weak](const std::shared_ptr<QVFGEnterInfo>& info) {
            auto self = weak.lock();
            auto cards = self ? self->cardsView_.lock() : nullptr;
            if (!cards) return;
            ::removeAllHUDViews(*cards, true);
            if (self->clickedToHomepageBlock) self->clickedToHomepageBlock(cards->homepageButton(), info);
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            auto cards = self ? self->cardsView_.lock() : nullptr;
            if (cards) ::showTimedHUD(cards, true, errorText(error));
        });
}

// ---- presentation: up from the bottom edge on a spring, back down past it

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
QVUserCardsViewControllerV2::animationControllerForPresentedController(const std::shared_ptr<ui::ViewController>&,
                                                                      const std::shared_ptr<ui::ViewController>&) {
    return sharedCard();
}

std::shared_ptr<ui::ViewControllerAnimatedTransitioning>
QVUserCardsViewControllerV2::animationControllerForDismissedController(const std::shared_ptr<ui::ViewController>&) {
    return sharedCard();
}

double QVUserCardsViewControllerV2::transitionDuration(const ui::TransitionContext&) const { return kTransitionDuration; }

void QVUserCardsViewControllerV2::animateTransition(const std::shared_ptr<ui::TransitionContext>& context) {
    auto presenter = context->isPresenting() ? context->fromViewController() : context->toViewController();
    auto presenterView = presenter ? presenter->view() : nullptr;
    const auto& container = context->containerView();
    auto root = view();
    auto cards = cardsView_.lock();
    auto done = [context](bool) { context->completeTransition(!context->transitionWasCancelled()); };
    if (context->isPresenting()) {
        root->setFrame(container->bounds());
        container->addSubview(root);
        placeCard();
        if (presenterView) presenterView->setTintAdjustmentMode(ui::View::TintAdjustmentMode::Dimmed);
        if (!cards) {
            done(true);
            return;
        }
        const gfx::Rect home = cards->frame();
        cards->setFrame(home.offsetBy(0, root->bounds().height() - home.minY()));
        ui::View::animateWithSpring(kTransitionDuration, 0, 0.75, 0.5, ui::AnimationOptions::None,
                                    [cards, home] { cards->setFrame(home); }, done);
        return;
    }
    const double height = root->bounds().height();
    ui::View::animate(kTransitionDuration, 0, ui::AnimationOptions::None,
                      [cards, presenterView, height] {
                          if (cards) {
                              gfx::Rect f = cards->frame();
                              cards->setFrame({f.minX(), height + 32, f.width(), f.height()});
                          }
                          if (presenterView) presenterView->setTintAdjustmentMode(ui::View::TintAdjustmentMode::Automatic);
                      },
                      done);
}

// ---- the holder's record of its card

namespace {
const char kUserCardsViewControllerKey = 0;
}

void setUserCardsViewController(ui::ViewController& holder, const std::shared_ptr<ui::ViewController>& card) {
    base::ObjectPtr old = base::attachedValue(holder, &kUserCardsViewControllerKey);
    base::notifyPropertyWillChange(holder, "QVUserCardsViewController", old);
    base::setAttachedValue(holder, &kUserCardsViewControllerKey, card, base::AttachPolicy::Assign);
    base::notifyPropertyChange(holder, "QVUserCardsViewController", old, card);
}

std::shared_ptr<ui::ViewController> userCardsViewController(const ui::ViewController& holder) {
    return std::dynamic_pointer_cast<ui::ViewController>(base::attachedValue(holder, &kUserCardsViewControllerKey));
}
