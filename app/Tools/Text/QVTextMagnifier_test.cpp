#include "app/Tools/Text/QVTextMagnifier.h"

#include <gtest/gtest.h>

#include "platform/base/Application.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/OffscreenHost.h"

namespace {

TEST(QVTextMagnifierTest, KindsHaveTheirSizesAndOthersAreNotMade) {
    EXPECT_FALSE(QVTextMagnifier::magnifierWithType(2));
    EXPECT_FALSE(QVTextMagnifier::magnifierWithType(-1));
    auto caret = QVTextMagnifier::magnifierWithType(QVTextMagnifierTypeCaret);
    auto ranged = QVTextMagnifier::magnifierWithType(QVTextMagnifierTypeRanged);
    ASSERT_TRUE(caret && ranged);
    EXPECT_EQ(caret->sizeThatFits({1, 1}), (gfx::Size{127, 127}));
    EXPECT_EQ(caret->contentView()->frame(), (gfx::Rect{7, 7, 113, 113}));
    EXPECT_EQ(caret->snapshotSize(), (gfx::Size{94, 94}));
    EXPECT_EQ(ranged->sizeThatFits({}), (gfx::Size{141, 60}));
    // At scale 2 the 6-point inset sits on a pixel middle: 6.25.
    EXPECT_EQ(ranged->contentView()->frame(), (gfx::Rect{6.25, 6.25, 128.5, 32}));
    EXPECT_EQ(ranged->snapshotSize(), (gfx::Size{107, 26}));
    EXPECT_EQ(ranged->anchorPoint(), (gfx::Point{0.5, 1.2}));
}

TEST(QVTextMagnifierTest, EffectWindowComesAfterLaunchAndNeverPhotographsItself) {
    // Before launching has finished there is none.
    if (!base::Application::shared().hasFinishedLaunching()) {
        EXPECT_FALSE(QVTextEffectWindow::sharedWindow());
        base::Application::shared().raise(base::AppEvent::DidFinishLaunching);
    }
    auto effect = QVTextEffectWindow::sharedWindow();
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect, QVTextEffectWindow::sharedWindow());
    EXPECT_FALSE(effect->userInteractionEnabled());

    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setBackgroundColor(gfx::Color(0, 0, 1, 1));
    host->setWindow(window);
    window->makeKeyAndVisible();
    // Something red in the effect window, right where the capture looks.
    auto red = ui::View::create({100, 100, 200, 200});
    red->setBackgroundColor(gfx::Color(1, 0, 0, 1));
    effect->addSubview(red);

    auto caret = QVTextMagnifier::magnifierWithType(QVTextMagnifierTypeCaret);
    caret->setHostView(window);
    caret->setHostCaptureCenter({200, 200});
    caret->setHostPopoverCenter({200, 5});
    effect->showMagnifier(caret);
    EXPECT_EQ(caret->superview(), effect);
    EXPECT_GT(effect->windowLevel(), window->windowLevel());
    ASSERT_TRUE(caret->snapshot());
    const auto& bitmap = caret->snapshot()->bitmap();
    auto middle = bitmap.pixel(bitmap.width() / 2, bitmap.height() / 2);
    EXPECT_GT(middle.blue, 0.9);
    EXPECT_LT(middle.red, 0.1);
    // Pushed down from the top edge: its centre at least 10 points down.
    EXPECT_GE(effect->_correctedCenter({200, 2}, *caret, 0).y, 10);
    auto ranged = QVTextMagnifier::magnifierWithType(QVTextMagnifierTypeRanged);
    EXPECT_GE(effect->_correctedCenter({200, 2}, *ranged, 0).y, 60);

    // While capture is off, the placeholder shows instead.
    caret->setCaptureDisabled(true);
    effect->moveMagnifier(caret);
    const auto& placeholder = caret->snapshot()->bitmap();
    EXPECT_NEAR(placeholder.pixel(1, 1).alpha, 0.8, 0.01);
    red->removeFromSuperview();
    caret->removeFromSuperview();
    window->setHidden(true);
}

} // namespace
