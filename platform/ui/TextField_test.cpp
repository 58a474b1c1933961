#include "platform/ui/TextField.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardKeysView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

// Writes down every delegate call, in order.
class RecordingFieldDelegate : public TextFieldDelegate {
public:
    std::vector<std::string> calls;
    bool allowChange = true;
    bool textFieldShouldBeginEditing(TextField&) override { return note("shouldBegin"), true; }
    void textFieldDidBeginEditing(TextField&) override { note("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override { return note("shouldEnd"), true; }
    void textFieldDidEndEditing(TextField&) override { note("didEnd"); }
    bool shouldChangeCharactersInRange(TextField&, base::Range range, const std::string& text) override {
        note("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " " + text);
        return allowChange;
    }
    bool textFieldShouldReturn(TextField&) override { return note("return"), true; }

private:
    void note(std::string call) { calls.push_back(std::move(call)); }
};

struct KeyboardPost {
    std::string name;
    gfx::Rect begin;
    gfx::Rect end;
    double duration = 0;
    long curve = 0;
};

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = OffscreenHost::create();
        window = Window::create({0, 0, 375, 667});
        field = TextField::create({20, 100, 300, 40});
        field->setPlaceholder("请输入手机号");
        window->addSubview(field);
        host->setWindow(window);
        window->makeKeyAndVisible();
        delegate = std::make_shared<RecordingFieldDelegate>();
        field->setDelegate(delegate);
        for (const char* name : {kKeyboardWillShowNotification, kKeyboardDidShowNotification,
                                 kKeyboardWillHideNotification, kKeyboardDidHideNotification,
                                 kKeyboardWillChangeFrameNotification, kKeyboardDidChangeFrameNotification})
            tokens.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const base::Notification& n) {
                    KeyboardPost post;
                    post.name = n.name;
                    post.begin = *n.userInfo->objectForKeyAs<base::Value>(kKeyboardFrameBeginUserInfoKey)->get<gfx::Rect>();
                    post.end = *n.userInfo->objectForKeyAs<base::Value>(kKeyboardFrameEndUserInfoKey)->get<gfx::Rect>();
                    post.duration =
                        n.userInfo->objectForKeyAs<base::Number>(kKeyboardAnimationDurationUserInfoKey)->doubleValue();
                    post.curve = n.userInfo->objectForKeyAs<base::Number>(kKeyboardAnimationCurveUserInfoKey)->longValue();
                    posts.push_back(post);
                }));
    }
    void TearDown() override {
        window->endEditing(true);
        settle();
        window->setHidden(true);
    }
    void settle() { testing::Finger::wait(clock, 30); }
    // A tap at a point of the screen, routed as the host routes the mouse.
    void tapScreen(gfx::Point at) {
        host->handlePointerEvent({PointerEvent::Kind::Down, at, base::Clock::now(), PointerEvent::kMouse});
        clock.advance(testing::Finger::kFrame);
        host->handlePointerEvent({PointerEvent::Kind::Up, at, base::Clock::now(), PointerEvent::kMouse});
        clock.advance(testing::Finger::kFrame);
    }
    void tapKey(const std::string& title) {
        auto key = Keyboard::shared().keysView()->keyWithTitle(title);
        ASSERT_TRUE(key) << title;
        tapScreen(key->convertRectToView(key->bounds(), nullptr).center());
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<OffscreenHost> host;
    std::shared_ptr<Window> window;
    std::shared_ptr<TextField> field;
    std::shared_ptr<RecordingFieldDelegate> delegate;
    std::vector<base::ObserverToken> tokens;
    std::vector<KeyboardPost> posts;
};

TEST_F(TextFieldTest, ATapStartsEditingAndTheKeyboardSlidesInWithItsNotifications) {
    int began = 0;
    field->addHandler(ControlEvent::EditingDidBegin, [&](Control&) { ++began; });
    tapScreen({100, 120});
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(began, 1);
    EXPECT_TRUE(Keyboard::shared().isVisible());
    settle();
    gfx::Rect down{0, 667, 375, 216};
    gfx::Rect up{0, 451, 375, 216};
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[0].name, kKeyboardWillChangeFrameNotification);
    EXPECT_EQ(posts[1].name, kKeyboardWillShowNotification);
    EXPECT_EQ(posts[2].name, kKeyboardDidChangeFrameNotification);
    EXPECT_EQ(posts[3].name, kKeyboardDidShowNotification);
    for (const auto& post : posts) {
        EXPECT_EQ(post.begin, down);
        EXPECT_EQ(post.end, up);
        EXPECT_DOUBLE_EQ(post.duration, 0.25);
        EXPECT_EQ(post.curve, 7);
    }
    EXPECT_EQ(Keyboard::shared().hostView()->frame(), up);
    EXPECT_FALSE(Keyboard::shared().window()->hidden());
    EXPECT_FALSE(Keyboard::shared().window()->isKeyWindow());

    posts.clear();
    EXPECT_TRUE(window->endEditing(false));
    settle();
    ASSERT_EQ(posts.size(), 4u);
    EXPECT_EQ(posts[1].name, kKeyboardWillHideNotification);
    EXPECT_EQ(posts[3].name, kKeyboardDidHideNotification);
    EXPECT_EQ(posts[3].begin, up);
    EXPECT_EQ(posts[3].end, down);
    EXPECT_TRUE(Keyboard::shared().window()->hidden());
}

