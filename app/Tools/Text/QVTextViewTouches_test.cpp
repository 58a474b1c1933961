#include <gtest/gtest.h>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextMagnifier.h"
#include "app/Tools/Text/QVTextSelectionView.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/ui/Keyboard.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/testing/Finger.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

class TextViewTouchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        view = QVTextView::create({0, 0, 300, 200});
        view->setFont(typeset::Font::systemFont(17));
        window->addSubview(view);
        host->setWindow(window);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ui::EditMenu::shared().setMenuVisible(false, false);
        window->endEditing(true);
        run(700ms);
        window->setHidden(true);
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) {
            clock.advance(10ms);
            base::RunLoop::main().runPending();
        }
    }
    gfx::Point inWindow(gfx::Point contentPoint) const { return view->convertPointToView(contentPoint, window.get()); }
    base::Range selection() const { return view->selectedTextRange()->asRange(); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<QVTextView> view;
};

TEST_F(TextViewTouchesTest, NinePointsIsATapAndNineAndAHalfAMove) {
    view->setText("hello world and more words");
    view->setEditable(false);
    struct Case {
        double dx;
        bool longPressed;
    };
    for (const Case c : {Case{9, true}, Case{9.5, false}, Case{-9.5, false}}) {
        ui::testing::Finger finger(*window, clock);
        finger.down(inWindow({20, 15}));
        finger.moveTo(inWindow({20 + c.dx, 15}));
        run(600ms);
        EXPECT_EQ(view->isTrackingPreSelect(), c.longPressed) << c.dx;
        finger.up();
        run(300ms);
        view->_endTouchTracking();
        view->_hideMenu();
    }
}

TEST_F(TextViewTouchesTest, LongPressSelectsAWordWithoutEditingAndTheNextTapDismissesIt) {
    view->setText("hello world");
    view->setEditable(false);
    ui::testing::Finger finger(*window, clock);
    finger.down(inWindow({60, 15}));  // inside "world"
    run(490ms);
    EXPECT_FALSE(view->isTrackingPreSelect());
    run(20ms);
    EXPECT_TRUE(view->isTrackingPreSelect());
    EXPECT_TRUE(view->isShowingMagnifierCaret());
    ASSERT_TRUE(view->trackingRange());
    EXPECT_EQ(view->trackingRange()->asRange().location, 6u);
    EXPECT_EQ(view->trackingRange()->asRange().length, 5u);
    finger.up();
    EXPECT_EQ(selection().location, 6u);
    EXPECT_EQ(selection().length, 5u);
    EXPECT_TRUE(view->isSelectedWithoutEdit());
    EXPECT_TRUE(view->isShowingMenu());
    EXPECT_FALSE(view->isShowingMagnifierCaret());
    EXPECT_EQ(view->selectionView()->selectionRects().size() > 0, true);
    // Within 0.15 s of the magnifier going, touches belong to the scroll view.
    EXPECT_TRUE(view->isIgnoringTouchBegan());
    run(160ms);
    EXPECT_FALSE(view->isIgnoringTouchBegan());

    // The menu offers copy of the word, and it copies it.
    auto& menu = ui::EditMenu::shared();
    ASSERT_FALSE(menu.items().empty());
    EXPECT_EQ(menu.items().front().first, "拷贝");
    EXPECT_TRUE(menu.perform(ui::EditAction::Copy));
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "world");

    finger.down(inWindow({10, 15}));
    finger.up();
    EXPECT_FALSE(view->isSelectedWithoutEdit());
    EXPECT_FALSE(view->isShowingMenu());
    EXPECT_TRUE(view->selectionView()->selectionRects().empty());
    EXPECT_EQ(selection().length, 5u);  // the range itself stays
    run(50ms);
    EXPECT_FALSE(view->isFirstResponder());
}

TEST_F(TextViewTouchesTest, TapBeginsEditingOnTheNextTurnWithTheCaretWhereTapped) {
    view->setText("hello world");
    ui::testing::Finger finger(*window, clock);
    finger.down(inWindow({200, 15}));  // after the text's end
    finger.up();
    EXPECT_FALSE(view->isFirstResponder());
    run(20ms);
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_EQ(selection().location, 11u);
    EXPECT_EQ(selection().length, 0u);
    EXPECT_TRUE(view->selectionView()->isCaretVisible());
    // The input method's candidates follow the caret.
    ASSERT_TRUE(ui::textInputCaretRect());
    EXPECT_EQ(*ui::textInputCaretRect(),
              view->selectionView()->convertRectToView(view->selectionView()->caretView()->frame(), window.get()));

    // A tap on the caret's own place toggles the menu; elsewhere it moves the caret and hides it.
    auto caret = view->selectionView()->caretView()->frame().center();
    finger.down(inWindow(caret));
    finger.up();
    EXPECT_TRUE(view->isShowingMenu());
    finger.down(inWindow({2, 15}));
    finger.up();
    EXPECT_FALSE(view->isShowingMenu());
    EXPECT_EQ(selection().location, 0u);
}

