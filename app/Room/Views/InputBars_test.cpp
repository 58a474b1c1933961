#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Room/Views/QVLHChatPublisherView.h"
#include "app/Room/Views/QVLHChatView.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

class BarsTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        host->setWindow(window);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->endEditing(true);
        run(600ms);
        window->setHidden(true);
        CoreTestEnvironment::TearDown();
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 16ms) {
            clock.advance(16ms);
            base::RunLoop::main().runPending();
        }
    }
    static std::string times(const std::string& text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
};

// ---- the comment bar ----

TEST_F(BarsTest, PlaceholdersNameWhatTheBarSends) {
    auto comment = QVMessageInputView::create();
    EXPECT_EQ(comment->textView()->placeHolder(), "快来聊两句吧!");
    auto publisher = QVLHChatPublisherView::create();
    EXPECT_EQ(publisher->textView()->placeHolder(), "快来聊两句吧");
    // A placeholder longer than a line is cut to its first 25 characters and "...".
    auto field = QVMessageTextView::create({0, 0, 300, 30});
    field->setPlaceHolder(times("长", 33));
    EXPECT_EQ(field->placeHolder(), times("长", 33));
    field->setPlaceHolder(times("短", 40));
    EXPECT_EQ(field->placeHolder(), times("短", 25) + "...");
    EXPECT_EQ(QVMessageTextView::numberOfLinesForMessage(times("字", 66)), 3);
}

TEST_F(BarsTest, TheCommentBarDeletesAWholeCodeAtOnce) {
    auto bar = QVMessageInputView::create({0, 600, 375, 40});
    window->addSubview(bar);
    struct Case {
        const char* text;
        std::size_t cursor;  // UTF-16
        const char* left;
    };
    const Case cases[] = {
        {"ab[xy]", 6, "ab"},
        {"ab]", 3, "ab"},
        {"[a]b]", 5, "[a]b"},    // the scan meets a "]" first
        {"a]bc", 2, "abc"},      // a lone "]" in the middle goes alone
        {"[微笑][大笑]", 8, "[微笑]"},
        {"ab", 0, "ab"},
    };
    for (const auto& c : cases) {
        bar->makeFirstResponder();
        bar->textView()->setText(c.text);
        bar->textView()->setSelectedRange({c.cursor, 0});
        bar->deleteBack();
        EXPECT_EQ(bar->textView()->text(), c.left) << c.text;
    }
}

TEST_F(BarsTest, TheCommentBarSendsOnReturnAndKeepsItsText) {
    auto bar = QVMessageInputView::create({0, 600, 375, 40});
    std::vector<std::string> sent;
    bar->sendActionBlock = [&](const std::string& text) { sent.push_back(text); };
    window->addSubview(bar);
    EXPECT_FALSE(bar->shouldChangeTextInRange(*bar->textView(), {0, 0}, "\n"));  // nothing to send
    bar->textView()->setText("你好[微笑]");
    EXPECT_FALSE(bar->shouldChangeTextInRange(*bar->textView(), {5, 0}, "\n"));
    EXPECT_TRUE(bar->shouldChangeTextInRange(*bar->textView(), {5, 0}, "a\nb"));
    bar->sentEmotion();
    EXPECT_EQ(sent, (std::vector<std::string>{"你好[微笑]", "你好[微笑]"}));
    EXPECT_EQ(bar->textView()->text(), "你好[微笑]");
}

TEST_F(BarsTest, TheCommentBarGrowsUpwardsAndStopsAtSixtySix) {
    auto bar = QVMessageInputView::create({0, 627, 375, 40});
    window->addSubview(bar);
    std::vector<double> reported;
    bar->changeKeyboardSizeBlock = [&](double, double height) { reported.push_back(height); };
    struct Case {
        int characters;
        double barHeight;
    };
    // One line leaves the bar as it is; long texts stop at a 66-point field.
    for (const Case& c : {Case{1, 40}, Case{200, 73}, Case{600, 73}, Case{1, 40}}) {
        bar->textView()->setText(times("字", c.characters));
        run(400ms);
        EXPECT_DOUBLE_EQ(bar->frame().height(), c.barHeight) << c.characters;
        EXPECT_DOUBLE_EQ(bar->frame().maxY(), 667) << c.characters;
        EXPECT_LE(bar->textView()->frame().height(), 66);
    }
    ASSERT_FALSE(reported.empty());
    EXPECT_DOUBLE_EQ(reported.front(), 73);
}

TEST_F(BarsTest, AHiddenKeyboardLeavesTheBarBelowOrOnTheBottomEdge) {
    auto holder = ui::View::create({0, 0, 375, 500});
    window->addSubview(holder);
    struct Case {
        bool permanent;
        double top;
        double reported;
    };
    for (const Case& c : {Case{false, 500, 0}, Case{true, 460, 40}}) {
        auto bar = QVMessageInputView::create({0, 200, 375, 40});
        bar->setIsPermanent(c.permanent);
        holder->addSubview(bar);
        double reported = -1;
        bar->changeKeyboardSizeBlock = [&](double, double height) { reported = height; };
        QVTextKeyboardTransition hide;
        hide.fromVisible = true;
        hide.toVisible = false;
        bar->keyboardChangedWithTransition(hide);
        EXPECT_DOUBLE_EQ(bar->frame().minY(), c.top);
        EXPECT_DOUBLE_EQ(reported, c.reported);
        bar->removeFromSuperview();
    }
}

