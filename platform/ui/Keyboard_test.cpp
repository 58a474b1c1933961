#include "platform/ui/Keyboard.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "platform/base/PropertyObserver.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace ui {
namespace {

class FrameWatcher : public base::PropertyObserver {
public:
    std::vector<gfx::Rect> frames;
    void propertyDidChange(base::Object&, std::string_view key, const base::ObjectPtr&,
                           const base::ObjectPtr& newValue) override {
        auto value = std::dynamic_pointer_cast<base::Value>(newValue);
        if (key == "frame" && value) frames.push_back(*value->get<gfx::Rect>());
    }
};

class RefusingToEnd : public TextFieldDelegate {
public:
    bool textFieldShouldEndEditing(TextField&) override { return false; }
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = OffscreenHost::create();
        window = Window::create({0, 0, 375, 667});
        scroll = ScrollView::create({0, 0, 375, 667});
        scroll->setContentSize({375, 2000});
        window->addSubview(scroll);
        field = TextField::create({20, 100, 300, 40});
        scroll->addSubview(field);
        host->setWindow(window);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        field->setDelegate({});
        window->endEditing(true);
        testing::Finger::wait(clock, 30);
        window->setHidden(true);
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<OffscreenHost> host;
    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<TextField> field;
};

TEST_F(KeyboardTest, TheHostViewsGeometryIsObservable) {
    auto watcher = std::make_shared<FrameWatcher>();
    auto hostView = Keyboard::shared().hostView();
    base::setPropertyObserver(*hostView, watcher);
    field->becomeFirstResponder();
    testing::Finger::wait(clock, 30);
    field->resignFirstResponder();
    testing::Finger::wait(clock, 30);
    base::setPropertyObserver(*hostView, nullptr);
    ASSERT_GE(watcher->frames.size(), 2u);
    EXPECT_NE(std::find(watcher->frames.begin(), watcher->frames.end(), gfx::Rect{0, 451, 375, 216}),
              watcher->frames.end());
    EXPECT_EQ(watcher->frames.back(), (gfx::Rect{0, 667, 375, 216}));
}

TEST_F(KeyboardTest, DraggingAScrollViewThatDismissesOnDragEndsEditing) {
    struct Case {
        ScrollViewKeyboardDismissMode mode;
        double toY;  // where the finger goes (the keyboard's top is at 451)
        bool stillEditing;
    };
    for (Case c : {Case{ScrollViewKeyboardDismissMode::None, 200, true},
                   Case{ScrollViewKeyboardDismissMode::OnDrag, 250, false},
                   Case{ScrollViewKeyboardDismissMode::Interactive, 300, true},
                   Case{ScrollViewKeyboardDismissMode::Interactive, 500, false}}) {
        scroll->setContentOffset({0, 0});
        scroll->setKeyboardDismissMode(c.mode);
        ASSERT_TRUE(field->becomeFirstResponder());
        testing::Finger::wait(clock, 30);
        testing::Finger finger(*window, clock);
        finger.down({200, 200});
        finger.moveTo({200, c.toY}, 10);
        finger.up();
        testing::Finger::wait(clock, 60);
        EXPECT_EQ(field->isEditing(), c.stillEditing) << static_cast<int>(c.mode) << " " << c.toY;
        EXPECT_EQ(Keyboard::shared().isVisible(), c.stillEditing);
        window->endEditing(true);
        testing::Finger::wait(clock, 30);
    }
}

TEST_F(KeyboardTest, EndEditingAsksUnlessForced) {
    auto refusing = std::make_shared<RefusingToEnd>();
    field->setDelegate(refusing);
    field->becomeFirstResponder();
    auto other = TextField::create({20, 200, 300, 40});
    scroll->addSubview(other);
    EXPECT_FALSE(other->becomeFirstResponder());  // the first one will not let go
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(other->endEditing(false));  // nothing edits inside it
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(window->firstResponder());
    EXPECT_FALSE(field->isEditing());
    testing::Finger::wait(clock, 30);
    EXPECT_FALSE(Keyboard::shared().isVisible());
    // Handing over from one field to the other keeps the keyboard up, without new show notifications.
    field->setDelegate({});
    field->becomeFirstResponder();
    testing::Finger::wait(clock, 30);
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_FALSE(field->isEditing());
}

TEST_F(KeyboardTest, AnotherKeyWindowPutsTheKeyboardAwayAndReloadingShowsNewAccessories) {
    field->becomeFirstResponder();
    testing::Finger::wait(clock, 30);
    auto bar = View::create({0, 0, 375, 44});
    field->setInputAccessoryView(bar);
    field->reloadInputViews();
    testing::Finger::wait(clock, 30);
    EXPECT_EQ(Keyboard::shared().frame(), (gfx::Rect{0, 667 - 260, 375, 260}));
    auto alert = Window::create({0, 0, 375, 667});
    alert->setWindowLevel(Window::kLevelAlert);
    alert->makeKeyAndVisible();
    EXPECT_FALSE(Keyboard::shared().isVisible());
    EXPECT_TRUE(field->isFirstResponder());  // still first in its own window
    alert->setHidden(true);  // the key status goes back, and the keyboard with it
    EXPECT_TRUE(Keyboard::shared().isVisible());
}

TEST_F(KeyboardTest, AWindowGoingAwayTakesItsKeyboardWithIt) {
    auto other = Window::create({0, 0, 375, 667});
    auto otherField = TextField::create({20, 100, 300, 40});
    other->addSubview(otherField);
    other->makeKeyAndVisible();
    ASSERT_TRUE(otherField->becomeFirstResponder());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    otherField.reset();
    other.reset();
    EXPECT_FALSE(Keyboard::shared().isVisible());
    testing::Finger::wait(clock, 30);
    EXPECT_TRUE(Keyboard::shared().window()->hidden());
}

} // namespace
} // namespace ui
