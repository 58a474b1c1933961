#include "app/Room/Managers/RMRequestManager.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/Socket/SocketIO/QVSocketIOResponse.h"
#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

constexpr std::string_view kRMNetworkProblem = "网络问题，请稍后重试";
constexpr std::string_view kRMInsufficientBalance = "余额不足";
constexpr std::int64_t kRMMaxWeightedLength = 50;

// The catalogue as stored on disk; a gift it lacks costs nothing here (the
// server's next balance corrects the local one).
RMRequestManager::CatalogueGift rmCatalogueGift(std::string_view giftId) {
    auto gift = GiftCacheManager::shareInstance().getGiftObjectForkey(giftId);
    if (!gift) return {};
    return {gift, gift->giftPrice > 0 ? static_cast<std::uint64_t>(gift->giftPrice) : 0};
}

RMRequestManager::GiftLookup& rmGiftLookup() {
    static RMRequestManager::GiftLookup lookup = rmCatalogueGift;
    return lookup;
}

// The open room's ids, both non-empty, or nothing.
struct RMOpenRoom {
    std::shared_ptr<RoomObject> room;
    std::string anchorUserID;
    std::string roomID;
};

std::optional<RMOpenRoom> rmUsableRoom() {
    auto room = RMMessageManager::sharedManager().room();
    if (!room) return std::nullopt;
    auto anchor = room->anchorUserID();
    auto roomId = room->roomID();
    if (!anchor || !roomId || anchor->utf8().empty() || roomId->utf8().empty()) return std::nullopt;
    return RMOpenRoom{room, anchor->utf8(), roomId->utf8()};
}

bool rmRefuse(std::string_view message, const RMRequestManager::Failed& failed) {
    if (failed) failed(errorWithCode("", message));
    return false;
}

// Price times count as a balance amount; nothing when it does not fit, as
// no balance could pay it.
std::optional<std::int64_t> rmGiftCost(std::uint64_t price, std::uint64_t count) {
    std::int64_t cost = 0;
    if (__builtin_mul_overflow(price, count, &cost)) return std::nullopt;
    return cost;
}

void rmLowerCoins(std::int64_t amount) {
    if (amount <= 0) return;
    if (auto user = QVApp::sharedApp().currentUser()) {
        // Balances are never negative, so this cannot overflow.
        user->setCoins(user->coins() - amount);
    }
}

// Hands the event over; status 0 runs `accepted`, any other status fails
// with the reply's message.
void rmSend(std::string_view event, std::shared_ptr<base::Dictionary> fields, std::function<void()> accepted,
            RMRequestManager::Failed failed) {
    SocketIOCenterUtility::sendEventRequest(
        event, fields,
        [accepted = std::move(accepted), failed = std::move(failed)](const std::shared_ptr<QVSocketIOResponse>& reply) {
            if (reply && reply->status == 0) {
                if (accepted) accepted();
                return;
            }
            std::string message = reply && reply->message ? reply->message->utf8() : std::string();
            if (failed) failed(errorWithCode("", message));
        });
}

std::shared_ptr<base::Dictionary> rmFields(std::initializer_list<std::pair<std::string_view, base::ObjectPtr>> entries) {
    return base::Dictionary::make(entries);
}

bool rmSendGift(std::string_view event, const char* analyticsEvent, std::string_view giftId, std::uint64_t count,
                std::string_view toUser, RMRequestManager::GiftCompletion completion, RMRequestManager::Failed failed) {
    std::string_view message;
    if (giftId.empty() || giftId == "0") message = "获取送礼对象失败";
    else if (count == 0) message = "请选择送礼数量";
    auto room = rmUsableRoom();
    if (message.empty() && !room) message = kRMNetworkProblem;
    if (message.empty()) {
        auto& lookup = rmGiftLookup();
        if (lookup && !rmGiftCost(lookup(giftId).price, count)) message = kRMInsufficientBalance;
    }
    if (!message.empty()) return rmRefuse(message, failed);
    auto fields = rmFields({{"q", base::Number::make(static_cast<unsigned long long>(count))},
                            {"r", base::String::make(room->roomID)},
                            {"g", base::String::make(giftId)},
                            {"ti", base::String::make(toUser)}});
    rmSend(event, fields,
           [analyticsEvent, gift = std::string(giftId), count, completion = std::move(completion)] {
               if (analyticsEvent) QVAnalytics::shared().logEvent(analyticsEvent);
               RMRequestManager::CatalogueGift found;
               if (auto& lookup = rmGiftLookup()) found = lookup(gift);
               // The catalogue may have changed meanwhile: a cost past any
               // balance empties it.
               rmLowerCoins(rmGiftCost(found.price, count).value_or(std::numeric_limits<std::int64_t>::max()));
               if (completion) completion(found.gift);
           },
           std::move(failed));
    return true;
}

