#include "app/BaseUI/BaseEditableCell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "app/BaseUI/BaseTableViewCellClass.h"
#include "app/BaseUI/BaseTableViewDataSource.h"
#include "app/BaseUI/BaseTableViewSectionObject.h"
#include "app/BaseUI/QVTableView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

// A message row: an 80-point edit view behind the content.
class EditableTestRow : public BaseEditableCell {
    QV_CLASS(EditableTestRow, BaseEditableCell)
public:
    EditableTestRow(ui::TableViewCellStyle style, std::string identifier)
        : BaseEditableCell(style, std::move(identifier)) {
        addEditView(ui::View::create({0, 0, 80, 44}));
    }
};
QV_REGISTER_CLASS(EditableTestRow)

namespace {

using namespace std::chrono_literals;
using ui::testing::Finger;

class EditableTestSource : public BaseTableViewDataSource, public RightEditProtocol {
public:
    std::vector<std::string> selected;
    bool giveDelegate = true;
    std::weak_ptr<RightEditProtocol> self;
    const BaseTableViewCellClass& tableViewCellClassForObject(ui::TableView&, const base::ObjectPtr&) override {
        return BaseTableViewCellClass::of<EditableTestRow>();
    }
    void tableViewCellWillAppearAtIndexPath(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) override {
        if (auto* row = dynamic_cast<BaseEditableCell*>(&cell)) {
            if (giveDelegate) row->setDelegate(self);
            else row->setDelegate({});
        }
    }
    void didSelectObject(const base::ObjectPtr& object, const std::optional<ui::IndexPath>& path) override {
        selected.push_back(base::as<base::String>(object)->utf8() + " " + (path ? path->description() : "-"));
    }
};

class BaseEditableCellTest : public ::testing::Test {
protected:
    BaseEditableCellTest() {
        source->self = source;
        auto section = std::make_shared<BaseTableViewSectionObject>();
        for (int i = 0; i < 30; ++i) section->items().push_back(base::String::make("消息 " + std::to_string(i)));
        source->sections().push_back(section);
        window->makeKeyAndVisible();
        table = QVTableView::create({0, 0, 375, 667});
        table->setDataSource(source);
        window->addSubview(table);
        table->reloadData();
        window->layoutTree();
    }
    ~BaseEditableCellTest() override { window->setHidden(true); }

    std::shared_ptr<BaseEditableCell> row(int i) {
        return std::dynamic_pointer_cast<BaseEditableCell>(table->cellForRowAtIndexPath({0, i}));
    }
    gfx::Point pointIn(int i, double x = 200) {
        gfx::Rect r = table->rectForRowAtIndexPath({0, i});
        return table->convertPointToView({x, r.midY()}, nullptr);
    }
    void settle() { Finger::wait(clock, 40); }
    void swipe(int i, double dx) {
        finger.down(pointIn(i, dx < 0 ? 300 : 100));
        finger.moveTo({pointIn(i).x + (dx < 0 ? 100 : -100) + dx, pointIn(i).y}, 12);
        finger.hold(4);
        finger.up();
        settle();
    }
    void tap(int i) {
        finger.down(pointIn(i));
        finger.up();
        settle();
    }
    void dragTableFrom(int i) {
        gfx::Point start = pointIn(i);
        finger.down(start);
        finger.moveTo({start.x, start.y - 60}, 8);
        finger.hold(4);
        finger.up();
        settle();
    }
    std::vector<int> openRows() {
        std::vector<int> open;
        for (const auto& cell : table->visibleCells()) {
            auto editable = std::dynamic_pointer_cast<BaseEditableCell>(cell);
            if (editable && (editable->rightEditting() || editable->cellScrollView()->contentOffset().x > 0.5))
                open.push_back(editable->indexPath()->row);
        }
        return open;
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<EditableTestSource> source = std::make_shared<EditableTestSource>();
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<QVTableView> table;
    Finger finger{*window, clock};
};

TEST_F(BaseEditableCellTest, HalfTheEditWidthDecidesBetweenOpenAndClosed) {
    const std::vector<std::pair<double, bool>> cases = {{39, false}, {40, true}, {79, true}, {10, false}};
    for (const auto& [distance, opens] : cases) {
        SCOPED_TRACE(distance);
        auto cell = row(2);
        auto scroll = cell->cellScrollView();
        scroll->trackingBegan();
        scroll->dragBegan();
        scroll->dragMoved({-distance, 0});
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x, distance);
        // The edit view stays pinned to the visible right edge.
        EXPECT_DOUBLE_EQ(cell->rightEditView()->frame().maxX(), distance + 375);
        scroll->dragEnded({0, 0});
        scroll->trackingEnded();
        settle();
        EXPECT_EQ(cell->rightEditting(), opens);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().x, opens ? 80 : 0);
        cell->cancelRightEditting();
        settle();
    }
}

