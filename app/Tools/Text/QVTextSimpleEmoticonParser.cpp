#include "app/Tools/Text/QVTextSimpleEmoticonParser.h"

#include <string_view>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

QVTextSimpleEmoticonParser::Mapper QVTextSimpleEmoticonParser::emoticonMapper() const {
    std::lock_guard<std::mutex> guard(lock_);
    return mapper_ ? *mapper_ : Mapper{};
}

std::string QVTextSimpleEmoticonParser::patternForKeys(const Mapper& mapper) {
    if (mapper.empty()) return {};
    static constexpr std::string_view kEmoticonSpecials = "$^?+*.,#|{}[]()\\";
    std::string pattern = "(";
    bool first = true;
    for (const auto& [key, image] : mapper) {
        if (!first) pattern += '|';
        first = false;
        for (char c : key) {
            if (kEmoticonSpecials.find(c) != std::string_view::npos) pattern += '\\';
            pattern += c;
        }
    }
    pattern += ')';
    return pattern;
}

void QVTextSimpleEmoticonParser::setEmoticonMapper(Mapper mapper) {
    std::shared_ptr<const base::Regex> regex;
    if (!mapper.empty()) {
        auto compiled = base::Regex::compile(patternForKeys(mapper));
        if (compiled) regex = std::make_shared<const base::Regex>(std::move(compiled.value()));
    }
    auto stored = std::make_shared<const Mapper>(std::move(mapper));
    std::lock_guard<std::mutex> guard(lock_);
    mapper_ = std::move(stored);
    regex_ = std::move(regex);
}

bool QVTextSimpleEmoticonParser::parseText(typeset::AttributedString& text, base::Range* selectedRange) {
    if (text.length() == 0) return false;
    std::shared_ptr<const Mapper> mapper;
    std::shared_ptr<const base::Regex> regex;
    {
        std::lock_guard<std::mutex> guard(lock_);
        mapper = mapper_;
        regex = regex_;
    }
    if (!regex || !mapper || mapper->empty()) return false;
    auto matches = regex->matches(text.string());
    if (matches.empty()) return false;

    base::Range selection = selectedRange ? *selectedRange : base::Range{0, 0};
    std::size_t shift = 0;
    for (const auto& match : matches) {
        std::size_t length = match.range.length;
        if (length == 0) continue;
        std::size_t place = match.range.location - shift;
        auto piece = text.attributedSubstring({place, length});
        if (!piece) continue;
        auto found = mapper->find(piece->string());
        if (found == mapper->end() || !found->second) continue;
        auto font = QVTextFontAtIndex(text, place);
        double fontSize = font ? font->pointSize() : 12;
        auto attachment = QVTextAttachmentStringWithEmojiImage(found->second, fontSize);
        if (!attachment) continue;
        QVTextSetTextBackedString(*attachment, QVTextBackedString::stringWithString(piece->string()),
                                  {0, attachment->length()});
        text.replaceCharacters(base::Range{place, length}, std::u16string_view(attachment->utf16()));
        base::Range replaced{place, attachment->length()};
        QVTextRemoveDiscontinuousAttributesInRange(text, replaced);
        if (auto attributes = attachment->attributesAt(0)) text.addAttributes(*attributes, replaced);
        selection = QVTextParserSelectionAfterReplacement({place, length}, attachment->length(), selection);
        shift += length - attachment->length();
    }
    if (selectedRange) *selectedRange = selection;
    return true;
}
