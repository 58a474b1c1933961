#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <mutex>

#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/Utf8.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextMeasurer.h"

namespace {

// A measurer with round figures: every character is 7.25 points wide, every
// line 13.5 points tall, and lines hold as many characters as fit the width.
class FakeMeasurer : public typeset::TextMeasurer {
public:
    struct Call {
        std::string text;
        double fontSize;
        gfx::Size maxSize;
        typeset::LineBreakMode mode;
    };

    typeset::TextLayout layout(std::string_view text, std::shared_ptr<const typeset::Font> font, gfx::Size maxSize,
                               typeset::LineBreakMode mode, int) const override {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back({std::string(text), font ? font->pointSize() : 0, maxSize, mode});
        }
        typeset::TextLayout layout;
        std::size_t characters = 0;
        for (std::size_t at = 0; at < text.size(); ++characters) base::utf8::decode(text, at);
        if (characters == 0) return layout;
        double fitting = std::min(maxSize.width / kCharacterWidth, 1e9);
        std::size_t perLine = std::max<std::size_t>(1, static_cast<std::size_t>(fitting));
        std::size_t lines = (characters + perLine - 1) / perLine;
        layout.size = {kCharacterWidth * static_cast<double>(std::min(characters, perLine)),
                       kLineHeight * static_cast<double>(lines)};
        return layout;
    }

    std::vector<Call> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

    static constexpr double kCharacterWidth = 7.25;
    static constexpr double kLineHeight = 13.5;

private:
    mutable std::mutex mutex_;
    mutable std::vector<Call> calls_;
};

class StringQVAddMeasuring : public ::testing::Test {
protected:
    void SetUp() override { typeset::TextMeasurer::setCurrent(measurer_); }
    void TearDown() override { typeset::TextMeasurer::setCurrent(nullptr); }

    std::shared_ptr<FakeMeasurer> measurer_ = std::make_shared<FakeMeasurer>();
};

TEST_F(StringQVAddMeasuring, SizeRoundsUpAndANullFontIsTheSystemFontOf12) {
    gfx::Size size = sizeForFont("abc", nullptr, {100, 50}, typeset::LineBreakMode::CharWrap);
    EXPECT_EQ(size, (gfx::Size{22, 14})); // 21.75 x 13.5
    auto calls = measurer_->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fontSize, 12);
    EXPECT_EQ(calls[0].maxSize, (gfx::Size{100, 50}));
    EXPECT_EQ(calls[0].mode, typeset::LineBreakMode::CharWrap);
}

TEST_F(StringQVAddMeasuring, WidthAndHeightAskForTheUnboundedSides) {
    auto font = typeset::Font::systemFont(15);
    EXPECT_EQ(widthForFont("abcd", font), 29);
    EXPECT_EQ(heightForFont("abcdefghi", font, 30), 41); // 4 per line: 3 lines of 13.5, rounded up
    auto calls = measurer_->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].maxSize, (gfx::Size{FLT_MAX, FLT_MAX}));
    EXPECT_EQ(calls[0].mode, typeset::LineBreakMode::WordWrap);
    EXPECT_EQ(calls[0].fontSize, 15);
    EXPECT_EQ(calls[1].maxSize, (gfx::Size{30, FLT_MAX}));
}

TEST_F(StringQVAddMeasuring, HeightForStringAddsOnePointWithoutRounding) {
    auto font = typeset::Font::systemFont(14);
    EXPECT_DOUBLE_EQ(heightForString("abcdefgh", font, 30), 28);
    EXPECT_DOUBLE_EQ(heightForString("", font, 30), 1);
    EXPECT_EQ(measurer_->calls().front().maxSize, (gfx::Size{30, DBL_MAX}));
}

TEST_F(StringQVAddMeasuring, HeightForLinesIsCappedByThatManyLines) {
    auto font = typeset::Font::systemFont(14);
    struct Case {
        std::string_view text;
        int lines;
        double expected;
    };
    const Case cases[] = {
        {"abcdefghijkl", 2, 28},   // three lines of text, capped at two: 2 x 13.5 + 1
        {"abcdefghijkl", 5, 41.5}, // the text's own three lines
        {"abcdefghijkl", 0, 1},    // an empty column
        {"abcdefghijkl", -3, 1},
        {"", 2, 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(heightForFont(c.text, font, 30, c.lines), c.expected) << c.lines;
    // The cap is measured on a column of one "字" per line at width 1.
    bool sawColumn = false;
    for (const auto& call : measurer_->calls()) {
        if (call.text == "字字" && call.maxSize.width == 1) sawColumn = true;
    }
    EXPECT_TRUE(sawColumn);
}

TEST(StringQVAddMeasuringReal, TheInstalledMeasurerGivesPlausibleSizes) {
    auto font = typeset::Font::systemFont(14);
    ASSERT_TRUE(font);
    EXPECT_EQ(widthForFont("", font), 0);
    double shortWidth = widthForFont("live", font);
    double longWidth = widthForFont("live show tonight", font);
    EXPECT_GT(shortWidth, 0);
    EXPECT_GT(longWidth, shortWidth);
    EXPECT_EQ(longWidth, std::ceil(longWidth));
    double oneLine = heightForFont("live show tonight", font, 1000);
    double wrapped = heightForFont("live show tonight", font, longWidth / 2);
    EXPECT_GT(oneLine, 0);
    EXPECT_GE(wrapped, 2 * oneLine - 1);
    // Capped at one line, the wrapped text is as tall as one line (plus the point).
    EXPECT_NEAR(heightForFont("live show tonight", font, longWidth / 2, 1), heightForString("x", font, 1000), 0.5);
}

} // namespace
