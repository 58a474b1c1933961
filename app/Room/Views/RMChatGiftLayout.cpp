#include "app/Room/Views/RMChatGiftLayout.h"

#include <chrono>
#include <limits>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/RMChatAttributeNames.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Window.h"

namespace {

constexpr std::uint64_t kGiftLayoutShowRoom = 0;
constexpr std::uint64_t kGiftLayoutPhoneBroadcast = 8;
constexpr std::int64_t kGiftLayoutNamingHouse = 9;

std::string giftLayoutText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// The first time one's own combos run, a word on what they set off (at most
// three times; the stored count goes up only when the word shows).
void giftLayoutScheduleComboHint() {
    base::DispatchQueue::main().after(std::chrono::milliseconds(1600), [] {
        if (auto window = ui::Window::keyWindow())
            showTimedHUDAndHideAfter(window, true, RMChatGiftLayout::kComboHint, RMChatGiftLayout::kComboHintSeconds);
        UserGlobalSetting::setUserSendGiftShowComboCount(UserGlobalSetting::getUserSendGiftShowComboCount() + 1);
    });
}

} // namespace

std::optional<gfx::Color> RMChatGiftLayout::_colorWithComboLevel(std::int64_t level) {
    static const gfx::Color colors[] = {gfx::Color::fromRgb(0x50CA1A), gfx::Color::fromRgb(0xFF9C00),
                                        gfx::Color::fromRgb(0xFF6700), gfx::Color::fromRgb(0xFE3844)};
    if (level < 1 || level > 4) return std::nullopt;
    return colors[level - 1];
}

std::shared_ptr<RMChatGiftLayout> RMChatGiftLayout::layoutWithMsg(const std::shared_ptr<RMMessage>& msg) {
    auto obj = msg ? base::as<RMMessageBaseObject>(msg->object) : nullptr;
    if (!obj) return nullptr;
    const std::string userId = giftLayoutText(obj->userID);
    const std::string name = ToolsHelper::displayText(giftLayoutText(obj->userName), ToolsHelper::kShownNameWidth);
    const std::string giftId = giftLayoutText(obj->giftID);
    if (userId.empty() || name.empty() || giftId.empty()) return nullptr;
    auto gift = GiftCacheManager::shareInstance().getGiftObjectForkey(giftId);
    if (!gift) return nullptr;
    const auto& room = msg->room;

    auto layout = std::make_shared<RMChatGiftLayout>();
    layout->msg = msg;
    layout->obj = obj;
    layout->gift = gift;
    layout->giftCount = obj->giftCount > 0 ? static_cast<std::uint64_t>(obj->giftCount) : 0;
    layout->avatarURL = obj->userAvatar ? obj->userAvatar->absoluteString() : std::string();
    layout->ID = userId + giftId;

    auto font = typeset::Font::systemFont(12);
    const bool fromAnchor = room && userId == giftLayoutText(room->anchorUserID());
    const gfx::Color nameColor =
        ColorQVAdd::colorWithHexString(fromAnchor ? "9f8afb" : "ffd862").value_or(kRMChatUserNameColor);
    auto line = typeset::AttributedString::make(name, typeset::TextAttributes(font, nameColor));
    auto border = QVTextBorder::borderWithFillColor(nameColor, 2);
    border->insets = {-1, -2, -2.2, -2};
    auto highlight = std::make_shared<QVTextHighlight>();
    highlight->setBackgroundBorder(border);
    highlight->setColor(gfx::Color::blackColor());
    highlight->userInfo = base::Dictionary::make(
        {{kRMChatMessageAttributeName, msg}, {kRMChatUserIDAttributeName, base::String::make(userId)}});
    QVTextSetTextHighlight(*line, highlight, {0, line->length()});
    std::string verb;
    if (room && room->lhType() == kGiftLayoutNamingHouse) verb = giftLayoutText(obj->toUserName).empty() ? "" : "赠送";
    else if (fromAnchor) verb = "回赠";
    if (!verb.empty()) line->append(verb, typeset::TextAttributes(font, gfx::Color::whiteColor()));
    auto giftText = typeset::AttributedString::make(giftLayoutText(gift->giftName),
                                                    typeset::TextAttributes(font, gfx::Color::whiteColor()));
    const double unlimited = std::numeric_limits<double>::max();
    layout->userName = QVTextLayout::layoutWithContainerSize({unlimited, unlimited}, line);
    layout->giftName = QVTextLayout::layoutWithContainerSize({unlimited, unlimited}, giftText);

    if (obj->comboNumber < 2) return layout;
    const std::uint64_t type = room && room->roomInfoObject ? room->roomInfoObject->type : 0;
    if (type != kGiftLayoutPhoneBroadcast && obj->comboLevel <= 0) return layout;
    auto profile = QVProfile::currentProfile();
    if (type == kGiftLayoutShowRoom && UserGlobalSetting::getUserSendGiftShowComboCount() <= 2 && profile &&
        profile->userIDText() == userId)
        giftLayoutScheduleComboHint();
    layout->isCombo = true;
    layout->comboNumber = static_cast<std::uint64_t>(obj->comboNumber);
    if (type != kGiftLayoutPhoneBroadcast) {
        layout->comboLevel = static_cast<std::uint64_t>(obj->comboLevel);
        layout->comboColor = _colorWithComboLevel(obj->comboLevel);
    } else {
        layout->comboLevel = 0;
        layout->comboColor = gfx::Color::fromRgb(0xFD505E);
    }
    return layout;
}
