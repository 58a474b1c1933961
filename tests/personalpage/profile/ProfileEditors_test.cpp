// The nickname and signature editors in this process against the stand-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/PersonalPage/Profile/QVProfileModel.h"
#include "app/PersonalPage/Profile/QVProfileTextEditor.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/me/MeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using me_testing::kLongWait;
using testing_support::runUntil;

std::string repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

class ProfileEditors : public me_testing::MeScreenTest {
protected:
    template <class Editor>
    std::shared_ptr<Editor> open(const std::string& name, const std::string& sign) {
        auto model = std::make_shared<QVProfileModel>();
        model->userName = name;
        model->sign = sign;
        auto editor = std::make_shared<Editor>();
        editor->dataModel = model;
        editor->refreshBlock = [this](const std::string& text) { refreshed.push_back(text); };
        push(editor);
        window_->layoutIfNeeded();
        testing_support::runMainQueueDry();
        return editor;
    }
    bool enabled(const QVProfileTextEditor& editor) const { return editor.rightButton()->enabled(); }
    bool notice(const QVProfileTextEditor& editor) const { return !editor.footerLabel()->hidden(); }
    bool onTop(const std::shared_ptr<ui::ViewController>& screen) const {
        return navigation_->topViewController() == screen;
    }

    std::vector<std::string> refreshed;
};

struct TextCase {
    std::string text;
    bool enabled;
    bool notice;
    std::string counter;  // the signature's, "" for the nickname
};

TEST_F(ProfileEditors, TheNicknameCheckCountsWidthAndIgnoresOnlySpaces) {
    signInAs("10101");
    auto editor = open<QVEditNickViewController>("看客老王", "");
    auto field = editor->textFieldCell()->textField;
    EXPECT_EQ(field->text(), "看客老王");
    EXPECT_TRUE(enabled(*editor));
    ASSERT_TRUE(field->isFirstResponder()) << "the keyboard comes with the screen";
    const TextCase cases[] = {
        {"abcdefghijklmn", true, false, ""},
        {"abcdefghijklmno", false, true, ""},
        {"一二三四五六七", true, false, ""},
        {"一二三四五六七八", false, true, ""},
        {"\U0001F600\U0001F600\U0001F600", true, false, ""},      // 12
        {"\U0001F600\U0001F600\U0001F600a", true, false, ""},     // 13
        {"\U0001F600\U0001F600\U0001F600abc", false, true, ""},   // four each: 15
        {"   ", false, false, ""},
        {"", false, false, ""},
    };
    for (const auto& c : cases) {
        field->setText("");
        field->insertText(c.text);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(enabled(*editor), c.enabled) << c.text;
        EXPECT_EQ(notice(*editor), c.notice) << c.text;
    }
    EXPECT_FALSE(editor->textFieldShouldReturn(*field));
}

TEST_F(ProfileEditors, APrefilledEmptyOrTooLongTextStartsDisabled) {
    signInAs("10101");
    for (const std::string& name : {std::string(), repeat("名", 8)}) {
        auto nick = open<QVEditNickViewController>(name, "");
        EXPECT_FALSE(enabled(*nick)) << name;
        EXPECT_EQ(notice(*nick), !name.empty());
    }
    for (const std::string& sign : {std::string(), repeat("签", 26)}) {
        auto editor = open<QVEditSignViewController>("", sign);
        EXPECT_FALSE(enabled(*editor)) << sign;
        EXPECT_EQ(notice(*editor), !sign.empty());
    }
}

