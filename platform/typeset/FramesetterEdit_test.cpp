#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/base/Number.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/TypesetFrame.h"
#include "platform/typeset/testing/SpanValues.h"

namespace typeset {
namespace {

using testing::valuesOf;

// Text made of pieces of one or more kinds, as a user might type or paste it.
struct EditFlavour {
    const char* name;
    std::vector<std::u16string> pieces;
    std::size_t length;
    bool mixedFonts;
};

const std::vector<EditFlavour>& editFlavours() {
    static const std::vector<EditFlavour> flavours = {
        {"latin", {u"office ", u"affine ", u"Thanks ", u"for ", u"all ", u"the ", u"gifts, ", u"tonight! ", u"AVAWAY "}, 1500, false},
        {"han", {u"今晚的直播", u"从八点开始，", u"先唱三首歌。", u"「弹幕」", u"刷起来！", u"粉丝团"}, 900, false},
        {"latin and han", {u"今晚的直播从八点开始 ", u"Thanks for all the gifts tonight ", u"123.45 ", u"（好）"}, 3000, true},
        {"arabic and hebrew", {u"\u0645\u0631\u062D\u0628\u0627 ", u"\u0628\u0627\u0644\u0639\u0627\u0644\u0645 ",
                               u"\u05E9\u05DC\u05D5\u05DD ", u"mixed ", u"42 ", u"\u0644\u0627 "}, 800, false},
        {"emoji", {u"\U0001F600", u"\U0001F44D\U0001F3FD", u"\U0001F468\u200D\U0001F469\u200D\U0001F467",
                   u"\U0001F1E8\U0001F1F3", u"\u2764\uFE0F", u"\u263A\uFE0E", u" ok "}, 600, false},
        {"combining marks", {u"e\u0301", u"a\u0308\u0323", u"q\u0301", u"x\u0323\u0302", u"g\u0300 ", u"\u0915\u094D\u0937", u"\u0928\u092E\u0938\u094D\u0924\u0947 ",
                             u"x\u20DD", u"n\u0303o "}, 700, true},
        {"tabs and spaces", {u"a\tb", u"\t\t", u"col\tumn ", u"   ", u"word ", u"\u3000"}, 500, false},
        {"several paragraphs", {u"first line ", u"第二行", u"\n", u"third ", u"\r\n", u"end. "}, 1200, true},
    };
    return flavours;
}

std::shared_ptr<const Font> editFont(int which) {
    static const std::vector<std::shared_ptr<const Font>> fonts = {
        Font::systemFont(15), Font::create("DejaVu Serif", 19), Font::boldSystemFont(12)};
    return fonts[static_cast<std::size_t>(which) % fonts.size()];
}

std::u16string editPiece(const EditFlavour& flavour, std::mt19937& random) {
    return flavour.pieces[random() % flavour.pieces.size()];
}

std::shared_ptr<AttributedString> editText(const EditFlavour& flavour, std::mt19937& random) {
    std::u16string text;
    while (text.size() < flavour.length) text += editPiece(flavour, random);
    auto string = AttributedString::make(text, TextAttributes(editFont(0), gfx::Color::blackColor()));
    if (flavour.mixedFonts)
        for (int k = 0; k < 6; ++k) {
            std::size_t at = random() % text.size();
            string->setFont({at, std::min<std::size_t>(random() % 40 + 1, text.size() - at)}, editFont(k + 1));
        }
    return string;
}

// Where an edit lands: mostly near the end, as typing does, but anywhere too.
std::size_t editPlace(std::size_t length, std::mt19937& random) {
    switch (random() % 4) {
    case 0: return length;
    case 1: return length - std::min<std::size_t>(length, random() % 24);
    case 2: return random() % (length + 1);
    default: return std::min<std::size_t>(length, random() % 16);
    }
}

// One random edit: a piece typed, a few characters deleted or replaced, or
// now and then another font over a stretch.
std::string editApply(AttributedString& text, const EditFlavour& flavour, std::mt19937& random) {
    const std::size_t at = editPlace(text.length(), random);
    const std::size_t span = std::min<std::size_t>(text.length() - at, random() % 6 + 1);
    switch (random() % 7) {
    case 0:
        text.deleteCharacters({at, span});
        return "delete " + std::to_string(span) + " at " + std::to_string(at);
    case 1:
        text.replaceCharacters({at, span}, editPiece(flavour, random));
        return "replace " + std::to_string(span) + " at " + std::to_string(at);
    case 2:
        if (span > 0) {
            text.setFont({at, span}, editFont(static_cast<int>(random() % 3)));
            return "font over " + std::to_string(span) + " at " + std::to_string(at);
        }
        [[fallthrough]];
    default:
        text.replaceCharacters(base::Range{at, 0}, editPiece(flavour, random));
        return "type at " + std::to_string(at);
    }
}

void expectSameFrame(const TypesetFrame& edited, const TypesetFrame& fresh, const std::string& label) {
    ASSERT_EQ(edited.lines().size(), fresh.lines().size()) << label;
    EXPECT_EQ(edited.visibleStringRange(), fresh.visibleStringRange()) << label;
    for (std::size_t i = 0; i < edited.lines().size(); ++i) {
        const TypesetLine& x = *edited.lines()[i];
        const TypesetLine& y = *fresh.lines()[i];
        const std::string where = label + ", line " + std::to_string(i);
        // A line kept from before the edit and moved reads its indices through the frame.
        const std::size_t shift = edited.lineShift(i);
        ASSERT_EQ(edited.lineStringRange(i), y.stringRange()) << where;
        EXPECT_EQ(x.stringRange().location + shift, y.stringRange().location) << where;
        // A moved line's place is the sum of another order: equal up to rounding.
        EXPECT_NEAR(edited.lineOrigins()[i].x, fresh.lineOrigins()[i].x, 1e-9) << where;
        EXPECT_NEAR(edited.lineOrigins()[i].y, fresh.lineOrigins()[i].y, 1e-9 * std::max(1.0, std::abs(fresh.lineOrigins()[i].y))) << where;
        EXPECT_EQ(x.width(), y.width()) << where;
        EXPECT_EQ(x.trailingWhitespaceWidth(), y.trailingWhitespaceWidth()) << where;
        EXPECT_EQ(x.ascent(), y.ascent()) << where;
        EXPECT_EQ(x.descent(), y.descent()) << where;
        ASSERT_EQ(x.runs().size(), y.runs().size()) << where;
        for (std::size_t r = 0; r < x.runs().size(); ++r) {
            const TypesetRun& a = *x.runs()[r];
            const TypesetRun& b = *y.runs()[r];
            EXPECT_EQ(a.font(), b.font()) << where << ", run " << r;
            EXPECT_EQ(a.stringRange().location + shift, b.stringRange().location) << where << ", run " << r;
            EXPECT_EQ(a.stringRange().length, b.stringRange().length) << where << ", run " << r;
            EXPECT_EQ(a.bidiLevel(), b.bidiLevel()) << where << ", run " << r;
            EXPECT_EQ(valuesOf(a.glyphs()), valuesOf(b.glyphs())) << where << ", run " << r;
            std::vector<std::size_t> indices = valuesOf(a.stringIndices());
            for (std::size_t& index : indices) index += shift;
            EXPECT_EQ(indices, valuesOf(b.stringIndices())) << where << ", run " << r;
            EXPECT_EQ(valuesOf(a.positions()), valuesOf(b.positions())) << where << ", run " << r;
            EXPECT_EQ(valuesOf(a.advances()), valuesOf(b.advances())) << where << ", run " << r;
        }
    }
}

// Random edits, one after another, each set from the framesetter and frame
// before it, set exactly as the same text set from nothing.
TEST(FramesetterEditTest, EditsSetAsAFreshLayoutDoes) {
    std::mt19937 random(42);
    for (const EditFlavour& flavour : editFlavours()) {
        for (double width : {90.0, 260.0}) {
            auto text = editText(flavour, random);
            const gfx::Rect box{0, 0, width, 1e6};
            auto setter = Framesetter::create(*text);
            auto frame = setter->createFrame({}, box, {}, nullptr);
            for (int step = 0; step < 24; ++step) {
                const std::string edit = editApply(*text, flavour, random);
                const std::string label = std::string(flavour.name) + " at " + std::to_string(width) + ", step " +
                                          std::to_string(step) + ": " + edit;
                auto edited = Framesetter::create(*text, setter.get());
                auto editedFrame = edited->createFrame({}, box, {}, frame.get());
                ASSERT_TRUE(editedFrame) << label;
                expectSameFrame(*editedFrame, *Framesetter::create(*text)->createFrame({}, box), label);
                if (HasFatalFailure()) return;
                setter = edited;
                frame = editedFrame;
            }
        }
    }
}

// Edits swept over each place near the end of texts whose shaping is hard to
// restart: a font change inside a surrogate pair, joined emoji, right-to-left
// words, a direction or a script that the edit itself sets.
TEST(FramesetterEditTest, EditsNextToHardPlacesSetAsAFreshLayoutDoes) {
    struct Case {
        const char* name;
        std::u16string text;
        base::Range otherFont;
        std::u16string typed;
    };
    const std::u16string as(40, u'a');
    const std::vector<Case> cases = {
        {"font change inside a pair", as + u"\U0001F600bbbbbbbbbbbbbbbbbbbb", {40, 1}, u"x"},
        {"joined emoji", as + u"\U0001F468\u200D\U0001F469\u200D\U0001F467 family ok", {0, 0}, u"\u200D"},
        {"right-to-left words", as + u" \u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD 12", {0, 0}, u"\u0628"},
        {"direction set by the edit", u"123 456 789 ... 1234567890 1234567890 1234567890", {0, 0}, u"\u05D0"},
        {"digits whose script the edit sets", as + u"123.45 123.45 123.45 好好好", {0, 40}, u"x"},
        {"marks", as + u"q\u0301x\u0323\u0302g\u0300 \u0915\u094D\u0937 e\u0301", {0, 0}, u"\u0308"},
    };
    const gfx::Rect box{0, 0, 120, 1e5};
    for (const Case& c : cases) {
        auto original = AttributedString::make(c.text, TextAttributes(editFont(0), gfx::Color::blackColor()));
        if (c.otherFont.length > 0) original->setFont(c.otherFont, editFont(1));
        auto setter = Framesetter::create(*original);
        auto frame = setter->createFrame({}, box, {}, nullptr);
        for (std::size_t at = original->length() - 24; at <= original->length(); ++at) {
            auto text = std::make_shared<AttributedString>(*original);
            text->replaceCharacters(base::Range{at, 0}, std::u16string_view(c.typed));
            auto edited = Framesetter::create(*text, setter.get());
            auto editedFrame = edited->createFrame({}, box, {}, frame.get());
            ASSERT_TRUE(editedFrame) << c.name;
            expectSameFrame(*editedFrame, *Framesetter::create(*text)->createFrame({}, box),
                            std::string(c.name) + ", typed at " + std::to_string(at));
        }
    }
}

std::shared_ptr<AttributedString> longParagraph(std::size_t length) {
    const std::u16string piece = u"今晚的直播从八点开始 Thanks for all the gifts tonight ";
    std::u16string text;
    while (text.size() < length) text += piece;
    text.resize(length);
    return AttributedString::make(text, TextAttributes(Font::systemFont(17), gfx::Color::blackColor()));
}

// Typing into one long paragraph shapes and cuts about what the keystroke
// touches, wherever it lands, and not the paragraph before it.
TEST(FramesetterEditTest, AKeystrokeShapesAndCutsWhatItTouches) {
    struct Case {
        const char* name;
        std::size_t length;
        double place;  // of the length
    };
    const std::vector<Case> cases = {
        {"end of 2,000", 2000, 1.0},
        {"end of 40,000", 40000, 1.0},
        {"middle of 40,000", 40000, 0.5},
    };
    const gfx::Rect box{0, 0, 300, 1e7};
    for (const Case& c : cases) {
        auto text = longParagraph(c.length);
        auto setter = Framesetter::create(*text);
        auto frame = setter->createFrame({}, box, {}, nullptr);
        const std::size_t lines = frame->lines().size();
        // The caret moves on with each key.
        auto caret = static_cast<std::size_t>(static_cast<double>(c.length) * c.place);
        for (const char16_t* key : {u"a", u"好", u" ", u"b"}) {
            text->replaceCharacters(base::Range{caret++, 0}, std::u16string_view(key));
            auto edited = Framesetter::create(*text, setter.get());
            auto editedFrame = edited->createFrame({}, box, {}, frame.get());
            // What follows the keystroke is shaped and cut again; what precedes it is not.
            const std::size_t after = text->length() - caret;
            EXPECT_LE(edited->unitsShaped(), after + 80) << c.name;
            EXPECT_LE(editedFrame->linesCut(), (after * lines) / c.length + 3) << c.name;
            setter = edited;
            frame = editedFrame;
        }
        expectSameFrame(*frame, *Framesetter::create(*text)->createFrame({}, box), c.name);
    }
}

// Only a frame of the framesetter an edit was made from, set in the same box,
// lends its lines; any other frame is set anew.
TEST(FramesetterEditTest, OnlyTheFrameBeforeTheEditLendsItsLines) {
    auto text = longParagraph(3000);
    const gfx::Rect box{0, 0, 200, 1e6};
    auto setter = Framesetter::create(*text);
    auto frame = setter->createFrame({}, box, {}, nullptr);
    auto stranger = Framesetter::create(*text)->createFrame({}, box);
    text->replaceCharacters(base::Range{text->length(), 0}, std::u16string_view(u"x"));
    auto edited = Framesetter::create(*text, setter.get());
    struct Case {
        const char* name;
        const TypesetFrame* previous;
        gfx::Rect box;
        bool keeps;
    };
    const std::vector<Case> cases = {
        {"the frame before", frame.get(), box, true},
        {"another framesetter's frame", stranger.get(), box, false},
        {"another box", frame.get(), gfx::Rect{0, 0, 201, 1e6}, false},
        {"no frame", nullptr, box, false},
    };
    for (const Case& c : cases) {
        auto result = edited->createFrame({}, c.box, {}, c.previous);
        ASSERT_TRUE(result) << c.name;
        if (c.keeps)
            EXPECT_LE(result->linesCut(), 3u) << c.name;
        else
            EXPECT_EQ(result->linesCut(), result->lines().size()) << c.name;
        expectSameFrame(*result, *Framesetter::create(*text)->createFrame({}, c.box), c.name);
    }
}

// Short paragraphs, one per line, a few styled apart.
std::shared_ptr<AttributedString> shortParagraphs(std::size_t count) {
    const std::vector<std::u16string> rows = {u"小鱼儿：今晚唱哪首？", u"Mike: great show tonight", u"阿杰：来了来了",
                                              u"luna: \U0001F389 happy birthday!", u"Ken: see you at eight"};
    std::u16string text;
    for (std::size_t i = 0; i < count; ++i) text += rows[i % rows.size()] + u"\n";
    auto string = AttributedString::make(text, TextAttributes(Font::systemFont(17), gfx::Color::blackColor()));
    auto spaced = ParagraphStyle::make();
    spaced->paragraphSpacing = 7;
    spaced->lineSpacing = 3;
    string->addAttribute(attr::kParagraphStyle, spaced, {0, text.size() / 3});
    return string;
}

// An edit in the middle of many paragraphs cuts the lines of the paragraph it
// changes; the lines below are the frame before's, moved down or up by what
// the edited paragraph grew or shrank, and read as a fresh frame's do.
TEST(FramesetterEditTest, AnEditInTheMiddleMovesTheLinesBelowIt) {
    struct Case {
        const char* name;
        std::u16string typed;  // at the caret
        std::size_t deleted;   // before the caret, first
    };
    const std::vector<Case> cases = {
        {"a letter", u"a", 0},
        {"enough to wrap", std::u16string(40, u'w'), 0},
        {"a new paragraph", u"x\ny", 0},
        {"a deletion", u"", 3},
        {"joining two paragraphs", u"", 1},
    };
    const gfx::Rect box{0, 0, 200, 1e6};
    for (const Case& c : cases) {
        auto text = shortParagraphs(400);
        auto setter = Framesetter::create(*text);
        auto frame = setter->createFrame({}, box, {}, nullptr);
        // The caret at the start of a paragraph in the middle: deleting one joins it to the one before.
        std::size_t caret = text->length() / 2;
        while (text->utf16()[caret - 1] != u'\n') ++caret;
        for (int key = 0; key < 3; ++key) {
            text->replaceCharacters({caret - c.deleted, c.deleted}, std::u16string_view(c.typed));
            caret += c.typed.size() - c.deleted;
            auto edited = Framesetter::create(*text, setter.get());
            auto editedFrame = edited->createFrame({}, box, {}, frame.get());
            ASSERT_TRUE(editedFrame) << c.name;
            auto fresh = Framesetter::create(*text)->createFrame({}, box);
            expectSameFrame(*editedFrame, *fresh, c.name);
            // Lines of the paragraph the caret is in, and lines below it.
            std::size_t start = caret, end = caret;
            while (start > 0 && text->utf16()[start - 1] != u'\n') --start;
            while (end < text->length() && text->utf16()[end] != u'\n') ++end;
            std::size_t inParagraph = 0, below = 0;
            for (const auto& line : fresh->lines()) {
                if (line->stringRange().location > end) ++below;
                else if (line->stringRange().end() >= start) ++inParagraph;
            }
            EXPECT_LE(editedFrame->linesCut(), inParagraph + 2) << c.name << ", key " << key;
            EXPECT_GE(editedFrame->linesMoved() + 1, below) << c.name << ", key " << key;
            EXPECT_GT(below, fresh->lines().size() / 3) << c.name;
            setter = edited;
            frame = editedFrame;
        }
    }
}

// In a box the text overflows, lines moved past its foot are left out, and
// room freed at its foot is filled with lines cut again: the frame ends where
// a fresh one does.
TEST(FramesetterEditTest, AMovedFrameEndsWhereAFreshOneDoes) {
    struct Case {
        const char* name;
        std::u16string typed;
        std::size_t deleted;
    };
    const std::vector<Case> cases = {
        {"lines pushed past the foot", u"x\ny\nz\nw", 0},
        {"room freed at the foot", u"", 60},
    };
    for (const Case& c : cases) {
        auto text = shortParagraphs(80);
        auto setter = Framesetter::create(*text);
        const gfx::Rect box{0, 0, 400, setter->suggestFrameSize({}, {400, 0}).height / 2};
        auto frame = setter->createFrame({}, box, {}, nullptr);
        ASSERT_LT(frame->visibleStringRange().length, text->length());
        const std::size_t at = text->length() / 8;
        text->replaceCharacters({at, c.deleted}, std::u16string_view(c.typed));
        auto edited = Framesetter::create(*text, setter.get());
        auto editedFrame = edited->createFrame({}, box, {}, frame.get());
        ASSERT_TRUE(editedFrame) << c.name;
        EXPECT_GT(editedFrame->linesMoved(), frame->lines().size() / 2) << c.name;
        expectSameFrame(*editedFrame, *Framesetter::create(*text)->createFrame({}, box), c.name);
    }
}
} // namespace
} // namespace typeset
