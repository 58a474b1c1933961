#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "app/BaseUI/BaseCellTypeRegistry.h"
#include "app/BaseUI/BaseCollectionCell.h"
#include "app/BaseUI/BaseTableCell.h"
#include "app/BaseUI/BaseTableViewCell.h"
#include "app/BaseUI/QVScrollView.h"
#include "app/BaseUI/QVTableView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

class CellsTestDiscoverCell : public BaseTableCell {
    QV_CLASS(CellsTestDiscoverCell, BaseTableCell)
public:
    using BaseTableCell::BaseTableCell;
    int loads = 0;
    void loadCell() override { ++loads; }
};
class CellsTestGuardianCell : public BaseCollectionCell {
    QV_CLASS(CellsTestGuardianCell, BaseCollectionCell)
public:
    using BaseCollectionCell::BaseCollectionCell;
};
class CellsTestPlainRow : public BaseTableViewCell {
    QV_CLASS(CellsTestPlainRow, BaseTableViewCell)
public:
    using BaseTableViewCell::BaseTableViewCell;
};
QV_REGISTER_CLASS(CellsTestDiscoverCell)
QV_REGISTER_CLASS(CellsTestGuardianCell)
QV_REGISTER_CLASS(CellsTestPlainRow)

namespace {

using namespace std::chrono_literals;

class BaseCellsTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (auto type : {-1, 0, 5, 7}) {
            BaseTableCell::registClass(nullptr, type);
            BaseCollectionCell::registClass(nullptr, type);
        }
    }
};

TEST_F(BaseCellsTest, RegistriesMapTypesByDecimalKeyReplaceRemoveAndStayApart) {
    const base::Class& discover = CellsTestDiscoverCell::classObject();
    const base::Class& guardian = CellsTestGuardianCell::classObject();
    EXPECT_EQ(BaseTableCell::classForType(5), nullptr);
    EXPECT_FALSE(BaseTableCell::isKnownType(5));

    BaseTableCell::registClass(&BaseTableCell::classObject(), 5);
    BaseTableCell::registClass(&discover, 5);  // replaces
    CellsTestDiscoverCell::registClass(&guardian, -1);  // a subclass reaches its base's registry
    EXPECT_EQ(BaseTableCell::classForType(5), &discover);
    EXPECT_EQ(CellsTestDiscoverCell::classForType(-1), &guardian);
    auto dic = BaseTableCell::classDic();
    EXPECT_EQ(dic, (std::map<std::string, const base::Class*>{{"-1", &guardian}, {"5", &discover}}));

    // The collection cells keep their own table.
    EXPECT_FALSE(BaseCollectionCell::isKnownType(5));
    BaseCollectionCell::registClass(&guardian, 7);
    EXPECT_FALSE(BaseTableCell::isKnownType(7));
    EXPECT_TRUE(CellsTestGuardianCell::isKnownType(7));

    BaseTableCell::registClass(nullptr, 5);
    EXPECT_FALSE(BaseTableCell::isKnownType(5));
    EXPECT_EQ(BaseTableCell::classDic().size(), 1u);
}

TEST_F(BaseCellsTest, TheRegistryIsMadeOnceUnderConcurrentFirstCalls) {
    std::vector<BaseCellTypeRegistry*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] {
            seen[i] = &BaseCollectionCell::registry();
            BaseCollectionCell::registClass(&BaseCollectionCell::classObject(), std::int64_t(i % 2));
            (void)BaseCollectionCell::classDic();
        });
    for (auto& t : threads) t.join();
    for (auto* registry : seen) EXPECT_EQ(registry, seen[0]);
    EXPECT_TRUE(BaseCollectionCell::isKnownType(0));
    EXPECT_TRUE(BaseCollectionCell::isKnownType(1));
    BaseCollectionCell::registClass(nullptr, 1);
}

TEST_F(BaseCellsTest, SetDataAlwaysLoadsAndDefaultHeightsHold) {
    CellsTestDiscoverCell cell;
    auto data = base::String::make("数据");
    cell.setData(data);
    cell.setData(data);
    EXPECT_EQ(cell.loads, 2);
    EXPECT_EQ(cell.data(), data);
    EXPECT_EQ(CellsTestDiscoverCell::cellHeight(), 0);
    EXPECT_EQ(CellsTestPlainRow::tableViewRowHeightForObject(nullptr, data), 44);
    EXPECT_EQ(CellsTestPlainRow().rowHeightOfOwnClassForObject(nullptr, data), 44);
}

TEST_F(BaseCellsTest, CollectionCellsHighlightAtOnceAndFadeBackOverAFifthOfASecond) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    auto cell = std::make_shared<CellsTestGuardianCell>(gfx::Rect{0, 0, 100, 100});
    window->addSubview(cell);
    cell->setHighlighted(true);
    EXPECT_EQ(cell->backgroundColor(), gfx::Color::fromWhite(0.95));
    cell->setHighlighted(false);
    // The model value is white at once; what shows gets there over 0.2 s.
    EXPECT_EQ(cell->backgroundColor(), gfx::Color::whiteColor());
    clock.advance(100ms);
    double midway = cell->presentationState().backgroundColor.red;
    EXPECT_GT(midway, 0.95);
    EXPECT_LT(midway, 1.0);
    clock.advance(150ms);
    EXPECT_EQ(cell->presentationState().backgroundColor.red, 1.0);
}

// A drag that begins on a button in a row scrolls the list and takes the touch from the button.
TEST_F(BaseCellsTest, ADragStartingOnAButtonScrollsAndCancelsTheButton) {
    struct Case {
        const char* name;
        std::function<std::shared_ptr<ui::ScrollView>()> make;
    };
    const std::vector<Case> cases = {
        {"table", [] { return std::static_pointer_cast<ui::ScrollView>(QVTableView::create({0, 0, 375, 667})); }},
        {"scroll view", [] { return std::static_pointer_cast<ui::ScrollView>(QVScrollView::create({0, 0, 375, 667})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::ScopedVirtualClock clock;
        auto window = ui::Window::create({0, 0, 375, 667});
        auto scroll = c.make();
        EXPECT_FALSE(scroll->delaysContentTouches());
        EXPECT_TRUE(scroll->canCancelContentTouches());
        scroll->setContentSize({375, 3000});
        window->addSubview(scroll);
        auto button = ui::Button::create(ui::ButtonType::Custom, {50, 200, 275, 80});
        scroll->addSubview(button);
        int upInside = 0, cancels = 0;
        button->addHandler(ui::ControlEvent::TouchUpInside, [&upInside](ui::Control&) { ++upInside; });
        button->addHandler(ui::ControlEvent::TouchCancel, [&cancels](ui::Control&) { ++cancels; });
        window->layoutTree();

        ui::testing::Finger finger(*window, clock);
        finger.down({180, 240});
        EXPECT_TRUE(button->highlighted());  // no delay: the button has the touch at once
        finger.moveTo({180, 100}, 10);
        finger.up();
        EXPECT_GT(scroll->contentOffset().y, 50);
        EXPECT_EQ(cancels, 1);
        EXPECT_EQ(upInside, 0);
        EXPECT_FALSE(button->highlighted());
    }
    EXPECT_EQ(QVTableView::create()->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
}

} // namespace
