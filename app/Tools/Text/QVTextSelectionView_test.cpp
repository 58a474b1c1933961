#include "app/Tools/Text/QVTextSelectionView.h"

#include <gtest/gtest.h>

#include "platform/base/ScopedVirtualClock.h"

namespace {

using namespace std::chrono_literals;

QVTextSelectionRectPtr selectionViewTestRect(gfx::Rect rect, bool start, bool end) {
    auto selection = std::make_shared<QVTextSelectionRect>();
    selection->rect = rect;
    selection->containsStart = start;
    selection->containsEnd = end;
    return selection;
}

class QVTextSelectionViewTest : public ::testing::Test {
protected:
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    base::ScopedVirtualClock clock;
    std::shared_ptr<QVTextSelectionView> view = QVTextSelectionView::create({0, 0, 320, 200});
};

TEST_F(QVTextSelectionViewTest, CaretIsKeptTwoPointsWideInsideAndOnDevicePixels) {
    struct Case {
        gfx::Rect caret;
        gfx::Rect shown;
    };
    // Scale 2: 10.3 lands on the half pixel at 10.5.
    const Case cases[] = {
        {{0, 10, 0, 20}, {0, 10, 2, 20}},
        {{320, 10, 0, 20}, {318, 10, 2, 20}},
        {{10.3, 10, 2, 20}, {10.5, 10, 2, 20}},
        {{50, 30, 0, -20}, {49, 10, 2, 20}},
    };
    for (const auto& c : cases) {
        view->setCaretRect(c.caret);
        EXPECT_EQ(view->caretView()->frame(), c.shown) << c.caret.description();
        EXPECT_EQ(view->caretRect(), c.caret);
    }
    view->setVerticalForm(true);
    view->setCaretRect({10, 0, 20, 0});
    EXPECT_EQ(view->caretView()->frame(), (gfx::Rect{10, 0, 20, 2}));
    EXPECT_EQ(view->startGrabber()->dotDirection(), 2u);
    EXPECT_EQ(view->endGrabber()->dotDirection(), 8u);
}

TEST_F(QVTextSelectionViewTest, OneLineSelectionShowsBothGrabbersAndMiddleRectsBecomeMarks) {
    view->setSelectionRects({selectionViewTestRect({20, 10, 0, 18}, true, false),
                             selectionViewTestRect({20, 10, 100, 18}, false, false),
                             selectionViewTestRect({0, 28, 60, 18}, false, false),
                             selectionViewTestRect({60, 28, 0, 18}, false, true)});
    EXPECT_FALSE(view->startGrabber()->hidden());
    EXPECT_FALSE(view->endGrabber()->hidden());
    EXPECT_EQ(view->startGrabber()->frame(), (gfx::Rect{19, 10, 2, 18}));
    EXPECT_EQ(view->endGrabber()->frame(), (gfx::Rect{59, 28, 2, 18}));
    ASSERT_EQ(view->markViews().size(), 2u);
    EXPECT_EQ(view->subviews().front(), view->markViews().back());  // marks lie behind grabbers and caret
    EXPECT_DOUBLE_EQ(view->markViews()[0]->alpha(), 0.2);
    EXPECT_TRUE(view->isSelectionRectsContainsPoint({30, 15}));

    view->setSelectionRects({selectionViewTestRect({40, 50, 0, 18}, true, true)});
    EXPECT_TRUE(view->markViews().empty());
    EXPECT_EQ(view->startGrabber()->frame(), view->endGrabber()->frame());

    view->setSelectionRects({});
    EXPECT_TRUE(view->startGrabber()->hidden());
    EXPECT_TRUE(view->endGrabber()->hidden());
    EXPECT_FALSE(view->isGrabberContainsPoint({40, 55}));
}

TEST_F(QVTextSelectionViewTest, GrabberTouchAreasGrowOnTheDotSideAndTiesGoToTheEnd) {
    // Far apart: each area is the frame + 14, + 7 more on its dot side.
    view->setSelectionRects({selectionViewTestRect({20, 50, 2, 20}, true, false),
                             selectionViewTestRect({200, 100, 2, 20}, false, true)});
    struct Case {
        gfx::Point point;
        bool start;
        bool end;
    };
    const Case apart[] = {
        {{21, 50 - 21}, true, false},      // 14 + 7 above the start grabber
        {{21, 50 - 21.5}, false, false},
        {{21, 70 + 13.9}, true, false},    // below: 14 only
        {{21, 70 + 14}, false, false},
        {{201, 120 + 20.9}, false, true},  // 14 + 7 below the end grabber
        {{201, 100 - 15}, false, false},
    };
    for (const auto& c : apart) {
        EXPECT_EQ(view->isStartGrabberContainsPoint(c.point), c.start) << c.point.x << "," << c.point.y;
        EXPECT_EQ(view->isEndGrabberContainsPoint(c.point), c.end) << c.point.x << "," << c.point.y;
    }
    // Same frame: the areas' centres are 3.5 above and below the middle.
    view->setSelectionRects({selectionViewTestRect({50, 50, 0, 20}, true, true)});
    EXPECT_TRUE(view->isStartGrabberContainsPoint({50, 55}));
    EXPECT_FALSE(view->isEndGrabberContainsPoint({50, 55}));
    EXPECT_TRUE(view->isEndGrabberContainsPoint({50, 60}));  // exactly between
    EXPECT_FALSE(view->isStartGrabberContainsPoint({50, 60}));
}

TEST_F(QVTextSelectionViewTest, CaretHitsFourteenPointsAroundOnlyWhileVisible) {
    view->setCaretRect({100, 40, 2, 20});
    EXPECT_FALSE(view->isCaretContainsPoint({101, 50}));
    view->setCaretVisible(true);
    EXPECT_TRUE(view->isCaretContainsPoint({101, 40 - 14}));
    EXPECT_FALSE(view->isCaretContainsPoint({101, 40 - 15}));
}

TEST_F(QVTextSelectionViewTest, CaretBlinksAfterATenthAndHalfASecondWithFades) {
    view->setCaretRect({10, 10, 2, 20});
    view->setCaretVisible(true);
    view->setCaretBlinks(true);
    run(90ms);
    EXPECT_FALSE(view->isBlinkTimerRunning());
    run(20ms);
    EXPECT_TRUE(view->isBlinkTimerRunning());
    run(480ms);  // 0.59 s: still solid
    EXPECT_DOUBLE_EQ(view->caretView()->alpha(), 1);
    run(30ms);   // the first fade starts at 0.6 s
    EXPECT_DOUBLE_EQ(view->caretView()->alpha(), 0);  // the model value; the fade takes 0.2 s
    ASSERT_TRUE(view->caretView()->hasAnimations());
    run(500ms);
    EXPECT_DOUBLE_EQ(view->caretView()->alpha(), 1);

    view->setCaretBlinks(false);
    EXPECT_FALSE(view->isBlinkTimerRunning());
    EXPECT_DOUBLE_EQ(view->caretView()->alpha(), 1);

    // On and off again within 0.1 s never starts the timer.
    view->setCaretBlinks(true);
    run(50ms);
    view->setCaretBlinks(false);
    run(1000ms);
    EXPECT_FALSE(view->isBlinkTimerRunning());
}

TEST_F(QVTextSelectionViewTest, DotSitsOnItsSideAndMirrorsItsColour) {
    auto grabber = QVSelectionGrabber::create({0, 0, 2, 20});
    struct Case {
        std::uint64_t side;
        gfx::Point origin;
    };
    const Case cases[] = {{1, {-4, -9.5}}, {2, {1.5, 5}}, {4, {-4, 19.5}}, {8, {-9.5, 5}}};
    for (const auto& c : cases) {
        grabber->setDotDirection(c.side);
        EXPECT_EQ(grabber->dot()->frame().origin, c.origin) << c.side;
        EXPECT_EQ(grabber->dot()->superview().get(), grabber.get());
    }
    grabber->setDotDirection(0);
    EXPECT_FALSE(grabber->dot()->superview());
    grabber->setColor(gfx::Color(1, 0, 0, 1));
    EXPECT_EQ(grabber->dot()->mirror()->backgroundColor(), gfx::Color(1, 0, 0, 1));
}

} // namespace
