#include "tests/livehouse/LiveHouseDemoRoom.h"

#include <spdlog/spdlog.h>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/QVBigGiftNotifyInfo.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Player/QVFlvPlayer.h"
#include "app/Room/Views/QVCommenDanmukuInfo.h"
#include "app/Room/Views/QVDanmakuController.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace livehouse_demo {

namespace {

std::string demoText(const QVLHMessageControllerDelegate::Body& body, std::string_view key) {
    auto value = stringForKey(body, key);
    return value ? value->utf8() : std::string();
}

std::shared_ptr<ui::Button> demoSwitch(const std::string& title, const gfx::Rect& frame) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::whiteColor());
    button->titleLabel()->setFont(typeset::Font::systemFont(13));
    button->setBackgroundColor(gfx::Color::fromWhite(0, 0.45));
    button->setCornerRadius(4);
    return button;
}

} // namespace

LiveHouseDemoRoom::LiveHouseDemoRoom(std::shared_ptr<RoomObject> room, std::string streamUrl)
    : room_(std::move(room)), streamUrl_(std::move(streamUrl)) {}

LiveHouseDemoRoom::~LiveHouseDemoRoom() {
    if (danmaku_) danmaku_->stopNotificationCheck();
    if (player_) player_->stop();
}

std::string LiveHouseDemoRoom::roomID() {
    auto id = room_ ? room_->roomID() : nullptr;
    return id ? id->utf8() : std::string();
}

void LiveHouseDemoRoom::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(gfx::Color::blackColor());
    auto self = std::static_pointer_cast<LiveHouseDemoRoom>(shared_from_this());
    const double width = root->bounds().width();

    playerView_ = ui::View::create({0, 0, width, width * 9 / 16});
    playerView_->setBackgroundColor(gfx::Color::blackColor());
    playerView_->setClipsToBounds(true);
    root->addSubview(playerView_);
    if (!streamUrl_.empty()) {
        player_ = QVFlvPlayer::playerWithPlayerUrl(streamUrl_);
        player_->setMuted(true);
        player_->view()->setFrame(playerView_->bounds());
        playerView_->addSubview(player_->view());
        player_->play();
    }
    // The player view's danmaku layer: inline, chat lanes closed.
    danmaku_ = QVDanmakuController::create();
    danmaku_->setViewFrame(playerView_->bounds(), false);
    danmaku_->setOpenDanmuku(false);
    playerView_->addSubview(danmaku_->view());

    std::weak_ptr<LiveHouseDemoRoom> weak = self;
    fullScreenButton_ = demoSwitch("全屏", {width - 56, 8, 48, 26});
    fullScreenButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto room = weak.lock()) room->toggleFullScreen();
    });
    danmakuButton_ = demoSwitch(UserGlobalSetting::hadOpenDanmuku() ? "弹幕:开" : "弹幕:关", {width - 120, 8, 58, 26});
    danmakuButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto room = weak.lock()) room->toggleDanmaku();
    });
    playerView_->addSubview(danmakuButton_);
    playerView_->addSubview(fullScreenButton_);
    // The room's online count, as the socket reports it.
    onlineLabel_ = ui::Label::create({8, 8, 110, 26});
    onlineLabel_->setFont(typeset::Font::systemFont(13));
    onlineLabel_->setTextColor(gfx::Color::whiteColor());
    onlineLabel_->setBackgroundColor(gfx::Color::fromWhite(0, 0.45));
    onlineLabel_->setTextAlignment(ui::TextAlignment::Center);
    onlineLabel_->setCornerRadius(4);
    onlineLabel_->setClipsToBounds(true);
    onlineLabel_->setText("在线 " + std::to_string(room_ ? room_->onlineNum : 0));
    playerView_->addSubview(onlineLabel_);
    onlineToken_ = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIONewUserCountNotification), nullptr, [weak](const base::Notification& notification) {
            auto room = weak.lock();
            auto count = std::dynamic_pointer_cast<base::Number>(notification.object);
            if (room && count) room->onlineLabel_->setText("在线 " + std::to_string(count->longLongValue()));
        });

    const double top = playerView_->frame().maxY();
    chat_ = QVLHChatView::create({0, top, width, root->bounds().height() - top}, root);
    chat_->setDelegate(self);
    root->addSubview(chat_);

    messages_ = QVLHMessageController::create();
    messages_->setRoomid(roomID());
    messages_->multicastDelegate().addDelegate(self, base::DispatchQueue::main().shared_from_this());
    // The room has opened: the banners run from now on.
    danmaku_->startNotificationCheck();
    // The demo builds the room once its chat connection has entered.
    enteredRoom_ = true;
}

void LiveHouseDemoRoom::layoutPlayer() {
    auto root = view();
    const double width = root->bounds().width();
    const gfx::Rect bounds = fullScreen_ ? root->bounds() : gfx::Rect{0, 0, width, width * 9 / 16};
    playerView_->setFrame(bounds);
    if (player_) player_->view()->setFrame({0, 0, bounds.width(), bounds.height()});
    danmaku_->setViewFrame({0, 0, bounds.width(), bounds.height()}, fullScreen_);
    fullScreenButton_->setTitle(fullScreen_ ? "退出" : "全屏");
    chat_->setHidden(fullScreen_);
    root->bringSubviewToFront(playerView_);
}

