#include "app/Emoticons/MatchParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unicode/regex.h>

#include "app/Emoticons/EmoticonRegex.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"

namespace {

enum MatchParserFinder { kMatchParserUrl = 0, kMatchParserPhone, kMatchParserMobile, kMatchParserQuotes, kMatchParserMention };

std::unique_ptr<icu::RegexPattern> matchParserCompile(const char16_t* expression) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    return std::unique_ptr<icu::RegexPattern>(icu::RegexPattern::compile(
        icu::UnicodeString(expression), UREGEX_CASE_INSENSITIVE | UREGEX_DOTALL, parseError, status));
}

const std::array<std::unique_ptr<icu::RegexPattern>, 5>& matchParserPatterns() {
    static const std::array<std::unique_ptr<icu::RegexPattern>, 5> patterns = {
        matchParserCompile(
            uR"((http|ftp|https):\/\/[\w\-_]+(\.[\w\-_]+)+([\w\-\.,@?^=%&amp;:/~\+#]*[\w\-\@?^=%&amp;/~\+#])?)"),
        // The outer group is closed at the end, as the expression means.
        matchParserCompile(uR"(^((\d{3,4}\)|\d{3,4}-|\s)?\d{8}))"),
        matchParserCompile(uR"(^(\(86\))?(13[0-9]|15[7-9]|152|153|156|18[7-9])\d{8})"),
        matchParserCompile(u"\"(.*)\""),
        matchParserCompile(uR"(@[^@\s]+)"),
    };
    return patterns;
}

constexpr std::string_view kMatchParserLinkTags[4] = {MatchParserLinkTypeUrl, MatchParserLinkTypePhone,
                                                      MatchParserLinkTypeMobie, MatchParserLinkTypeQuote};

// Danmaku lines set an unbounded width; the typesetter takes a wide finite box instead.
constexpr double kMatchParserWidestBox = 1.0e7;

double matchParserHeightOfLine(double originY, double descent) {
    const float fromTop = static_cast<float>(MatchParser::kBoxHeight) - static_cast<float>(originY);
    return static_cast<double>(static_cast<float>(fromTop + descent + 1)) + 2;
}

} // namespace

MatchParser::MatchParser() : font(typeset::Font::systemFont(13)), keyWorkColor(gfx::Color::grayColor()) {}

const std::vector<EmoticonEntry>& MatchParser::getFaceMap() {
    static std::vector<EmoticonEntry> map;
    if (!map.empty()) return map;
    auto normal = EmoticonTables::readTable(EmoticonTables::kNormalTable);
    if (!normal) return map;
    map = *normal;
    map.push_back({std::string(EmoticonTables::kSuperFansImage), std::string(EmoticonTables::kSuperFansCode)});
    if (auto noble = EmoticonTables::readTable(EmoticonTables::kNobleTable)) {
        for (const auto& entry : *noble) {
            auto same = std::find_if(map.begin(), map.end(),
                                     [&](const EmoticonEntry& e) { return e.imageName == entry.imageName; });
            if (same != map.end())
                same->code = entry.code;
            else
                map.push_back(entry);
        }
    }
    return map;
}

std::optional<std::string> MatchParser::faceKeyForValue(std::string_view code, const std::vector<EmoticonEntry>& map) {
    for (const auto& entry : map)
        if (entry.code == code) return entry.imageName;
    return std::nullopt;
}

void MatchParser::match(std::string_view text, std::int64_t safeLength) {
    if (text.empty()) return;
    std::u16string source = typeset::toUtf16(text);
    if (safeLength < 0) safeLength = 0;
    if (static_cast<std::int64_t>(source.size()) < safeLength) return;
    source_ = std::string(text);
    const auto& map = getFaceMap();
    std::u16string parsed;
    parsed.reserve(source.size());
    std::vector<MatchParserImage> images;
    std::size_t previous = 0;
    for (const auto& code : EmoticonTables::findCodes(source, static_cast<std::size_t>(safeLength))) {
        parsed.append(source, previous, code.location - previous);
        const std::u16string_view codeText = std::u16string_view(source).substr(code.location, code.length);
        // Noble faces (named with a "g") only for those allowed them; an empty name is no face.
        std::string name = faceKeyForValue(typeset::toUtf8(codeText), map).value_or(std::string());
        if (!enabledGuiZuEmotion && name.find('g') != std::string::npos) name.clear();
        if (!name.empty()) {
            images.push_back({std::move(name), parsed.size(), std::nullopt, std::nullopt});
            parsed.push_back(u' ');
        } else {
            parsed.append(codeText);
        }
        previous = code.location + code.length;
    }
    parsed.append(source, previous, std::u16string::npos);
    finishParse(std::move(parsed), std::move(images), {}, nullptr, {}, true, true);
}

