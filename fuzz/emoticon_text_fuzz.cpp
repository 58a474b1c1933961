// Fuzzes the renderers of chat, feed and danmaku text that other users send:
// any bytes go through the room chat parser, the rich-text parser and layout,
// and the match parser with every link finder; none may crash, the chat
// parser's text keeps its codes as backed text, and every placed emoticon
// record points at a placeholder of the parsed text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Emoticons/MatchParser.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/Emoticons/QVRichTextParser.h"
#include "app/Emoticons/RMChatTextParser.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/typeset/AttributedString.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto text = typeset::AttributedString::make(input);
    const std::string plain = text->string();
    base::Range caret{text->length(), 0};
    RMChatTextParser::parserForChat()->parseText(*text, &caret);
    if (caret.location > text->length()) std::abort();
    if (QVTextPlainTextForRange(*text, {0, text->length()}) != plain) std::abort();

    QVRichTextParser rich;
    rich.linkType = QVRichTextParser::kLinkPhone | QVRichTextParser::kLinkMobile | QVRichTextParser::kLinkWeb;
    rich.allowExEmotion = rich.allowDynamicMsg = true;
    auto layout = QVRichTextLayout::layoutWithText(rich.parse(input), {200, 9999});
    if (layout) {
        for (std::size_t index = 0; index <= layout->text()->length(); ++index) layout->lineIndexForStringIndex(index);
        layout->heightForLineCount(3);
    }

    MatchParser match;
    match.width = 200;
    match.urlLink = match.phoneLink = match.mobieLink = match.quotesMark = true;
    match.enabledGuiZuEmotion = size % 2 == 0;
    match.match(input, static_cast<std::int64_t>(size % 7));
    for (const auto& image : match.images())
        if (!match.attrString() || image.location >= match.attrString()->length() ||
            match.attrString()->characterAt(image.location) != u' ')
            std::abort();
    return 0;
}
