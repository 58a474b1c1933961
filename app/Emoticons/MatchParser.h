#pragma once

// The danmaku renderer: emoticon codes become fixed-width placeholders, links,
// mentions and quotes may be coloured, and the result is laid out in a box of
// a given width (10000 high) with the place of every emoticon image recorded.
// A parser is reused text after text; each parse replaces everything it made
// before, the placeholders' run delegates included. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Emoticons/EmoticonTables.h"
#include "platform/base/Object.h"
#include "platform/base/Range.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/typeset/TypesetFrame.h"

namespace typeset {
class AttributedString;
class Font;
class RunDelegate;
}

// One emoticon placeholder: its image, its index in the parsed text and, once
// laid out, its rectangle (typesetter coordinates, y up in the 10000-high box)
// and line.
struct MatchParserImage {
    std::string image;
    std::size_t location = 0;
    std::optional<gfx::Rect> rects;
    std::optional<std::size_t> line;
};

struct MatchParserLink {
    std::string string;
    base::Range range;
    std::vector<gfx::Rect> rects;
    std::string lineType;
};

inline constexpr std::string_view MatchParserLinkTypeUrl = "MatchParserLinkTypeUrl";
inline constexpr std::string_view MatchParserLinkTypePhone = "MatchParserLinkTypePhone";
inline constexpr std::string_view MatchParserLinkTypeMobie = "MatchParserLinkTypeMobie";
inline constexpr std::string_view MatchParserLinkTypeQuote = "MatchParserLinkTypeQuote";

class MatchParser : public base::Object {
public:
    static constexpr double kBoxHeight = 10000;
    using MentionBlock = std::function<bool(std::string_view name)>;
    using LinkBlock = std::function<void(typeset::AttributedString& text, std::size_t location, std::size_t length)>;

    MatchParser();

    // Image name to code: the normal table, the super-fan marker, the noble
    // table over them. Loaded on first use; an unreadable normal table loads nothing.
    static const std::vector<EmoticonEntry>& getFaceMap();
    // The first image name whose code equals `code`.
    static std::optional<std::string> faceKeyForValue(std::string_view code, const std::vector<EmoticonEntry>& map);

    // Parses codes from `safeLength` on, then lays out. Nothing for an empty
    // text or one shorter than the safe length.
    void match(std::string_view text, std::int64_t safeLength);
    // The variant with a leading title and mentions ("@name").
    void match(std::string_view text, const MentionBlock& atCallBack, std::string_view title = {},
               const LinkBlock& link = {});
    void buildFrames();

    // The link finders over a parsed text.
    void matchUrlLink(std::u16string_view text, typeset::AttributedString& attrString, std::size_t offset,
                      const LinkBlock& link);
    void matchPhoneLink(std::u16string_view text, typeset::AttributedString& attrString, std::size_t offset,
                        const LinkBlock& link);
    void matchMobieLink(std::u16string_view text, typeset::AttributedString& attrString, std::size_t offset,
                        const LinkBlock& link);
    void matchQuotesMark(std::u16string_view text, typeset::AttributedString& attrString, std::size_t offset,
                         const LinkBlock& link);

    std::shared_ptr<const typeset::Font> font;
    gfx::Color textColor = gfx::Color::blackColor();
    gfx::Color keyWorkColor;
    double iconSize = 18;
    double line = 5;
    double paragraph = 5;
    double MutiHeight = 18;
    double fristlineindent = 5;
    double width = 0;
    std::int64_t numberOfLimitLines = 0;
    bool urlLink = false;
    bool phoneLink = false;
    bool mobieLink = false;
    bool quotesMark = false;
    double strokeWidth = 0;
    std::optional<gfx::Color> strokeColor;
    bool enabledGuiZuEmotion = false;

    const std::vector<std::shared_ptr<const typeset::RunDelegate>>& delegates() const { return delegates_; }
    const std::shared_ptr<typeset::AttributedString>& attrString() const { return attrString_; }
    const std::vector<MatchParserImage>& images() const { return images_; }
    const std::vector<MatchParserLink>& links() const { return links_; }
    const std::optional<std::string>& source() const { return source_; }
    const typeset::TypesetFramePtr& ctFrame() const { return ctFrame_; }
    double height() const { return height_; }
    double heightOflimit() const { return heightOflimit_; }
    double miniWidth() const { return miniWidth_; }
    std::int64_t numberOfTotalLines() const { return numberOfTotalLines_; }

private:
    void findLinks(int kind, std::u16string_view text, typeset::AttributedString& attrString, std::size_t offset,
                   const LinkBlock& link);
    void finishParse(std::u16string parsed, std::vector<MatchParserImage> images, std::u16string_view title,
                     const MentionBlock* mentions, const LinkBlock& link, bool stroke, bool keepDelegates);

    std::vector<std::shared_ptr<const typeset::RunDelegate>> delegates_;
    std::shared_ptr<typeset::AttributedString> attrString_;
    std::vector<MatchParserImage> images_;
    std::vector<MatchParserLink> links_;
    std::optional<std::string> source_;
    typeset::TypesetFramePtr ctFrame_;
    double height_ = 0;
    double heightOflimit_ = 0;
    double miniWidth_ = 0;
    std::int64_t numberOfTotalLines_ = 0;
};
