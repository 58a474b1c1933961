#include "platform/typeset/ShapedText.h"

#include <gtest/gtest.h>
#include <hb.h>

#include <random>
#include <string>
#include <vector>

#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/testing/SpanValues.h"

namespace typeset {
namespace {

using testing::valuesOf;

std::shared_ptr<AttributedString> shapedTestText(std::u16string_view text, double size = 15) {
    return AttributedString::make(text, TextAttributes(Font::systemFont(size), gfx::Color::blackColor()));
}

// The line's text without its trailing white space is a single cluster.
bool shapedTestOneCluster(const AttributedString& text, const TypesetLine& line) {
    std::size_t end = line.stringRange().end();
    while (end > line.stringRange().location) {
        char16_t c = text.characterAt(end - 1);
        if (c != u' ' && c != u'\t' && c != u'\n') break;
        --end;
    }
    return text.rangeOfComposedCharacterSequence(line.stringRange().location).end() >= end;
}

// Lines tile the whole text, one below the other, none wider than `width`
// but for a single cluster that is wider by itself.
void shapedTestExpectFits(const AttributedString& text, const TypesetFrame& frame, double width,
                          const std::string& label) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < frame.lines().size(); ++i) {
        const auto& line = frame.lines()[i];
        ASSERT_EQ(line->stringRange().location, pos) << label << " line " << i;
        pos = line->stringRange().end();
        double used = line->width() - line->trailingWhitespaceWidth();
        if (used > width + 1e-6) {
            EXPECT_TRUE(shapedTestOneCluster(text, *line))
                << label << " line " << i << " is " << used << " wide: \""
                << toUtf8(text.utf16().substr(line->stringRange().location, line->stringRange().length)) << "\"";
        }
    }
    EXPECT_EQ(pos, text.length()) << label;
}

TEST(ShapedTextTest, NoLineIsWiderThanItsFrameWhereverTabsReach) {
    struct Case {
        double width;
        double tabInterval;  // 0: the default
        std::vector<double> stops;
        bool charWrap;
    };
    const std::vector<Case> cases = {
        {60, 0, {}, false}, {37, 0, {}, true}, {100, 20, {}, false}, {75, 0, {15, 50}, false}, {150, 0, {}, false},
        {23, 0, {}, false},
    };
    // Latin, Chinese, closing punctuation, emoji, Hebrew (set right to left), spaces and many tabs.
    const std::vector<std::u16string> pieces = {u"\t", u"\t", u"\t",  u"a",    u"word",        u" ",  u"我",
                                                u"直播", u"，", u"\U0001F44D", u"W", u"\u05D0\u05D1\u05D2", u"12"};
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1), count(1, 24);
    for (const Case& c : cases) {
        auto style = ParagraphStyle::make();
        style->defaultTabInterval = c.tabInterval;
        if (c.tabInterval > 0 || !c.stops.empty()) style->tabStops.clear();
        for (double stop : c.stops) {
            TextTab tab;
            tab.location = stop;
            style->tabStops.push_back(tab);
        }
        if (c.charWrap) style->lineBreakMode = LineBreakMode::CharWrap;
        std::vector<std::u16string> texts = {u"\t\t\t我"};
        for (int n = 0; n < 150; ++n) {
            std::u16string text;
            for (std::size_t k = count(random); k > 0; --k) text += pieces[pick(random)];
            texts.push_back(text);
        }
        for (const std::u16string& content : texts) {
            auto text = shapedTestText(content);
            text->addAttribute(attr::kParagraphStyle, style, {0, text->length()});
            auto frame = Framesetter::create(*text)->createFrame({}, gfx::Rect{0, 0, c.width, 1e5});
            ASSERT_TRUE(frame);
            shapedTestExpectFits(*text, *frame, c.width, "width " + std::to_string(c.width) + " \"" + toUtf8(content) + "\"");
        }
    }
}

