#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Settings/QVFeedback.h"

#include "app/FansGroup/Community/QVCommunityViewController.h"
#include "app/Room/Models/RoomUserObject.h"

#include "app/LiveHouse/Activity/QVActivityManager.h"
#include "app/LiveHouse/Activity/QVActivityObject.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LoginGuide/QVShareView.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Guardian/RMHonorRollViewController.h"
#include "app/Room/Screens/RMRoomViewController.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Controllers/RMGiftView.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Managers/RMRequestManager.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMRedPackOverlayHost.h"
#include "app/Room/Screens/Overlay/RMBottomToolbar.h"
#include "app/Room/Screens/Overlay/RMItemsLiveFunctionDelegate.h"
#include "app/Room/Screens/Overlay/RMItemsRedPackHost.h"
#include "app/Room/Screens/Overlay/RMItemsSlot.h"
#include <spdlog/spdlog.h>

#include <algorithm>

#include "app/Room/GiftEffect/RMEffectView.h"
#include "app/Room/GiftEffect/RMFlowingGiftDropManager.h"
#include "app/Room/GiftEffect/RMGiftDropObject.h"
#include "app/Room/GiftEffect/RMSpecialDorpGift.h"
#include "platform/base/String.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "app/QVCore/QVRouter.h"
#include "app/Room/Screens/Overlay/RMRoomInfoBar.h"
#include "app/Room/Screens/Overlay/RMRoomInputToolbar.h"
#include "app/Room/Screens/Overlay/RMRoomShare.h"
#include "app/Room/Views/RMChatGiftView.h"
#include "app/Room/Views/RMChatMessageView.h"
#include "app/Room/Views/RMChatView.h"
#include "app/Room/Views/GiftHostView.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/RMStarView.h"
#include "app/Room/Views/StarTexts.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/QVTimerCounter.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVBlockActionSheet.h"
#include "platform/base/Date.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr double kItemsMessageSeconds = 2.0;
constexpr double kItemsClearDuration = 0.3;
constexpr std::uint64_t kItemsShowRoomType = 0;

RMItemsViewController::ReportScreenFactory& itemsReportScreenFactory() {
    static RMItemsViewController::ReportScreenFactory factory;
    return factory;
}

RMItemsViewController::AnchorReportScreenFactory& itemsAnchorReportScreenFactory() {
    static RMItemsViewController::AnchorReportScreenFactory factory;
    return factory;
}

std::string itemsText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// Plain substitution: a user's name is never a format.
std::string itemsSubstitute(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

} // namespace

namespace {

// Holds the drop popup in the middle of its slot; touches beside it pass.
class ItemsDropPopupHolder : public ui::View {
public:
    using ui::View::View;
    std::shared_ptr<ui::View> hitTest(gfx::Point point, const ui::Event* event) override {
        auto hit = ui::View::hitTest(point, event);
        return hit.get() == this ? nullptr : hit;
    }
};

} // namespace

void RMItemsViewController::setReportScreenFactory(ReportScreenFactory factory) {
    itemsReportScreenFactory() = std::move(factory);
}

std::shared_ptr<ui::ViewController> RMItemsViewController::makeReportScreen(const std::string& showText,
                                                                            const std::string& postText) {
    auto& factory = itemsReportScreenFactory();
    return factory ? factory(showText, postText) : nullptr;
}

void RMItemsViewController::setAnchorReportScreenFactory(AnchorReportScreenFactory factory) {
    itemsAnchorReportScreenFactory() = std::move(factory);
}

std::shared_ptr<RMItemsViewController> RMItemsViewController::initWithRoomType(std::uint64_t roomType, bool isRecord,
                                                                               std::string roomId) {
    auto items = std::make_shared<RMItemsViewController>(roomType, isRecord, std::move(roomId));
    items->likeCounter_ = QVTimerCounter::make();
    items->likeCounter_->setTimeInterval(kLikeInterval);
    std::weak_ptr<RMItemsViewController> weak = items;
    items->likeCounter_->setAction([weak](QVTimerCounter&) {
        if (auto strong = weak.lock()) strong->sendGatheredLikes();
    });
    items->loadActivity();
    items->setRedPackHost(RMRedPackOverlayHost::create(items));
    return items;
}

