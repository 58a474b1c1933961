#include "app/Emoticons/RMChatTextParser.h"

#include <algorithm>

#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

namespace {

struct RMChatTextParserTables {
    EmoticonCodeTable normal;
    EmoticonCodeTable merged;
};

const RMChatTextParserTables& rmChatTextParserTables() {
    static const RMChatTextParserTables tables = [] {
        auto normal = EmoticonTables::readTable(EmoticonTables::kNormalTable);
        auto noble = EmoticonTables::readTable(EmoticonTables::kNobleTable);
        return RMChatTextParserTables{EmoticonTables::invert(normal.get()),
                                      EmoticonTables::merged(normal.get(), noble.get())};
    }();
    return tables;
}

std::shared_ptr<RMChatTextParser> rmChatTextParserPreset(bool allow, bool allowEx) {
    auto parser = std::make_shared<RMChatTextParser>();
    parser->setAllowEmoticon(allow);
    parser->setAllowExEmoticon(allowEx);
    return parser;
}

constexpr double kRMChatDefaultFontSize = 12;

} // namespace

std::shared_ptr<RMChatTextParser> RMChatTextParser::parserForChat() {
    static const auto parser = rmChatTextParserPreset(true, true);
    return parser;
}

std::shared_ptr<RMChatTextParser> RMChatTextParser::parserForDanmaku() {
    static const auto parser = rmChatTextParserPreset(true, true);
    return parser;
}

std::shared_ptr<RMChatTextParser> RMChatTextParser::parserForInput() {
    static const auto parser = rmChatTextParserPreset(true, false);
    return parser;
}

std::shared_ptr<RMChatTextParser> RMChatTextParser::parserForInputWithEx() {
    static const auto parser = rmChatTextParserPreset(true, true);
    return parser;
}

const icu::RegexPattern& RMChatTextParser::emoticonRegex() { return EmoticonTables::codePattern(); }

const std::unordered_set<std::u16string>& RMChatTextParser::emoticonSet() {
    static const std::unordered_set<std::u16string> codes = [] {
        std::unordered_set<std::u16string> set;
        for (const auto& [code, name] : parserForChat()->emoticonWithExDic()) set.insert(code);
        return set;
    }();
    return codes;
}

const EmoticonCodeTable& RMChatTextParser::emoticonDic() const { return rmChatTextParserTables().normal; }

const EmoticonCodeTable& RMChatTextParser::emoticonWithExDic() const { return rmChatTextParserTables().merged; }

base::Range RMChatTextParser::_replaceTextInRange(base::Range range, std::size_t length, base::Range selected) {
    return QVTextParserSelectionAfterReplacement(range, length, selected);
}

bool RMChatTextParser::parseText(typeset::AttributedString& text, base::Range* selectedRange) {
    if (text.length() == 0 || (!allowEmoticon_ && !allowExEmoticon_)) return false;
    const EmoticonCodeTable& table = allowExEmoticon_ ? emoticonWithExDic() : emoticonDic();
    const auto matches = EmoticonTables::findCodes(text.utf16());
    if (matches.empty()) return false;

    base::Range selection = selectedRange ? *selectedRange : base::Range{0, 0};
    std::size_t shift = 0;
    // Every code found is replaced in one pass at the end: a replacement at a
    // time re-copies the whole text each, which a long line cannot afford.
    // Only the units of each attachment are kept (its attributes hold its
    // objects): a long line's attachment strings never pile up.
    std::vector<std::u16string> units;
    units.reserve(matches.size());
    std::vector<typeset::AttributedString::Replacement> replacements;
    replacements.reserve(matches.size());
    const auto& discontinuous = QVTextAllDiscontinuousAttributeKeys();
    for (const auto& match : matches) {
        const std::size_t length = match.length;
        if (length == 0) continue;
        const std::size_t place = match.location;
        std::u16string code = text.utf16().substr(place, length);
        auto found = table.find(code);
        if (found == table.end()) continue;
        auto image = ImageResource::imageForKey(found->second);
        if (!image) continue;

        auto font = QVTextFontAtIndex(text, place);
        const double fontSize = font ? font->pointSize() : kRMChatDefaultFontSize;
        auto attachment = QVTextAttachmentStringWithEmojiImage(image, fontSize);
        if (!attachment) continue;
        const base::Range whole{0, attachment->length()};
        // A backed text of its own: two equal codes side by side sharing one
        // would read as one run, and the plain text would keep one code.
        QVTextSetTextBackedString(*attachment, QVTextBackedString::stringWithString(typeset::toUtf8(code)), whole);

        // The new character takes the code's attributes, less those that
        // belong to their own characters, under the attachment's own.
        typeset::TextAttributes attributes = text.attributesAt(place).value_or(typeset::TextAttributes{});
        for (std::string_view key : discontinuous) attributes.remove(key);
        if (auto own = attachment->attributesAt(0)) attributes.merge(*own);
        units.push_back(attachment->utf16());
        replacements.push_back({{place, length}, std::u16string_view(units.back()), std::move(attributes)});

        const std::size_t newLength = units.back().size();
        selection = _replaceTextInRange({place - shift, length}, newLength, selection);
        shift += length - newLength;
    }
    text.replaceEach(replacements);
    if (selectedRange) *selectedRange = selection;
    return true;
}