TEST(ShapedTextTest, CharacterBreaksNeverStartALineWithClosingPunctuation) {
    // A run without break opportunities cut between characters: the cut moves
    // back a cluster rather than leave the punctuation to start the next line.
    for (std::u16string closing : {u"，", u"。", u"、", u"；", u"：", u"？", u"！", u"）", u"」", u"』", u"”", u"。」"}) {
        auto text = shapedTestText(u"abcdefgh" + closing + u"ijk");
        auto setter = Framesetter::create(*text);
        double width = TypesetLine::create(*text->attributedSubstring({0, 8}))->width() + 0.5;
        EXPECT_EQ(setter->lineBreak(0, width), 7u) << toUtf8(closing);
    }
    // Character wrapping alike.
    auto wrapped = shapedTestText(u"我们好，再见");
    auto style = ParagraphStyle::make();
    style->lineBreakMode = LineBreakMode::CharWrap;
    wrapped->addAttribute(attr::kParagraphStyle, style, {0, wrapped->length()});
    double three = TypesetLine::create(*wrapped->attributedSubstring({0, 3}))->width() + 0.5;
    EXPECT_EQ(Framesetter::create(*wrapped)->lineBreak(0, three), 2u);
    // With no break a cluster earlier, the line keeps its one cluster.
    auto single = shapedTestText(u"h，");
    double one = TypesetLine::create(*single->attributedSubstring({0, 1}))->width() + 0.1;
    EXPECT_EQ(Framesetter::create(*single)->lineBreak(0, one), 1u);
}

// Two million units in one paragraph of one font (shaped as a single run), and
// a million units of short lines: breaking is linear in a paragraph's glyphs and
// shaping a paragraph reads only that paragraph, so both lay out whole (the
// paragraph took minutes when each line walked all of its glyphs).
TEST(ShapedTextTest, LongParagraphAndManyShortLinesLayOutWhole) {
    const std::u16string han = u"的一是在不了有和人这中大为上个国我以要他时来用们生到作地于出就分对成会可主发年动同工也能下过子说";
    for (auto [units, joint] : {std::pair{std::size_t{1} << 21, u'，'}, std::pair{std::size_t{1} << 20, u'\n'}}) {
        std::u16string content;
        content.reserve(units);
        for (std::size_t i = 0; content.size() < units; ++i) {
            content += han[i * 7 % han.size()];
            if (i % 23 == 22) content += joint;
        }
        auto text = shapedTestText(content);
        auto frame = Framesetter::create(*text)->createFrame({}, gfx::Rect{0, 0, 375, 1e8});
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->visibleStringRange(), (base::Range{0, units}));
        std::size_t pos = 0, glyphs = 0;
        for (const auto& line : frame->lines()) {
            ASSERT_EQ(line->stringRange().location, pos);
            pos = line->stringRange().end();
            ASSERT_LE(line->width() - line->trailingWhitespaceWidth(), 375 + 1e-6);
            glyphs += line->glyphCount();
        }
        EXPECT_EQ(pos, units);
        EXPECT_EQ(glyphs, units);  // one glyph a character: none lost or set twice
    }
}

// A paragraph far longer than the shaper's pieces gets the glyphs, clusters
// and advances HarfBuzz gives the whole paragraph shaped at once, ligatures
// and kerning across every place it was cut included.
TEST(ShapedTextTest, ALongParagraphShapesAsOneWhole) {
    const std::u16string phrase = u"Office affairs: AVATAR WAVE fiance To Ta, fjord flow. ";
    for (std::size_t units : {std::size_t{9000}, std::size_t{40000} + 7}) {
        std::u16string content;
        while (content.size() < units) content += phrase;
        content.resize(units);
        auto text = shapedTestText(content);
        auto line = Framesetter::create(*text)->line({0, text->length()});
        ASSERT_TRUE(line);
        std::vector<std::uint32_t> glyphs;
        std::vector<std::size_t> clusters;
        std::vector<double> advances;
        const Font* font = nullptr;
        for (const auto& run : line->runs()) {
            font = run->font().get();
            glyphs.insert(glyphs.end(), run->glyphs().begin(), run->glyphs().end());
            clusters.insert(clusters.end(), run->stringIndices().begin(), run->stringIndices().end());
            for (const auto& advance : run->advances()) advances.push_back(advance.width);
        }
        ASSERT_TRUE(font);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(content.data()), static_cast<int>(units), 0,
                            static_cast<int>(units));
        hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font->harfBuzzFont(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        ASSERT_EQ(glyphs.size(), count) << units;
        std::size_t differing = 0;
        for (unsigned g = 0; g < count; ++g) {
            const double advance = positions[g].x_advance / double(Font::kShapingUnitsPerPoint);
            if (glyphs[g] != infos[g].codepoint || clusters[g] != infos[g].cluster || advances[g] != advance)
                ++differing;
        }
        hb_buffer_destroy(buffer);
        EXPECT_EQ(differing, 0u) << units;
    }
}

