#pragma once

// One row of the single-anchor room's chat, laid out once when its room
// message arrives: which messages make a row, the row's text (level badge,
// medals, the sender's name as a tappable highlight, the line or notice, the
// red-envelope picture) and its immutable layout. Built on the main thread;
// read-only afterwards.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Object.h"
#include "platform/gfx/EdgeInsets.h"

namespace typeset {
class AttributedString;
}
class QVTextLayout;
class RMMessage;

class RMChatMessageLayout : public base::Object {
public:
    static constexpr std::uint64_t kTypeChat = 0;
    static constexpr std::uint64_t kTypeHorn = 1;

    std::shared_ptr<RMMessage> msg;
    std::shared_ptr<const QVTextLayout> text;

    // Whether a message of this name can make a chat row (before any layout).
    static bool makesRow(const RMMessage& msg);
    // Null when the message makes no row (a name the chat does not show, a
    // suppressed notice, an empty name or text).
    static std::shared_ptr<RMChatMessageLayout> layoutWithMsg(const std::shared_ptr<RMMessage>& msg, std::uint64_t type,
                                                              double width, gfx::EdgeInsets insets);
    // Null for an empty name, a type other than 0 and 1, or an empty result.
    // `system` changes nothing.
    static std::shared_ptr<typeset::AttributedString> getTextWithPrefix(
        const std::optional<std::string>& prefix, bool medals, const std::string& name,
        const std::optional<std::string>& content, bool system, const std::shared_ptr<RMMessage>& msg,
        std::uint64_t type, double maxWidth, bool alphaText);

    // The row's height in the list: the text's height + 1, rounded up.
    double rowHeight() const;
};
