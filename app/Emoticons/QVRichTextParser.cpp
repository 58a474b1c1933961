#include "app/Emoticons/QVRichTextParser.h"

#include <unicode/regex.h>
#include <vector>

#include "app/Emoticons/EmoticonRegex.h"
#include "app/Emoticons/QVRichTextBackedStr.h"
#include "app/Emoticons/QVRichTextRunDelegate.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"

namespace {

struct QVRichTextParserTables {
    EmoticonCodeTable normal;
    EmoticonCodeTable merged;
    EmoticonCodeTable dynamic;
};

const QVRichTextParserTables& qvRichTextParserTables() {
    static const QVRichTextParserTables tables = [] {
        auto normal = EmoticonTables::readTable(EmoticonTables::kNormalTable);
        auto noble = EmoticonTables::readTable(EmoticonTables::kNobleTable);
        auto dynamic = EmoticonTables::readTable(EmoticonTables::kDynamicMsgTable);
        return QVRichTextParserTables{EmoticonTables::invert(normal.get()),
                                      EmoticonTables::merged(normal.get(), noble.get()),
                                      EmoticonTables::invert(dynamic.get())};
    }();
    return tables;
}

std::unique_ptr<icu::RegexPattern> qvRichTextCompileLink(const char16_t* expression) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    return std::unique_ptr<icu::RegexPattern>(icu::RegexPattern::compile(
        icu::UnicodeString(expression), UREGEX_CASE_INSENSITIVE | UREGEX_MULTILINE, parseError, status));
}

// Telephone, mobile and web, in the order they are tried; compiled once.
const std::array<std::unique_ptr<icu::RegexPattern>, 3>& qvRichTextLinkPatterns() {
    static const std::array<std::unique_ptr<icu::RegexPattern>, 3> patterns = {
        // The outer group is closed at the end, as the expression means.
        qvRichTextCompileLink(uR"(((\d{3,4}\)|\d{3,4}-|\s)?\d{8}))"),
        qvRichTextCompileLink(uR"((\(86\))?(13[0-9]|15[7-9]|152|153|156|18[7-9])\d{8})"),
        qvRichTextCompileLink(
            uR"((http://|https://|www\.)(([a-zA-Z0-9\._-]+\.[a-zA-Z]{2,6})|([0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}))(:[0-9]{1,4})*(/[a-zA-Z0-9\&%_\./-~-]*)?)"),
    };
    return patterns;
}

std::shared_ptr<QVRichTextParser> qvRichTextPreset(double fontSize, std::string_view hex, bool ex,
                                                   std::uint64_t linkType) {
    auto parser = std::make_shared<QVRichTextParser>();
    parser->font = typeset::Font::systemFont(fontSize);
    parser->color = ColorQVAdd::colorWithHexString(hex);
    parser->allowExEmotion = ex;
    parser->linkType = linkType;
    return parser;
}

} // namespace

QVRichTextParser::QVRichTextParser()
    : font(typeset::Font::systemFont(12)), color(gfx::Color::blackColor()),
      linkColor(ColorQVAdd::colorWithHexString("0babd1")) {}

std::shared_ptr<QVRichTextParser> QVRichTextParser::parserForFeed() {
    static const auto parser = qvRichTextPreset(17, "424448", false, 0);
    return parser;
}

std::shared_ptr<QVRichTextParser> QVRichTextParser::parserForFeedWithLink() {
    static const auto parser = qvRichTextPreset(17, "424448", false, kLinkWeb);
    return parser;
}

std::shared_ptr<QVRichTextParser> QVRichTextParser::parserForComment() {
    static const auto parser = qvRichTextPreset(14, "2d2d2d", false, 0);
    return parser;
}

std::shared_ptr<QVRichTextParser> QVRichTextParser::parserForLiveHouseWithEx(bool ex) {
    static const std::shared_ptr<QVRichTextParser> parsers[2] = {qvRichTextPreset(13, "2d2d2d", false, 0),
                                                                 qvRichTextPreset(13, "2d2d2d", true, 0)};
    return parsers[ex ? 1 : 0];
}

std::shared_ptr<QVRichTextParser> QVRichTextParser::parserForAlbumArtworkWithEx(bool ex) {
    static const std::shared_ptr<QVRichTextParser> parsers[2] = {qvRichTextPreset(16, "ffffff", false, 0),
                                                                 qvRichTextPreset(16, "ffffff", true, 0)};
    return parsers[ex ? 1 : 0];
}

