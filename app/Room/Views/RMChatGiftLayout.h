#pragma once

// Everything a row of the single-anchor room's gift strip shows for one gift
// message: the sender's name (and a verb in some rooms) and the gift's name
// laid out once, the count, the avatar and, for a running combo, the badge's
// number, level and colour. Made on the main thread from a bus message.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

class GiftObject;
class QVTextLayout;
class RMMessage;
class RMMessageBaseObject;

class RMChatGiftLayout : public base::Object {
public:
    static constexpr const char* kComboHint = "连续送出热门礼物可以触发星级特效哦～";
    static constexpr double kComboHintDelay = 1.6;
    static constexpr double kComboHintSeconds = 2;

    bool isCombo = false;
    std::shared_ptr<RMMessage> msg;
    std::shared_ptr<RMMessageBaseObject> obj;
    std::string ID;
    std::shared_ptr<const QVTextLayout> userName;
    std::shared_ptr<const QVTextLayout> giftName;
    std::uint64_t giftCount = 0;
    std::string avatarURL;
    std::uint64_t comboNumber = 0;
    std::optional<gfx::Color> comboColor;
    std::uint64_t comboLevel = 0;
    std::shared_ptr<GiftObject> gift;

    // Null without a sender id, name or gift id, or for a gift the local
    // catalogue does not hold.
    static std::shared_ptr<RMChatGiftLayout> layoutWithMsg(const std::shared_ptr<RMMessage>& msg);
    // Levels 1 to 4; none for any other.
    static std::optional<gfx::Color> _colorWithComboLevel(std::int64_t level);
};
