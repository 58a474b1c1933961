#include "platform/ui/TextEditor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui {
namespace {

struct EditorChange {
    base::Range range;
    std::string replacement;
};

class TextEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        editor.shouldChange = [this](base::Range range, std::string_view replacement) {
            asked.push_back({range, std::string(replacement)});
            return allow;
        };
        editor.didChange = [this] { ++changes; };
    }

    TextEditor editor;
    std::vector<EditorChange> asked;
    bool allow = true;
    int changes = 0;
};

TEST_F(TextEditorTest, TypingAsksWithUtf16RangesAndMovesTheCaret) {
    editor.insertText("你好");
    editor.insertText("😀");  // a surrogate pair: two units
    editor.insertText("a");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1].range, (base::Range{2, 0}));
    EXPECT_EQ(asked[2].range, (base::Range{4, 0}));
    EXPECT_EQ(editor.text(), "你好😀a");
    EXPECT_EQ(editor.selectedRange(), (base::Range{5, 0}));
    editor.deleteBackward();
    editor.deleteBackward();  // the emoji goes whole
    EXPECT_EQ(asked.back().range, (base::Range{2, 2}));
    EXPECT_EQ(editor.text(), "你好");
    EXPECT_EQ(changes, 5);
}

TEST_F(TextEditorTest, ARefusedChangeLeavesTheTextAlone) {
    editor.setText("abc");
    EXPECT_TRUE(asked.empty());  // a program's change asks nobody
    allow = false;
    EXPECT_FALSE(editor.insertText("d"));
    EXPECT_FALSE(editor.deleteBackward());
    EXPECT_EQ(editor.text(), "abc");
    EXPECT_EQ(changes, 0);
}

TEST_F(TextEditorTest, MarkedTextShowsButIsNeverAskedAboutUntilCommitted) {
    editor.setText("我");
    editor.setMarkedText("n", {1, 0});
    editor.setMarkedText("ni", {2, 0});
    editor.setMarkedText("ni h", {4, 0});
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(editor.displayed(), "我ni h");
    EXPECT_EQ(editor.text(), "我");
    EXPECT_EQ(editor.markedRange(), (base::Range{1, 4}));
    EXPECT_EQ(editor.displayedSelection(), (base::Range{5, 0}));
    editor.deleteBackward();  // shortens the composition, not the text
    EXPECT_EQ(editor.displayed(), "我ni ");
    EXPECT_TRUE(asked.empty());
    editor.insertText("你好");  // the input method commits
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].range, (base::Range{1, 0}));
    EXPECT_EQ(asked[0].replacement, "你好");
    EXPECT_EQ(editor.text(), "我你好");
    EXPECT_FALSE(editor.markedRange());
    // Ending a composition with nothing commits nothing.
    editor.setMarkedText("x", {1, 0});
    editor.setMarkedText("", {0, 0});
    EXPECT_EQ(editor.text(), "我你好");
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(TextEditorTest, DigitsOnlyAndSingleLineFilterWhatComesIn) {
    editor.setDigitsOnly(true);
    EXPECT_FALSE(editor.insertText("abc"));
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(editor.insertText("1a2\n3"));
    EXPECT_EQ(editor.text(), "123");
    EXPECT_EQ(asked.back().replacement, "123");
}

TEST_F(TextEditorTest, MovesSelectsAndReplacesBySelection) {
    editor.setMultiline(true);
    editor.setText("ab\ncdef\ng");
    editor.setSelectedRange({5, 0});  // after "cd"
    editor.moveVertically(-1, false);
    EXPECT_EQ(editor.selectedRange(), (base::Range{2, 0}));  // the end of the shorter line
    editor.moveVertically(2, false);
    EXPECT_EQ(editor.selectedRange(), (base::Range{9, 0}));
    editor.moveToStart(false);
    editor.moveRight(true);
    editor.moveRight(true);
    EXPECT_EQ(editor.selectedText(), "ab");
    editor.moveLeft(false);
    EXPECT_EQ(editor.selectedRange(), (base::Range{0, 0}));
    editor.selectAll();
    EXPECT_TRUE(editor.replaceSelection("x"));
    EXPECT_EQ(asked.back().range, (base::Range{0, 9}));
    EXPECT_EQ(editor.text(), "x");
}

TEST(TextEditorConversionTest, BadUtf8AndLoneSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(toUtf16("a\xff"), (std::u16string{u'a', 0xFFFD}));
    EXPECT_EQ(toUtf8(std::u16string{0xD83D}), "\xEF\xBF\xBD");
    EXPECT_EQ(toUtf8(toUtf16("中文😀")), "中文😀");
}

} // namespace
} // namespace ui
