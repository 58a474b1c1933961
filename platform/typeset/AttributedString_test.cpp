#include "platform/typeset/AttributedString.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/base/Number.h"
#include "platform/gfx/ColorObject.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/Font.h"

namespace typeset {
namespace {

const gfx::Color kRed = gfx::Color::redColor();
const gfx::Color kBlue = gfx::Color::blueColor();

TEST(AttributedStringTest, ColouringARangeSplitsAndMergesRuns) {
    auto font = Font::systemFont(14);
    AttributedString text("今天 09:30", {font, std::nullopt});
    EXPECT_EQ(text.length(), 8u);

    ASSERT_TRUE(text.setForegroundColor({0, 2}, kRed));
    ASSERT_EQ(text.runs().size(), 2u);
    EXPECT_EQ(text.runs()[0], (AttributeRun{{0, 2}, {font, kRed}}));
    EXPECT_EQ(text.runs()[1], (AttributeRun{{2, 6}, {font, std::nullopt}}));

    base::Range effective;
    auto at = text.attributesAt(5, &effective);
    ASSERT_TRUE(at);
    EXPECT_FALSE(at->foregroundColor());
    EXPECT_EQ(effective, (base::Range{2, 6}));
    EXPECT_FALSE(text.attributesAt(8));

    // Colouring the rest alike leaves one run again.
    ASSERT_TRUE(text.setForegroundColor({2, 6}, kRed));
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(text.runs()[0].range, (base::Range{0, 8}));
}

// Many replacements in one pass end as the same replacements made one at a
// time from the last (whose ranges the earlier ones do not move).
TEST(AttributedStringTest, ReplaceEachMatchesOneReplacementAtATime) {
    auto font = Font::systemFont(14);
    const TextAttributes blue{font, kBlue};
    struct Case {
        const char* name;
        std::vector<base::Range> ranges;
        std::vector<std::u16string> texts;
    };
    const std::vector<Case> cases = {
        {"none", {}, {}},
        {"at the start, middle and end", {{0, 2}, {5, 3}, {11, 1}}, {u"\uFFFC", u"xy", u"\uFFFC"}},
        {"next to each other", {{4, 1}, {5, 2}}, {u"\uFFFC", u"\uFFFC"}},
        {"insertions and a deletion", {{0, 0}, {6, 2}, {12, 0}}, {u"<", u"", u">"}},
        {"across a colour's edge", {{1, 3}}, {u"\uFFFC"}},
        {"the whole text", {{0, 13}}, {u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AttributedString original("ab\U0001F600cdefghijk", {font, std::nullopt});
        ASSERT_TRUE(original.setForegroundColor({2, 4}, kRed));
        AttributedString oneByOne = original;
        for (std::size_t i = c.ranges.size(); i-- > 0;) {
            ASSERT_TRUE(oneByOne.replaceCharacters(c.ranges[i], std::u16string_view(c.texts[i])));
            if (!c.texts[i].empty()) {
                ASSERT_TRUE(oneByOne.setAttributes({c.ranges[i].location, c.texts[i].size()}, blue));
            }
        }
        std::vector<AttributedString::Replacement> replacements;
        for (std::size_t i = 0; i < c.ranges.size(); ++i) replacements.push_back({c.ranges[i], c.texts[i], blue});
        AttributedString together = original;
        ASSERT_TRUE(together.replaceEach(replacements));
        EXPECT_TRUE(together.isEqual(oneByOne));
        EXPECT_EQ(together.runs(), oneByOne.runs());
        EXPECT_EQ(together.string(), oneByOne.string());
    }
    // Ranges out of order, overlapping or past the end change nothing.
    AttributedString text("abcdef");
    for (const auto& ranges : std::vector<std::vector<base::Range>>{{{3, 1}, {1, 1}}, {{1, 3}, {2, 1}}, {{4, 3}}}) {
        std::vector<AttributedString::Replacement> replacements;
        for (base::Range range : ranges) replacements.push_back({range, u"x", blue});
        EXPECT_FALSE(text.replaceEach(replacements));
        EXPECT_EQ(text.string(), "abcdef");
    }
}

// Copies share their table of values until one changes: whichever side
// changes, and however, the other keeps what it had.
TEST(AttributedStringTest, AttributeCopiesChangeApart) {
    const auto red = gfx::ColorObject::make(gfx::Color::redColor());
    const auto blue = gfx::ColorObject::make(gfx::Color::blueColor());
    const auto font = Font::systemFont(12);
    using Change = std::function<void(TextAttributes&)>;
    const std::vector<std::pair<const char*, Change>> changes = {
        {"set new", [&](TextAttributes& a) { a.set("b.extra", blue); }},
        {"replace", [&](TextAttributes& a) { a.set(attr::kForegroundColor, blue); }},
        {"remove", [&](TextAttributes& a) { a.remove(attr::kForegroundColor); }},
        {"merge", [&](TextAttributes& a) { a.merge(TextAttributes(nullptr, gfx::Color::blueColor())); }},
        {"assign", [&](TextAttributes& a) { a = TextAttributes(); }},
    };
    for (const auto& [name, change] : changes) {
        for (bool changeCopy : {false, true}) {
            TextAttributes original;
            original.setFont(font);
            original.set(attr::kForegroundColor, red);
            TextAttributes copy = original;
            TextAttributes copyOfCopy;
            copyOfCopy = copy;
            ASSERT_TRUE(copy == original) << name;
            change(changeCopy ? copy : original);
            const TextAttributes& kept = changeCopy ? original : copy;
            EXPECT_EQ(kept.size(), 2u) << name << changeCopy;
            EXPECT_EQ(kept.get(attr::kForegroundColor), red) << name << changeCopy;
            EXPECT_EQ(kept.font(), font) << name << changeCopy;
            EXPECT_TRUE(copyOfCopy == kept) << name << changeCopy;
            EXPECT_FALSE((changeCopy ? copy : original) == kept) << name << changeCopy;
        }
    }
}

// Setting a value already there (a typesetter setting each run's font) must
// not give every run of a long text a table of its own.
TEST(AttributedStringTest, SettingTheSameValueKeepsTheTableShared) {
    const auto red = gfx::ColorObject::make(gfx::Color::redColor());
    const auto font = Font::systemFont(12);
    TextAttributes original;
    original.setFont(font);
    original.set(attr::kForegroundColor, red);
    TextAttributes copy = original;
    copy.setFont(font);
    copy.set(attr::kForegroundColor, red);
    EXPECT_EQ(&copy.entries(), &original.entries());
    copy.set(attr::kForegroundColor, gfx::ColorObject::make(gfx::Color::redColor()));
    EXPECT_NE(&copy.entries(), &original.entries());
    EXPECT_EQ(original.get(attr::kForegroundColor), red);
}

// A table holds a view of a name kept once for the process: a name given from
// a caller's buffer stays readable after the buffer is gone, and tables made
// from different buffers view the same kept name.
TEST(AttributedStringTest, NamesOutliveTheCallersBuffers) {
    const auto red = gfx::ColorObject::make(gfx::Color::redColor());
    TextAttributes first, second;
    {
        std::string name = "QVTestAttributeNameLongerThanAnyShortString";
        first.set(name, red);
        name.replace(0, 6, "XXXXXX");  // the same buffer, another name
        first.set(name, red);
    }
    std::string again = "QVTestAttributeNameLongerThanAnyShortString";
    second.set(again, red);
    again.assign(again.size(), '?');
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.entries()[0].first, "QVTestAttributeNameLongerThanAnyShortString");
    EXPECT_EQ(first.entries()[1].first, "XXXXXXAttributeNameLongerThanAnyShortString");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.entries()[0].first.data(), first.entries()[0].first.data());
    EXPECT_EQ(second.get("QVTestAttributeNameLongerThanAnyShortString"), red);
    EXPECT_FALSE(second.get("XXXXXXAttributeNameLongerThanAnyShortString"));
}

TEST(AttributedStringTest, RangesCountUtf16UnitsAndOutOfRangeChangesNothing) {
    AttributedString text("a\U0001F600b");  // the emoji takes two UTF-16 units
    EXPECT_EQ(text.length(), 4u);
    ASSERT_TRUE(text.setForegroundColor({3, 1}, kBlue));
    EXPECT_EQ(text.byteRangeOf(text.runs()[1].range), (base::Range{5, 1}));

    AttributedString before = text;
    EXPECT_FALSE(text.setForegroundColor({3, 2}, kRed));
    EXPECT_FALSE(text.setFont({5, 0}, nullptr));
    EXPECT_TRUE(text.isEqual(before));
}

// The UTF-8 copy follows each change, surrogate pairs cut, joined or mended included.
TEST(AttributedStringTest, Utf8FollowsEveryChange) {
    struct Change {
        const char* name;
        base::Range range;
        std::u16string text;
        std::u16string result;
    };
    const std::u16string start = u"a\U0001F600b好c";  // units: a, lead, trail, b, 好, c
    const std::vector<Change> changes = {
        {"typed at the end", {6, 0}, u"é", u"a\U0001F600b好cé"},
        {"typed at the start", {0, 0}, u"世", u"世a\U0001F600b好c"},
        {"replaced in the middle", {3, 2}, u"xy", u"a\U0001F600xyc"},
        {"pair cut by a deletion", {1, 1}, u"", u"a\xDE00" u"b好c"},
        {"pair cut by an insertion", {2, 0}, u"z", u"a\xD83D" u"z\xDE00" u"b好c"},
        {"lone lead mended", {3, 1}, u"\xDC00", u"a\U0001F600\xDC00好c"},
        {"everything", {0, 6}, u"\U0001F44D", u"\U0001F44D"},
    };
    for (const Change& change : changes) {
        AttributedString text{std::u16string_view(start)};
        ASSERT_TRUE(text.replaceCharacters(change.range, std::u16string_view(change.text))) << change.name;
        EXPECT_EQ(text.utf16(), change.result) << change.name;
        EXPECT_EQ(text.string(), toUtf8(change.result)) << change.name;
    }
    // Joining two halves of a pair makes one character of them.
    AttributedString halves{std::u16string_view(u"\xD83D!")};
    ASSERT_TRUE(halves.replaceCharacters({1, 1}, std::u16string_view(u"\xDE00")));
    EXPECT_EQ(halves.string(), "\U0001F600");
}

TEST(AttributedStringTest, AppendKeepsEachPartsAttributes) {
    AttributedString text("明天", {nullptr, kRed});
    text.append(" 10:00");
    text.append("!", {nullptr, kRed});
    EXPECT_EQ(text.string(), "明天 10:00!");
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1].range, (base::Range{2, 6}));
    EXPECT_FALSE(text.runs()[1].attributes.foregroundColor());