TEST_F(BaseEditableCellTest, FingerSwipesOpenAndARightSwipeOnAClosedRowDoesNotMoveIt) {
    swipe(3, -60);
    EXPECT_EQ(openRows(), std::vector<int>{3});
    EXPECT_DOUBLE_EQ(row(3)->cellScrollView()->contentOffset().x, 80);
    tap(3);
    EXPECT_TRUE(openRows().empty());

    auto scroll = row(4)->cellScrollView();
    double lowest = 0;
    finger.down(pointIn(4, 100));
    for (int i = 1; i <= 10; ++i) {
        finger.moveTo({100 + 12.0 * i, pointIn(4).y}, 1);
        lowest = std::min(lowest, scroll->contentOffset().x);
    }
    finger.up();
    settle();
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(scroll->contentOffset().x, 0);
    EXPECT_FALSE(row(4)->rightEditting());
}

TEST_F(BaseEditableCellTest, ATapWhileARowIsOpenOnlyClosesItThenTheNextTapSelects) {
    swipe(1, -60);
    ASSERT_EQ(openRows(), std::vector<int>{1});
    tap(3);
    EXPECT_TRUE(openRows().empty());
    EXPECT_TRUE(source->selected.empty());
    tap(3);
    EXPECT_EQ(source->selected, std::vector<std::string>{"消息 3 [0, 3]"});
}

TEST_F(BaseEditableCellTest, RowsWithoutADelegateIgnoreTaps) {
    source->giveDelegate = false;
    table->reloadData();
    window->layoutTree();
    tap(2);
    EXPECT_TRUE(source->selected.empty());
    // A delegate that does not answer selections is as good as none.
    auto silent = std::make_shared<RightEditProtocol>();
    row(2)->setDelegate(silent);
    tap(2);
    EXPECT_TRUE(source->selected.empty());
}

TEST_F(BaseEditableCellTest, StartingASwipeOnAnotherRowClosesTheOpenOne) {
    swipe(1, -60);
    ASSERT_EQ(openRows(), std::vector<int>{1});
    finger.down(pointIn(5, 300));
    finger.moveTo({pointIn(5).x, pointIn(5).y}, 4);  // 100 points left: dragging has begun
    Finger::wait(clock, 30);
    EXPECT_FALSE(row(1)->rightEditting());
    EXPECT_EQ(row(1)->cellScrollView()->contentOffset().x, 0);
    finger.hold(4);
    finger.up();
    settle();
    EXPECT_EQ(openRows(), std::vector<int>{5});
}

TEST_F(BaseEditableCellTest, ATableDragFromAnotherRowClosesTheOpenRowButNotOneFromInsideIt) {
    swipe(2, -60);
    ASSERT_EQ(openRows(), std::vector<int>{2});
    dragTableFrom(2);
    // The list scrolled; the row stays open.
    EXPECT_GT(table->contentOffset().y, 20);
    EXPECT_EQ(openRows(), std::vector<int>{2});
    table->setContentOffset({0, 0});
    window->layoutTree();
    dragTableFrom(6);
    EXPECT_GT(table->contentOffset().y, 20);
    EXPECT_TRUE(openRows().empty());
}

TEST_F(BaseEditableCellTest, AReusedCellShowsClosed) {
    swipe(0, -60);
    auto cell = row(0);
    ASSERT_TRUE(cell->rightEditting());
    cell->prepareForReuse();
    EXPECT_EQ(cell->cellScrollView()->contentOffset().x, 0);
    // Scrolled away and back, every row shows closed.
    table->setContentOffset({0, 44 * 20});
    window->layoutTree();
    table->setContentOffset({0, 0});
    window->layoutTree();
    settle();
    EXPECT_TRUE(openRows().empty());
}

// Whatever the user does, no more than one row shows open.
TEST_F(BaseEditableCellTest, AtMostOneRowIsOpenInAnySequenceOfSwipesTapsAndDrags) {
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> pickRow(0, 11);
    std::uniform_int_distribution<int> pickAction(0, 3);
    for (int step = 0; step < 60; ++step) {
        int i = pickRow(random);
        switch (pickAction(random)) {
        case 0: swipe(i, -60); break;
        case 1: swipe(i, -20); break;
        case 2: tap(i); break;
        default:
            dragTableFrom(i);
            table->setContentOffset({0, 0});
            window->layoutTree();
            break;
        }
        SCOPED_TRACE(step);
        ASSERT_LE(openRows().size(), 1u);
    }
}

TEST_F(BaseEditableCellTest, TheTablePanIsObservedFromEnteringUntilLeavingOrBeingFreed) {
    auto pan = table->panGestureRecognizer();
    EXPECT_TRUE(base::hasPropertyObserver(*pan));
    EXPECT_TRUE(table->directionalLockEnabled());

    auto other = QVTableView::create({0, 0, 375, 300});
    auto cell = std::make_shared<EditableTestRow>(ui::TableViewCellStyle::Default, "loose");
    other->addSubview(cell);
    EXPECT_EQ(cell->containingTableView(), other);
    EXPECT_TRUE(base::hasPropertyObserver(*other->panGestureRecognizer()));
    cell->removeFromSuperview();
    EXPECT_EQ(cell->containingTableView(), nullptr);
    EXPECT_FALSE(base::propertyObserver(*other->panGestureRecognizer()));

    // Freed with its table: the recogniser, kept alive here, is no longer observed.
    table->removeFromSuperview();
    table.reset();
    EXPECT_FALSE(base::propertyObserver(*pan));
}

} // namespace