RMItemsViewController::RMItemsViewController(std::uint64_t roomType, bool isRecord, std::string roomId)
    : roomType_(roomType), isRecord_(isRecord), roomID_(std::move(roomId)), redPackHost_(std::make_shared<RMItemsRedPackHost>()) {}

RMItemsViewController::~RMItemsViewController() {
    removeAllMessages(*this);
    if (activityRequest_) activityRequest_->cancel();
    if (likeCounter_) likeCounter_->setEnabled(false);
    if (inputToolbar_) QVTextKeyboardManager::defaultManager().removeObserver(inputToolbar_);
}

void RMItemsViewController::loadView() {
    auto root = ui::View::create(ui::Screen::main().bounds());
    root->setBackgroundColor(gfx::Color::clearColor());
    setView(root);
}

void RMItemsViewController::viewDidLoad() {
    buildViews();
    subscribeRoomMessages();
    std::weak_ptr<RMItemsViewController> weakItems = std::static_pointer_cast<RMItemsViewController>(self());
    RMFlowingGiftDropManager::sharedManager().setPopupFlowingDropGiftImage(
        [weakItems](const std::shared_ptr<RMGiftDropObject>& drop) {
            if (auto strong = weakItems.lock()) strong->showDropPopup(drop);
        });
    if (activity_) showActivity(activity_);
    if (room_) infoBar_->setRoom(room_);
}