std::shared_ptr<QVRichTextParser> QVRichTextParser::parserForInformationNotice() {
    static const auto parser = qvRichTextPreset(10, "828282", false, kLinkWeb);
    return parser;
}

const EmoticonCodeTable& QVRichTextParser::emotionDic() const { return qvRichTextParserTables().normal; }
const EmoticonCodeTable& QVRichTextParser::emotionWithExDic() const { return qvRichTextParserTables().merged; }
const EmoticonCodeTable& QVRichTextParser::dynamicMsgDic() const { return qvRichTextParserTables().dynamic; }

std::shared_ptr<typeset::AttributedString> QVRichTextParser::parse(std::optional<std::string_view> text) const {
    if (!text) return nullptr;
    auto result = typeset::AttributedString::make(*text);
    if (result->length() == 0) return result;
    auto useFont = font ? font : typeset::Font::systemFont(12);
    const gfx::Color textColor = color.value_or(gfx::Color::blackColor());
    const gfx::Color useLinkColor = linkColor.value_or(*ColorQVAdd::colorWithHexString("0babd1"));

    if (allowEmotion) {
        const EmoticonCodeTable& table = allowExEmotion ? emotionWithExDic() : emotionDic();
        const std::u16string original = result->utf16();
        // Every code replaced in one pass over the text: one at a time copied
        // the whole text (and its UTF-8 form) again for each emoticon.
        std::vector<typeset::AttributedString::Replacement> replacements;
        for (const auto& match : EmoticonTables::findCodes(original)) {
            const std::u16string code = original.substr(match.location, match.length);
            const std::string* name = nullptr;
            if (auto found = table.find(code); found != table.end()) {
                name = &found->second;
            } else if (allowDynamicMsg) {
                const auto& dynamic = dynamicMsgDic();
                if (auto icon = dynamic.find(code); icon != dynamic.end()) name = &icon->second;
            }
            if (!name) continue;
            auto image = ImageResource::imageForKey(*name);
            if (!image) continue;
            auto delegate = std::make_shared<QVRichTextRunDelegate>();
            delegate->setObject(image);
            delegate->setAscent(useFont->ascent());
            delegate->setDescent(-useFont->descent());
            delegate->setWidth(emotionSizeFitFont ? useFont->pointSize() * 1.3 : emotionSize);
            typeset::TextAttributes attributes;
            attributes.set(QVRichTextBackedStrAttributeName,
                           QVRichTextBackedStr::initWithStr(typeset::toUtf8(code)));
            attributes.set(typeset::attr::kRunDelegate, delegate->CTRunDelegate());
            replacements.push_back({match, std::u16string_view(u"\uFFFC"), std::move(attributes)});
        }
        if (!replacements.empty()) result->replaceEach(replacements);
    }

    const auto& patterns = qvRichTextLinkPatterns();
    const std::uint64_t kinds[3] = {kLinkPhone, kLinkMobile, kLinkWeb};
    for (std::size_t kind = 0; kind < 3; ++kind) {
        if (!(linkType & kinds[kind]) || !patterns[kind]) continue;
        const std::u16string current = result->utf16();
        for (const auto& match : emoticonRegexMatches(*patterns[kind], current)) {
            if (result->attribute(QVRichTextLinkAttributeName, match.location)) continue;
            result->addAttribute(QVRichTextLinkAttributeName,
                                 QVRichTextBackedStr::initWithStr(
                                     typeset::toUtf8(std::u16string_view(current).substr(match.location, match.length))),
                                 match);
        }
    }

    const base::Range all{0, result->length()};
    QVTextSetFont(*result, useFont, all);
    QVTextSetColor(*result, textColor, all);
    auto style = std::make_shared<typeset::ParagraphStyle>(*typeset::ParagraphStyle::defaultStyle());
    style->lineBreakMode = typeset::LineBreakMode::CharWrap;
    QVTextSetParagraphStyle(*result, style, all);
    std::vector<base::Range> linkRuns;
    result->enumerateAttribute(QVRichTextLinkAttributeName, all, true,
                               [&](const base::ConstObjectPtr& value, base::Range range, bool&) {
                                   if (dynamic_cast<const QVRichTextBackedStr*>(value.get())) linkRuns.push_back(range);
                               });
    for (const auto& range : linkRuns) QVTextSetColor(*result, useLinkColor, range);
    return result;
}