// The lines of two frames hold the same glyphs at the same places for the same text.
void shapedTestExpectSameFrames(const TypesetFrame& a, const TypesetFrame& b, const std::string& label) {
    ASSERT_EQ(a.lines().size(), b.lines().size()) << label;
    for (std::size_t i = 0; i < a.lines().size(); ++i) {
        const auto& x = *a.lines()[i];
        const auto& y = *b.lines()[i];
        EXPECT_EQ(x.stringRange(), y.stringRange()) << label << " line " << i;
        EXPECT_EQ(a.lineOrigins()[i], b.lineOrigins()[i]) << label << " line " << i;
        ASSERT_EQ(x.runs().size(), y.runs().size()) << label << " line " << i;
        for (std::size_t r = 0; r < x.runs().size(); ++r) {
            EXPECT_EQ(x.runs()[r]->font(), y.runs()[r]->font()) << label << " line " << i;
            EXPECT_EQ(valuesOf(x.runs()[r]->glyphs()), valuesOf(y.runs()[r]->glyphs())) << label << " line " << i;
            EXPECT_EQ(valuesOf(x.runs()[r]->stringIndices()), valuesOf(y.runs()[r]->stringIndices())) << label << " line " << i;
            EXPECT_EQ(valuesOf(x.runs()[r]->positions()), valuesOf(y.runs()[r]->positions())) << label << " line " << i;
        }
    }
}

TEST(ShapedTextTest, AnEditShapesOnlyTheParagraphsItChanges) {
    const std::u16string original = u"第一段文字\nSecond paragraph here\n第三段 with \U0001F44D emoji\n"
                                    u"\u05E9\u05DC\u05D5\u05DD mixed \u05E2\u05D1\u05E8\u05D9\u05EA\nfifth\r\nlast one";
    struct Edit {
        const char* name;
        base::Range range;
        std::u16string text;
        std::size_t shaped;
    };
    const std::size_t end = original.size();
    const std::vector<Edit> edits = {
        {"nothing", {3, 0}, u"", 0},
        {"typed in the third", {30, 0}, u"好", 1},
        {"typed at the end", {end, 0}, u"!", 1},
        {"typed at the start", {0, 0}, u"x", 1},
        {"first and second joined", {5, 1}, u"", 1},
        {"second split", {12, 0}, u"\n", 2},
        {"line feed made a CRLF", {5, 0}, u"\r", 1},
        {"CRLF made a line feed", {end - 10, 1}, u"", 1},
        {"all replaced", {0, end}, u"x", 1},
    };
    auto before = shapedTestText(original);
    auto previous = Framesetter::create(*before);
    for (const Edit& edit : edits) {
        auto after = shapedTestText(original);
        ASSERT_TRUE(after->replaceCharacters(edit.range, edit.text)) << edit.name;
        auto reused = Framesetter::create(*after, previous.get());
        EXPECT_EQ(reused->paragraphsShaped(), edit.shaped) << edit.name;
        for (double width : {60.0, 1000.0}) {
            gfx::Rect box{0, 0, width, 1e4};
            shapedTestExpectSameFrames(*reused->createFrame({}, box), *Framesetter::create(*after)->createFrame({}, box),
                                       edit.name);
        }
    }
    // A change of attributes alone shapes the paragraph that has it.
    auto recoloured = shapedTestText(original);
    recoloured->setForegroundColor({50, 3}, gfx::Color::redColor());
    EXPECT_EQ(Framesetter::create(*recoloured, previous.get())->paragraphsShaped(), 1u);
    auto refont = shapedTestText(original);
    refont->setFont({2, 1}, Font::systemFont(30));
    auto reused = Framesetter::create(*refont, previous.get());
    EXPECT_EQ(reused->paragraphsShaped(), 1u);
    shapedTestExpectSameFrames(*reused->createFrame({}, gfx::Rect{0, 0, 80, 1e4}),
                               *Framesetter::create(*refont)->createFrame({}, gfx::Rect{0, 0, 80, 1e4}), "font");
}

} // namespace
} // namespace typeset
