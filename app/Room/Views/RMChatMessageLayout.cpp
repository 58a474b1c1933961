#include "app/Room/Views/RMChatMessageLayout.h"

#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

#include "app/Emoticons/RMChatTextParser.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/Views/RMChatAttributeNames.h"
#include "app/Room/Views/RMChatTextUtils.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

std::string chatLayoutText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// A row never lays out more than a few lines, whatever a peer sends.
std::string chatLayoutLine(const std::shared_ptr<base::String>& text) {
    return text ? ToolsHelper::displayText(text->view(), ToolsHelper::kShownLineWidth) : std::string();
}

std::string chatLayoutName(const std::shared_ptr<base::String>& text) {
    return text ? ToolsHelper::displayText(text->view(), ToolsHelper::kShownNameWidth) : std::string();
}

std::string chatLayoutReplace(std::string format, const std::string& value) {
    const auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

const std::unordered_set<std::string_view>& chatLayoutRowNames() {
    static const std::unordered_set<std::string_view> names{
        kRMMessageChat,         kRMMessageGrabedRedpack, kRMMessagePLUGrabedRedpack, KRMMessagePLUPickedup,
        kRMMessageAttentionUser, kRMMessagePatronus,     kRMMessageUserEnter,        kRMMessageRoomKickOut,
        kRMMessageSiteKickOut,  kRMMessageUserBan,       kRMMessageRoomShare,        kRMMessageRoomPromote,
        kRMMessageRoomDegrade,  kRMMessageCommingPLURedpack};
    return names;
}

std::shared_ptr<typeset::AttributedString> chatLayoutPiece(const std::string& text,
                                                           const std::shared_ptr<const typeset::Font>& font,
                                                           std::optional<gfx::Color> color) {
    return typeset::AttributedString::make(text, typeset::TextAttributes(font, color));
}

// A badge or medal copies as nothing.
void chatLayoutAppendSilent(typeset::AttributedString& text, const std::shared_ptr<typeset::AttributedString>& piece) {
    if (!piece || piece->length() == 0) return;
    QVTextSetTextBackedString(*piece, QVTextBackedString::stringWithString(std::string()), {0, piece->length()});
    text.append(*piece);
}

// The notice a message shows after the name, or none when it makes no row.
std::optional<std::string> chatLayoutNotice(std::string_view name, const RMMessage& msg, const RMMessageBaseObject& sender) {
    if (name == kRMMessageGrabedRedpack || name == kRMMessagePLUGrabedRedpack)
        return chatLayoutReplace("领取了红包，获得%@星币", ToolsHelper::shortPrice(sender.coinCount));
    if (name == KRMMessagePLUPickedup) return "发的红包已抢完";
    if (name == kRMMessageAttentionUser) {
        auto operate = msg.data ? base::as<base::Number>(msg.data->objectForKey("operate")) : nullptr;
        if (operate && operate->longLongValue() != 1) return std::nullopt;
        return "路转粉了";
    }
    if (name == kRMMessagePatronus) {
        auto body = msg.data ? base::as<base::Dictionary>(msg.data->objectForKey("body")) : nullptr;
        if (body && !boolForKey(ModelValueDictionary(body), "fi")) return "成功续费了守护神";
        return "为心爱的主播开通了守护";
    }
    if (name == kRMMessageUserEnter) return "来了";
    if (name == kRMMessageRoomKickOut || name == kRMMessageSiteKickOut) return "被踢出了本直播间";
    if (name == kRMMessageUserBan) return "已被禁言";
    if (name == kRMMessageRoomShare) return "分享了本直播，邀请了好多朋友来";
    if (name == kRMMessageRoomPromote) return "被任命为管理员";
    if (name == kRMMessageRoomDegrade) return "被取消了管理员权限";
    return std::string();
}

} // namespace

bool RMChatMessageLayout::makesRow(const RMMessage& msg) {
    return chatLayoutRowNames().count(chatLayoutText(msg.name)) != 0;
}

double RMChatMessageLayout::rowHeight() const {
    return text ? std::ceil(text->textBoundingSize().height + 1) : 0;
}

std::shared_ptr<RMChatMessageLayout> RMChatMessageLayout::layoutWithMsg(const std::shared_ptr<RMMessage>& msg,
                                                                        std::uint64_t type, double width,
                                                                        gfx::EdgeInsets insets) {
    if (!msg) return nullptr;
    auto sender = base::as<RMMessageBaseObject>(msg->object);
    if (!sender) return nullptr;
    const std::string name = chatLayoutText(msg->name);
    std::shared_ptr<typeset::AttributedString> attributed;
    if (type == kTypeChat) {
        if (!chatLayoutRowNames().count(name)) return nullptr;
        if (name == kRMMessageChat) {
            attributed = getTextWithPrefix(std::nullopt, true, chatLayoutName(sender->userName),
                                           chatLayoutLine(sender->message), false, msg, type, width, false);
        } else if (name == kRMMessageCommingPLURedpack) {
            const std::string nick = sender->redEnvelope ? chatLayoutName(sender->redEnvelope->userNick) : std::string();
            attributed = getTextWithPrefix(std::nullopt, true, nick, std::nullopt, true, msg, type, width, true);
        } else {
            auto notice = chatLayoutNotice(name, *msg, *sender);
            if (!notice) return nullptr;
            attributed = getTextWithPrefix(std::nullopt, true, chatLayoutName(sender->userName), *notice, true, msg,
                                           type, width, true);
        }
    } else if (type == kTypeHorn) {
        if (name != kRMMessageHorn) return nullptr;
        attributed = getTextWithPrefix(std::nullopt, false, chatLayoutName(sender->userName),
                                       chatLayoutLine(sender->message), false, msg, type, width, false);
        if (attributed)
            QVTextSetTextShadow(*attributed,
                                QVTextShadow::shadowWithColor(gfx::Color::fromWhite(0, 0.5), {0, 1.5}, 2),
                                {0, attributed->length()});
    } else {
        return nullptr;
    }
    if (!attributed || attributed->length() == 0) return nullptr;

    auto font = QVTextFontAtIndex(*attributed, 0);
    auto modifier = std::make_shared<QVTextLinePositionSimpleModifier>();
    modifier->setFixedLineHeight((font ? font->pointSize() : 14) * 1.25);
    auto container = QVTextContainer::containerWithSize({width, std::numeric_limits<double>::max()}, insets);
    container->setLinePositionModifier(modifier);
    auto layout = std::make_shared<RMChatMessageLayout>();
    layout->msg = msg;
    layout->text = QVTextLayout::layoutWithContainer(container, attributed);
    if (!layout->text || layout->text->rowCount() == 0) return nullptr;
    return layout;
}

