#pragma once

// Turns a plain feed text into the attributed string the lightweight rich-text
// stack lays out: known emoticon codes (and, where allowed, dynamic-message
// icon codes) become one-character image placeholders, telephone numbers,
// mobile numbers and web addresses become links, and one font, colour and link
// colour with character wrapping cover the text. Presets are shared and only read.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/Emoticons/EmoticonTables.h"
#include "platform/base/Object.h"
#include "platform/gfx/Color.h"

namespace typeset {
class AttributedString;
class Font;
}

inline constexpr std::string_view QVRichTextLinkAttributeName = "QVRichTextLinkAttributeName";
inline constexpr std::string_view QVRichTextBackedStrAttributeName = "QVRichTextBackedStrAttributeName";

class QVRichTextParser : public base::Object {
public:
    enum LinkType : std::uint64_t { kLinkPhone = 1, kLinkMobile = 2, kLinkWeb = 4 };

    QVRichTextParser();

    static std::shared_ptr<QVRichTextParser> parserForFeed();
    static std::shared_ptr<QVRichTextParser> parserForFeedWithLink();
    static std::shared_ptr<QVRichTextParser> parserForComment();
    static std::shared_ptr<QVRichTextParser> parserForLiveHouseWithEx(bool ex);
    static std::shared_ptr<QVRichTextParser> parserForAlbumArtworkWithEx(bool ex);
    static std::shared_ptr<QVRichTextParser> parserForInformationNotice();

    // Null for no text; an empty string for an empty one.
    std::shared_ptr<typeset::AttributedString> parse(std::optional<std::string_view> text) const;

    const EmoticonCodeTable& emotionDic() const;
    const EmoticonCodeTable& emotionWithExDic() const;
    const EmoticonCodeTable& dynamicMsgDic() const;

    std::shared_ptr<const typeset::Font> font;
    std::optional<gfx::Color> color;
    bool allowEmotion = true;
    bool allowExEmotion = false;
    bool allowDynamicMsg = false;
    bool emotionSizeFitFont = true;
    double emotionSize = 12;
    std::optional<gfx::Color> linkColor;
    std::uint64_t linkType = 0;
};