TEST_F(ProfileEditors, TheSignatureCounterNeverGoesBelowZeroAndReturnClosesTheKeyboard) {
    signInAs("10101");
    auto editor = open<QVEditSignViewController>("", "");
    auto cell = editor->textViewCell();
    EXPECT_EQ(cell->tip->text(), "25/25");
    ASSERT_TRUE(cell->textView->isFirstResponder());
    const TextCase cases[] = {
        {"a", true, false, "25/25"},
        {"ab", true, false, "24/25"},
        {"一", true, false, "24/25"},
        {repeat("签", 25), true, false, "0/25"},
        {repeat("签", 26), false, true, "0/25"},
        {repeat("a", 50), true, false, "0/25"},
        {repeat("a", 51), false, true, "0/25"},
        {"  ", false, false, "24/25"},
        {"第一行\n第二行", true, false, "19/25"},  // pasted: the line break stays
    };
    for (const auto& c : cases) {
        cell->textView->setText("");
        cell->textView->insertText(c.text);
        EXPECT_EQ(cell->textView->text(), c.text);
        EXPECT_EQ(enabled(*editor), c.enabled) << c.text;
        EXPECT_EQ(notice(*editor), c.notice) << c.text;
        EXPECT_EQ(cell->tip->text(), c.counter) << c.text;
    }
    cell->textView->setText("今晚");
    ASSERT_TRUE(cell->textView->becomeFirstResponder());
    cell->textView->insertText("\n");
    EXPECT_EQ(cell->textView->text(), "今晚");
    EXPECT_FALSE(cell->textView->isFirstResponder());
}

TEST_F(ProfileEditors, TwoQuickTapsSendOnceAndTheScreenLeavesWithTheSentText) {
    signInAs("10101");
    const std::size_t renamesBefore = actions("v1/user/change_name", "10101").size();
    const std::size_t signsBefore = actions("v1/user/set_sign", "10101").size();
    auto nick = open<QVEditNickViewController>("看客老王", "");
    nick->textFieldCell()->textField->setText(" 老王看直播");
    nick->textDidChange();
    nick->finish();
    nick->finish();
    ASSERT_TRUE(runUntil([&] { return !onTop(nick); }, kLongWait));
    auto names = actions("v1/user/change_name", "10101");
    ASSERT_EQ(names.size(), renamesBefore + 1);
    EXPECT_EQ(names.back()->objectForKeyAs<base::String>("nickName")->utf8(), " 老王看直播") << "sent as typed";
    EXPECT_EQ(refreshed, std::vector<std::string>{" 老王看直播"});

    auto sign = open<QVEditSignViewController>("", "旧签名");
    sign->textViewCell()->textView->setText("今晚也来");
    sign->finish();
    sign->finish();
    ASSERT_TRUE(runUntil([&] { return !onTop(sign); }, kLongWait));
    EXPECT_EQ(actions("v1/user/set_sign", "10101").size(), signsBefore + 1);
    EXPECT_EQ(refreshed.back(), "今晚也来");
    auto profile = QVProfile::currentProfile();
    ASSERT_TRUE(profile && profile->introduction);
    EXPECT_EQ(profile->introduction->utf8(), "今晚也来");
}

TEST_F(ProfileEditors, CancelSendsNothingAndAFailureKeepsTheScreenAndText) {
    signInAs("10101");
    const std::size_t renames = actions("v1/user/change_name", "10101").size();
    auto nick = open<QVEditNickViewController>("看客老王", "");
    nick->textFieldCell()->textField->setText("新的名字");
    nick->cancel();
    runUntil([&] { return !onTop(nick); }, kLongWait);
    EXPECT_FALSE(onTop(nick));
    EXPECT_TRUE(refreshed.empty());

    fault("v1/user/set_sign", "status", 1);
    auto sign = open<QVEditSignViewController>("", "旧签名");
    sign->textViewCell()->textView->setText("今晚也来");
    sign->finish();
    ASSERT_TRUE(runUntil([&] { return !sign->isRequesting(); }, kLongWait));
    EXPECT_TRUE(onTop(sign));
    EXPECT_EQ(sign->textViewCell()->textView->text(), "今晚也来");
    EXPECT_TRUE(refreshed.empty());
    EXPECT_EQ(actions("v1/user/change_name", "10101").size(), renames) << "取消 sends nothing";
}

} // namespace