void RMItemsViewController::buildViews() {
    const auto& root = view();
    const double width = root->bounds().width();
    const double height = root->bounds().height();
    const gfx::Rect whole{0, 0, width, height};
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());

    effectSlot_ = RMItemsSlot::create("effect layer", whole);
    root->addSubview(effectSlot_);
    effectLayer_ = RMEffectView::create(whole);
    effectLayer_->setGiftEnabled(true);
    effectLayer_->setStarEnabled(true);
    effectSlot_->setContent(effectLayer_);

    // What the horizontal swipe clears and brings back.
    contentView_ = ui::View::create(whole);
    contentView_->setBackgroundColor(gfx::Color::clearColor());
    root->addSubview(contentView_);

    infoBar_ = RMRoomInfoBar::create(width, isRecord_);
    infoBar_->didTapAvatar = [weak] {
        auto strong = weak.lock();
        if (strong && strong->room_) strong->rmUserInfoRespondForSelectedUserWithUid(itemsText(strong->room_->anchorUserID()));
    };
    infoBar_->didTapFollow = [weak] {
        if (auto strong = weak.lock()) strong->follow();
    };
    infoBar_->didTapMore = [weak] {
        if (auto strong = weak.lock()) strong->showMoreMenu();
    };
    infoBar_->didTapClose = [weak] {
        auto strong = weak.lock();
        auto delegate = strong ? strong->delegate() : nullptr;
        if (!delegate) return;
        strong->isRecord_ ? delegate->rmItemsEndLive(*strong) : delegate->rmItemsDidTapClose(*strong);
    };
    contentView_->addSubview(infoBar_);

    buildChatView(width, height);
    contentView_->addSubview(chatSlot_);

    activityImageView_ = QVWebImageView::create({width - kActivityWidth - 10,
                                                 height - RMBottomToolbar::kHeight - kActivityHeight - 70,
                                                 kActivityWidth, kActivityHeight});
    activityImageView_->setHidden(true);
    auto activityButton = ui::Button::create(ui::ButtonType::Custom, activityImageView_->bounds());
    activityButton->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto strong = weak.lock()) strong->openActivity();
    });
    activityImageView_->addSubview(activityButton);
    activityImageView_->setUserInteractionEnabled(true);
    contentView_->addSubview(activityImageView_);

    bottomToolbar_ = RMBottomToolbar::create(width, roomType_, isRecord_);
    bottomToolbar_->setFrame({0, height - RMBottomToolbar::kHeight, width, RMBottomToolbar::kHeight});
    if (bottomToolbar_->redPackSlot()) redPackHost_->setButtonSlot(bottomToolbar_->redPackSlot());
    fillStarSlot();
    bottomToolbar_->didTapChat = [weak] {
        if (auto strong = weak.lock()) strong->showInputToolbar();
    };
    bottomToolbar_->didTapShare = [weak] {
        auto strong = weak.lock();
        if (!strong) return;
        if (auto delegate = strong->delegate())
            delegate->rmItemsShareRoom(*strong);
        else
            strong->presentRoomShare();
    };
    bottomToolbar_->didTapGift = [weak] {
        if (auto strong = weak.lock(); strong && strong->giftView_) strong->giftView_->show();
    };
    bottomToolbar_->didTapLike = [weak] {
        if (auto strong = weak.lock()) strong->tapLike();
    };
    bottomToolbar_->didTapFlip = [weak] {
        auto strong = weak.lock();
        if (auto delegate = strong ? strong->delegate() : nullptr) delegate->rmItemsFlipCamera(*strong);
    };
    bottomToolbar_->didTapBeauty = [weak] {
        auto strong = weak.lock();
        if (auto delegate = strong ? strong->delegate() : nullptr) delegate->rmItemsSwitchBeauty(*strong);
    };
    bottomToolbar_->didTapEndLive = [weak] {
        auto strong = weak.lock();
        if (auto delegate = strong ? strong->delegate() : nullptr) delegate->rmItemsEndLive(*strong);
    };
    contentView_->addSubview(bottomToolbar_);

    likeLayerSlot_ = RMItemsSlot::create("like layer", whole);
    root->addSubview(likeLayerSlot_);
    giftPanelSlot_ = RMItemsSlot::create("RMGiftView", whole);
    root->addSubview(giftPanelSlot_);
    fillGiftSlot();
    dropPopupSlot_ = RMItemsSlot::create("drop popup", whole);
    root->addSubview(dropPopupSlot_);

    inputToolbar_ = RMRoomInputToolbar::create(width, height, roomType_);
    inputToolbar_->sendBlock = [weak](const std::string& text, bool horn) {
        auto strong = weak.lock();
        return strong && strong->sendChatMessage(text, horn);
    };
    // The chat stays readable above the bar while the viewer types.
    inputToolbar_->didMove = [weak](double top, double duration) {
        if (auto strong = weak.lock()) strong->placeChatAbove(top, duration);
    };
    root->addSubview(inputToolbar_);

    horizontalSwipe_ = std::make_shared<ui::SwipeGestureRecognizer>();
    horizontalSwipe_->setDirection(ui::SwipeDirection::Left | ui::SwipeDirection::Right);
    horizontalSwipe_->addHandler([weak](ui::GestureRecognizer&) {
        if (auto strong = weak.lock()) strong->didSwipeHorizontally();
    });
    root->addGestureRecognizer(horizontalSwipe_);
    verticalSwipe_ = std::make_shared<ui::SwipeGestureRecognizer>();
    verticalSwipe_->setDirection(ui::SwipeDirection::Up | ui::SwipeDirection::Down);
    verticalSwipe_->addHandler([weak](ui::GestureRecognizer&) {
        if (auto strong = weak.lock()) strong->didSwipeVertically();
    });
    root->addGestureRecognizer(verticalSwipe_);
    // A tap on the video puts the keyboard away.
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->setCancelsTouchesInView(false);
    tap_->addHandler([weak](ui::GestureRecognizer&) {
        auto strong = weak.lock();
        if (strong && strong->inputToolbar_->isInputting()) strong->hideInputToolbar();
    });
    root->addGestureRecognizer(tap_);
}

