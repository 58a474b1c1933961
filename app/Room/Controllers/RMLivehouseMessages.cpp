// What the live-house room does with its socket messages (the dispatcher has
// already dropped other rooms' messages but the platform-wide announcements).
#include <spdlog/spdlog.h>

#include "app/LiveHouse/Views/QVPlayerView.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/QVBigGiftNotifyInfo.h"
#include "app/Room/GiftEffect/QVEffectView.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Views/QVCommenDanmukuInfo.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

// A body value as text, as "%@" would print it (numbers as integers).
std::string messageText(const QVLHMessageControllerDelegate::Body& body, std::string_view key) {
    if (!body) return {};
    auto value = body->objectForKey(key);
    if (auto text = std::dynamic_pointer_cast<const base::String>(value)) return text->utf8();
    if (auto number = std::dynamic_pointer_cast<const base::Number>(value)) {
        if (number->isFloatingPoint()) return number->description();
        return std::to_string(number->longLongValue());
    }
    return {};
}

std::string messageUserId() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined() && user->userId() ? user->userId()->utf8() : std::string();
}

void messageAddCoins(std::int64_t amount) {
    auto user = QVApp::sharedApp().currentUser();
    if (user && amount != 0) user->setCoins(user->coins() + amount);
}

std::shared_ptr<GiftObject> messageGift(const std::string& key) {
    return key.empty() ? nullptr : GiftCacheManager::shareInstance().getGiftObjectForkey(key);
}

} // namespace

void RMLivehouseViewController::messageConrollerDidRecieveNewChatMessage(const Body& body, std::uint64_t type) {
    auto chat = tabContainerView_ ? tabContainerView_->chatView() : nullptr;
    if (!chat) return;
    chat->didRecieveNewChatMessage(body, type);
    if (tabContainerView_->currentTab() != QVRoomTabContainerView::Chat)
        tabContainerView_->setShowNotify(true, QVRoomTabContainerView::Chat);
}

void RMLivehouseViewController::messageConrollerDidRecieveNewDanmukuMessage(const Body& body, std::uint64_t) {
    if (!playerView_ || !playerView_->isFullScreen() || !UserGlobalSetting::hadOpenDanmuku()) return;
    auto info = std::make_shared<QVCommenDanmukuInfo>();
    const std::int64_t sender = longLongForKey(body, "i");
    bool special = isPatronusForUID(sender) || integerForKey(body, "gf") == 1;
    if (!special) {
        auto house = SocketIOCenter::getInstance().currentLiveHouseAs<RoomObject>();
        auto anchor = house ? house->anchorUserID() : nullptr;
        special = anchor && std::strtoll(anchor->utf8().c_str(), nullptr, 10) == sender && sender != 0;
    }
    info->isSpecial = special;
    info->message = messageText(body, "m");
    info->userName = messageText(body, "n");
    info->userLevel = longLongForKey(body, "l");
    playerView_->danmakuAddCommonMessage(info);
}

void RMLivehouseViewController::messageConrollerDidRecieveNewHornMessage(const Body& body, std::uint64_t) {
    if (!isEnteredRoom_ || !playerView_) return;
    playerView_->danmakuAddHornMessage(messageText(body, "n") + ": " + messageText(body, "m"));
}

void RMLivehouseViewController::messageConrollerDidRecieveSendGiftMessage(const Body& body, std::uint64_t) {
    if (!isEnteredRoom_) return;
    const std::string giftId = messageText(body, "g");
    if (!UserGlobalSetting::hadClosedGiftAnimation() && effectView_)
        effectView_->sendGift(giftId, static_cast<std::uint64_t>(std::max<std::int64_t>(0, integerForKey(body, "q"))));
    const std::string me = messageUserId();
    if (me.empty()) return;
    if (messageText(body, "ti") == me) {
        messageAddCoins(integerForKey(body, "e"));
        return;
    }
    const std::int64_t won = integerForKey(body, "r");
    if (won < 1 || messageText(body, "i") != me) return;
    messageAddCoins(won);
    auto gift = messageGift(giftId);
    const std::string giftName = gift && gift->giftName ? gift->giftName->utf8() : std::string();
    std::string prizes;
    if (auto list = std::dynamic_pointer_cast<const base::Array>(body->objectForKey("rd"))) {
        for (std::size_t i = 0; i < list->count(); ++i) {
            auto entry = std::dynamic_pointer_cast<const base::Dictionary>(list->objectAtIndex(i));
            if (!entry || integerForKey(entry, "r") < 1) continue;
            if (!prizes.empty()) prizes += ";\n";
            prizes += std::to_string(integerForKey(entry, "r")) + "星币大奖" + std::to_string(integerForKey(entry, "q")) + "个";
        }
    }
    showLuckPrize("恭喜," + messageText(body, "n") + giftName + messageText(body, "t") + "爆出\n" + prizes + "!");
}

