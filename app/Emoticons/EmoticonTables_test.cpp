#include "app/Emoticons/EmoticonTables.h"

#include <gtest/gtest.h>
#include <unicode/regex.h>

#include <set>

#include "app/Emoticons/EmoticonRegex.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"

namespace {

std::vector<std::string> emoticonTablesTestCodes(std::string_view text) {
    const std::u16string units = typeset::toUtf16(text);
    std::vector<std::string> found;
    for (const auto& range : EmoticonTables::findCodes(units))
        found.push_back(typeset::toUtf8(std::u16string_view(units).substr(range.location, range.length)));
    return found;
}

TEST(EmoticonTablesTest, CodesAreFoundAsTheExpressionFindsThem) {
    struct Case {
        std::string text;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases = {
        {"[微笑]", {"[微笑]"}},
        {"a[微笑]b[大笑]", {"[微笑]", "[大笑]"}},
        {"[a b]", {}},            // a blank inside is no code
        {"[]", {}},               // nor an empty pair
        {"[[word]", {"[word]"}},  // the match starts at the second bracket
        {"[out [in] side]", {"[in]"}},
        {"[a[b]c]", {"[b]"}},
        {"[x\ty]", {}},
        {"[x\ny][z]", {"[z]"}},
        {"[x\u3000y]", {}},       // an ideographic space is white space too
        {"[x\u00A0y]", {}},
        {"[x\vy]", {}},
        {"[x\u0085y]", {}},
        {"[😀]", {"[😀]"}},
        {"[a]]", {"[a]"}},
        {"[[[", {}},
        {"[QV_EX_048398399556]", {"[QV_EX_048398399556]"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(emoticonTablesTestCodes(c.text), c.codes) << c.text;
        // The scanner and the compiled expression agree.
        const std::u16string units = typeset::toUtf16(c.text);
        EXPECT_EQ(EmoticonTables::findCodes(units), emoticonRegexMatches(EmoticonTables::codePattern(), units))
            << c.text;
    }
}

TEST(EmoticonTablesTest, ScanningStartsAtTheGivenIndex) {
    const std::u16string units = u"[微笑]ab[大笑]";
    auto codes = EmoticonTables::findCodes(units, 1);
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0].location, 6u);
    EXPECT_TRUE(EmoticonTables::isCode(u"[微笑]"));
    EXPECT_FALSE(EmoticonTables::isCode(u"[微笑]x"));
}

TEST(EmoticonTablesTest, BundleTablesFollowTheNamingRules) {
    auto normal = EmoticonTables::readTable(EmoticonTables::kNormalTable);
    auto noble = EmoticonTables::readTable(EmoticonTables::kNobleTable);
    auto dynamic = EmoticonTables::readTable(EmoticonTables::kDynamicMsgTable);
    ASSERT_TRUE(normal && noble && dynamic);
    EXPECT_GE(normal->size(), 40u);
    EXPECT_GE(noble->size(), 36u);
    EXPECT_FALSE(dynamic->empty());
    std::set<std::string> codes;
    for (const auto* table : {normal.get(), noble.get(), dynamic.get()}) {
        for (const auto& entry : *table) {
            EXPECT_TRUE(EmoticonTables::isCode(typeset::toUtf16(entry.code))) << entry.code;
            EXPECT_NE(entry.code, EmoticonTables::kDeleteCode);
            EXPECT_TRUE(codes.insert(entry.code).second) << "code used twice: " << entry.code;
            EXPECT_TRUE(ImageResource::imageForKey(entry.imageName)) << entry.imageName;
        }
    }
    for (const auto& entry : *normal) EXPECT_EQ(entry.imageName.find('g'), std::string::npos) << entry.imageName;
    for (const auto& entry : *noble) EXPECT_NE(entry.imageName.find('g'), std::string::npos) << entry.imageName;
    for (auto key : {"x-delete", "btn_emotion", "btn_ keyboard", "marker_super_fans_4_em"})
        EXPECT_TRUE(ImageResource::imageForKey(key)) << key;
}

TEST(EmoticonTablesTest, MergingLetsTheNormalImageWin) {
    const std::vector<EmoticonEntry> normal = {{"face_a", "[同]"}, {"face_b", "[普]"}};
    const std::vector<EmoticonEntry> noble = {{"guizu_a", "[同]"}, {"guizu_b", "[贵]"}};
    auto merged = EmoticonTables::merged(&normal, &noble);
    EXPECT_EQ(merged.size(), 3u);
    EXPECT_EQ(merged.at(u"[同]"), "face_a");
    EXPECT_EQ(merged.at(u"[贵]"), "guizu_b");
    // Without the normal table only the noble entries remain.
    auto nobleOnly = EmoticonTables::merged(nullptr, &noble);
    EXPECT_EQ(nobleOnly.size(), 2u);
    EXPECT_TRUE(EmoticonTables::invert(nullptr).empty());
}

TEST(EmoticonTablesTest, AMissingTableReadsAsNothing) {
    EXPECT_EQ(EmoticonTables::readTable("no-such-emoticon-table"), nullptr);
}

} // namespace