// The chat area sits with its bottom 52 points above the root's bottom; its
// blocks lead to the user's page, the red-packet host, the input toolbar and
// the report screen.
void RMItemsViewController::buildChatView(double width, double height) {
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    chatView_ = RMChatView::viewWithType(roomType_);
    const double chatHeight = chatView_->frame().height();
    chatSlot_ = RMItemsSlot::create("RMChatView", {0, height - kChatBottomGap - chatHeight, width, chatHeight});
    chatView_->setDidTapUser([weak](const std::string& userId) {
        if (auto strong = weak.lock()) strong->rmUserInfoRespondForSelectedUserWithUid(userId);
    });
    chatView_->setDidTapRedEnvelope([weak](const std::shared_ptr<RMPLURedPackModel>& redPack) {
        auto strong = weak.lock();
        if (strong && strong->redPackHost_) strong->redPackHost_->insertRedPackWithObject(redPack);
    });
    chatView_->setDidAtUser([weak](const std::string& userId, const std::string& userName) {
        if (auto strong = weak.lock()) strong->atUser(userId, userName);
    });
    chatView_->setDidReportUser([weak](const std::string& userId, const std::string& userName, const std::string& text) {
        auto strong = weak.lock();
        if (!strong) return;
        if (auto delegate = strong->delegate()) delegate->rmItemsReportUser(*strong, userId, userName, text);
        else strong->showReportForUser(userId, userName, text);
    });
    if (chatView_->messageView()) {
        chatView_->messageView()->setItemViewRef(view());
        std::weak_ptr<RMChatMessageView> list = chatView_->messageView();
        chatMessageSink = [list](const std::shared_ptr<RMMessage>& message) {
            if (auto strong = list.lock()) strong->addMessage(message);
        };
    }
    chatSlot_->setContent(chatView_);
}

void RMItemsViewController::addChatMessage(const std::shared_ptr<RMMessage>& message) {
    if (message && chatMessageSink) chatMessageSink(message);
}

void RMItemsViewController::viewDidLayoutSubviews() {
    const gfx::Rect bounds = view()->bounds();
    const double shift = screenCleared_ ? bounds.width() : 0;
    contentView_->setFrame({shift, 0, bounds.width(), bounds.height()});
}

void RMItemsViewController::subscribeRoomMessages() {
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    addMessageName(*this, kRMMessageUserCountChanged, [weak](const std::shared_ptr<RMMessage>& message) {
        auto strong = weak.lock();
        auto count = message ? std::dynamic_pointer_cast<base::Number>(message->object) : nullptr;
        if (strong && count && strong->infoBar_) strong->infoBar_->setUserCount(*count);
    });
}

void RMItemsViewController::setRoom(std::shared_ptr<RoomObject> room) {
    loadViewIfNeeded();
    if (!room) {
        // Leaving: what gathered goes out once, while the bus still has the room.
        sendGatheredLikes();
        likeCounter_->setEnabled(false);
        effectLayer_->setEnabledReciveMessage(false);
        if (likeLayer_) likeLayer_->setEnabledReciveMessage(false);
        hideInputToolbar();
        exchanging_ = false;
        room_ = nullptr;
        redPackHost_->setRoom(nullptr);
        if (chatView_) chatView_->setEnabledReciveMessage(false);
        return;
    }
    // Before the bus takes the room, so the chat hears it come. A room that
    // comes again starts its chat afresh but for the notices.
    if (chatView_) {
        if (hadRoom_) chatView_->clearAllButKeepSystemMessages();
        chatView_->setEnabledReciveMessage(true);
    }
    hadRoom_ = true;
    room_ = std::move(room);
    infoBar_->setRoom(room_);
    bottomToolbar_->reloadSwitches();
    redPackHost_->setRoom(room_);
    likeCounter_->setEnabled(true);
    effectLayer_->setEnabledReciveMessage(true);
    likeLayer()->setEnabledReciveMessage(true);
}

const std::shared_ptr<RMEffectView>& RMItemsViewController::likeLayer() {
    if (!likeLayer_) {
        loadViewIfNeeded();
        likeLayer_ = RMEffectView::create(likeLayerSlot_->bounds());
        likeLayer_->setLikeEnabled(true);
        likeLayerSlot_->setContent(likeLayer_);
    }
    return likeLayer_;
}

const std::shared_ptr<RMSpecialDorpGift>& RMItemsViewController::dropPopup() {
    if (!dropPopup_) {
        dropPopup_ = RMSpecialDorpGift::create();
        std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
        dropPopup_->shareButtonClick = [weak](const std::shared_ptr<gfx::Image>&, const std::string&) {
            if (auto strong = weak.lock()) strong->presentRoomShare();
        };
        dropPopup_->closeButtonClickAnimationBeforeViewRemoveFromSuperView =
            [weak](const std::shared_ptr<RMSpecialDorpGift>& popup) {
                if (!popup) return;
                ui::View::animate(
                    0.2, [popup] { popup->setTransform(gfx::AffineTransform::scale(0.01, 0.01)); },
                    [weak, popup](bool) {
                        popup->removeFromSuperview();
                        popup->setTransform(gfx::AffineTransform::identity());
                        auto strong = weak.lock();
                        auto holder = strong ? strong->dropPopupSlot_->content() : nullptr;
                        if (holder && holder->subviews().empty()) strong->dropPopupSlot_->setContent(nullptr);
                    });
            };
    }
    return dropPopup_;
}

