#include "platform/ui/Compositor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/gfx/Context.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

class CountingView : public View {
public:
    using View::View;
    void draw(gfx::Context& context, const gfx::Rect& rect) override {
        ++draws;
        lastRect = rect;
        context.setFillColor(ink);
        context.fillRect({0, 0, 4, 4});
    }
    int draws = 0;
    gfx::Rect lastRect;
    gfx::Color ink = gfx::Color::redColor();
};

class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 100, 100});
        window->setBackgroundColor(gfx::Color::whiteColor());
        topLeft = std::make_shared<CountingView>(gfx::Rect{0, 0, 20, 20});
        bottomRight = std::make_shared<CountingView>(gfx::Rect{80, 80, 20, 20});
        window->addSubview(topLeft);
        window->addSubview(bottomRight);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<CountingView> topLeft, bottomRight;
};

TEST_F(CompositorTest, DrawsOnlyWhenSomethingChanged) {
    Compositor compositor(window, 2);
    EXPECT_TRUE(compositor.needsRender());
    EXPECT_TRUE(compositor.renderIfNeeded());
    EXPECT_EQ(compositor.bitmap().width(), 200);
    EXPECT_EQ(compositor.bitmap().height(), 200);
    EXPECT_EQ(topLeft->draws, 1);
    EXPECT_EQ(bottomRight->draws, 1);

    EXPECT_FALSE(compositor.needsRender());
    EXPECT_FALSE(compositor.renderIfNeeded());
    EXPECT_EQ(topLeft->draws, 1);
    EXPECT_EQ(compositor.framesRendered(), 1u);

    // Only the view whose area changed draws again, and only that area is repainted.
    topLeft->setNeedsDisplay();
    EXPECT_TRUE(compositor.renderIfNeeded());
    EXPECT_EQ(topLeft->draws, 2);
    EXPECT_EQ(bottomRight->draws, 1);
    EXPECT_EQ(compositor.lastDamage(), (gfx::Rect{0, 0, 40, 40}));
}

TEST_F(CompositorTest, PaintsTheTreeWithBackgroundsAndContent) {
    Compositor compositor(window, 2);
    bottomRight->setBackgroundColor(gfx::Color::blueColor());
    compositor.renderIfNeeded();
    auto pixel = [&](double x, double y) { return compositor.bitmap().pixel(int(x * 2), int(y * 2)); };
    EXPECT_TRUE(pixel(50, 50).isClose(gfx::Color::whiteColor()));
    EXPECT_TRUE(pixel(1, 1).isClose(gfx::Color::redColor()));      // topLeft's content
    EXPECT_TRUE(pixel(81, 81).isClose(gfx::Color::redColor()));     // bottomRight's content...
    EXPECT_TRUE(pixel(90, 90).isClose(gfx::Color::blueColor()));    // ...over its background
}

TEST_F(CompositorTest, ChangesRepaintOldAndNewPlaces) {
    Compositor compositor(window, 1);
    compositor.renderIfNeeded();
    auto pixel = [&](int x, int y) { return compositor.bitmap().pixel(x, y); };

    topLeft->setCenter({50, 50});  // content moves to 40...44
    EXPECT_TRUE(compositor.renderIfNeeded());
    EXPECT_TRUE(pixel(1, 1).isClose(gfx::Color::whiteColor()));
    EXPECT_TRUE(pixel(41, 41).isClose(gfx::Color::redColor()));
    EXPECT_EQ(compositor.lastDamage(), (gfx::Rect{0, 0, 60, 60}));

    topLeft->setHidden(true);
    EXPECT_TRUE(compositor.renderIfNeeded());
    EXPECT_TRUE(pixel(41, 41).isClose(gfx::Color::whiteColor()));

    // Changes a hidden view makes need no frame.
    topLeft->setNeedsDisplay();
    topLeft->setBackgroundColor(gfx::Color::greenColor());
    EXPECT_FALSE(compositor.renderIfNeeded());

    topLeft->setHidden(false);
    bottomRight->removeFromSuperview();
    EXPECT_TRUE(compositor.renderIfNeeded());
    EXPECT_TRUE(pixel(45, 45).isClose(gfx::Color::greenColor()));
    EXPECT_TRUE(pixel(85, 85).isClose(gfx::Color::whiteColor()));
}