TEST_F(TextViewTouchesTest, TappingAHighlightRunsItsActionAndSlidingOffRunsNothing) {
    auto text = typeset::AttributedString::make("go to the link now");
    auto highlight = QVTextHighlight::highlightWithAttributes(nullptr);
    int taps = 0;
    base::Range tapped;
    highlight->tapAction = [&](ui::View*, const std::shared_ptr<typeset::AttributedString>&, base::Range range, gfx::Rect) {
        ++taps;
        tapped = range;
    };
    QVTextSetTextHighlight(*text, highlight, base::Range{0, 5});
    view->setAttributedText(text);
    ui::testing::Finger finger(*window, clock);
    finger.down(inWindow({12, 15}));
    EXPECT_TRUE(view->isShowingHighlight());
    finger.up();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(tapped.location, 0u);
    EXPECT_EQ(tapped.length, 5u);
    EXPECT_FALSE(view->isShowingHighlight());

    finger.down(inWindow({12, 15}));
    finger.moveTo(inWindow({12, 150}), 3);
    EXPECT_FALSE(view->isShowingHighlight());
    finger.up();
    EXPECT_EQ(taps, 1);
}

TEST_F(TextViewTouchesTest, DraggingTheEndGrabberMovesTheSelectionEnd) {
    view->setText("one two three four");
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{0, 7}));
    ASSERT_FALSE(view->selectionView()->endGrabber()->hidden());
    auto grabber = view->selectionView()->endGrabber()->frame();
    ui::testing::Finger finger(*window, clock);
    finger.down(inWindow(grabber.center()));
    EXPECT_EQ(view->trackingGrabber(), 2);
    auto threeEnd = view->caretRectForPosition(QVTextPosition::positionWithOffset(13));
    finger.moveTo(inWindow({threeEnd.midX(), grabber.midY()}), 4);
    EXPECT_TRUE(view->isShowingMagnifierRanged());
    finger.up();
    EXPECT_EQ(selection().location, 0u);
    EXPECT_EQ(selection().length, 13u);
    EXPECT_TRUE(view->isShowingMenu());
}

TEST_F(TextViewTouchesTest, AutoScrollSpeedsUpByItsAccelerationAndStopsAtTheEdge) {
    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "line " + std::to_string(i) + "\n";
    view->setText(longText);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{0, 7}));
    view->setContentOffset({0, 0});
    auto grabber = view->selectionView()->endGrabber()->frame();
    ui::testing::Finger finger(*window, clock);
    finger.down(inWindow(grabber.center()));
    ASSERT_EQ(view->trackingGrabber(), 2);
    // 15 points below the bottom edge: (15 + 5) × 0.5 = 10 points a tick.
    finger.moveTo(view->convertPointToView({grabber.midX(), 215}, window.get()), 2);
    EXPECT_DOUBLE_EQ(view->autoScrollOffset(), 10);
    std::vector<double> steps;
    double last = view->contentOffset().y;
    for (int tick = 0; tick < 4; ++tick) {
        run(100ms);
        steps.push_back(view->contentOffset().y - last);
        last = view->contentOffset().y;
    }
    // The acceleration adds 0.5, 2, 4.5 on the second, third and fourth tick (rounded).
    EXPECT_EQ(steps, (std::vector<double>{10, 11, 12, 15}));
    // Far beyond: at most 32 a tick.
    finger.moveTo(view->convertPointToView({grabber.midX(), view->contentOffset().y + 400}, window.get()), 1);
    EXPECT_DOUBLE_EQ(view->autoScrollOffset(), 32);
    run(3000ms);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_DOUBLE_EQ(view->contentOffset().y, view->contentSize().height - view->bounds().size.height);
    finger.up();
}