void MatchParser::match(std::string_view text, const MentionBlock& atCallBack, std::string_view title,
                        const LinkBlock& link) {
    if (text.empty()) return;
    const std::u16string source = typeset::toUtf16(text);
    const std::u16string titleText = typeset::toUtf16(title);
    source_ = std::string(text);
    const auto& map = getFaceMap();
    std::u16string parsed;
    std::vector<MatchParserImage> images;
    std::size_t previous = 0;
    for (const auto& code : EmoticonTables::findCodes(source)) {
        parsed.append(source, previous, code.location - previous);
        const std::u16string_view codeText = std::u16string_view(source).substr(code.location, code.length);
        // Noble faces (named with a "g") only for those allowed them; an empty name is no face.
        std::string name = faceKeyForValue(typeset::toUtf8(codeText), map).value_or(std::string());
        if (!enabledGuiZuEmotion && name.find('g') != std::string::npos) name.clear();
        if (!name.empty()) {
            images.push_back({std::move(name), parsed.size() + titleText.size(), std::nullopt, std::nullopt});
            parsed.push_back(u' ');
        } else {
            parsed.append(codeText);
        }
        previous = code.location + code.length;
    }
    parsed.append(source, previous, std::u16string::npos);
    finishParse(std::move(parsed), std::move(images), titleText, &atCallBack, link, false, false);
}

void MatchParser::finishParse(std::u16string parsed, std::vector<MatchParserImage> images, std::u16string_view title,
                              const MentionBlock* mentions, const LinkBlock& link, bool stroke, bool keepDelegates) {
    auto attr = typeset::AttributedString::make(std::u16string(title) + parsed);
    const std::size_t offset = title.size();
    const base::Range parsedRange{offset, parsed.size()};
    QVTextSetFont(*attr, font, parsedRange);
    QVTextSetColor(*attr, textColor, parsedRange);
    const base::Range all{0, attr->length()};
    if (stroke) {
        QVTextSetStrokeWidth(*attr, strokeWidth, all);
        QVTextSetStrokeColor(*attr, strokeColor, all);
    }
    // Each placeholder's delegate owns its width, so earlier texts' delegates can go.
    std::vector<std::shared_ptr<const typeset::RunDelegate>> delegates;
    for (const auto& image : images) {
        auto delegate = typeset::RunDelegate::fixed(0, 0, iconSize);
        attr->addAttribute(typeset::attr::kRunDelegate, delegate, {image.location, 1});
        if (keepDelegates) delegates.push_back(std::move(delegate));
    }
    delegates_ = std::move(delegates);

    if (mentions) {
        const auto& pattern = matchParserPatterns()[kMatchParserMention];
        for (const auto& found : pattern ? emoticonRegexMatches(*pattern, parsed) : std::vector<base::Range>{}) {
            if (parsed[found.location] != u'@') continue;
            const std::string name = typeset::toUtf8(std::u16string_view(parsed).substr(found.location + 1, found.length - 1));
            const bool accepted = *mentions && (*mentions)(name);
            const base::Range range{found.location + offset, found.length};
            QVTextSetFont(*attr, font, range);
            QVTextSetColor(*attr, accepted ? keyWorkColor : textColor, range);
        }
    }

    links_.clear();
    if (urlLink) matchUrlLink(parsed, *attr, offset, link);
    if (phoneLink) matchPhoneLink(parsed, *attr, offset, link);
    if (mobieLink) matchMobieLink(parsed, *attr, offset, link);
    if (quotesMark) matchQuotesMark(parsed, *attr, offset, link);

    auto style = std::make_shared<typeset::ParagraphStyle>();
    style->lineBreakMode = typeset::LineBreakMode::CharWrap;
    style->lineSpacing = line;
    style->paragraphSpacing = paragraph;
    attr->addAttribute(typeset::attr::kParagraphStyle, style, all);

    attrString_ = std::move(attr);
    images_ = std::move(images);
    buildFrames();
}

