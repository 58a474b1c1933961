#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

using testing::Finger;

// Two wheels: 20 numbered rows and 5 lettered ones; records each turn.
class Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    int rows0 = 20;
    std::vector<std::pair<int, int>> turns;  // row, component
    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    int numberOfRowsInComponent(PickerView&, int component) override { return component == 0 ? rows0 : 5; }
    std::string titleForRow(PickerView&, int row, int component) override {
        return component == 0 ? std::to_string(row) : std::string(1, static_cast<char>('a' + row));
    }
    void didSelectRow(PickerView&, int row, int component) override { turns.emplace_back(row, component); }
};

class PickerViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock->setTimeZone("Asia/Shanghai");
        window = Window::create({0, 0, 320, 480});
    }
    // Drags a wheel by `rows` rows (a finger moving up turns to later rows),
    // slowly, holds still and lets go; waits until the wheel rests.
    void turn(View& view, gfx::Rect wheel, double rows) {
        Finger finger(*window, clock);
        gfx::Point from = view.convertPointToView({wheel.midX(), wheel.midY()}, nullptr);
        finger.down(from);
        finger.moveTo({from.x, from.y - rows * PickerView::kRowHeight}, 40);
        finger.hold(20);
        finger.up();
        settle();
    }
    void settle() { Finger::wait(clock, 120); }
    std::shared_ptr<base::Date> local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        base::Calendar calendar("en_US_POSIX");
        base::CalendarComponents c;
        c.year = y;
        c.month = mo;
        c.day = d;
        c.hour = h;
        c.minute = mi;
        c.second = s;
        return calendar.dateFromComponents(c);
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
};

TEST_F(PickerViewTest, ADragComesToRestOnARowAndOnlyTheFingerIsReported) {
    auto picker = PickerView::create({0, 100, 320, PickerView::kDefaultHeight});
    window->addSubview(picker);
    auto wheels = std::make_shared<Wheels>();
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    picker->setShowsSelectionIndicator(true);
    ASSERT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 20);
    EXPECT_EQ(picker->titleForRow(3, 1), "d");
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);

    turn(*picker, picker->rectForComponent(0), 2.4);
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_FALSE(picker->isTurning(0));
    ASSERT_EQ(wheels->turns, (std::vector<std::pair<int, int>>{{2, 0}}));

    turn(*picker, picker->rectForComponent(1), 9);  // past the last row
    EXPECT_EQ(picker->selectedRowInComponent(1), 4);
    EXPECT_EQ(wheels->turns.back(), std::make_pair(4, 1));

    turn(*picker, picker->rectForComponent(1), 0.3);  // springs back: no turn
    EXPECT_EQ(picker->selectedRowInComponent(1), 4);
    EXPECT_EQ(wheels->turns.size(), 2u);

    picker->selectRow(7, 0, true);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7);
    settle();
    picker->selectRow(99, 1, false);
    EXPECT_EQ(picker->selectedRowInComponent(1), 4);
    EXPECT_EQ(wheels->turns.size(), 2u) << "a selection by code is not reported";

    // The row under the band is the selected one after an animated selection.
    turn(*picker, picker->rectForComponent(0), 1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 8);

    wheels->rows0 = 5;
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 5);
    EXPECT_EQ(picker->selectedRowInComponent(0), 4) << "kept within the rows";
}