TEST_F(TextViewTouchesTest, DotsShowTwiceOnTheFirstSelectionOnly) {
    view->setText("some words to select");
    ASSERT_TRUE(view->becomeFirstResponder());
    int before = view->selectionDotShowCount();
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{0, 4}));
    EXPECT_EQ(view->selectionDotShowCount(), before + 1);
    run(30ms);
    EXPECT_EQ(view->selectionDotShowCount(), before + 2);
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{5, 5}));
    run(30ms);
    EXPECT_EQ(view->selectionDotShowCount(), before + 3);
}

TEST_F(TextViewTouchesTest, MenuItemsFollowTheSelectionAndTheEditingState) {
    ui::Pasteboard::general().setString("paste me");
    struct Case {
        const char* text;
        base::Range selected;
        bool editing;
        std::vector<ui::EditAction> offered;
    };
    using A = ui::EditAction;
    const Case cases[] = {
        {"", {0, 0}, true, {A::Paste}},
        {"abc def", {0, 0}, true, {A::Paste, A::Select, A::SelectAll}},
        {"abc def", {0, 3}, true, {A::Cut, A::Copy, A::Paste, A::SelectAll}},
        {"abc def", {0, 7}, true, {A::Cut, A::Copy, A::Paste}},
        {"abc def", {0, 3}, false, {A::Copy, A::SelectAll}},
    };
    for (const auto& c : cases) {
        view->setText(c.text);
        if (c.editing)
            view->becomeFirstResponder();
        else
            view->resignFirstResponder();
        view->setSelectedTextRange(QVTextRange::rangeWithRange(c.selected));
        std::vector<A> offered;
        for (A action : {A::Cut, A::Copy, A::Paste, A::Select, A::SelectAll})
            if (view->canPerformEditAction(action)) offered.push_back(action);
        EXPECT_EQ(offered, c.offered) << c.text << " " << c.selected.length << " " << c.editing;
    }
}

TEST_F(TextViewTouchesTest, SelectFromTheMenuTakesTheWordAtTheCaret) {
    view->setText("\u4f60\u597d\u4e16\u754c hello");
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{3, 0}));
    view->performEditAction(ui::EditAction::Select);
    EXPECT_EQ(selection().location, 2u);
    EXPECT_EQ(selection().length, 2u);
    EXPECT_TRUE(view->isShowingMenu());
    EXPECT_EQ(ui::EditMenu::shared().items().front().first, "剪切");
}

TEST_F(TextViewTouchesTest, ShakeReachesTheEditingViewThroughTheFirstResponder) {
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    root->view()->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("typed");
    EXPECT_TRUE(ui::sendMotionToFirstResponder(ui::MotionEvent::Shake));
    EXPECT_TRUE(view->undoAlert());
    if (auto alert = view->undoAlert()) alert->dismissViewController(false);
}

TEST_F(TextViewTouchesTest, AnEditingViewHoldingOnlyEmojiShowsAFullHeightCaret) {
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    root->view()->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    for (const char* text : {"\U0001F44D", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "\U0001F1E8\U0001F1F3",
                             "\U0001F44D\n\U0001F44D"}) {
        view->setText(text);
        auto end = static_cast<std::int64_t>(view->innerText().length());
        for (std::int64_t offset : {std::int64_t{0}, end}) {
            EXPECT_GE(view->caretRectForPosition(QVTextPosition::positionWithOffset(offset)).size.height, 15) << text;
        }
        EXPECT_TRUE(view->selectionView()->isCaretVisible()) << text;
        EXPECT_GE(view->selectionView()->caretRect().size.height, 15) << text;
    }
}

TEST_F(TextViewTouchesTest, CaretRectangleStaysTwoPointsWideInsideTheView) {
    view->setText("abc");
    auto atStart = view->caretRectForPosition(QVTextPosition::positionWithOffset(0));
    EXPECT_GE(atStart.origin.x, 0);
    EXPECT_DOUBLE_EQ(atStart.size.width, 2);
    EXPECT_EQ(view->caretRectForPosition(nullptr), gfx::Rect());
    EXPECT_EQ(view->_correctedTextPosition(QVTextPosition::positionWithOffset(3, QVTextAffinityBackward))->affinity(),
              QVTextAffinityForward);
    EXPECT_EQ(view->_correctedTextPosition(QVTextPosition::positionWithOffset(-2))->offset(), 0);
    EXPECT_EQ(view->_correctedTextPosition(QVTextPosition::positionWithOffset(7))->offset(), 3);
}