void RMLivehouseViewController::messageConrollerDidRecieveSendBigGiftMessage(const Body& body, std::uint64_t) {
    if (!isEnteredRoom_ || !playerView_) return;
    auto gift = messageGift(messageText(body, "g"));
    const std::string giftName = gift && gift->giftName ? gift->giftName->utf8() : std::string();
    auto info = std::make_shared<QVBigGiftNotifyInfo>();
    info->giftUrl = gift ? gift->giftLargeImageUrl : nullptr;
    info->giftName = base::String::make(giftName);
    const std::string from = messageText(body, "n");
    const std::string to = messageText(body, "tn");
    info->fromUserName = base::String::make(from);
    info->targetUserName = base::String::make(to);
    const std::int64_t multiple = integerForKey(body, "r");
    std::string text;
    if (multiple > 99) {
        info->type = 2;
        text = "恭喜:" + from + "在" + to + "的频道爆出" + giftName + std::to_string(multiple) + "倍奖励";
    } else {
        const std::string count = messageText(body, "q");
        const std::int64_t number = std::strtoll(count.c_str(), nullptr, 10);
        if (number >= 2) {
            info->type = 0;
            info->count = number;
            text = from + "送给" + to + ": " + giftName + " x" + count;
        } else {
            info->type = 1;
            text = from + "送给" + to + ": " + giftName;
        }
    }
    info->descText = base::String::make(text);
    playerView_->danmakuAddBigGiftMessage(info);
}

void RMLivehouseViewController::messageConrollerDidRecieveSendStarMessage(const Body& body, std::uint64_t) {
    const std::string me = messageUserId();
    if (!isLiveHouse() && !UserGlobalSetting::hadClosedGiftAnimation() && playerView_) {
        // A show room rains every sender's stars on the picture.
        playerView_->effectAddStarsWithCount(integerForKey(body, "q"), !me.empty() && messageText(body, "i") == me);
        return;
    }
    if (me.empty() || messageText(body, "i") != me || UserGlobalSetting::hadClosedGiftAnimation() || !effectView_) return;
    effectView_->sendStarsWithCount(static_cast<std::uint64_t>(std::max<std::int64_t>(0, integerForKey(body, "q"))), true);
}

void RMLivehouseViewController::messageConrollerDidRecieveFlashInfoMessage(const Body& body, std::uint64_t) {
    // The presenter's own programme needs no telling.
    const std::string me = messageUserId();
    if (!me.empty() && me == presenterUserId()) return;
    if (!playerView_) return;
    videoStreamAddress_.clear();
    audioStreamAddress_ = std::string();
    playerView_->setPlayerVideoFLVAddress(videoStreamAddress_);
    playerView_->setPlayerAudioFLVAddress(audioStreamAddress_);
    playerView_->stop();
    const std::string what = messageText(body, "m");
    spdlog::info("live house {}: the presenter says {}", RMRoomViewController::roomID(), what);
    if (what == "start") {
        requestAndPlayStream();
        giveRoomToAudience();
        if (auto audience = audienceView()) audience->setCurOnlineNum(0);
    } else if (what == "stop") {
        playerView_->setIsRecommendVisible(true);
    }
}

void RMLivehouseViewController::messageConrollerDidRecieveAnchorLevelMessage(const Body& body, std::uint64_t) {
    if (!body || !room() || !room()->anchorObject) return;
    auto number = [&](std::string_view key) { return std::strtoll(messageText(body, key).c_str(), nullptr, 10); };
    const auto level = number("cl");
    if (level > 0) room()->anchorObject->anchorlevel = level;
    room()->anchorObject->hadBeans = number("hb");
    room()->anchorObject->needBeans = number("nb");
    base::NotificationCenter::defaultCenter().postOnMainThread({"RoomAnchorLevelChangedNotification", room(), nullptr});
}

void RMLivehouseViewController::messageConrollerDidRecieveUserManagerMessage(const Body& body, std::uint64_t) {
    const std::string target = messageText(body, "i");
    if (!room() || !room()->userObject || !room()->userObject->userId) return;
    if (!target.empty() && target == room()->userObject->userId->utf8()) refreshUserRoleAndRight();
}

void RMLivehouseViewController::messageConrollerDidRecieveKickoutMessage(const Body& body, std::uint64_t) {
    const std::string target = messageText(body, "i");
    const std::string me = messageUserId();
    // Only the viewer named leaves.
    if (!target.empty() && target == me) userDidKickout();
}

void RMLivehouseViewController::messageConrollerDidRecieveEnterRoomMessage() { appDidReceiveSocketEnterRoom(); }
