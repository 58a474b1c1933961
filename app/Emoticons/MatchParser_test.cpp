#include "app/Emoticons/MatchParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/typeset/AttributedString.h"
#include "platform/typeset/RunDelegate.h"
#include "platform/typeset/TypesetFrame.h"
#include "platform/typeset/TypesetLine.h"

namespace {

std::string matchParserNormalCode(std::size_t index) {
    return EmoticonTables::readTable(EmoticonTables::kNormalTable)->at(index).code;
}

std::string matchParserNobleCode() { return EmoticonTables::readTable(EmoticonTables::kNobleTable)->at(0).code; }

TEST(MatchParserTest, FaceMapHoldsBothTablesAndTheSuperFanMarker) {
    const auto& map = MatchParser::getFaceMap();
    EXPECT_EQ(MatchParser::faceKeyForValue(EmoticonTables::kSuperFansCode, map), EmoticonTables::kSuperFansImage);
    EXPECT_TRUE(MatchParser::faceKeyForValue(matchParserNobleCode(), map));
    EXPECT_FALSE(MatchParser::faceKeyForValue("[没有]", map));
    const std::vector<EmoticonEntry> twice = {{"first", "[同]"}, {"second", "[同]"}};
    EXPECT_EQ(MatchParser::faceKeyForValue("[同]", twice), "first");
    EXPECT_FALSE(MatchParser::faceKeyForValue("[同]", {}));
}

TEST(MatchParserTest, SafeLengthKeepsCodesBeforeItAsText) {
    MatchParser parser;
    parser.width = 300;
    parser.match("abc", 5);
    EXPECT_FALSE(parser.source());
    EXPECT_EQ(parser.attrString(), nullptr);

    const std::string code = matchParserNormalCode(0);  // four UTF-16 units or more
    parser.match("abc" + code + code, 5);
    ASSERT_TRUE(parser.attrString());
    EXPECT_EQ(parser.attrString()->string(), "abc" + code + " ");
    ASSERT_EQ(parser.images().size(), 1u);
    EXPECT_EQ(parser.images()[0].location, typeset::toUtf16("abc" + code).size());
}

TEST(MatchParserTest, NobleImagesNeedTheRight) {
    const std::string noble = matchParserNobleCode();
    MatchParser parser;
    parser.width = 300;
    parser.match(noble, 0);
    EXPECT_EQ(parser.attrString()->string(), noble);
    EXPECT_TRUE(parser.images().empty());
    parser.enabledGuiZuEmotion = true;
    parser.match(noble, 0);
    EXPECT_EQ(parser.attrString()->string(), " ");
    ASSERT_EQ(parser.images().size(), 1u);
    EXPECT_NE(parser.images()[0].image.find('g'), std::string::npos);

    parser.enabledGuiZuEmotion = false;
    parser.match(std::string(EmoticonTables::kSuperFansCode), 0);
    ASSERT_EQ(parser.images().size(), 1u);
    EXPECT_EQ(parser.images()[0].image, EmoticonTables::kSuperFansImage);
}

TEST(MatchParserTest, PlaceholderIsEighteenWideAndItsImageHangsFourBelowTheBaseline) {
    MatchParser parser;
    parser.width = 300;
    parser.match("ab" + matchParserNormalCode(0) + "cd", 0);
    ASSERT_EQ(parser.images().size(), 1u);
    const auto& record = parser.images()[0];
    ASSERT_TRUE(record.rects && record.line);
    EXPECT_EQ(*record.line, 0u);
    const auto& frame = parser.ctFrame();
    const gfx::Point origin = frame->lineOrigins()[0];
    double runX = -1, runWidth = -1;
    for (const auto& run : frame->lines()[0]->runs()) {
        if (run->stringRange().location == record.location) {
            runX = run->x();
            runWidth = run->width();
        }
    }
    EXPECT_DOUBLE_EQ(runWidth, 18);
    EXPECT_DOUBLE_EQ(record.rects->minX(), origin.x + runX + 1);
    EXPECT_DOUBLE_EQ(record.rects->minY(), origin.y - 4);
    EXPECT_EQ(record.rects->size, (gfx::Size{18, 18}));
}

TEST(MatchParserTest, UnboundedWidthKeepsOneLine) {
    MatchParser parser;
    parser.width = std::numeric_limits<double>::infinity();
    parser.numberOfLimitLines = 1;
    parser.match("a danmaku line that never wraps " + matchParserNormalCode(1), 0);
    ASSERT_EQ(parser.numberOfTotalLines(), 1);
    EXPECT_DOUBLE_EQ(parser.miniWidth(), parser.ctFrame()->lines()[0]->width());
    EXPECT_DOUBLE_EQ(parser.heightOflimit(), parser.height());
    EXPECT_GT(parser.height(), 2);

    parser.match("two\nlines", 0);
    EXPECT_EQ(parser.numberOfTotalLines(), 2);
    EXPECT_TRUE(std::isinf(parser.miniWidth()));
    EXPECT_LT(parser.heightOflimit(), parser.height());
}

TEST(MatchParserTest, LinkFinders) {
    struct Case {
        std::string text;
        bool url, phone, quotes;
        std::vector<std::string> links;
    };
    const std::vector<Case> cases = {
        {"12345678 call me", false, true, false, {"12345678"}},
        {"call 12345678", false, true, false, {}},  // only at the very start
        {"say \"one\" and \"two\" ok", false, false, true, {"\"one\" and \"two\""}},
        {"see https://qv.example.com/a?b=1 now", true, false, false, {"https://qv.example.com/a?b=1"}},
    };
    for (const auto& c : cases) {
        MatchParser parser;
        parser.width = 300;
        parser.urlLink = c.url;
        parser.phoneLink = c.phone;
        parser.quotesMark = c.quotes;
        parser.match(c.text, 0);
        std::vector<std::string> found;
        for (const auto& link : parser.links()) {
            found.push_back(link.string);
            EXPECT_FALSE(link.rects.empty()) << link.string;
        }
        EXPECT_EQ(found, c.links) << c.text;
    }
}

TEST(MatchParserTest, EachParseReplacesTheRunDelegatesOfTheLast) {
    MatchParser parser;
    parser.width = 300;
    const std::string code = matchParserNormalCode(0);
    parser.match(code + code + code, 0);
    ASSERT_EQ(parser.delegates().size(), 3u);
    std::weak_ptr<const typeset::RunDelegate> earlier = parser.delegates().front();
    for (int line = 0; line < 2000; ++line) parser.match("line " + std::to_string(line) + code, 0);
    EXPECT_EQ(parser.delegates().size(), 1u);
    EXPECT_TRUE(earlier.expired());
    EXPECT_DOUBLE_EQ(parser.delegates().front()->width(), 18);
}

TEST(MatchParserTest, MentionsAskTheirBlock) {
    MatchParser parser;
    parser.width = 300;
    parser.keyWorkColor = gfx::Color::fromRgb(0xFF0000);
    std::vector<std::string> asked;
    parser.match("hi @alice and @bob", [&](std::string_view name) {
        asked.emplace_back(name);
        return name == "alice";
    }, "Title:");
    EXPECT_EQ(asked, (std::vector<std::string>{"alice", "bob"}));
    EXPECT_EQ(parser.attrString()->string(), "Title:hi @alice and @bob");
}

} // namespace

namespace {

TEST(MatchParserNoLineTest, ATextThatGivesNoLineUsesNoWidth) {
    MatchParser parser;
    parser.width = 0;
    parser.match("no room at all", 0);
    ASSERT_TRUE(parser.attrString());
    EXPECT_EQ(parser.numberOfTotalLines(), 0);
    EXPECT_EQ(parser.miniWidth(), 0);
    EXPECT_EQ(parser.height(), 0);
}

} // namespace
