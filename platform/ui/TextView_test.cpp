#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Application.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PhoneNumberDetector.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

TEST(PhoneNumberDetectorTest, FindsRunsOfSevenToFifteenDigits) {
    struct Case {
        const char* text;
        std::vector<std::string> urls;
    };
    const Case cases[] = {
        {"客服电话 400-820-8820", {"tel:4008208820"}},
        {"call +86 138 0013 8000 now", {"tel:+8613800138000"}},
        {"(010) 6552-9988 or 123456", {"tel:01065529988"}},
        {"short 12345 6", {}},
        {"too long 1234567890123456", {}},
        {"id abc1234567 is not a number", {}},
        {"一 1234567；二 7654321。", {"tel:1234567", "tel:7654321"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> urls;
        for (const auto& found : detectPhoneNumbers(toUtf16(c.text))) urls.push_back(found.url());
        EXPECT_EQ(urls, c.urls) << c.text;
    }
    auto found = detectPhoneNumbers(toUtf16("客服电话 400-820-8820"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].range, (base::Range{5, 12}));
}

class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        base::Application::shared().clearOpenedURLs();
        host = OffscreenHost::create();
        window = Window::create({0, 0, 375, 667});
        view = TextView::create({20, 100, 335, 200});
        window->addSubview(view);
        host->setWindow(window);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->endEditing(true);
        testing::Finger::wait(clock, 30);
        window->setHidden(true);
    }
    void tap(gfx::Point inWindow) {
        testing::Finger finger(*window, clock);
        finger.down(inWindow);
        finger.hold(2);
        finger.up();
        testing::Finger::wait(clock, 30);  // past the double-tap wait
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<OffscreenHost> host;
    std::shared_ptr<Window> window;
    std::shared_ptr<TextView> view;
};

TEST_F(TextViewTest, ATappedPhoneNumberOpensTelAndOnlyIsRecordedWhileTheSettingIsOff) {
    view->setEditable(false);
    view->setDataDetectorTypes(DataDetectorType::PhoneNumber);
    view->setText("客服电话 400-820-8820");
    window->layoutTree();
    ASSERT_EQ(view->detectedPhoneNumbers().size(), 1u);
    // The middle of the number, where it shows.
    gfx::Rect from = view->caretRectAt(8);
    gfx::Point inWindow = view->convertPointToView({from.minX() + 3, from.midY()}, nullptr);
    tap(inWindow);
    EXPECT_EQ(base::Application::shared().openedURLs(), (std::vector<std::string>{"tel:4008208820"}));
    // The words before it open nothing.
    gfx::Rect words = view->caretRectAt(1);
    tap(view->convertPointToView({words.minX(), words.midY()}, nullptr));
    EXPECT_EQ(base::Application::shared().openedURLs().size(), 1u);
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST_F(TextViewTest, EditableTextTakesTypingLinesAndPostsItsChange) {
    int notified = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kTextViewTextDidChangeNotification, view, [&](const base::Notification&) { ++notified; });
    view->setDataDetectorTypes(DataDetectorType::PhoneNumber);
    view->setTextContainerInset({10, 10, 10, 10});
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    sendTextToFirstResponder("第一行");
    sendEditingKeyToFirstResponder(EditingKey::Return);
    sendMarkedTextToFirstResponder("di", {2, 0});
    EXPECT_EQ(view->displayedText(), "第一行\ndi");
    EXPECT_EQ(notified, 2);
    sendTextToFirstResponder("第二行 4008208820");
    EXPECT_EQ(view->text(), "第一行\n第二行 4008208820");
    EXPECT_EQ(notified, 3);
    EXPECT_TRUE(view->detectedPhoneNumbers().empty());  // no links while editable
    // The second line lies below the first, inside the insets.
    gfx::Rect first = view->caretRectAt(0);
    gfx::Rect second = view->caretRectAt(4);
    EXPECT_EQ(first.minX(), 10 + TextView::kLineFragmentPadding);
    EXPECT_GE(first.minY(), 10);
    EXPECT_GE(second.minY(), first.maxY() - 1);
    EXPECT_EQ(view->positionAt({second.minX() + 1, second.midY()}), 4u);
    sendEditingKeyToFirstResponder(EditingKey::Up);
    EXPECT_EQ(view->selectedRange().location, 3u);
    EXPECT_GT(view->contentSize().height, second.maxY());
}

TEST_F(TextViewTest, TextThatIsNotEditableNeverBringsTheKeyboard) {
    view->setEditable(false);
    view->setText("只读");
    EXPECT_TRUE(view->becomeFirstResponder());  // still selectable
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_FALSE(sendTextToFirstResponder("x"));
    EXPECT_TRUE(sendEditingKeyToFirstResponder(EditingKey::SelectAll));
    EXPECT_EQ(view->selectedRange(), (base::Range{0, 2}));
}

// Typing into a long paragraph lays out from the lines before the keystroke;
// carets, hit-testing and the content's height read as a fresh view's of the
// same text.
TEST_F(TextViewTest, TypingIntoALongParagraphPlacesItsLinesAsAFreshView) {
    std::string text;
    while (text.size() < 3000) text += "今晚的直播从八点开始 see you tonight, thanks for all the gifts! ";
    view->setText(text);
    ASSERT_TRUE(view->becomeFirstResponder());
    window->layoutTree();
    struct Key {
        const char* name;
        double place;          // of the length, where the caret goes first
        const char* typed;     // nullptr: a backspace
    };
    const std::vector<Key> keys = {
        {"a letter at the start", 0, "a"}, {"Han in the middle", 0.5, "好好"}, {"a line break", 0.5, "\n"},
        {"a backspace joining the lines again", -1, nullptr}, {"an emoji at the end", 1, "\U0001F44D\U0001F3FD"},
        {"a backspace at the end", -1, nullptr},
    };
    auto fresh = TextView::create(view->frame());
    window->addSubview(fresh);
    for (const Key& key : keys) {
        if (key.place >= 0) {
            const std::size_t units = toUtf16(view->text()).size();
            view->setSelectedRange({static_cast<std::size_t>(static_cast<double>(units) * key.place), 0});
        }
        if (key.typed)
            sendTextToFirstResponder(key.typed);
        else
            sendEditingKeyToFirstResponder(EditingKey::Backspace);
        fresh->setText(view->text());
        window->layoutTree();
        EXPECT_EQ(view->contentSize(), fresh->contentSize()) << key.name;
        const std::size_t units = toUtf16(view->text()).size();
        for (std::size_t at = 0; at <= units; at += 23) {
            const gfx::Rect caret = fresh->caretRectAt(at);
            EXPECT_EQ(view->caretRectAt(at), caret) << key.name << ", at " << at;
            EXPECT_EQ(view->positionAt({caret.minX() + 1, caret.midY()}), fresh->positionAt({caret.minX() + 1, caret.midY()}))
                << key.name << ", at " << at;
        }
    }
}

} // namespace
} // namespace ui
