#include "app/Tools/Text/QVTextKeyboardManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/Tools/QVKeyboardVisibility.h"
#include "app/Tools/Text/QVTextInput.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

class KeyboardManagerTestObserver : public QVTextKeyboardObserver {
public:
    void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) override {
        reports.push_back(transition);
    }
    std::vector<QVTextKeyboardTransition> reports;
};

class QVTextKeyboardManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = ui::OffscreenHost::create();
        window = ui::Window::create({0, 0, 375, 667});
        field = ui::TextField::create({20, 100, 300, 40});
        window->addSubview(field);
        host->setWindow(window);
        window->makeKeyAndVisible();
        QVTextKeyboardManager::defaultManager().addObserver(observer);
    }
    void TearDown() override {
        window->endEditing(true);
        settle();
        window->setHidden(true);
    }
    void settle(int frames = 40) {
        for (int i = 0; i < frames; ++i) {
            clock.advance(16ms);
            base::RunLoop::main().runPending();
        }
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<ui::OffscreenHost> host;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<KeyboardManagerTestObserver> observer = std::make_shared<KeyboardManagerTestObserver>();
};

TEST_F(QVTextKeyboardManagerTest, ReportsEachKeyboardMoveOnce) {
    auto& manager = QVTextKeyboardManager::defaultManager();
    field->becomeFirstResponder();
    settle();
    // A will- and a did-change with one end frame: one report.
    ASSERT_EQ(observer->reports.size(), 1u);
    const auto& up = observer->reports[0];
    EXPECT_FALSE(up.fromVisible);
    EXPECT_TRUE(up.toVisible);
    // From just below the screen (as tall as it was last time, if it was up before).
    EXPECT_DOUBLE_EQ(up.fromFrame.origin.y, 667);
    EXPECT_DOUBLE_EQ(up.fromFrame.size.width, 375);
    EXPECT_EQ(up.toFrame, (gfx::Rect{0, 667 - ui::Keyboard::kHeight, 375, ui::Keyboard::kHeight}));
    EXPECT_DOUBLE_EQ(up.animationDuration, ui::Keyboard::kAnimationDuration);
    EXPECT_EQ(up.animationCurve, ui::Keyboard::kAnimationCurve);
    EXPECT_EQ(up.animationOption, static_cast<std::uint64_t>(ui::Keyboard::kAnimationCurve) << 16);
    EXPECT_TRUE(manager.isKeyboardVisible());
    EXPECT_EQ(manager.keyboardFrame(), up.toFrame);
    EXPECT_EQ(manager.keyboardWindow(), ui::Keyboard::shared().window());
    EXPECT_NE(manager.keyboardWindow(), window);  // only the keyboard's own window is taken

    // Dragged half way down without a notification, then off the window.
    QVTextKeyboardManager::moveKeyboardViewForTesting({0, 600, 375, ui::Keyboard::kHeight});
    QVTextKeyboardManager::moveKeyboardViewForTesting({0, 620, 375, ui::Keyboard::kHeight});
    EXPECT_EQ(observer->reports.size(), 1u);  // deferred to the next turn, coalesced
    settle(2);
    ASSERT_EQ(observer->reports.size(), 2u);
    EXPECT_EQ(observer->reports[1].toFrame.minY(), 620);
    EXPECT_TRUE(observer->reports[1].toVisible);
    EXPECT_EQ(observer->reports[1].animationDuration, 0);
    EXPECT_EQ(observer->reports[1].animationCurve, 0);
    EXPECT_EQ(observer->reports[1].animationOption, 0u);
    QVTextKeyboardManager::moveKeyboardViewForTesting({0, 667, 375, ui::Keyboard::kHeight});
    settle(2);
    ASSERT_EQ(observer->reports.size(), 3u);
    EXPECT_FALSE(observer->reports[2].toVisible);
    EXPECT_TRUE(observer->reports[2].fromVisible);
    EXPECT_FALSE(manager.isKeyboardVisible());
}

TEST_F(QVTextKeyboardManagerTest, ObserversAreHeldOnceAndWeakly) {
    auto& manager = QVTextKeyboardManager::defaultManager();
    auto twice = std::make_shared<KeyboardManagerTestObserver>();
    auto gone = std::make_shared<KeyboardManagerTestObserver>();
    manager.addObserver(twice);
    manager.addObserver(twice);
    manager.addObserver(nullptr);
    manager.addObserver(gone);
    std::weak_ptr<KeyboardManagerTestObserver> weakGone = gone;
    gone.reset();
    EXPECT_TRUE(weakGone.expired());
    QVTextKeyboardManager::moveKeyboardViewForTesting({0, 300, 375, 100});
    settle(2);
    EXPECT_EQ(twice->reports.size(), 1u);
    manager.removeObserver(twice);
    QVTextKeyboardManager::moveKeyboardViewForTesting({0, 667, 375, 100});
    settle(2);
    EXPECT_EQ(twice->reports.size(), 1u);
}

TEST_F(QVTextKeyboardManagerTest, ConvertsScreenRectanglesIntoViewsOfAnyWindow) {
    auto& manager = QVTextKeyboardManager::defaultManager();
    gfx::Rect keyboard{0, 451, 375, 216};
    EXPECT_EQ(manager.convertRect(keyboard, nullptr), keyboard);
    EXPECT_EQ(manager.convertRect(keyboard, window.get()), keyboard);
    EXPECT_EQ(manager.convertRect(keyboard, field.get()), (gfx::Rect{-20, 351, 375, 216}));

    auto other = ui::Window::create({0, 100, 375, 400});
    auto inner = ui::View::create({10, 50, 100, 100});
    other->addSubview(inner);
    other->makeVisible();
    EXPECT_EQ(manager.convertRect(keyboard, inner.get()), (gfx::Rect{-10, 301, 375, 216}));
    EXPECT_TRUE(QVTextRectIsNull(manager.convertRect(QVTextRectNull, inner.get())));
    other->setHidden(true);
}

} // namespace

TEST_F(QVTextKeyboardManagerTest, ErrorReportingAsksTheManagerWhetherTheKeyboardShows) {
    EXPECT_FALSE(QVKeyboardVisibility::isVisible());
    field->becomeFirstResponder();
    settle();
    EXPECT_TRUE(QVKeyboardVisibility::isVisible());
    // Dragged off the window without a notification: no longer on screen.
    QVTextKeyboardManager::moveKeyboardViewForTesting({0, 667, 375, ui::Keyboard::kHeight});
    settle(2);
    EXPECT_FALSE(QVKeyboardVisibility::isVisible());
    QVKeyboardVisibility::setVisibilityProvider([] { return true; });
    EXPECT_TRUE(QVKeyboardVisibility::isVisible());
    QVKeyboardVisibility::setVisibilityProvider({});
    EXPECT_FALSE(QVKeyboardVisibility::isVisible());
}