    auto copy = std::dynamic_pointer_cast<AttributedString>(text.copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isEqual(text));
    copy->setForegroundColor({0, 1}, kBlue);
    EXPECT_FALSE(copy->isEqual(text));
}

// A copy with room is the same text, changes apart from the original, and
// takes the room it was given without moving its characters; a long text's
// copies one character apart take storage of one size.
TEST(AttributedStringTest, ACopyWithRoomGrowsInPlace) {
    for (std::size_t units : {std::size_t{12}, std::size_t{200000}}) {
        std::u16string content;
        while (content.size() < units) content += u"弹幕 chat line\n";
        content.resize(units);
        AttributedString original(content, {Font::systemFont(14), kRed});
        ASSERT_TRUE(original.setForegroundColor({1, 3}, kBlue));
        auto copy = original.copyWithRoom(2);
        EXPECT_TRUE(copy->isEqual(original)) << units;
        EXPECT_EQ(copy->runs(), original.runs()) << units;
        const char16_t* units16 = copy->utf16().data();
        const char* bytes = copy->string().data();
        copy->append("好!", {Font::systemFont(14), kRed});
        EXPECT_EQ(copy->utf16().data(), units16) << units;
        EXPECT_EQ(copy->string().data(), bytes) << units;
        EXPECT_EQ(copy->string(), original.string() + "好!") << units;
        EXPECT_EQ(original.length(), units) << units;
        auto next = copy->copyWithRoom(2);
        if (units > 100000) {
            EXPECT_EQ(next->utf16().capacity(), copy->utf16().capacity()) << units;
        }
    }
}