void RMItemsViewController::showDropPopup(const std::shared_ptr<RMGiftDropObject>& drop) {
    if (!drop || !isViewLoaded()) return;
    spdlog::info("room: the gift drop's popup shows");
    auto popup = dropPopup();
    popup->giftImage()->setImage(drop->giftImage);
    popup->giftDescription()->setText(drop->message ? drop->message->utf8() : std::string());
    dropPopupSlot_->setContent(nullptr);
    // The popup keeps its own size in the middle of the overlay.
    auto holder = std::make_shared<ItemsDropPopupHolder>(dropPopupSlot_->bounds());
    popup->removeFromSuperview();
    popup->setTransform(gfx::AffineTransform::identity());
    popup->setCenter({holder->bounds().width() / 2, holder->bounds().height() / 2});
    holder->addSubview(popup);
    dropPopupSlot_->setContent(holder);
    popup->setTransform(gfx::AffineTransform::scale(0.01, 0.01));
    ui::View::animateWithSpring(0.5, 0, 0.6, 0, ui::AnimationOptions{}, [popup] {
        popup->setTransform(gfx::AffineTransform::identity());
    });
}

void RMItemsViewController::setRedPackHost(std::shared_ptr<RMItemsRedPackHost> host) {
    if (!host) return;
    if (bottomToolbar_ && bottomToolbar_->redPackSlot()) host->setButtonSlot(bottomToolbar_->redPackSlot());
    redPackHost_ = std::move(host);
    redPackHost_->setRoom(room_);
}

bool RMItemsViewController::isDisplayingRedEnvelope() const {
    return redPackHost_ && redPackHost_->isDisplayingRedEnvelope();
}

bool RMItemsViewController::isGiftPanelOpen() const {
    if (!giftView_) return false;
    const auto& manager = giftView_->giftViewManager();
    return manager && manager->hasVerticalView() && manager->verticalView()->isShow();
}

// ---- activities

void RMItemsViewController::loadActivity() {
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    activityRequest_ = LiveHouseRequestManager::sendGetActivitys(
        [weak] {
            auto strong = weak.lock();
            if (!strong) return;
            strong->activityRequest_ = nullptr;
            strong->showTodaysActivity();
        },
        [weak](const base::Error&) {
            if (auto strong = weak.lock()) strong->activityRequest_ = nullptr;
        });
}

// Only show rooms show an activity over their video.
void RMItemsViewController::showTodaysActivity() {
    if (roomType_ != kItemsShowRoomType || isRecord_) return;
    if (auto activity = QVActivityManager::getActivityObjectToday(roomType_)) showActivity(activity);
}

void RMItemsViewController::showActivity(const std::shared_ptr<QVActivityObject>& activity) {
    activity_ = activity;
    if (!isViewLoaded() || !activity) return;
    const std::string image = itemsText(activity->imageUrl);
    // Hidden, and so untappable, until its picture is there: a spot over the
    // video that shows nothing opens nothing.
    activityImageView_->setHidden(true);
    if (image.empty()) return;
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    activityImageView_->loadCompletedAction = [weak, image](QVWebImageView& view, std::int64_t, bool failed) {
        auto strong = weak.lock();
        if (!strong || view.imageURL() != image) return;
        view.setHidden(failed || !view.image());
    };
    activityImageView_->setImageWithURL(image);
}

// Pages of the web, or the app's own links through the router; nothing else.
void RMItemsViewController::openActivity() {
    if (!activity_ || !activity_->webUrl) return;
    const std::string& scheme = activity_->webUrl->scheme();
    const std::string& link = activity_->webUrl->absoluteString();
    if (scheme == "http" || scheme == "https") {
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToWebURL(link, 0);
    } else if (scheme == "qv" || scheme == "quenvar") {
        QVRouter::openURL(link);
    }
}

