#include <gtest/gtest.h>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/base/ClassRegistration.h"
#include "platform/base/Clock.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextMeasurer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/CapturedLog.h"

namespace {

// A bar item's target, callable by selector.
class BarItemTestTarget : public base::Object {
    QV_CLASS(BarItemTestTarget, base::Object)
    int taps = 0;
    base::ObjectPtr sender;
    void done(const base::ObjectPtr& from) {
        ++taps;
        sender = from;
    }
};

} // namespace

QV_REGISTER_CLASS(BarItemTestTarget, QV_METHOD_AS(done, "done:"))

namespace ui {
namespace {

using namespace std::chrono_literals;
using Kind = PointerEvent::Kind;

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override { window = Window::create({0, 0, 375, 667}); }
    void send(Kind kind, gfx::Point at) {
        clock.advance(16ms);
        window->handlePointerEvent({kind, at, base::Clock::now()});
    }
    void tap(gfx::Point at) {
        send(Kind::Down, at);
        send(Kind::Up, at);
        clock.advance(1s);
    }
    int countValueChanges(Control& control) {
        auto count = std::make_shared<int>(0);
        counters.push_back(count);
        control.addHandler(ControlEvent::ValueChanged, [count](Control&) { ++*count; });
        return static_cast<int>(counters.size()) - 1;
    }
    int changes(int counter) const { return *counters[static_cast<std::size_t>(counter)]; }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::vector<std::shared_ptr<int>> counters;
};

// Lays every text out as lines of 10 points per character and 20 high, and
// remembers how it was asked.
class FakeMeasurer : public typeset::TextMeasurer {
public:
    typeset::TextLayout layout(std::string_view text, std::shared_ptr<const typeset::Font>, gfx::Size maxSize,
                               typeset::LineBreakMode mode, int numberOfLines) const override {
        lastMode = mode;
        lastLines = numberOfLines;
        lastMax = maxSize;
        typeset::TextLayout out;
        out.size = {10.5 * static_cast<double>(text.size()), 20.2};
        return out;
    }
    mutable typeset::LineBreakMode lastMode{};
    mutable int lastLines = -1;
    mutable gfx::Size lastMax;
};

TEST_F(ControlsTest, ALabelMeasuresThroughTheCurrentMeasurer) {
    auto label = Label::create({0, 0, 100, 40});
    label->setText("abcd");
    label->setNumberOfLines(2);
    label->setLineBreakMode(typeset::LineBreakMode::TruncateMiddle);
    auto fake = std::make_shared<FakeMeasurer>();
    typeset::TextMeasurer::setCurrent(fake);
    gfx::Size fits = label->sizeThatFits({80, 0});
    typeset::TextMeasurer::setCurrent(nullptr);
    EXPECT_EQ(fits, (gfx::Size{42, 21})) << "rounded up";
    EXPECT_EQ(fake->lastMode, typeset::LineBreakMode::TruncateMiddle);
    EXPECT_EQ(fake->lastLines, 2);
    EXPECT_EQ(fake->lastMax.width, 80);
    EXPECT_TRUE(std::isinf(fake->lastMax.height)) << "no height limit";

    // With the real measurer: one line stays one line high; any number of lines wraps.
    label->setText("第 1 行 第 2 行 第 3 行 第 4 行 第 5 行");
    label->setFont(typeset::Font::systemFont(15));
    label->setNumberOfLines(1);
    double oneLine = label->sizeThatFits({100, 0}).height;
    label->setNumberOfLines(0);
    double wrapped = label->sizeThatFits({100, 0}).height;
    EXPECT_GT(oneLine, 15);
    EXPECT_GT(wrapped, 2 * oneLine);
    EXPECT_EQ(label->displayedText(), "第 1 行 第 2 行 第 3 行 第 4 行 第 5 行");
    EXPECT_FALSE(label->userInteractionEnabled());
}

TEST_F(ControlsTest, AButtonShowsWhatItsStateHas) {
    auto button = Button::create(ButtonType::Custom, {0, 0, 200, 50});
    button->setTitle("普通");
    button->setTitle("选中", ControlState::Selected);
    button->setTitleColor(gfx::Color::redColor());
    button->setTitleColor(gfx::Color::blueColor(), ControlState::Highlighted);
    const struct {
        bool highlighted, selected, enabled;
        const char* title;
        gfx::Color color;
    } cases[] = {
        {false, false, true, "普通", gfx::Color::redColor()},
        {true, false, true, "普通", gfx::Color::blueColor()},
        {false, true, true, "选中", gfx::Color::redColor()},
        {true, true, true, "选中", gfx::Color::redColor()},  // highlighted|selected falls back to selected, then normal
        {false, false, false, "普通", gfx::Color::redColor()},
    };
    for (const auto& c : cases) {
        button->setHighlighted(c.highlighted);
        button->setSelected(c.selected);
        button->setEnabled(c.enabled);
        EXPECT_EQ(button->currentTitle(), c.title);
        EXPECT_EQ(button->currentTitleColor(), c.color) << c.title;
        EXPECT_EQ(button->titleLabel()->text(), c.title);
        EXPECT_EQ(button->displayedText(), c.title);
    }
    EXPECT_EQ(button->titleForState(ControlState::Disabled), "普通");
}

TEST_F(ControlsTest, AButtonLaysItsImageLeftOfItsTitleWithinItsInsets) {
    auto button = Button::create(ButtonType::Custom, {0, 0, 200, 60});
    gfx::Bitmap pixels(20, 20);
    pixels.fill(gfx::Color::redColor());
    auto image = gfx::Image::withBitmap(std::move(pixels));
    ASSERT_TRUE(image);
    button->setImage(image);
    button->setTitle("提交");
    button->layoutIfNeeded();
    gfx::Rect imageFrame = button->imageView()->frame();
    gfx::Rect titleFrame = button->titleLabel()->frame();
    EXPECT_EQ(imageFrame.size, (gfx::Size{20, 20}));
    EXPECT_DOUBLE_EQ(imageFrame.maxX(), titleFrame.origin.x);
    EXPECT_NEAR(imageFrame.origin.x + (titleFrame.maxX() - imageFrame.origin.x) / 2, 100, 0.01) << "centred as a pair";
    EXPECT_NEAR(imageFrame.midY(), 30, 0.01);

    button->setContentEdgeInsets({0, 40, 0, 0});
    button->setTitleEdgeInsets({0, 10, 0, 0});
    button->layoutIfNeeded();
    EXPECT_NEAR(button->imageView()->frame().origin.x, imageFrame.origin.x + 20, 0.01);
    EXPECT_NEAR(button->titleLabel()->frame().origin.x, titleFrame.origin.x + 25, 0.01);

    gfx::Size fits = button->sizeThatFits({0, 0});
    EXPECT_EQ(fits.width, std::ceil(20 + titleFrame.size.width + 40));
}

// A button that takes touches well outside its bounds.
class WideButton : public Button {
public:
    using Button::Button;
    bool pointInside(gfx::Point point, const Event*) const override {
        return bounds().insetBy(-30, -30).contains(point);
    }
};

TEST_F(ControlsTest, AnOverriddenPointInsideWidensWhereAButtonIsHit) {
    auto button = std::make_shared<WideButton>(ButtonType::Custom, gfx::Rect{100, 100, 40, 40});
    window->addSubview(button);
    int taps = 0;
    button->addHandler(ControlEvent::TouchUpInside, [&](Control&) { ++taps; });
    tap({90, 90});
    tap({60, 60});
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlsTest, ASwitchFlipsOnATapOrADragAcross) {
    auto toggle = Switch::create({10, 10, 0, 0});
    window->addSubview(toggle);
    EXPECT_EQ(toggle->frame().size, Switch::kSize);
    int counter = countValueChanges(*toggle);
    tap({30, 25});
    EXPECT_TRUE(toggle->isOn());
    tap({30, 25});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes(counter), 2);