TEST(AttributedStringTest, InvalidUtf8BecomesReplacementCharacters) {
    AttributedString text(std::string_view("a\xffz", 3));
    EXPECT_EQ(text.string(), "a\uFFFDz");
    EXPECT_EQ(text.length(), 3u);
    EXPECT_TRUE(AttributedString("").runs().empty());
}

} // namespace
} // namespace typeset

namespace typeset {
namespace {

// An object without value semantics, like the text kit's attribute objects.
class KitValueForTest : public base::Object {};

TEST(AttributedStringTest, KitValuesPassThroughAndCompareByIdentity) {
    auto first = std::make_shared<KitValueForTest>();
    auto second = std::make_shared<KitValueForTest>();
    AttributedString text(std::string_view("abcdef"));
    ASSERT_TRUE(text.addAttribute("QVTextBorder", first, {0, 2}));
    ASSERT_TRUE(text.addAttribute("QVTextBorder", second, {2, 2}));
    ASSERT_TRUE(text.addAttribute("QVTextBorder", first, {4, 2}));
    // Two distinct objects never merge, so three runs.
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1].attributes.get("QVTextBorder"), second);

    base::Range longest;
    EXPECT_EQ(text.attribute("QVTextBorder", 1, &longest, {0, 6}), first);
    EXPECT_EQ(longest, (base::Range{0, 2}));
    // A colour under another name splits runs, but the border's longest range spans them.
    text.setForegroundColor({1, 1}, kRed);
    EXPECT_EQ(text.attribute("QVTextBorder", 1, &longest, {0, 6}), first);
    EXPECT_EQ(longest, (base::Range{0, 2}));
    EXPECT_EQ(text.attribute("QVTextBorder", 1, &longest, {1, 5}), first);
    EXPECT_EQ(longest, (base::Range{1, 1}));