// ---- actions

void RMItemsViewController::rmUserInfoRespondForSelectedUserWithUid(const std::string& userId) {
    if (userId.empty()) return;
    if (roomType_ == 0 || roomType_ == 8) {
        presentUserCard(userId);
        return;
    }
    if (auto strong = delegate())
        strong->rmItemsOpenUserPage(*this, userId);
    else if (auto navigator = QVApp::sharedApp().navigator())
        navigator->navToUserPage(userId);
}

void RMItemsViewController::atUser(const std::string& userId, const std::string& userName) {
    if (userId.empty() || userName.empty()) return;
    showInputToolbar();
    inputToolbar_->appendText(itemsSubstitute(kAtFormat, userName));
}

void RMItemsViewController::placeChatAbove(double barTop, double duration) {
    if (!chatSlot_ || !view()) return;
    const double height = view()->bounds().height();
    const gfx::Rect frame = chatSlot_->frame();
    const double resting = height - kChatBottomGap - frame.height();
    const double y = inputToolbar_ && inputToolbar_->isInputting()
                         ? std::min(resting, barTop - kChatAboveInputGap - frame.height())
                         : resting;
    if (y == frame.minY()) return;
    std::weak_ptr<ui::View> weakSlot = chatSlot_;
    ui::View::animate(duration, [weakSlot, y] {
        if (auto slot = weakSlot.lock()) {
            gfx::Rect moved = slot->frame();
            moved.origin.y = y;
            slot->setFrame(moved);
        }
    });
}

void RMItemsViewController::showInputToolbar() {
    loadViewIfNeeded();
    inputToolbar_->beginInput();
}

void RMItemsViewController::hideInputToolbar() {
    if (inputToolbar_) inputToolbar_->endInput();
}

bool RMItemsViewController::sendChatMessage(const std::string& text, bool horn) {
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    return RMRequestManager::sendChatMessage(text, horn, nullptr, [weak](const base::Error& error) {
        if (auto strong = weak.lock()) strong->showMessage(QVError::messageWithError(error).value_or(std::string()));
    });
}

void RMItemsViewController::tapLike() {
    if (!room_) return;
    // A waiting drop is collected by this tap: its picture floats instead of
    // the heart, and the tap's like goes with the claim.
    if (auto drop = RMFlowingGiftDropManager::sharedManager().fireFlowingIsFropGift()) {
        likeLayer()->addLike(1, true, drop->giftFlowingImage);
        RMRequestManager::sendLikeWithBonusID(drop->giftID, drop->giftType, nullptr, nullptr);
        return;
    }
    likeLayer()->addLike(1, true, nullptr);
    likeCounter_->setCount(likeCounter_->count() + 1);
}

void RMItemsViewController::sendGatheredLikes() {
    const std::uint64_t count = likeCounter_ ? likeCounter_->count() : 0;
    if (count == 0) return;
    likeCounter_->setCount(0);
    RMRequestManager::sendLikeWithCount(count, nullptr, nullptr);
}

void RMItemsViewController::follow() {
    if (!room_) return;
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    LiveHouseRequestManager::sendFollowV2RequestWithUserID(
        itemsText(room_->anchorUserID()), roomID_,
        [weak](const base::ObjectPtr&) {
            if (auto strong = weak.lock()) strong->infoBar_->setFollowed(true);
        },
        [weak](const base::Error& error) {
            if (auto strong = weak.lock()) strong->showMessage(QVError::messageWithError(error).value_or(std::string()));
        });
}

void RMItemsViewController::showMoreMenu() {
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    // Phone broadcasts have a community page.
    std::vector<std::string> titles{std::string(kHonorRollTitle), std::string(kReportTitle)};
    if (roomType_ == 8) titles.insert(titles.begin(), std::string(kCommunityTitle));
    auto sheet = QVBlockActionSheet::create("", {}, std::string("取消"), std::nullopt, titles);
    sheet->clickedButtonAtIndexBlock = [weak](QVBlockActionSheet& menu, std::int64_t index) {
        auto strong = weak.lock();
        if (!strong) return;
        const auto title = menu.buttonTitleAtIndex(static_cast<int>(index));
        if (title == kReportTitle) strong->showReport();
        else if (title == kHonorRollTitle) strong->showHonorRoll();
        else if (title == kCommunityTitle) strong->showCommunity();
    };
    sheet->showInView(view());
}