TEST_F(BarsTest, TheCommentBarRidesTheKeyboardAndSwapsToEmoticons) {
    auto bar = QVMessageInputView::create();
    window->addSubview(bar);
    bar->makeFirstResponder();
    run(400ms);
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), 667 - 216);
    bar->emotionButtonClicked();
    run(400ms);
    EXPECT_TRUE(bar->emotionButton()->selected());
    EXPECT_NE(bar->textView()->inputView(), nullptr);
    bar->emotionButtonClicked();
    EXPECT_EQ(bar->textView()->inputView(), nullptr);
    bar->cancelFirstResponder();
    run(400ms);
    EXPECT_DOUBLE_EQ(bar->frame().minY(), 667);
}

// ---- the live house's bar ----

class RecordingPublisherDelegate : public QVLHChatPublisherDelegate {
public:
    void didSendChatMessage(const std::string& text, bool isHorn) override {
        sent.push_back((isHorn ? "horn:" : "line:") + text);
    }
    bool shouldInput() override { return allowed; }
    std::vector<std::string> sent;
    bool allowed = true;
};

class PublisherTest : public BarsTest {
protected:
    void SetUp() override {
        BarsTest::SetUp();
        chat = QVLHChatView::create({0, 211, 375, 456}, window);
        window->addSubview(chat);
        bar = chat->publisherView();
        delegate = std::make_shared<RecordingPublisherDelegate>();
        bar->setDelegate(delegate);
    }
    bool onLayer() const { return bar->superview() == bar->popContainerView(); }

    std::shared_ptr<QVLHChatView> chat;
    std::shared_ptr<QVLHChatPublisherView> bar;
    std::shared_ptr<RecordingPublisherDelegate> delegate;
};

TEST_F(PublisherTest, TheTypingLayerClosesOnATapAndWhenAScreenGoes) {
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), 456);
    for (int closeBy = 0; closeBy < 2; ++closeBy) {
        bar->makeFirstResponder();
        run(400ms);
        ASSERT_TRUE(onLayer());
        EXPECT_EQ(bar->popContainerView()->superview(), window);
        EXPECT_DOUBLE_EQ(bar->convertRectToView(bar->bounds(), window.get()).maxY(), 667 - 216);
        if (closeBy == 0) {
            ui::testing::Finger finger(*window, clock);
            finger.down({100, 100});
            finger.up();
        } else {
            base::NotificationCenter::defaultCenter().post("ViewControllerDismissNotification", nullptr);
        }
        run(400ms);
        EXPECT_FALSE(bar->textView()->isFirstResponder()) << closeBy;
        EXPECT_FALSE(onLayer()) << closeBy;
        EXPECT_EQ(bar->superview(), chat);
        EXPECT_DOUBLE_EQ(bar->frame().maxY(), 456);
    }
}

TEST_F(PublisherTest, TheHornSwitchNamesThePriceAndBringsBackTheSystemKeyboard) {
    bar->makeFirstResponder();
    bar->emotionBtnClick();
    run(400ms);
    ASSERT_NE(bar->textView()->inputView(), nullptr);
    bar->textView()->setText("早");
    bar->hornBtnClicked();
    EXPECT_TRUE(bar->hornBtn()->selected());
    EXPECT_EQ(bar->textView()->inputView(), nullptr);
    EXPECT_TRUE(bar->emotionBtn()->hidden());
    EXPECT_EQ(bar->textView()->text(), "");
    EXPECT_EQ(bar->textView()->placeHolder(), "发送金喇叭(消费2000星币)");
    EXPECT_DOUBLE_EQ(bar->textContainerView()->borderWidth(), 1);
    EXPECT_DOUBLE_EQ(bar->textView()->frame().width(), bar->textContainerView()->frame().width() - 20);
    // Return on an empty field still hands on the empty text.
    EXPECT_FALSE(bar->shouldChangeTextInRange(*bar->textView(), {0, 0}, "\n"));
    EXPECT_EQ(delegate->sent, std::vector<std::string>{"horn:"});
    bar->hornBtnClicked();
    EXPECT_EQ(bar->textView()->placeHolder(), "快来聊两句吧");
    delegate->allowed = false;
    bar->hornBtnClicked();
    EXPECT_FALSE(bar->hornBtn()->selected());
}

TEST_F(PublisherTest, EmoticonCodesGoWholeAndComeInAtTheCursor) {
    bar->makeFirstResponder();
    struct Case {
        const char* text;
        std::size_t cursor;
        const char* left;
    };
    const Case cases[] = {
        {"ab[xy]", 6, "ab"},
        {"[a][b]", 6, "[a]"},  // two codes in a row: only the second
        {"a]bc", 2, "abc"},
        {"ab]", 3, "ab"},
    };
    for (const auto& c : cases) {
        bar->textView()->setText(c.text);
        bar->textView()->setSelectedRange({c.cursor, 0});
        bar->deleteBack();
        EXPECT_EQ(bar->textView()->text(), c.left) << c.text;
    }
    bar->textView()->setText("abcd");
    bar->setMessageCursorPos(2);
    bar->didSelectedEmotion("[微笑]");
    EXPECT_EQ(bar->textView()->text(), "ab[微笑]cd");
    EXPECT_EQ(bar->messageCursorPos(), 6);
    bar->setMessageCursorPos(99);
    bar->didSelectedEmotion("[a]");
    EXPECT_EQ(bar->textView()->text(), "[a]ab[微笑]cd");
}

TEST_F(PublisherTest, ItsFieldStopsGrowingAtSixtySix) {
    const double start = bar->frame().height();
    bar->textView()->setText(times("字", 400));
    run(400ms);
    EXPECT_DOUBLE_EQ(bar->textView()->frame().height(), 65);
    EXPECT_DOUBLE_EQ(bar->frame().height(), start + 65 - 28);
    EXPECT_DOUBLE_EQ(bar->frame().maxY(), 456);
    bar->textView()->setText("字");
    run(400ms);
    EXPECT_DOUBLE_EQ(bar->frame().height(), start);
}

} // namespace