    send(Kind::Down, {15, 25});
    send(Kind::Move, {40, 25});
    send(Kind::Move, {70, 25});
    send(Kind::Up, {70, 25});
    EXPECT_TRUE(toggle->isOn());
    // A drag back to where it was changes nothing.
    clock.advance(1s);
    send(Kind::Down, {50, 25});
    send(Kind::Move, {20, 25});
    send(Kind::Move, {55, 25});
    send(Kind::Up, {55, 25});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes(counter), 3);

    toggle->setOn(false);
    EXPECT_EQ(changes(counter), 3) << "setting it sends nothing";
}

TEST_F(ControlsTest, ASliderFollowsADragThatStartsOnItsThumb) {
    auto slider = Slider::create({0, 100, 228, 34});
    window->addSubview(slider);
    slider->setMinimumValue(0);
    slider->setMaximumValue(200);
    int counter = countValueChanges(*slider);

    tap({200, 117});  // the track, not the thumb
    EXPECT_EQ(slider->value(), 0);

    send(Kind::Down, {14, 117});  // the thumb's middle
    send(Kind::Move, {114, 117});
    EXPECT_DOUBLE_EQ(slider->value(), 100);
    send(Kind::Move, {400, 117});
    send(Kind::Up, {400, 117});
    EXPECT_DOUBLE_EQ(slider->value(), 200);
    EXPECT_EQ(changes(counter), 2);

    slider->setContinuous(false);
    clock.advance(1s);
    send(Kind::Down, {214, 117});
    send(Kind::Move, {114, 117});
    send(Kind::Move, {64, 117});
    EXPECT_EQ(changes(counter), 2);
    send(Kind::Up, {64, 117});
    EXPECT_EQ(changes(counter), 3);
    EXPECT_DOUBLE_EQ(slider->value(), 50);

    slider->setValue(500);
    EXPECT_EQ(slider->value(), 200);
}