    // Equal numbers compare by value and merge.
    text.addAttribute("NSKern", base::Number::make(2.0), {0, 3});
    text.addAttribute("NSKern", base::Number::make(2.0), {3, 3});
    std::vector<base::Range> ranges;
    text.enumerateAttribute("NSKern", {0, 6}, true, [&](const base::ConstObjectPtr& v, base::Range r, bool&) {
        EXPECT_TRUE(v);
        ranges.push_back(r);
    });
    EXPECT_EQ(ranges, (std::vector<base::Range>{{0, 6}}));
    ranges.clear();
    text.enumerateAttribute("NSKern", {0, 6}, false, [&](const base::ConstObjectPtr&, base::Range r, bool&) {
        ranges.push_back(r);
    });
    EXPECT_EQ(ranges.size(), text.runs().size());

    // Copies share the values.
    auto copy = std::dynamic_pointer_cast<AttributedString>(text.copy());
    EXPECT_EQ(copy->attribute("QVTextBorder", 0), first);
    EXPECT_TRUE(copy->isEqual(text));
}

TEST(AttributedStringTest, ReplacementTakesTheNeighboursAttributes) {
    struct Case {
        base::Range range;
        const char* insert;
        const char* expectedText;
        std::optional<gfx::Color> colorOfInserted;
    };
    // "ab" red, "cd" blue
    const Case cases[] = {
        {{0, 0}, "X", "Xabcd", kRed},    // at the start: the character after
        {{2, 0}, "X", "abXcd", kRed},    // between: the character before
        {{4, 0}, "X", "abcdX", kBlue},   // at the end: the character before
        {{2, 2}, "XY", "abXY", kBlue},   // replacing: the first replaced character
        {{1, 2}, "", "ad", std::nullopt},
    };
    for (const Case& c : cases) {
        AttributedString text(std::string_view("abcd"));
        text.setForegroundColor({0, 2}, kRed);
        text.setForegroundColor({2, 2}, kBlue);
        ASSERT_TRUE(text.replaceCharacters(c.range, std::string_view(c.insert)));
        EXPECT_EQ(text.string(), c.expectedText);
        if (c.colorOfInserted) {
            auto at = text.attributesAt(c.range.location);
            ASSERT_TRUE(at);
            EXPECT_EQ(at->foregroundColor(), c.colorOfInserted) << c.expectedText;
        }
        std::size_t covered = 0;
        for (const auto& run : text.runs()) {
            EXPECT_EQ(run.range.location, covered);
            covered = run.range.end();
        }
        EXPECT_EQ(covered, text.length());
    }
    AttributedString text(std::string_view("ab"));
    EXPECT_FALSE(text.replaceCharacters({1, 2}, std::string_view("x")));
    EXPECT_EQ(text.string(), "ab");
}

