// The notice editor's rules: 30 UTF-16 units cut on a character boundary,
// colour emoji found by their Unicode properties and refused or removed,
// and Send only with some text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityNoticeInputView.h"
#include "platform/base/String.h"

namespace {

std::string repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(CommunityNoticeInput, CutsToThirtyUnitsOnACharacterBoundary) {
    struct Case {
        const char* name;
        std::string text;
        std::string kept;
    } cases[] = {
        {"31 Han characters", repeat("字", 31), repeat("字", 30)},
        {"exactly 30", repeat("a", 30), repeat("a", 30)},
        // 29 units, then a character of two units across the limit: dropped whole.
        {"a pair across unit 30", repeat("字", 29) + "𠀀" + "尾", repeat("字", 29)},
        {"a pair ending at unit 30", repeat("字", 28) + "𠀀" + "尾", repeat("字", 28) + "𠀀"},
        {"short", "公告", "公告"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = QVCommunityNoticeInputView::cutToLength(c.text);
        EXPECT_EQ(cut, c.kept);
        EXPECT_LE(base::String::make(cut)->utf16().size(), 30u);
    }
}

TEST(CommunityNoticeInput, FindsAndRemovesColourEmojiRuns) {
    struct Case {
        const char* text;
        bool has;
        const char* removed;
    } cases[] = {
        {"今晚八点", false, "今晚八点"},
        {"ab😀", true, "ab"},
        {"a😀😃b😀", true, "ab😀"},                 // one run per call
        {"家👨‍👩‍👧人", true, "家人"},              // a joined sequence is one run
        {"👍🏽好", true, "好"},                      // skin tone modifier
        {"国旗🇨🇳", true, "国旗"},                   // regional indicators
        {"按1️⃣键", true, "按键"},                    // keycap
        {"#号 1 2 ©", false, "#号 1 2 ©"},           // text presentation by default
        {"版权©️", true, "版权"},                    // asked for as emoji
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(QVCommunityNoticeInputView::hasAppleEmoji(c.text), c.has);
        EXPECT_EQ(QVCommunityNoticeInputView::removeAppleEmoji(c.text), c.removed);
    }
}

TEST(CommunityNoticeInput, SendsOnlyTextAndRefusesEmoji) {
    auto editor = QVCommunityNoticeInputView::create({0, 0, 375, 45});
    std::vector<std::string> sent;
    editor->sendAction = [&](const std::string& text) { sent.push_back(text); };
    auto& field = *editor->textView();
    EXPECT_EQ(field.frame(), (gfx::Rect{5, 5, 365, 35}));

    editor->setEditText(repeat("公", 35));
    EXPECT_EQ(editor->editText(), repeat("公", 30));
    EXPECT_EQ(field.text(), repeat("公", 30));

    field.setText("   ");
    EXPECT_FALSE(editor->shouldChangeTextInRange(field, {3, 0}, "\n"));
    EXPECT_TRUE(sent.empty());
    field.setText(" 今晚见 ");
    EXPECT_FALSE(editor->shouldChangeTextInRange(field, {5, 0}, "\n"));
    EXPECT_EQ(sent, std::vector<std::string>{" 今晚见 "});

    EXPECT_FALSE(editor->shouldChangeTextInRange(field, {0, 0}, "ab😀"));
    EXPECT_TRUE(editor->shouldChangeTextInRange(field, {0, 0}, "ab"));
    EXPECT_TRUE(editor->shouldChangeTextInRange(field, {0, 1}, ""));

    field.setText("好😀😀的");
    editor->textViewDidChange(field);
    EXPECT_EQ(field.text(), "好的");
}

} // namespace
