#include "platform/typeset/LineBreakMeasurer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"

namespace typeset {
namespace {

constexpr double kMonoSize = 10;
constexpr double kHanSize = 20;

std::shared_ptr<const Font> mono() { return Font::create("DejaVu Sans Mono", kMonoSize); }
std::shared_ptr<const Font> han() { return Font::systemFont(kHanSize); }

double widthOf(std::string_view text, const std::shared_ptr<const Font>& font) { return TextLine(text, font).width(); }

std::vector<std::string> textsOf(const TextLayout& layout) {
    std::vector<std::string> texts;
    for (const auto& line : layout.lines) texts.push_back(line.text);
    return texts;
}

using Lines = std::vector<std::string>;

struct WrapCase {
    const char* name;
    std::string text;
    int columns;  // the maximum width, in characters of the monospaced font (plus a little)
    LineBreakMode mode;
    Lines expected;
};

TEST(LineBreakMeasurerTest, WrapsByWordAndByCharacter) {
    const WrapCase cases[] = {
        {"words", "hello world foo", 11, LineBreakMode::WordWrap, {"hello world", "foo"}},
        {"space hangs at the edge", "hello world", 5, LineBreakMode::WordWrap, {"hello", "world"}},
        {"long word breaks inside", "abcdefghij xy", 4, LineBreakMode::WordWrap, {"abcd", "efgh", "ij", "xy"}},
        {"characters", "hello world", 4, LineBreakMode::CharWrap, {"hell", "o wo", "rld"}},
        {"line breaks end lines", "ab\ncd\r\nef", 20, LineBreakMode::WordWrap, {"ab", "cd", "ef"}},
        {"blank line kept", "ab\n\ncd", 20, LineBreakMode::WordWrap, {"ab", "", "cd"}},
        {"final line break adds nothing", "ab\n", 20, LineBreakMode::WordWrap, {"ab"}},
        {"line breaks in character mode", "abc\ndefgh", 3, LineBreakMode::CharWrap, {"abc", "def", "gh"}},
        {"narrower than a character", "abc", 0, LineBreakMode::WordWrap, {"a", "b", "c"}},
    };
    auto font = mono();
    ASSERT_TRUE(font);
    double advance = widthOf("x", font);
    LineBreakMeasurer measurer;
    for (const auto& c : cases) {
        // A width of zero columns still needs a positive limit to mean "narrow".
        double maxWidth = c.columns == 0 ? advance / 2 : advance * c.columns + advance / 4;
        TextLayout layout = measurer.layout(c.text, font, {maxWidth, 0}, c.mode);
        EXPECT_EQ(textsOf(layout), c.expected) << c.name;
        EXPECT_FALSE(layout.truncated) << c.name;
        double widest = 0;
        for (const auto& line : layout.lines) widest = std::max(widest, widthOf(line.text, font));
        EXPECT_NEAR(layout.size.width, widest, 0.01) << c.name;
        EXPECT_NEAR(layout.size.height, font->lineHeight() * c.expected.size(), 0.01) << c.name;
    }
}

TEST(LineBreakMeasurerTest, ChineseBreaksBetweenCharactersAndKeepsPunctuationOffLineStarts) {
    auto font = han();
    ASSERT_TRUE(font);
    double em = widthOf("中", font);
    EXPECT_NEAR(em, kHanSize, 0.5);  // full width
    LineBreakMeasurer measurer;

    TextLayout layout = measurer.layout("一二三四五六七", font, {em * 3 + 1, 0});
    EXPECT_EQ(textsOf(layout), (Lines{"一二三", "四五六", "七"}));
    EXPECT_NEAR(layout.size.width, 3 * em, 0.01);

    // "，" may not begin a line, so the character before it moves down with it.
    layout = measurer.layout("一二三，四", font, {em * 3 + 1, 0});
    EXPECT_EQ(textsOf(layout), (Lines{"一二", "三，四"}));

    // Mixed text: each Han character is as wide as about two Latin letters.
    gfx::Size mixed = measurer.measure("中文ab", font, {0, 0});
    EXPECT_NEAR(mixed.width, 2 * em + widthOf("ab", font), 0.01);
    EXPECT_NEAR(mixed.height, font->lineHeight(), 0.01);
}

TEST(LineBreakMeasurerTest, LineLimitsAndHeightStopTheText) {
    auto font = mono();
    ASSERT_TRUE(font);
    double advance = widthOf("x", font);
    LineBreakMeasurer measurer;
    const std::string text = "aa bb cc dd";
    gfx::Size narrow{advance * 2 + 1, 0};

    TextLayout all = measurer.layout(text, font, narrow);
    EXPECT_EQ(all.lines.size(), 4u);
    EXPECT_FALSE(all.truncated);

    TextLayout two = measurer.layout(text, font, narrow, LineBreakMode::WordWrap, 2);
    EXPECT_EQ(textsOf(two), (Lines{"aa", "bb"}));
    EXPECT_TRUE(two.truncated);
    EXPECT_NEAR(two.size.height, 2 * font->lineHeight(), 0.01);

    // Two and a half lines of height show two.
    TextLayout tall = measurer.layout(text, font, {narrow.width, font->lineHeight() * 2.5});
    EXPECT_EQ(textsOf(tall), (Lines{"aa", "bb"}));
    EXPECT_TRUE(tall.truncated);

    // Less than one line of height still shows the first.
    TextLayout flat = measurer.layout(text, font, {narrow.width, 1});
    EXPECT_EQ(textsOf(flat), (Lines{"aa"}));

    // A limit the text does not reach changes nothing.
    TextLayout roomy = measurer.layout(text, font, narrow, LineBreakMode::WordWrap, 9);
    EXPECT_EQ(textsOf(roomy), textsOf(all));
    EXPECT_FALSE(roomy.truncated);
}

struct TruncationCase {
    const char* name;
    std::string text;
    LineBreakMode mode;
    int numberOfLines;
    Lines expected;
    bool truncated;
};

TEST(LineBreakMeasurerTest, TruncatesOrClipsTheLastLineShown) {
    auto font = mono();
    ASSERT_TRUE(font);
    double advance = widthOf("x", font);
    double ellipsis = widthOf("\u2026", font);
    // Room for eight characters, or seven and an ellipsis.
    double maxWidth = advance * 7 + ellipsis + 0.1;
    const TruncationCase cases[] = {
        {"tail", "abcdefghijklmnop", LineBreakMode::TruncateTail, 1, {"abcdefg\u2026"}, true},
        {"head", "abcdefghijklmnop", LineBreakMode::TruncateHead, 1, {"\u2026jklmnop"}, true},
        {"middle", "abcdefghijklmnop", LineBreakMode::TruncateMiddle, 1, {"abc\u2026mnop"}, true},
        {"clip keeps the whole line", "abcdefghijklmnop", LineBreakMode::Clip, 1, {"abcdefghijklmnop"}, true},
        {"only the last line", "abcd efgh ijklmnopqrst", LineBreakMode::TruncateTail, 2,
         {"abcd", "efgh ij\u2026"}, true},
        {"a fitting line with more below ends in an ellipsis", "abcd\nefgh\nijkl", LineBreakMode::TruncateHead, 2,
         {"abcd", "efgh\u2026"}, true},
        {"nothing to cut", "abcd", LineBreakMode::TruncateTail, 1, {"abcd"}, false},
    };
    LineBreakMeasurer measurer;
    for (const auto& c : cases) {
        TextLayout layout = measurer.layout(c.text, font, {maxWidth, 0}, c.mode, c.numberOfLines);
        EXPECT_EQ(textsOf(layout), c.expected) << c.name;
        EXPECT_LE(layout.size.width, maxWidth + 1e-6) << c.name;
        EXPECT_EQ(layout.truncated, c.truncated) << c.name;
        if (c.mode != LineBreakMode::Clip) {
            EXPECT_NEAR(layout.lines.back().width, widthOf(layout.lines.back().text, font), 0.01) << c.name;
        }
    }
}

TEST(LineBreakMeasurerTest, HeightLimitTruncatesTheLineAboveTheCut) {
    auto font = mono();
    ASSERT_TRUE(font);
    double advance = widthOf("x", font);
    LineBreakMeasurer measurer;
    TextLayout layout = measurer.layout("aaaa bbbb cccc", font, {advance * 4 + 1, font->lineHeight() * 1.5},
                                        LineBreakMode::TruncateTail);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.lines[0].text.substr(layout.lines[0].text.size() - 3), "\u2026");
    EXPECT_TRUE(layout.truncated);
}

TEST(LineBreakMeasurerTest, OddInputMeasuresWithoutTrouble) {
    LineBreakMeasurer measurer;
    EXPECT_EQ(measurer.measure("", nullptr, {100, 100}), gfx::Size::zero());
    auto font = mono();

    // Broken UTF-8 measures as replacement characters.
    TextLayout broken = measurer.layout(std::string("ab\xff\xfe" "cd\xe4", 7), font, {0, 0});
    ASSERT_EQ(broken.lines.size(), 1u);
    EXPECT_NE(broken.lines[0].text.find("\uFFFD"), std::string::npos);

    // No font means the system font at 17 points.
    gfx::Size defaulted = measurer.measure("中", nullptr, {0, 0});
    EXPECT_NEAR(defaulted.height, Font::systemFont(17)->lineHeight(), 0.5);

    // Emoji and combining marks stay whole when lines break between characters.
    TextLayout emoji = measurer.layout("\U0001F468\u200D\U0001F469\u200D\U0001F467e\u0301", font, {1, 0},
                                       LineBreakMode::CharWrap);
    EXPECT_EQ(textsOf(emoji), (Lines{"\U0001F468\u200D\U0001F469\u200D\U0001F467", "e\u0301"}));

    // A line drawn partly in a taller fallback font is taller.
    TextLayout fallback = measurer.layout("\u4E2Da", font, {1, 0}, LineBreakMode::CharWrap);
    ASSERT_EQ(fallback.lines.size(), 2u);
    EXPECT_GT(fallback.lines[0].height, fallback.lines[1].height);
    EXPECT_NEAR(fallback.lines[1].height, font->lineHeight(), 0.01);

    // Only white space: one line of no width.
    TextLayout blank = measurer.layout("   ", font, {0, 0});
    EXPECT_EQ(blank.lines.size(), 1u);
    EXPECT_EQ(blank.size.width, 0);
}

class FixedMeasurer : public TextMeasurer {
public:
    TextLayout layout(std::string_view, std::shared_ptr<const Font>, gfx::Size, LineBreakMode, int) const override {
        TextLayout layout;
        layout.size = {12, 34};
        return layout;
    }
};

TEST(TextMeasurerTest, CurrentMeasurerCanBeReplacedAndRestored) {
    auto font = mono();
    gfx::Size real = measureText("abc", font, {0, 0});
    EXPECT_NEAR(real.width, widthOf("abc", font), 0.01);

    TextMeasurer::setCurrent(std::make_shared<FixedMeasurer>());
    EXPECT_EQ(measureText("abc", font, {0, 0}), gfx::Size(12, 34));
    TextMeasurer::setCurrent(nullptr);
    EXPECT_EQ(measureText("abc", font, {0, 0}), real);
}

void expectSameLayout(const TextLayout& edited, const TextLayout& fresh, const std::string& label) {
    ASSERT_EQ(edited.lines.size(), fresh.lines.size()) << label;
    EXPECT_EQ(edited.truncated, fresh.truncated) << label;
    // Widths are sums of advances from another starting point: equal up to rounding.
    EXPECT_NEAR(edited.size.width, fresh.size.width, 1e-6) << label;
    EXPECT_NEAR(edited.size.height, fresh.size.height, 1e-6) << label;
    for (std::size_t i = 0; i < fresh.lines.size(); ++i) {
        const MeasuredLine& x = edited.lines[i];
        const MeasuredLine& y = fresh.lines[i];
        const std::string where = label + ", line " + std::to_string(i);
        EXPECT_EQ(x.start, y.start) << where;
        EXPECT_EQ(x.end, y.end) << where;
        EXPECT_EQ(x.text, y.text) << where;
        EXPECT_NEAR(x.width, y.width, 1e-6) << where;
        EXPECT_EQ(x.ascent, y.ascent) << where;
        EXPECT_EQ(x.descent, y.descent) << where;
        EXPECT_EQ(x.height, y.height) << where;
        EXPECT_EQ(x.truncated, y.truncated) << where;
    }
}

std::string repeatedTo(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
}

// Edits inside one long paragraph, each laid out from the layout before it,
// lay out as the same text from nothing; so do a few keystrokes after each.
TEST(LineBreakMeasurerTest, AnEditInsideALongParagraphLaysOutAsAFreshLayout) {
    const std::string mixed = repeatedTo("今晚的直播从八点开始 see you tonight, thanks for all the gifts! ", 4000);
    const std::string words = repeatedTo("abcd ", 3000);
    const std::string longWord = "xx " + std::string(30, 'a') + repeatedTo(" bb cc dd", 300);
    // Where the edit goes, from the layout before it.
    using Place = std::size_t (*)(const TextLayout&, const std::string&);
    const Place atStart = [](const TextLayout&, const std::string&) -> std::size_t { return 0; };
    const Place inMiddle = [](const TextLayout& laid, const std::string&) {
        return laid.lines[laid.lines.size() / 2].start + 4;
    };
    const Place atEnd = [](const TextLayout&, const std::string& text) { return text.size(); };
    const Place lineStart = [](const TextLayout& laid, const std::string&) { return laid.lines[laid.lines.size() / 2].start; };
    const Place thirdLine = [](const TextLayout& laid, const std::string&) { return laid.lines[2].start; };
    struct Case {
        const char* name;
        const std::string* text;
        std::shared_ptr<const Font> font;
        double width;
        Place place;
        std::size_t deleted;   // bytes from the place
        std::string inserted;  // at the place
        bool pullsUp;          // the line before the place ends later afterwards
    };
    const auto font = Font::systemFont(15);
    const double columns = 12.5 * widthOf("a", mono());
    const std::vector<Case> cases = {
        {"typing at the start", &mixed, font, 200, atStart, 0, "x", false},
        {"typing in the middle", &mixed, font, 200, inMiddle, 0, "y", false},
        {"typing at the end", &mixed, font, 200, atEnd, 0, "z", false},
        {"a word pulled up to the line before", &words, mono(), columns, lineStart, 3, "", true},
        {"a word wider than a line cut short", &longWord, mono(), columns, thirdLine, 22, "", false},
        {"a line break typed", &mixed, font, 200, inMiddle, 0, "\n", false},
        {"a run of Han pasted", &mixed, font, 200, inMiddle, 0, "粉丝团的弹幕刷起来，先唱三首歌。今晚的直播", false},
        {"emoji typed", &mixed, font, 200, inMiddle, 0, "\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F44D\U0001F3FD", false},
        {"several lines deleted", &mixed, font, 200, inMiddle, 700, "", false},
    };
    LineBreakMeasurer measurer;
    for (const Case& c : cases) {
        std::string text = *c.text;
        const gfx::Size size{c.width, 0};
        TextLayout laid = measurer.layout(text, c.font, size);
        std::size_t at = c.place(laid, text);
        std::string edited = text;
        edited.replace(at, c.deleted, c.inserted);
        TextLayout relaid = measurer.relayout(laid, text, edited, c.font, size);
        TextLayout fresh = measurer.layout(edited, c.font, size);
        expectSameLayout(relaid, fresh, c.name);
        if (c.pullsUp) {
            const std::size_t above = laid.lines.size() / 2 - 1;
            EXPECT_GT(fresh.lines[above].end, laid.lines[above].end) << c.name;
        }
        // Keystrokes after it, each from the layout before.
        at += c.inserted.size();
        for (const char* key : {"a", "好", " ", "\xF0\x9F\x98\x80"}) {
            text = edited;
            laid = relaid;
            edited.insert(at, key);
            at += std::string_view(key).size();
            relaid = measurer.relayout(laid, text, edited, c.font, size);
            expectSameLayout(relaid, measurer.layout(edited, c.font, size), std::string(c.name) + ", then " + key);
        }
    }
}

// A text that is one paragraph no longer: deleting the line break between two
// paragraphs joins them as a fresh layout does.
TEST(LineBreakMeasurerTest, DeletingALineBreakJoinsTheParagraphsAsAFreshLayoutDoes) {
    const std::string half = repeatedTo("thanks for all the gifts 今晚的直播 ", 1500);
    const std::string text = half + "\n" + half;
    LineBreakMeasurer measurer;
    const auto font = Font::systemFont(15);
    const gfx::Size size{180, 0};
    TextLayout laid = measurer.layout(text, font, size);
    std::string joined = text;
    joined.erase(half.size(), 1);
    expectSameLayout(measurer.relayout(laid, text, joined, font, size), measurer.layout(joined, font, size), "joined");
}

} // namespace
} // namespace typeset