void RMItemsViewController::showHonorRoll() {
    auto room = RMMessageManager::sharedManager().room();
    if (!room) return;
    auto roll = RMHonorRollViewController::create();
    roll->roomObject = room;
    std::weak_ptr<RMRoomViewController> host = std::dynamic_pointer_cast<RMRoomViewController>(hostController());
    roll->leaveRoomBlock = [host] {
        if (auto screen = host.lock()) screen->closeRoom();
    };
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToViewController(roll, true);
}

void RMItemsViewController::showCommunity() {
    if (!room_) return;
    auto page = QVCommunityViewController::initWithUserRole(room_->userObject ? room_->userObject->roles : 0);
    page->roomObj = room_;
    page->anchorID = itemsText(room_->anchorUserID());
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToViewController(page, true);
}

void RMItemsViewController::showReportForUser(const std::string& userId, const std::string& name,
                                              const std::string& text) {
    auto& factory = itemsReportScreenFactory();
    if (!factory || userId.empty()) return;
    auto user = QVApp::sharedApp().currentUser();
    const std::string me = user ? itemsText(user->userName()) : std::string();
    const std::string date = DateQVAdd::stringWithFormat(*base::Date::now(), "yyyy.MM.dd HH:mm");
    auto screen = factory("举报人:" + me + "\n举报:" + name + "\n内容:" + text + "\n时间:" + date,
                          "举报用户" + userId + " \n内容:" + text + "\n时间:" + date);
    auto host = hostController();
    auto nav = host ? host->navigationController() : nullptr;
    if (screen && nav) nav->pushViewController(screen, true);
}

std::shared_ptr<QVFeedback> RMItemsViewController::makeAnchorReport() {
    if (!room_ || !room_->roomInfoObject) return nullptr;
    auto host = hostController();
    auto asset = std::make_shared<QVFeedbackAsset>();
    if (host && host->view()) asset->previewImage = host->view()->snapshot();
    auto report = std::make_shared<QVFeedback>();
    report->room = room_->roomInfoObject;
    report->assets = {asset};
    const auto& anchor = room_->anchorObject;
    report->toUser = QVUserModel::make(itemsText(room_->anchorUserID()), anchor ? itemsText(anchor->nickName) : "");
    auto profile = QVProfile::currentProfile();
    report->fromUser = profile ? QVUserModel::make(profile->userIDText(), itemsText(profile->username))
                               : QVUserModel::make("", "");
    return report;
}

void RMItemsViewController::showReport() {
    auto host = hostController();
    auto nav = host ? host->navigationController() : nullptr;
    if (auto& anchorFactory = itemsAnchorReportScreenFactory(); roomType_ == 8 && anchorFactory) {
        // Only once the room arrived is there an anchor to report.
        if (auto report = makeAnchorReport()) {
            auto screen = anchorFactory(std::move(report));
            if (screen && nav) nav->pushViewController(screen, true);
            return;
        }
    }
    auto& factory = itemsReportScreenFactory();
    if (!factory) return;
    auto user = QVApp::sharedApp().currentUser();
    const std::string name = user ? itemsText(user->userName()) : std::string();
    const std::string date = DateQVAdd::stringWithFormat(*base::Date::now(), "yyyy.MM.dd HH:mm");
    auto screen = factory("举报人:" + name + "\n举报:" + roomID_ + "频道\n时间:" + date,
                          "举报频道" + roomID_ + " \n时间:" + date);
    if (screen && nav) nav->pushViewController(screen, true);
}

std::shared_ptr<QVShareView> RMItemsViewController::presentRoomShare(bool grabHongBao) {
    sharePanel_ = RMRoomShare::showPanel(hostController(), room_, roomID_, roomType_, isRecord_, grabHongBao);
    return sharePanel_;
}