TEST_F(TextFieldTest, TypingAndCompositionReachTheFieldWithTheDelegateCallsInOrder) {
    int changed = 0;
    int notified = 0;
    field->addHandler(ControlEvent::EditingChanged, [&](Control&) { ++changed; });
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kTextFieldTextDidChangeNotification, field, [&](const base::Notification&) { ++notified; });
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(sendTextToFirstResponder("ab"));
    EXPECT_TRUE(sendMarkedTextToFirstResponder("ni", {2, 0}));
    EXPECT_EQ(field->shownText(), "abni");
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->markedTextRange(), (base::Range{2, 2}));
    EXPECT_TRUE(sendTextToFirstResponder("你"));
    EXPECT_TRUE(sendEditingKeyToFirstResponder(EditingKey::Left));
    EXPECT_TRUE(sendEditingKeyToFirstResponder(EditingKey::Backspace));
    EXPECT_TRUE(sendEditingKeyToFirstResponder(EditingKey::Return));
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "a你");
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "change 0,0 ab", "change 2,0 你",
                                                         "change 1,1 ", "return", "shouldEnd", "didEnd"}));
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(notified, 3);
}

TEST_F(TextFieldTest, TheKeyboardsKeysTypeAndAPhonePadRefusesLetters) {
    tapScreen({100, 120});
    settle();
    tapKey("h");
    tapKey("i");
    tapKey("⌫");
    EXPECT_EQ(field->text(), "h");
    // A script clicking a key finds it by its text, in the keyboard's window.
    field->setText("");
    field->setKeyboardType(KeyboardType::PhonePad);
    EXPECT_EQ(Keyboard::shared().keysView()->keyboardType(), KeyboardType::PhonePad);
    EXPECT_FALSE(Keyboard::shared().keysView()->keyWithTitle("q"));
    tapKey("1");
    tapKey("3");
    sendTextToFirstResponder("8a-b");
    EXPECT_EQ(field->text(), "138");
    delegate->calls.clear();
    sendTextToFirstResponder("abc");
    EXPECT_TRUE(delegate->calls.empty());  // nothing left to ask about
}

TEST_F(TextFieldTest, InputAndAccessoryViewsChangeTheReportedFrame) {
    auto accessory = View::create({0, 0, 375, 44});
    auto input = View::create({0, 0, 375, 300});
    field->setInputAccessoryView(accessory);
    field->becomeFirstResponder();
    settle();
    EXPECT_EQ(posts.back().end, (gfx::Rect{0, 667 - 260, 375, 260}));
    EXPECT_EQ(accessory->superview(), Keyboard::shared().hostView());
    field->resignFirstResponder();
    settle();
    EXPECT_FALSE(accessory->superview());
    posts.clear();
    field->setInputView(input);
    field->becomeFirstResponder();
    settle();
    EXPECT_EQ(posts.back().end, (gfx::Rect{0, 667 - 344, 375, 344}));
    EXPECT_TRUE(Keyboard::shared().keysView()->hidden());
    EXPECT_EQ(input->convertRectToView(input->bounds(), nullptr), (gfx::Rect{0, 667 - 300, 375, 300}));
}

TEST_F(TextFieldTest, TheCaretBlinksOnTheClockAndScriptsSeeThePlaceholder) {
    EXPECT_EQ(field->displayedText(), "请输入手机号");
    field->becomeFirstResponder();
    EXPECT_TRUE(field->caretVisible());
    clock.advance(std::chrono::milliseconds(510));
    EXPECT_FALSE(field->caretVisible());
    clock.advance(std::chrono::milliseconds(500));
    EXPECT_TRUE(field->caretVisible());
    clock.advance(std::chrono::milliseconds(500));
    sendTextToFirstResponder("1");  // typing lights it again
    EXPECT_TRUE(field->caretVisible());
    EXPECT_EQ(field->displayedText(), "1");
    field->setSecureTextEntry(true);
    EXPECT_EQ(field->displayedText(), "•");
}

TEST_F(TextFieldTest, SecureTextNeverReachesThePasteboardButPastingWorks) {
    Pasteboard::general().setString("粘贴");
    field->setSecureTextEntry(true);
    field->becomeFirstResponder();
    sendTextToFirstResponder("secret");
    sendEditingKeyToFirstResponder(EditingKey::SelectAll);
    sendEditingKeyToFirstResponder(EditingKey::Copy);
    EXPECT_EQ(Pasteboard::general().string(), "粘贴");
    sendEditingKeyToFirstResponder(EditingKey::Paste);
    EXPECT_EQ(field->text(), "粘贴");
}

TEST_F(TextFieldTest, ClearButtonLeftAndRightViewsTakeTheirPlaces) {
    auto left = View::create({0, 0, 30, 20});
    field->setLeftView(left);
    field->setLeftViewMode(TextFieldViewMode::Always);
    field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    field->setText("abc");
    window->layoutTree();
    EXPECT_EQ(left->frame(), (gfx::Rect{0, 10, 30, 20}));
    EXPECT_EQ(field->textRect().minX(), 30);
    EXPECT_FALSE(field->clearButtonShown());
    field->becomeFirstResponder();
    ASSERT_TRUE(field->clearButtonShown());
    int changed = 0;
    field->addHandler(ControlEvent::EditingChanged, [&](Control&) { ++changed; });
    gfx::Rect clear = field->clearButtonRect();
    tapScreen(field->convertRectToView(clear, nullptr).center());
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changed, 1);
}

TEST_F(TextFieldTest, RemovingTheEditingFieldFromItsWindowTakesTheKeyboardAway) {
    field->becomeFirstResponder();
    settle();
    field->removeFromSuperview();
    EXPECT_FALSE(window->firstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_EQ(delegate->calls.back(), "didEnd");
}

} // namespace
} // namespace ui