std::shared_ptr<typeset::AttributedString> RMChatMessageLayout::getTextWithPrefix(
    const std::optional<std::string>& prefix, bool medals, const std::string& name,
    const std::optional<std::string>& content, bool, const std::shared_ptr<RMMessage>& msg, std::uint64_t type,
    double maxWidth, bool alphaText) {
    if (name.empty() || (type != kTypeChat && type != kTypeHorn) || !msg) return nullptr;
    auto font = typeset::Font::systemFont(type == kTypeChat ? 14 : 16);
    auto parser = type == kTypeChat ? RMChatTextParser::parserForChat() : RMChatTextParser::parserForDanmaku();
    const double size = font->pointSize();
    const gfx::Color white = gfx::Color::whiteColor();
    auto sender = base::as<RMMessageBaseObject>(msg->object);
    const auto& room = msg->room;
    const std::string roomId = room ? chatLayoutText(room->roomID()) : std::string();
    const std::uint64_t roomType = room && room->roomInfoObject ? room->roomInfoObject->type : 0;

    auto text = std::make_shared<typeset::AttributedString>();
    if (prefix && !prefix->empty()) {
        text->append(*chatLayoutPiece(*prefix, font, white));
        text->append(*chatLayoutPiece(" ", font, std::nullopt));
    }
    if (sender && roomType == 0 && sender->userLevel >= 1 && !sender->isSuperAdmin)
        chatLayoutAppendSilent(*text, RMChatTextUtils::attachmentLevelID(base::Number::make(sender->userLevel), 1,
                                                                         roomId, size));
    if (medals && sender) chatLayoutAppendSilent(*text, RMChatTextUtils::attachmentMedalIDs(sender->medals, roomId, size));

    // The name, and the user it stands for.
    const std::string messageName = chatLayoutText(msg->name);
    std::string userId = sender ? chatLayoutText(sender->userID) : std::string();
    if (messageName == kRMMessageCommingPLURedpack) {
        auto body = msg->data ? msg->data->objectForKey("body") : nullptr;
        auto model = modelWithDictionary<RMPLURedPackModel>(body);
        if (model) userId = chatLayoutText(model->userId);
        else userId = sender && sender->redEnvelope ? chatLayoutText(sender->redEnvelope->userId) : std::string();
    }
    const std::string anchorId = room ? chatLayoutText(room->anchorUserID()) : std::string();
    const gfx::Color nameColor = userId.empty() || userId == anchorId ? kRMChatAnchorNameColor : kRMChatUserNameColor;
    auto namePiece = chatLayoutPiece(name, font, nameColor);
    if (!userId.empty()) {
        auto border = QVTextBorder::borderWithFillColor(nameColor, 2);
        border->insets = {-1, -2, -2.2, -2};
        auto highlight = std::make_shared<QVTextHighlight>();
        highlight->setBackgroundBorder(border);
        highlight->setColor(gfx::Color::blackColor());
        highlight->userInfo = base::Dictionary::make(
            {{kRMChatMessageAttributeName, msg}, {kRMChatUserIDAttributeName, base::String::make(userId)}});
        QVTextSetTextHighlight(*namePiece, highlight, {0, namePiece->length()});
    }
    text->append(*namePiece);
    text->append(*chatLayoutPiece(" ", font, std::nullopt));

    if (content && !content->empty()) {
        auto body = chatLayoutPiece(*content, font, alphaText ? gfx::Color::fromWhite(1, 0.8) : white);
        parser->parseText(*body, nullptr);
        text->append(*body);
    }
    if (messageName == kRMMessageCommingPLURedpack) {
        const double w = maxWidth - 20;
        const double h = w * 0.2385786771774292 + 20;
        if (auto envelope = RMChatTextUtils::attachmentRedEnvelopeWithSize({w, h})) {
            auto highlight = std::make_shared<QVTextHighlight>();
            highlight->setColor(gfx::Color::blackColor());
            highlight->userInfo = base::Dictionary::make({{kRMChatRedEnvelopeName, base::Number::make(true)}});
            QVTextSetTextHighlight(*envelope, highlight, {0, envelope->length()});
            text->append(*envelope);
        }
    }
    if (text->length() == 0) return nullptr;
    text->setFont({0, text->length()}, font);
    QVTextSetBaseWritingDirection(*text, 0, {0, text->length()});
    return text;
}