std::shared_ptr<ui::ViewController> RMItemsViewController::hostController() {
    if (auto parent = parentViewController()) return parent;
    return std::static_pointer_cast<ui::ViewController>(self());
}

// The gift panels live in the gift slot; the adapter binds them to the room
// when the room bus announces it and sends what the viewer gives.
void RMItemsViewController::fillGiftSlot() {
    auto host = GiftHostView::create(giftPanelSlot_->bounds());
    giftPanelSlot_->setContent(host);
    giftView_ = RMGiftView::create();
    giftView_->setHostView(host);
    giftView_->setIsPeople(roomType_ == 8);
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    giftView_->didReceiveError = [weak](const base::Error& error) {
        if (auto strong = weak.lock()) strong->showMessage(QVError::messageWithError(error).value_or(std::string()));
    };
    giftView_->didSendGiftError = [weak] {
        if (auto strong = weak.lock()) strong->showMessage(kGiftConnectionText);
    };
    giftView_->didTapRecharge = [] {
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->jumpToRecharge();
    };
}

// A phone room's star button loads its stars once the room bus announces the
// room; what it asks for goes out as "SendStar".
void RMItemsViewController::fillStarSlot() {
    const auto& slot = bottomToolbar_->starSlot();
    if (!slot) return;
    starView_ = RMStarView::initWithFrame();
    slot->setContent(starView_);
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    starView_->sendStarWithCount = [weak](std::uint64_t count) {
        if (auto strong = weak.lock()) strong->sendStars(count);
    };
    bottomToolbar_->setNeedsLayout();
}

void RMItemsViewController::sendStars(std::uint64_t count) {
    if (!starView_) return;
    if (starView_->starCount() < 1) {
        showMessage(star_texts::waitText(starView_->nextStarSeconds()));
        return;
    }
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    RMRequestManager::sendStarWithCount(
        count,
        [weak, count] {
            auto strong = weak.lock();
            if (strong && strong->starView_) strong->starView_->didSendSucWithCount(count);
        },
        [weak](const base::Error& error) {
            if (auto strong = weak.lock()) strong->showMessage(QVError::messageWithError(error).value_or(std::string()));
        });
}

void RMItemsViewController::showMessage(const std::string& text) {
    if (text.empty() || !isViewLoaded()) return;
    lastMessage_ = text;
    ui::ProgressHUD::hideAllHUDsForView(*view(), false);
    auto hud = ui::ProgressHUD::showHUDAddedTo(view(), true);
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(text);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, kItemsMessageSeconds);
}

// ---- swipes

void RMItemsViewController::didSwipeHorizontally() {
    if (isDisplayingRedEnvelope() || isGiftPanelOpen()) return;
    setScreenCleared(!screenCleared_);
}

void RMItemsViewController::setScreenCleared(bool cleared) {
    if (cleared == screenCleared_) return;
    screenCleared_ = cleared;
    hideInputToolbar();
    if (chatView_ && chatView_->giftView()) chatView_->giftView()->setEnableGiftDisplay(!cleared);
    const gfx::Rect bounds = view()->bounds();
    auto content = contentView_;
    const double x = cleared ? bounds.width() : 0;
    ui::View::animate(kItemsClearDuration, [content, x, bounds] {
        content->setFrame({x, 0, bounds.width(), bounds.height()});
    });
}

void RMItemsViewController::didSwipeVertically() {
    if (isDisplayingRedEnvelope() || isGiftPanelOpen() || exchanging_ || !room_ || roomID_.empty()) return;
    exchanging_ = true;
    std::weak_ptr<RMItemsViewController> weak = std::static_pointer_cast<RMItemsViewController>(self());
    LiveHouseRequestManager::sendExchangeRoom(
        roomID_,
        [weak](const std::string& roomId) {
            auto strong = weak.lock();
            if (!strong || !strong->exchanging_) return;
            strong->exchanging_ = false;
            if (roomId.empty() || roomId == "0" || roomId == strong->roomID_) return;
            if (auto delegate = strong->delegate()) delegate->rmItemsExchangeRoom(*strong, roomId);
        },
        [weak](const base::Error&) {
            if (auto strong = weak.lock()) strong->exchanging_ = false;
        });
}