TEST(AttributedStringTest, AttributedReplacementSubstringAndRemoval) {
    AttributedString text(std::string_view("hello world"), {nullptr, kRed});
    AttributedString inserted(std::string_view("big "), {nullptr, kBlue});
    ASSERT_TRUE(text.insert(6, inserted));
    EXPECT_EQ(text.string(), "hello big world");
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1].range, (base::Range{6, 4}));

    auto sub = text.attributedSubstring({4, 4});
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->string(), "o bi");
    ASSERT_EQ(sub->runs().size(), 2u);
    EXPECT_EQ(sub->runs()[1].range, (base::Range{2, 2}));
    EXPECT_FALSE(text.attributedSubstring({10, 10}));

    ASSERT_TRUE(text.removeAttribute(attr::kForegroundColor, {0, text.length()}));
    ASSERT_TRUE(text.removeAttribute(attr::kTypesetForegroundColor, {0, text.length()}));
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_TRUE(text.runs()[0].attributes.empty());
}

TEST(AttributedStringTest, ComposedCharacterAndParagraphRanges) {
    // e + combining acute, a family emoji joined by ZWJs, a flag
    std::u16string units = u"e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467x\U0001F1E8\U0001F1F3";
    AttributedString text(std::u16string_view{units});
    EXPECT_EQ(text.rangeOfComposedCharacterSequence(1), (base::Range{0, 2}));
    EXPECT_EQ(text.rangeOfComposedCharacterSequence(4), (base::Range{2, 8}));
    EXPECT_EQ(text.rangeOfComposedCharacterSequence(12), (base::Range{11, 4}));
    std::vector<base::Range> clusters;
    text.enumerateComposedCharacterSequences({0, text.length()}, [&](base::Range r, bool&) { clusters.push_back(r); });
    EXPECT_EQ(clusters, (std::vector<base::Range>{{0, 2}, {2, 8}, {10, 1}, {11, 4}}));

    AttributedString paragraphs(std::string_view("ab\r\ncd\u2029ef"));
    EXPECT_EQ(paragraphs.paragraphRange({0, 1}), (base::Range{0, 4}));
    EXPECT_EQ(paragraphs.paragraphRange({5, 0}), (base::Range{4, 3}));
    EXPECT_EQ(paragraphs.paragraphRange({8, 0}), (base::Range{7, 2}));
}

TEST(AttributedStringTest, ComposedCharacterOfAnyLengthIsFoundWhole) {
    // x, then one cluster of `length` units, then y; indices inside it at its
    // start, middle and last unit (a trail surrogate for the emoji chain).
    std::u16string accents = u"e" + std::u16string(10000, u'\u0301');
    std::u16string chain = u"\U0001F44D";
    for (int i = 0; i < 2500; ++i) chain += u"\u200D\U0001F44D";
    for (const std::u16string& cluster : {accents, chain}) {
        std::u16string units = u"x" + cluster + u"y";
        AttributedString text(std::u16string_view{units});
        const base::Range whole{1, cluster.size()};
        for (std::size_t index : {std::size_t{1}, cluster.size() / 2, cluster.size()})
            EXPECT_EQ(text.rangeOfComposedCharacterSequence(index), whole) << cluster.size() << " at " << index;
        EXPECT_EQ(text.rangeOfComposedCharacterSequence(0), (base::Range{0, 1}));
        EXPECT_EQ(text.rangeOfComposedCharacterSequence(whole.end()), (base::Range{whole.end(), 1}));
    }
}

} // namespace
} // namespace typeset