TEST_F(PickerViewTest, TheDatePickerTurnsWithinItsBoundsAndReadsOutGregorianFields) {
    auto picker = DatePicker::create({0, 100, 320, PickerView::kDefaultHeight});
    window->addSubview(picker);
    picker->setLocale("zh_CN");
    picker->setMinimumDate(local(1900, 1, 1));
    picker->setMaximumDate(local(2026, 12, 16, 10, 47));
    picker->setDate(*local(2000, 2, 29));
    int changes = 0;
    picker->addHandler(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
    auto& wheels = picker->pickerView();
    EXPECT_EQ(wheels.superview(), picker);
    EXPECT_EQ(wheels.convertRectToView(wheels.bounds(), nullptr).origin.y, 100)
        << "the wheels sit where the picker is, so their changes are drawn there";
    EXPECT_EQ(wheels.numberOfRowsInComponent(0), 2026 - 1900 + 1);
    EXPECT_EQ(wheels.titleForRow(0, 0), "1900年");
    EXPECT_EQ(wheels.numberOfRowsInComponent(2), 29);
    EXPECT_EQ(changes, 0) << "setting sends nothing";

    struct Case {
        int component;
        double rows;
        DatePicker::Fields want;
    } cases[] = {
        {0, -1, {1999, 2, 28}},    // no 29th: the last day of February
        {2, -3, {1999, 2, 25}},
        {1, 10, {1999, 12, 25}},
        {0, 40, {2026, 12, 16}},   // beyond the maximum: turns back to it
        {0, -200, {1900, 12, 16}}, // before the first row: the first year
    };
    int expected = 0;
    for (const auto& c : cases) {
        turn(*picker, wheels.rectForComponent(c.component), c.rows);
        ++expected;
        auto f = picker->fields();
        EXPECT_EQ(std::make_tuple(f.year, f.month, f.day), std::make_tuple(c.want.year, c.want.month, c.want.day))
            << "turning " << c.component << " by " << c.rows;
        EXPECT_EQ(changes, expected);
        EXPECT_EQ(wheels.selectedRowInComponent(0), f.year - 1900);
        EXPECT_EQ(wheels.selectedRowInComponent(2), f.day - 1);
    }
    EXPECT_EQ(picker->fields().hour, 10) << "date mode keeps the time of the day once clamped to the maximum";

    picker->setDate(*local(1800, 5, 5));
    EXPECT_EQ(picker->fields().year, 1900);
    EXPECT_EQ(picker->fields().month, 1);
}

TEST_F(PickerViewTest, TheDateAndTimePickerStepsByItsIntervalFromItsMinimum) {
    auto picker = DatePicker::create({0, 100, 320, PickerView::kDefaultHeight});
    window->addSubview(picker);
    picker->setLocale("zh_CN");
    picker->setDatePickerMode(DatePicker::Mode::DateAndTime);
    picker->setMinuteInterval(10);
    auto minimum = local(2026, 12, 16, 10, 50, 33);
    picker->setMinimumDate(minimum);
    picker->setMaximumDate(local(2027, 1, 16, 10, 50, 33));
    picker->setDate(*minimum);
    int changes = 0;
    picker->addHandler(ControlEvent::ValueChanged, [&](Control&) { ++changes; });
    auto& wheels = picker->pickerView();
    EXPECT_EQ(wheels.numberOfRowsInComponent(0), 32);
    EXPECT_EQ(wheels.titleForRow(0, 0), "12月16日 周三");
    EXPECT_EQ(wheels.numberOfRowsInComponent(2), 6);
    EXPECT_EQ(wheels.titleForRow(5, 2), "50");
    EXPECT_EQ(wheels.selectedRowInComponent(2), 5);

    turn(*picker, wheels.rectForComponent(1), 2);
    auto f = picker->fields();
    EXPECT_EQ(std::make_tuple(f.day, f.hour, f.minute, f.second), std::make_tuple(16, 12, 50, 0));
    EXPECT_EQ(changes, 1);

    turn(*picker, wheels.rectForComponent(2), -3);
    f = picker->fields();
    EXPECT_EQ(std::make_tuple(f.hour, f.minute), std::make_tuple(12, 20));

    turn(*picker, wheels.rectForComponent(1), -5);  // 07:20 is before the minimum
    EXPECT_EQ(picker->date()->timeIntervalSince1970(), minimum->timeIntervalSince1970());
    EXPECT_EQ(wheels.selectedRowInComponent(1), 10);
    EXPECT_EQ(wheels.selectedRowInComponent(2), 5);

    turn(*picker, wheels.rectForComponent(0), 40);  // past the last day
    f = picker->fields();
    EXPECT_EQ(std::make_tuple(f.year, f.month, f.day, f.hour, f.minute), std::make_tuple(2027, 1, 16, 10, 50));
    EXPECT_EQ(changes, 4);
}

} // namespace
} // namespace ui