void MatchParser::findLinks(int kind, std::u16string_view text, typeset::AttributedString& attrString,
                            std::size_t offset, const LinkBlock& link) {
    const auto& pattern = matchParserPatterns()[static_cast<std::size_t>(kind)];
    if (!pattern) return;
    for (const auto& found : emoticonRegexMatches(*pattern, text)) {
        const base::Range range{offset + found.location, found.length};
        if (link) {
            link(attrString, range.location, range.length);
        } else {
            QVTextSetFont(attrString, font, range);
            QVTextSetColor(attrString, keyWorkColor, range);
        }
        links_.push_back({typeset::toUtf8(text.substr(found.location, found.length)), range, {},
                          std::string(kMatchParserLinkTags[kind])});
    }
}

void MatchParser::matchUrlLink(std::u16string_view text, typeset::AttributedString& attrString, std::size_t offset,
                               const LinkBlock& link) {
    findLinks(kMatchParserUrl, text, attrString, offset, link);
}

void MatchParser::matchPhoneLink(std::u16string_view text, typeset::AttributedString& attrString, std::size_t offset,
                                 const LinkBlock& link) {
    findLinks(kMatchParserPhone, text, attrString, offset, link);
}

void MatchParser::matchMobieLink(std::u16string_view text, typeset::AttributedString& attrString, std::size_t offset,
                                 const LinkBlock& link) {
    findLinks(kMatchParserMobile, text, attrString, offset, link);
}

void MatchParser::matchQuotesMark(std::u16string_view text, typeset::AttributedString& attrString,
                                  std::size_t offset, const LinkBlock& link) {
    findLinks(kMatchParserQuotes, text, attrString, offset, link);
}

void MatchParser::buildFrames() {
    ctFrame_ = nullptr;
    height_ = heightOflimit_ = miniWidth_ = 0;
    numberOfTotalLines_ = 0;
    if (!attrString_) return;
    const double boxWidth = std::isfinite(width) ? width : kMatchParserWidestBox;
    auto setter = typeset::Framesetter::create(*attrString_);
    auto frame = setter ? setter->createFrame({0, 0}, gfx::Rect{0, 0, boxWidth, kBoxHeight}) : nullptr;
    if (!frame) return;
    const auto& lines = frame->lines();
    const auto& origins = frame->lineOrigins();
    const std::size_t count = lines.size();
    numberOfTotalLines_ = static_cast<std::int64_t>(count);
    if (count > 0) height_ = matchParserHeightOfLine(origins.back().y, lines.back()->descent());
    // A text that gives no line uses no width.
    miniWidth_ = count == 0 ? 0 : count < 2 ? lines.front()->width() : width;
    if (numberOfLimitLines != 0 && numberOfLimitLines < numberOfTotalLines_) {
        const auto last = static_cast<std::size_t>(numberOfLimitLines - 1);
        heightOflimit_ = matchParserHeightOfLine(origins[last].y, lines[last]->descent());
    } else {
        heightOflimit_ = height_;
    }

    std::size_t nextImage = 0;
    for (std::size_t i = 0; i < count && nextImage < images_.size(); ++i) {
        for (const auto& run : lines[i]->runs()) {
            if (nextImage >= images_.size()) break;
            if (run->stringRange().location != images_[nextImage].location) continue;
            const gfx::Point glyph = run->positions().empty() ? gfx::Point{} : run->positions().front();
            images_[nextImage].rects =
                gfx::Rect{origins[i].x + glyph.x + 1, origins[i].y + glyph.y - 4, iconSize, iconSize};
            images_[nextImage].line = i;
            ++nextImage;
        }
    }

    std::size_t nextLink = 0;
    for (std::size_t i = 0; i < count && nextLink < links_.size(); ++i) {
        for (const auto& run : lines[i]->runs()) {
            if (nextLink >= links_.size()) break;
            const base::Range runRange = run->stringRange();
            auto& current = links_[nextLink];
            const std::size_t linkEnd = current.range.location + current.range.length;
            if (runRange.location >= current.range.location && runRange.location < linkEnd) {
                const auto bounds = run->typographicBounds();
                current.rects.push_back({lines[i]->offsetForStringIndex(runRange.location) + origins[i].x,
                                         origins[i].y - bounds.descent, bounds.width,
                                         bounds.ascent + bounds.descent});
            }
            if (runRange.location + runRange.length >= linkEnd) ++nextLink;
        }
    }
    ctFrame_ = std::move(frame);
}
