#include "app/Room/Views/RMChatDanmakuLayout.h"

#include <limits>

#include "app/Emoticons/RMChatTextParser.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/RMChatAttributeNames.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

std::shared_ptr<RMChatDanmakuLayout> RMChatDanmakuLayout::layoutWithMsg(const std::shared_ptr<RMMessage>& msg) {
    auto sender = msg ? base::as<RMMessageBaseObject>(msg->object) : nullptr;
    if (!sender || !sender->userName || !sender->message) return nullptr;
    // A horn flies its lane for seconds, whatever a peer sends.
    const std::string name = ToolsHelper::displayText(sender->userName->view(), ToolsHelper::kShownNameWidth);
    const std::string message = ToolsHelper::displayText(sender->message->view(), ToolsHelper::kShownDanmakuWidth);
    if (name.empty() || message.empty()) return nullptr;
    auto font = typeset::Font::systemFont(15);
    auto anchor = msg->room ? msg->room->anchorUserID() : nullptr;
    const bool isAnchor = anchor && sender->userID && anchor->utf8() == sender->userID->utf8();
    auto text = typeset::AttributedString::make(
        name, typeset::TextAttributes(font, isAnchor ? kRMChatAnchorNameColor : kRMChatUserNameColor));
    text->append(" ", typeset::TextAttributes(font, std::nullopt));
    auto line = typeset::AttributedString::make(message,
                                                typeset::TextAttributes(font, gfx::Color::whiteColor()));
    RMChatTextParser::parserForChat()->parseText(*line, nullptr);
    text->append(*line);
    QVTextSetTextShadow(*text, QVTextShadow::shadowWithColor(gfx::Color::fromWhite(0, 0.799), {0, 1}, 1.5),
                        {0, text->length()});
    const double unlimited = std::numeric_limits<double>::max();
    auto container = QVTextContainer::containerWithSize({unlimited, unlimited}, {0, 3, 0, 3});
    auto layout = std::make_shared<RMChatDanmakuLayout>();
    layout->msg = msg;
    layout->textLayout = QVTextLayout::layoutWithContainer(container, text);
    if (!layout->textLayout) return nullptr;
    layout->width = layout->textLayout->textBoundingSize().width;
    return layout;
}