TEST_F(CompositorTest, AlphaAndClippingApplyToSubtrees) {
    Compositor compositor(window, 1);
    auto clipper = View::create({50, 0, 10, 10});
    clipper->setClipsToBounds(true);
    auto wide = View::create({0, 0, 30, 10});
    wide->setBackgroundColor(gfx::Color::blackColor());
    clipper->addSubview(wide);
    window->addSubview(clipper);
    topLeft->setAlpha(0.5);
    topLeft->ink = gfx::Color::blackColor();
    compositor.renderIfNeeded();
    auto pixel = [&](int x, int y) { return compositor.bitmap().pixel(x, y); };
    EXPECT_TRUE(pixel(55, 5).isClose(gfx::Color::blackColor()));
    EXPECT_TRUE(pixel(65, 5).isClose(gfx::Color::whiteColor()));
    EXPECT_NEAR(pixel(1, 1).red, 0.5, 0.01);
}

// A translucent view is composed on its own, bounded by what its subtree
// paints: whatever reaches past its bounds still shows, at its alpha.
TEST_F(CompositorTest, ATranslucentSubtreeShowsWhateverReachesPastItsBounds) {
    Compositor compositor(window, 2);
    auto fading = View::create({30, 30, 10, 10});
    fading->setAlpha(0.5);
    fading->setBackgroundColor(gfx::Color::blackColor());
    // A subview past the right edge, itself translucent, with one of its own further down.
    auto right = View::create({20, 0, 10, 10});
    right->setAlpha(0.5);
    right->setBackgroundColor(gfx::Color::blackColor());
    auto below = View::create({0, 20, 10, 10});
    below->setBackgroundColor(gfx::Color::blackColor());
    right->addSubview(below);
    fading->addSubview(right);
    // A shape up and left of the view, its path reaching further up and left.
    auto shape = ShapeView::create({-25, -25, 10, 10});
    gfx::Path path;
    path.addRect({-5, -5, 10, 10});
    shape->setPath(path);
    shape->setFillColor(gfx::Color::blackColor());
    fading->addSubview(shape);
    window->addSubview(fading);
    compositor.renderIfNeeded();

    struct Case {
        const char* what;
        int x, y;  // pixels, at scale 2
        double red;
    } cases[] = {
        {"the view itself", 70, 70, 0.5},
        {"its translucent subview", 110, 70, 0.75},
        {"that subview's own subview", 110, 110, 0.75},
        {"the shape's path inside its bounds", 16, 16, 0.5},
        {"the shape's path outside its bounds", 4, 4, 0.5},
        {"the shape's bounds outside its path", 24, 24, 1.0},
        {"between them, nothing", 90, 110, 1.0},
        {"far off, nothing", 190, 190, 1.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(compositor.bitmap().pixel(c.x, c.y).red, c.red, 0.01) << c.what;
}

TEST_F(CompositorTest, LayoutHappensBeforeDrawing) {
    struct SplitView : View {
        using View::View;
        void layoutSubviews() override { subviews().front()->setFrame({0, 0, bounds().size.width / 2, 10}); }
    };
    auto split = std::make_shared<SplitView>(gfx::Rect{0, 50, 100, 10});
    auto half = View::create();
    half->setBackgroundColor(gfx::Color::blueColor());
    split->addSubview(half);
    window->addSubview(split);
    Compositor compositor(window, 1);
    compositor.renderIfNeeded();
    EXPECT_TRUE(compositor.bitmap().pixel(49, 55).isClose(gfx::Color::blueColor()));
    EXPECT_TRUE(compositor.bitmap().pixel(51, 55).isClose(gfx::Color::whiteColor()));

    split->setFrame({0, 50, 40, 10});
    EXPECT_TRUE(compositor.needsRender());
    compositor.renderIfNeeded();
    EXPECT_TRUE(compositor.bitmap().pixel(19, 55).isClose(gfx::Color::blueColor()));
    EXPECT_TRUE(compositor.bitmap().pixel(21, 55).isClose(gfx::Color::whiteColor()));
}

TEST_F(CompositorTest, ResizedWindowGetsANewBitmap) {
    Compositor compositor(window, 2);
    compositor.renderIfNeeded();
    window->setFrame({0, 0, 50, 60});
    EXPECT_TRUE(compositor.needsRender());
    EXPECT_TRUE(compositor.renderIfNeeded());
    EXPECT_EQ(compositor.bitmap().width(), 100);
    EXPECT_EQ(compositor.bitmap().height(), 120);
}

// A view far taller than any picture kept whole: red above its middle, blue below.
class CompositorTallView : public View {
public:
    using View::View;
    void draw(gfx::Context& context, const gfx::Rect& rect) override {
        ++draws;
        lastRect = rect;
        const double middle = bounds().size.height / 2;
        context.setFillColor(gfx::Color::redColor());
        context.fillRect({0, 0, bounds().size.width, middle});
        context.setFillColor(gfx::Color::blueColor());
        context.fillRect({0, middle, bounds().size.width, middle});
    }
    int draws = 0;
    gfx::Rect lastRect;
};

TEST(CompositorTallContentTest, AViewTooTallToKeepWholeDrawsThePartOnScreen) {
    auto window = Window::create({0, 0, 100, 100});
    auto clip = View::create({0, 0, 100, 100});
    clip->setClipsToBounds(true);
    auto tall = std::make_shared<CompositorTallView>(gfx::Rect{0, 0, 100, 20000});
    clip->addSubview(tall);
    window->addSubview(clip);
    Compositor compositor(window, 2);
    struct Case {
        double offset;
        gfx::Color seen;
    };
    for (const Case& c : {Case{0, gfx::Color::redColor()}, Case{-15000, gfx::Color::blueColor()},
                          Case{-9950, gfx::Color::redColor()}}) {
        tall->setFrame({0, c.offset, 100, 20000});
        compositor.renderIfNeeded();
        // The shown part (with a margin) was drawn, not the whole view.
        EXPECT_LT(tall->lastRect.size.height, 400) << c.offset;
        EXPECT_TRUE(tall->lastRect.contains(gfx::Rect{0, -c.offset, 100, 100})) << c.offset;
        EXPECT_EQ(compositor.bitmap().pixel(100, 40), c.seen) << c.offset;
    }
    // Where the middle shows, both halves do.
    EXPECT_EQ(compositor.bitmap().pixel(100, 190), gfx::Color::blueColor());
    // Nothing changed: the part kept serves the next frame without drawing.
    const int draws = tall->draws;
    clip->setBackgroundColor(gfx::Color::whiteColor());
    compositor.renderIfNeeded();
    EXPECT_EQ(tall->draws, draws);
    EXPECT_EQ(compositor.bitmap().pixel(100, 40), gfx::Color::redColor());
}

// Waits (on the shared threads' progress, with a loaded machine's margin) for a prepared canvas.
const std::uint8_t* waitForPreparedCanvas() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!Compositor::preparedCanvasPixels() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return Compositor::preparedCanvasPixels();
}

TEST(CompositorPreparedCanvasTest, TheFirstCanvasIsThePreparedOneOfItsSizeAndAnyOtherIsReleased) {
    struct Case {
        gfx::Size preparedPoints;
        double preparedScale;
        bool taken;
    };
    for (const Case& c : {Case{{100, 100}, 2, true}, Case{{100, 50}, 2, false}, Case{{100, 100}, 1, false}}) {
        SCOPED_TRACE(::testing::Message() << c.preparedPoints.width << "x" << c.preparedPoints.height << " at "
                                        << c.preparedScale);
        Compositor::prepareCanvas(c.preparedPoints, c.preparedScale);
        const std::uint8_t* prepared = waitForPreparedCanvas();
        ASSERT_NE(prepared, nullptr);
        auto window = Window::create({0, 0, 100, 100});
        window->setBackgroundColor(gfx::Color::whiteColor());
        window->addSubview(std::make_shared<CountingView>(gfx::Rect{0, 0, 20, 20}));
        Compositor compositor(window, 2);
        ASSERT_TRUE(compositor.renderIfNeeded());
        EXPECT_EQ(compositor.bitmap().data() == prepared, c.taken);
        EXPECT_EQ(Compositor::preparedCanvasPixels(), nullptr);
        // Drawn as on a canvas of its own: the view's red square on the window's white.
        EXPECT_EQ(compositor.bitmap().width(), 200);
        EXPECT_EQ(compositor.bitmap().height(), 200);
        EXPECT_TRUE(compositor.bitmap().pixel(2, 2).isClose(gfx::Color::redColor()));
        EXPECT_TRUE(compositor.bitmap().pixel(100, 100).isClose(gfx::Color::whiteColor()));
    }
}

} // namespace
} // namespace ui