bool rmSendPraise(const RMOpenRoom& room, base::ObjectPtr count, base::ObjectPtr type, base::ObjectPtr id,
                  RMRequestManager::Done completion, RMRequestManager::Failed failed) {
    auto null = [](base::ObjectPtr value) { return value ? value : base::Null::null(); };
    auto fields = rmFields({{"c", std::move(count)},
                            {"aid", base::String::make(room.anchorUserID)},
                            {"wt", null(std::move(type))},
                            {"wid", null(std::move(id))}});
    rmSend("UserPraise", fields, std::move(completion), std::move(failed));
    return true;
}

} // namespace

void RMRequestManager::setGiftLookup(GiftLookup lookup) {
    rmGiftLookup() = lookup ? std::move(lookup) : GiftLookup(rmCatalogueGift);
}

bool RMRequestManager::sendChatMessage(std::string_view text, bool isDanmaku, Done completion, Failed failed) {
    std::string_view message;
    // White space alone shows nothing (and a horn would still be paid for).
    if (ToolsHelper::isBlankLine(text)) message = isDanmaku ? "弹幕不能为空" : "留言不能为空";
    if (ToolsHelper::stringLen(text) > kRMMaxWeightedLength) message = isDanmaku ? "弹幕不能超过50个字" : "留言不能超过50个字";
    auto room = rmUsableRoom();
    if (message.empty() && !room) message = kRMNetworkProblem;
    if (!message.empty()) return rmRefuse(message, failed);
    if (isDanmaku) {
        rmSend("GoldHorn", rmFields({{"m", base::String::make(text)}}),
               [completion = std::move(completion)] {
                   if (completion) completion();
                   rmLowerCoins(kHornPrice);
               },
               std::move(failed));
        return true;
    }
    std::string_view event = room->room->type() == 8 ? "PeopleLiveChat" : "Chat";
    rmSend(event,
           rmFields({{"m", base::String::make(text)},
                     {"ai", base::String::make(room->anchorUserID)},
                     {"r", base::String::make(room->roomID)}}),
           [completion = std::move(completion)] {
               QVAnalytics::shared().logEvent("livehouse_send_msg_success");
               if (completion) completion();
           },
           std::move(failed));
    return true;
}

bool RMRequestManager::sendGift(std::string_view giftId, std::uint64_t count, std::string_view toUser,
                                GiftCompletion completion, Failed failed) {
    return rmSendGift("SendGift", "livehouse_send_gift_success", giftId, count, toUser, std::move(completion),
                      std::move(failed));
}

bool RMRequestManager::sendGift4People(std::string_view giftId, std::uint64_t count, std::string_view toUser,
                                       GiftCompletion completion, Failed failed) {
    return rmSendGift("PeopleLiveSendGift", nullptr, giftId, count, toUser, std::move(completion), std::move(failed));
}

bool RMRequestManager::sendStarWithCount(std::uint64_t count, Done completion, Failed failed) {
    auto room = rmUsableRoom();
    if (count == 0) return rmRefuse("请选择赠送数量", failed);
    if (!room) return rmRefuse(kRMNetworkProblem, failed);
    rmSend("SendStar",
           rmFields({{"q", base::Number::make(static_cast<unsigned long long>(count))},
                     {"r", base::String::make(room->roomID)}}),
           [completion = std::move(completion)] {
               QVAnalytics::shared().logEvent("livehouse_send_star_success");
               if (completion) completion();
           },
           std::move(failed));
    return true;
}

bool RMRequestManager::sendLikeWithCount(std::uint64_t count, Done completion, Failed failed) {
    if (count == 0) return false;
    auto room = rmUsableRoom();
    if (!room) return rmRefuse(kRMNetworkProblem, failed);
    return rmSendPraise(*room, base::Number::make(static_cast<unsigned long long>(count)), base::Number::make(-1),
                        base::Number::make(0), std::move(completion), std::move(failed));
}

bool RMRequestManager::sendLikeWithBonusID(const base::ObjectPtr& bonusId, const base::ObjectPtr& bonusType,
                                           Done completion, Failed failed) {
    auto room = rmUsableRoom();
    if (!room) return rmRefuse(kRMNetworkProblem, failed);
    return rmSendPraise(*room, base::Number::make(1), bonusType, bonusId, std::move(completion), std::move(failed));
}