TEST_F(ControlsTest, APageControlStepsTowardsTheTappedSide) {
    auto pages = PageControl::create({0, 0, 200, 37});
    window->addSubview(pages);
    pages->setNumberOfPages(3);
    int counter = countValueChanges(*pages);
    tap({150, 18});
    tap({150, 18});
    tap({150, 18});
    EXPECT_EQ(pages->currentPage(), 2);
    tap({20, 18});
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(changes(counter), 3);
    EXPECT_EQ(PageControl::sizeForNumberOfPages(3), (gfx::Size{39, 37}));

    pages->setHidesForSinglePage(true);
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->hidden());
    EXPECT_EQ(pages->currentPage(), 0);
}

TEST_F(ControlsTest, ASpinnerShowsOnlyWhileItTurns) {
    const ActivityIndicatorStyle styles[] = {ActivityIndicatorStyle::WhiteLarge, ActivityIndicatorStyle::White,
                                             ActivityIndicatorStyle::Gray};
    for (auto style : styles) {
        auto spinner = ActivityIndicatorView::create(style);
        window->addSubview(spinner);
        EXPECT_EQ(spinner->bounds().size, ActivityIndicatorView::sizeForStyle(style));
        EXPECT_TRUE(spinner->hidden());
        spinner->startAnimating();
        EXPECT_FALSE(spinner->hidden());
        int before = spinner->phase();
        clock.advance(250ms);
        EXPECT_EQ(spinner->phase(), (before + 3) % 12);
        spinner->stopAnimating();
        EXPECT_TRUE(spinner->hidden());
        clock.advance(250ms);
        EXPECT_EQ(spinner->phase(), (before + 3) % 12);
        spinner->setHidesWhenStopped(false);
        EXPECT_FALSE(spinner->hidden());
    }
    EXPECT_EQ(ActivityIndicatorView::sizeForStyle(ActivityIndicatorStyle::WhiteLarge), (gfx::Size{37, 37}));

    auto progress = ProgressView::create();
    progress->setProgress(1.5);
    EXPECT_EQ(progress->progress(), 1);
    progress->setProgress(-1);
    EXPECT_EQ(progress->progress(), 0);
}

TEST_F(ControlsTest, NonFiniteValuesAreRefusedAndLoggedLeavingTheLastGoodOne) {
    auto slider = Slider::create({0, 100, 228, 34});
    slider->setMaximumValue(10);
    auto progress = ProgressView::create();
    auto scroll = ScrollView::create({0, 0, 320, 480});
    scroll->setContentSize({640, 2000});
    window->addSubview(scroll);
    struct Setter {
        const char* name;
        std::function<void(double)> set;
        std::function<double()> get;
        double good;
    };
    const Setter setters[] = {
        {"slider", [&](double v) { slider->setValue(v); }, [&] { return slider->value(); }, 4},
        {"progress", [&](double v) { progress->setProgress(v); }, [&] { return progress->progress(); }, 0.25},
        {"offset y", [&](double v) { scroll->setContentOffset({0, v}); }, [&] { return scroll->contentOffset().y; }, 300},
        {"offset x", [&](double v) { scroll->setContentOffset({v, 300}); }, [&] { return scroll->contentOffset().x; }, 0},
        {"animated offset", [&](double v) { scroll->setContentOffset({0, v}, true); },
         [&] { return scroll->contentOffset().y; }, 300},
    };
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (const auto& setter : setters) {
        setter.set(setter.good);
        for (double value : bad) {
            testing::CapturedLog log;
            setter.set(value);
            clock.advance(500ms);  // an animated offset would have run its course
            EXPECT_EQ(setter.get(), setter.good) << setter.name << " " << value;
            EXPECT_TRUE(log.contains("refused")) << setter.name << " " << value;
        }
    }
}

TEST(BarButtonItemTest, ItemsSendTheirActionToALiveTarget) {
    auto target = std::make_shared<BarItemTestTarget>();
    auto item = BarButtonItem::withTitle("完成", BarButtonItemStyle::Done, target, base::Selector::named("done:"));
    EXPECT_TRUE(item->sendAction());
    EXPECT_EQ(target->taps, 1);
    EXPECT_EQ(target->sender, item);
    item->setEnabled(false);
    EXPECT_FALSE(item->sendAction());
    item->setEnabled(true);
    target.reset();
    EXPECT_FALSE(item->sendAction()) << "the item does not keep its target";
    EXPECT_EQ(item->target(), nullptr);

    auto fixed = BarButtonItem::fixedSpace(-5);
    EXPECT_EQ(fixed->systemItem(), BarButtonSystemItem::FixedSpace);
    EXPECT_EQ(fixed->width(), -5);
    EXPECT_EQ(BarButtonItem::flexibleSpace()->systemItem(), BarButtonSystemItem::FlexibleSpace);
    auto custom = BarButtonItem::withCustomView(Button::create());
    EXPECT_TRUE(custom->customView());
    EXPECT_FALSE(custom->sendAction());
}

} // namespace
} // namespace ui