TEST_F(TextViewTouchesTest, KeyboardCoverAddsItsHeightPlusThreeAndIsRestoredWithTheClientsInsets) {
    view->setFrame({0, 0, 375, 667});
    view->setText("caret");
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{5, 0}));
    run(700ms);
    ASSERT_TRUE(QVTextKeyboardManager::defaultManager().isKeyboardVisible());
    EXPECT_TRUE(view->isInsetModifiedByKeyboard());
    EXPECT_DOUBLE_EQ(view->contentInset().bottom, ui::Keyboard::kHeight + 3);
    EXPECT_DOUBLE_EQ(view->scrollIndicatorInsets().bottom, ui::Keyboard::kHeight + 3);
    // A client's insets wait for the keyboard to go.
    view->setContentInset({10, 0, 0, 0});
    EXPECT_DOUBLE_EQ(view->contentInset().top, 0);
    EXPECT_TRUE(view->resignFirstResponder());
    EXPECT_FALSE(view->isInsetModifiedByKeyboard());
    EXPECT_DOUBLE_EQ(view->contentInset().top, 10);
    EXPECT_DOUBLE_EQ(view->contentInset().bottom, 0);
    run(300ms);
    EXPECT_DOUBLE_EQ(view->scrollIndicatorInsets().bottom, 0);
}

TEST_F(TextViewTouchesTest, AViewWhoseMenuWentKeepsOffTheFirstResponderItsNeighbourTook) {
    // A read-only view copies a word from its menu; then a neighbour begins
    // editing and the keyboard comes: the neighbour stays first responder.
    view->setText("hello world");
    view->setEditable(false);
    auto editor = QVTextView::create({0, 220, 300, 100});
    window->addSubview(editor);
    struct Step {
        const char* name;
        bool copyFirst;
    };
    for (const Step& step : {Step{"menu still up", false}, Step{"copied", true}}) {
        ui::testing::Finger finger(*window, clock);
        finger.down(inWindow({60, 15}));
        run(600ms);
        finger.up();
        run(200ms);
        ASSERT_TRUE(view->isShowingMenu()) << step.name;
        if (step.copyFirst) {
            EXPECT_TRUE(ui::EditMenu::shared().perform(ui::EditAction::Copy));
            EXPECT_FALSE(view->isShowingMenu()) << step.name;
        }
        ASSERT_TRUE(editor->becomeFirstResponder()) << step.name;
        run(700ms);
        EXPECT_TRUE(QVTextKeyboardManager::defaultManager().isKeyboardVisible()) << step.name;
        EXPECT_TRUE(editor->isFirstResponder()) << step.name;
        EXPECT_FALSE(view->isShowingMenu()) << step.name;
        EXPECT_TRUE(editor->resignFirstResponder());
        run(700ms);
    }
}

TEST_F(TextViewTouchesTest, SelectionsSetInCodeShowAtOnceAndTakeTheMenuAway) {
    view->setText("hello world");
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{0, 5}));
    view->_showMenu();
    ASSERT_TRUE(view->isShowingMenu());
    // A caret placed by the input system: the menu of the old range goes, the caret shows.
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{6, 0}));
    EXPECT_FALSE(view->isShowingMenu());
    EXPECT_FALSE(ui::EditMenu::shared().isMenuVisible());
    EXPECT_TRUE(view->selectionView()->selectionRects().empty());
    // A range set through the property is highlighted at once.
    view->setSelectedRange(base::Range{0, 5});
    EXPECT_EQ(selection().length, 5u);
    EXPECT_FALSE(view->selectionView()->selectionRects().empty());
    view->setSelectedRange(base::Range{11, 0});
    EXPECT_TRUE(view->selectionView()->selectionRects().empty());
}

TEST_F(TextViewTouchesTest, TheFirstBackspaceIntoABindingShowsTheBoundRangeSelected) {
    auto text = typeset::AttributedString::make("hi @tom");
    QVTextSetTextBinding(*text, QVTextBinding::bindingWithDeleteConfirm(true), base::Range{3, 4});
    view->setAttributedText(text);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedTextRange(QVTextRange::rangeWithRange(base::Range{7, 0}));
    ASSERT_TRUE(view->selectionView()->selectionRects().empty());
    view->deleteBackward();
    EXPECT_EQ(selection().length, 4u);
    EXPECT_FALSE(view->selectionView()->selectionRects().empty());
}

} // namespace