void LiveHouseDemoRoom::toggleFullScreen() {
    fullScreen_ = !fullScreen_;
    chat_->publisherView()->cancelFirstResponder();
    layoutPlayer();
    danmaku_->setFullScreen(fullScreen_);
    std::weak_ptr<LiveHouseDemoRoom> weak = std::static_pointer_cast<LiveHouseDemoRoom>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak] {
        auto room = weak.lock();
        if (room) room->danmaku_->setOpenDanmuku(room->fullScreen_ && UserGlobalSetting::hadOpenDanmuku());
    });
}

void LiveHouseDemoRoom::toggleDanmaku() {
    const bool open = !UserGlobalSetting::hadOpenDanmuku();
    UserGlobalSetting::setOpenDanmuku(open);
    danmaku_->setOpenDanmuku(open);
    danmakuButton_->setTitle(open ? "弹幕:开" : "弹幕:关");
}

void LiveHouseDemoRoom::messageConrollerDidRecieveNewChatMessage(const Body& body, std::uint64_t type) {
    chat_->didRecieveNewChatMessage(body, type);
}

void LiveHouseDemoRoom::messageConrollerDidRecieveNewDanmukuMessage(const Body& body, std::uint64_t) {
    if (!fullScreen_ || !UserGlobalSetting::hadOpenDanmuku()) return;
    auto item = std::make_shared<QVCommenDanmukuInfo>();
    const std::string sender = demoText(body, "i");
    auto anchor = room_ ? room_->anchorUserID() : nullptr;
    item->isSpecial = integerForKey(body, "gf") == 1 || (anchor && !sender.empty() && anchor->utf8() == sender);
    item->message = demoText(body, "m");
    item->userName = demoText(body, "n");
    item->userLevel = longLongForKey(body, "l");
    danmaku_->addCommonMessage(item);
}

void LiveHouseDemoRoom::messageConrollerDidRecieveNewHornMessage(const Body& body, std::uint64_t) {
    if (!enteredRoom_) return;
    danmaku_->addHornMessage(demoText(body, "n") + ": " + demoText(body, "m"));
}

void LiveHouseDemoRoom::messageConrollerDidRecieveSendBigGiftMessage(const Body& body, std::uint64_t) {
    if (!enteredRoom_) return;
    auto gift = GiftCacheManager::shareInstance().getGiftObjectForkey(demoText(body, "g"));
    const std::string giftName = gift && gift->giftName ? gift->giftName->utf8() : std::string();
    auto info = std::make_shared<QVBigGiftNotifyInfo>();
    info->giftUrl = gift ? gift->giftLargeImageUrl : nullptr;
    info->giftName = base::String::make(giftName);
    info->fromUserName = base::String::make(demoText(body, "n"));
    info->targetUserName = base::String::make(demoText(body, "tn"));
    const auto multiple = integerForKey(body, "r");
    const std::string count = demoText(body, "q");
    std::string text;
    if (multiple > 99) {
        info->type = 2;
        text = "恭喜:" + demoText(body, "n") + "在" + demoText(body, "tn") + "的频道爆出" + giftName +
               std::to_string(multiple) + "倍奖励";
    } else if (integerForKey(body, "q") >= 2) {
        info->type = 0;
        info->count = integerForKey(body, "q");
        text = demoText(body, "n") + "送给" + demoText(body, "tn") + ": " + giftName + " x" + count;
    } else {
        info->type = 1;
        text = demoText(body, "n") + "送给" + demoText(body, "tn") + ": " + giftName;
    }
    info->descText = base::String::make(text);
    danmaku_->addBigGiftMessage(info);
}

void LiveHouseDemoRoom::messageConrollerDidRecieveEnterRoomMessage() { enteredRoom_ = true; }

bool LiveHouseDemoRoom::sendMessage(const std::string& text, bool isHorn) {
    auto anchor = room_ ? room_->anchorUserID() : nullptr;
    std::optional<std::string> anchorId;
    if (anchor) anchorId = anchor->utf8();
    std::weak_ptr<LiveHouseDemoRoom> weak = std::static_pointer_cast<LiveHouseDemoRoom>(shared_from_this());
    auto failed = [weak](const base::Error& error) {
        if (auto room = weak.lock()) room->showFailure(titleForError(error));
    };
    const bool sent = messages_->sendMessage(
        text, anchorId, isHorn,
        [isHorn](const base::ObjectPtr&) {
            // The horn's price comes off the local balance once it went out.
            auto user = QVApp::sharedApp().currentUser();
            if (isHorn && user) user->setCoins(user->coins() - 2000);
        },
        failed);
    return sent;
}

void LiveHouseDemoRoom::showFailure(const std::string& text) {
    spdlog::info("live-house demo: {}", text);
    showTimedHUD(view(), true, text, 2.0);
}

} // namespace livehouse_demo
