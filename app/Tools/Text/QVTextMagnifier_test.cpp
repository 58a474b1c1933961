#include "app/Tools/Text/QVTextMagnifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/base/Application.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Keyboard.h"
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

// The bubble (141 x 60, its centre 1.2 heights below its top) is kept whole
// inside a 375 x 667 window at each edge and corner, upright and turned.
TEST(QVTextMagnifierTest, TheBubbleStaysInsideTheWindowOnEveryEdge) {
    ui::Keyboard::shared().dismiss();
    auto effect = std::make_shared<QVTextEffectWindow>(gfx::Rect{0, 0, 375, 667});
    ASSERT_EQ(effect->_keyboardDirection(), 0);
    auto ranged = QVTextMagnifier::magnifierWithType(QVTextMagnifierTypeRanged);
    struct Case {
        const char* what;
        double rotation;
        gfx::Point asked, kept;
    };
    const double quarter = M_PI / 2;
    const std::vector<Case> cases = {
        {"in the middle", 0, {180, 300}, {180, 300}},
        {"at the top", 0, {180, 5}, {180, 72}},
        {"at the bottom", 0, {180, 700}, {180, 679}},
        {"at the left", 0, {3, 300}, {70.5, 300}},
        {"at the right", 0, {374, 300}, {304.5, 300}},
        {"in the top left corner", 0, {0, 0}, {70.5, 72}},
        {"in the bottom right corner", 0, {375, 767}, {304.5, 679}},
        {"turned right, at the right", quarter, {374, 300}, {303, 300}},
        {"turned right, at the top left", quarter, {-40, 5}, {-12, 70.5}},
        {"turned right, at the bottom", quarter, {200, 667}, {200, 596.5}},
        {"upside down, at the bottom left", 2 * quarter, {0, 667}, {70.5, 595}},
        {"upside down, at the top right", 2 * quarter, {375, -30}, {304.5, -12}},
        {"turned left, at the top left", -quarter, {0, 0}, {72, 70.5}},
        {"turned left, at the bottom right", 3 * quarter, {400, 667}, {387, 596.5}},
    };
    for (const auto& c : cases) {
        gfx::Point kept = effect->_correctedCenter(c.asked, *ranged, c.rotation);
        EXPECT_NEAR(kept.x, c.kept.x, 1e-9) << c.what;
        EXPECT_NEAR(kept.y, c.kept.y, 1e-9) << c.what;
        // Placed there and turned, the bubble's frame lies inside the window.
        ranged->setTransform(gfx::AffineTransform::rotation(c.rotation));
        ranged->setCenter(kept);
        gfx::Rect frame = ranged->frame();
        EXPECT_GE(frame.minX(), -1e-9) << c.what;
        EXPECT_GE(frame.minY(), -1e-9) << c.what;
        EXPECT_LE(frame.maxX(), 375 + 1e-9) << c.what;
        EXPECT_LE(frame.maxY(), 667 + 1e-9) << c.what;
    }
    // The lens keeps its own rule: 10 points from the edge it points away from.
    auto caret = QVTextMagnifier::magnifierWithType(QVTextMagnifierTypeCaret);
    EXPECT_EQ(effect->_correctedCenter({0, 0}, *caret, 0), (gfx::Point{0, 10}));
    EXPECT_EQ(effect->_correctedCenter({400, 300}, *caret, quarter), (gfx::Point{365, 300}));
}

} // namespace
