#include <cairo.h>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/ShapeView.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// A 100×100 white window at scale 1, so that points are pixels.
class RenderingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 100, 100});
        window->setBackgroundColor(gfx::Color::whiteColor());
    }
    gfx::Color pixel(int x, int y) {
        if (!compositor) compositor = std::make_unique<Compositor>(window, 1);
        compositor->renderIfNeeded();
        return compositor->bitmap().pixel(x, y);
    }
    static bool near(const gfx::Color& a, const gfx::Color& b, double tolerance = 3.0 / 255) {
        return a.isClose(b, tolerance);
    }
    std::shared_ptr<View> add(const gfx::Rect& frame, const gfx::Color& color) {
        auto view = View::create(frame);
        view->setBackgroundColor(color);
        window->addSubview(view);
        return view;
    }
    // A w×h image in one colour.
    static std::shared_ptr<gfx::Image> solidImage(int w, int h, const gfx::Color& color) {
        gfx::Bitmap bitmap(w, h);
        bitmap.fill(color);
        return gfx::Image::withBitmap(std::move(bitmap));
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::unique_ptr<Compositor> compositor;
};

const gfx::Color kRenderWhite = gfx::Color::whiteColor();
const gfx::Color kRenderRed = gfx::Color::redColor();
const gfx::Color kRenderBlue = gfx::Color::blueColor();
const gfx::Color kRenderGreen = gfx::Color::greenColor();

// A drawn view shifted by part of a pixel lands on the nearest whole pixel,
// crisp, rather than resampled with feathered edges (moving text lines).
class InkedDrawing : public View {
public:
    using View::View;
    void draw(gfx::Context& context, const gfx::Rect&) override {
        context.setFillColor(gfx::Color::redColor());
        context.fillRect(bounds());
    }
};

TEST_F(RenderingTest, ADrawingShiftedByPartOfAPixelLandsOnTheNearestWholePixel) {
    struct Case {
        double x;
        int firstRed;
    };
    for (const Case& c : {Case{10.3, 10}, Case{10.7, 11}, Case{10.5, 11}}) {
        auto drawing = std::make_shared<InkedDrawing>(gfx::Rect{c.x, 10, 20, 20});
        window->addSubview(drawing);
        compositor.reset();
        EXPECT_TRUE(near(pixel(c.firstRed, 20), kRenderRed)) << c.x;
        EXPECT_TRUE(near(pixel(c.firstRed - 1, 20), kRenderWhite)) << c.x;
        EXPECT_TRUE(near(pixel(c.firstRed + 19, 20), kRenderRed)) << c.x;
        EXPECT_TRUE(near(pixel(c.firstRed + 20, 20), kRenderWhite)) << c.x;
        drawing->removeFromSuperview();
    }
}

TEST_F(RenderingTest, CornerRadiusRoundsTheBackgroundAndClipsSubviews) {
    auto card = add({10, 10, 40, 40}, kRenderRed);
    card->setCornerRadius(10);
    card->setClipsToBounds(true);
    auto inner = View::create({0, 0, 40, 40});
    inner->setBackgroundColor(kRenderBlue);
    card->addSubview(inner);
    // The corner pixel is outside the quarter circle of radius 10 centred at (20, 20).
    EXPECT_TRUE(near(pixel(10, 10), kRenderWhite));
    EXPECT_TRUE(near(pixel(49, 49), kRenderWhite));
    EXPECT_TRUE(near(pixel(30, 30), kRenderBlue));
    EXPECT_TRUE(near(pixel(20, 11), kRenderBlue));  // inside the arc near the top edge
}

TEST_F(RenderingTest, ShadowFallsOutsideTheViewOnTheOffsetSide) {
    auto card = add({30, 30, 30, 30}, kRenderWhite);
    card->setShadowOpacity(1);
    card->setShadowColor(gfx::Color::blackColor());
    card->setShadowOffset({0, 10});
    card->setShadowRadius(2);
    EXPECT_TRUE(near(pixel(45, 45), kRenderWhite));         // the card itself
    EXPECT_LT(pixel(45, 65).red, 0.2);                // under it, the shadow is dark
    EXPECT_TRUE(near(pixel(45, 25), kRenderWhite));         // above it, none
    EXPECT_TRUE(near(pixel(45, 80), kRenderWhite));         // and it does not reach far
}

TEST_F(RenderingTest, HardShadowIsTheShapeAtTheOffset) {
    // No blur: the shadow's edge is the shape's, moved by the offset, at the
    // colour times the opacity; from the bounds or from a shadow path.
    struct Case {
        const char* name;
        std::optional<gfx::Path> path;
        int lastShadowRow;
    } cases[] = {{"bounds", std::nullopt, 63}, {"shadow path", gfx::Path::withRect({0, 0, 30, 40}), 73}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        compositor.reset();
        auto card = add({30, 30, 30, 30}, kRenderWhite);
        card->setShadowOpacity(0.5);
        card->setShadowColor(gfx::Color::blackColor());
        card->setShadowOffset({0, 4});
        card->setShadowRadius(0);
        card->setShadowPath(c.path);
        EXPECT_TRUE(near(pixel(45, 45), kRenderWhite));                                  // the card
        EXPECT_TRUE(near(pixel(45, c.lastShadowRow), gfx::Color::fromWhite(0.5)));  // black at half over white
        EXPECT_TRUE(near(pixel(45, c.lastShadowRow + 1), kRenderWhite));                 // nothing past it
        EXPECT_TRUE(near(pixel(29, c.lastShadowRow), kRenderWhite));                     // nor beside it
    }
}

TEST_F(RenderingTest, BorderIsDrawnInsideTheBoundsAboveSubviews) {
    auto box = add({20, 20, 40, 40}, kRenderWhite);
    box->setBorderWidth(4);
    box->setBorderColor(kRenderRed);
    auto child = View::create({0, 0, 40, 40});
    child->setBackgroundColor(kRenderBlue);
    box->addSubview(child);
    EXPECT_TRUE(near(pixel(21, 40), kRenderRed));
    EXPECT_TRUE(near(pixel(58, 40), kRenderRed));
    EXPECT_TRUE(near(pixel(25, 40), kRenderBlue));
    EXPECT_TRUE(near(pixel(19, 40), kRenderWhite));
}

TEST_F(RenderingTest, ContentModesPlaceTheImage) {
    // A 20×10 image in a 40×40 view at (30, 30): fit gives 40×20, fill 80×40, center 20×10.
    struct Case {
        ContentMode mode;
        gfx::Rect expected;  // where the image lands, window coordinates
    } cases[] = {
        {ContentMode::ScaleToFill, {30, 30, 40, 40}},  {ContentMode::ScaleAspectFit, {30, 40, 40, 20}},
        {ContentMode::ScaleAspectFill, {10, 30, 80, 40}}, {ContentMode::Center, {40, 45, 20, 10}},
        {ContentMode::Top, {40, 30, 20, 10}},          {ContentMode::Bottom, {40, 60, 20, 10}},
        {ContentMode::Left, {30, 45, 20, 10}},         {ContentMode::Right, {50, 45, 20, 10}},
        {ContentMode::TopLeft, {30, 30, 20, 10}},      {ContentMode::BottomRight, {50, 60, 20, 10}},
    };
    for (const auto& c : cases) {
        SetUp();
        compositor.reset();
        auto view = View::create({30, 30, 40, 40});
        view->setContents(solidImage(20, 10, kRenderRed));
        view->setContentMode(c.mode);
        window->addSubview(view);
        const auto& r = c.expected;
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_TRUE(near(pixel(int(r.minX()) + 1, int(r.minY()) + 1), kRenderRed));
        EXPECT_TRUE(near(pixel(int(r.maxX()) - 2, int(r.maxY()) - 2), kRenderRed));
        EXPECT_TRUE(near(pixel(int(r.minX()) - 2, int(r.midY())), kRenderWhite));
        EXPECT_TRUE(near(pixel(int(r.midX()), int(r.maxY()) + 1), kRenderWhite));
    }
}

TEST_F(RenderingTest, AspectFillIsCutByClipping) {
    auto view = View::create({30, 30, 40, 40});
    view->setContents(solidImage(20, 10, kRenderRed));
    view->setContentMode(ContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    window->addSubview(view);
    EXPECT_TRUE(near(pixel(31, 35), kRenderRed));
    EXPECT_TRUE(near(pixel(20, 35), kRenderWhite));
}

TEST_F(RenderingTest, MaskViewKeepsOnlyItsShape) {
    auto view = add({20, 20, 60, 60}, kRenderRed);
    auto mask = ShapeView::create({0, 0, 60, 60});
    mask->setPath(gfx::Path::withOvalInRect({0, 0, 60, 60}));
    mask->setFillColor(gfx::Color::blackColor());
    view->setMaskView(mask);
    EXPECT_TRUE(near(pixel(50, 50), kRenderRed));
    EXPECT_TRUE(near(pixel(22, 22), kRenderWhite));  // the corner is outside the circle
}

TEST_F(RenderingTest, GradientMatchesAHandComputedRamp) {
    auto gradient = GradientView::create({0, 0, 100, 100});
    gradient->setColors({gfx::Color::blackColor(), kRenderWhite});
    gradient->setStartPoint({0, 0.5});
    gradient->setEndPoint({1, 0.5});
    window->addSubview(gradient);
    for (int x : {0, 25, 50, 75, 99}) {
        double expected = (x + 0.5) / 100;
        EXPECT_NEAR(pixel(x, 50).red, expected, 0.02) << x;
    }
}

TEST_F(RenderingTest, StrokeEndShowsPartOfTheLine) {
    auto shape = ShapeView::create({0, 0, 100, 100});
    gfx::Path line;
    line.moveTo({10, 50});
    line.lineTo({90, 50});
    shape->setPath(line);
    shape->setFillColor(gfx::Color::clearColor());
    shape->setStrokeColor(kRenderBlue);
    shape->setLineWidth(6);
    shape->setStrokeEnd(0.5);  // up to x = 50
    window->addSubview(shape);
    EXPECT_TRUE(near(pixel(20, 50), kRenderBlue));
    EXPECT_TRUE(near(pixel(48, 50), kRenderBlue));
    EXPECT_TRUE(near(pixel(60, 50), kRenderWhite));
}

TEST_F(RenderingTest, RotationTurnsAboutTheCenter) {
    // A 60×10 bar turned a quarter: 10 wide, 60 tall, about (50, 50).
    auto bar = add({20, 45, 60, 10}, kRenderRed);
    bar->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    EXPECT_TRUE(near(pixel(50, 25), kRenderRed));
    EXPECT_TRUE(near(pixel(50, 75), kRenderRed));
    EXPECT_TRUE(near(pixel(25, 50), kRenderWhite));
}

TEST_F(RenderingTest, PerspectiveTurnNarrowsTheView) {
    // Turned 60° about its vertical axis: the projected width shrinks toward
    // cos 60° of the original, with the near edge taller than the far one.
    auto card = add({20, 20, 60, 60}, kRenderRed);
    Transform3D turn = Transform3D::rotation(std::numbers::pi / 3, 0, 1, 0).concat(Transform3D::perspective(500));
    card->setTransform3D(turn);
    EXPECT_TRUE(near(pixel(50, 50), kRenderRed));
    EXPECT_TRUE(near(pixel(24, 50), kRenderWhite));
    EXPECT_TRUE(near(pixel(76, 50), kRenderWhite));
    // Reference: the edges computed by hand with the same projection.
    auto leftEdge = turn.project({-30, 0}), rightEdge = turn.project({30, 0});
    ASSERT_TRUE(leftEdge && rightEdge);
    EXPECT_TRUE(near(pixel(int(std::ceil(50 + leftEdge->x)) + 1, 50), kRenderRed));
    EXPECT_TRUE(near(pixel(int(std::floor(50 + rightEdge->x)) - 1, 50), kRenderRed));
}

TEST_F(RenderingTest, AlphaBlendsWithWhatIsBehind) {
    auto view = add({0, 0, 50, 50}, gfx::Color::blackColor());
    view->setAlpha(0.25);
    EXPECT_NEAR(pixel(10, 10).red, 0.75, 0.01);
}

// A fading picture alone is painted at its opacity without a group; with a
// background, a subview, an opaque picture or a rounded clip the result must
// be the same blend over what is behind, drawn again on a later frame.
TEST_F(RenderingTest, AFadingPictureBlendsTheSameAloneOrWithCompany) {
    struct Case {
        const char* name;
        bool background;
        bool subview;
        bool rounded;
        gfx::Color picture;
        gfx::Color expected;  // at (10, 10), over the white window
    } cases[] = {
        {"alone", false, false, false, kRenderRed, gfx::Color(1, 0.75, 0.75)},
        {"rounded clip", false, false, true, kRenderRed, gfx::Color(1, 0.75, 0.75)},
        {"with a background", true, false, false, kRenderRed, gfx::Color(1, 0.75, 0.75)},
        {"with a subview", false, true, false, kRenderRed, gfx::Color(1, 0.75, 0.75)},
        {"half-clear picture", false, false, false, gfx::Color(0, 0, 1, 0.5), gfx::Color(0.875, 0.875, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        compositor.reset();
        auto view = std::make_shared<ImageView>(gfx::Rect{0, 0, 50, 50});
        view->setImage(solidImage(50, 50, c.picture));
        view->setAlpha(0.25);
        if (c.background) view->setBackgroundColor(kRenderRed);
        if (c.subview) view->addSubview(View::create({40, 40, 5, 5}));
        if (c.rounded) {
            view->setCornerRadius(10);
            view->setClipsToBounds(true);
        }
        window->addSubview(view);
        for (int frame = 0; frame < 2; ++frame) {
            if (frame == 1) view->setAlpha(0.25 + 1e-9);  // a later frame: the picture's own look is known
            EXPECT_TRUE(near(pixel(10, 10), c.expected, 4.0 / 255)) << "frame " << frame;
            if (c.rounded) {
                EXPECT_TRUE(near(pixel(0, 0), kRenderWhite)) << "frame " << frame;
            }
        }
    }
}

TEST_F(RenderingTest, ZPositionOrdersSiblings) {
    auto back = add({10, 10, 40, 40}, kRenderRed);
    auto front = add({30, 30, 40, 40}, kRenderBlue);
    EXPECT_TRUE(near(pixel(40, 40), kRenderBlue));
    back->setZPosition(1);
    EXPECT_TRUE(near(pixel(40, 40), kRenderRed));
    EXPECT_EQ(window->hitTest({40, 40}), back);
}

TEST_F(RenderingTest, SnapshotShowsTheViewAndItsSubviews) {
    auto view = add({10, 10, 40, 20}, kRenderRed);
    auto child = View::create({20, 0, 20, 20});
    child->setBackgroundColor(kRenderGreen);
    view->addSubview(child);
    auto image = view->snapshot(true);
    ASSERT_TRUE(image);
    EXPECT_DOUBLE_EQ(image->size().width, 40);
    EXPECT_DOUBLE_EQ(image->size().height, 20);
    double s = image->scale();
    EXPECT_TRUE(near(image->bitmap().pixel(int(5 * s), int(5 * s)), kRenderRed));
    EXPECT_TRUE(near(image->bitmap().pixel(int(30 * s), int(5 * s)), kRenderGreen));
}

TEST_F(RenderingTest, HigherWindowLevelsDrawInFront) {
    add({0, 0, 100, 100}, kRenderRed);
    auto alert = Window::create({0, 0, 100, 100});
    alert->setWindowLevel(Window::kLevelAlert);
    auto box = View::create({40, 40, 20, 20});
    box->setBackgroundColor(kRenderBlue);
    alert->addSubview(box);
    alert->makeKeyAndVisible();
    EXPECT_TRUE(alert->isKeyWindow());
    EXPECT_EQ(Window::keyWindow(), alert);
    EXPECT_TRUE(near(pixel(50, 50), kRenderBlue));
    EXPECT_TRUE(near(pixel(10, 10), kRenderRed));
    alert->setHidden(true);
    EXPECT_TRUE(near(pixel(50, 50), kRenderRed));
}

TEST_F(RenderingTest, OnlyDamagedAreasAreRepainted) {
    auto a = add({0, 0, 10, 10}, kRenderRed);
    auto b = add({80, 80, 10, 10}, kRenderRed);
    pixel(0, 0);
    // A marker in the middle: a frame that repainted there would wipe it.
    const_cast<gfx::Bitmap&>(compositor->bitmap()).setPixel(50, 50, kRenderGreen);
    a->setBackgroundColor(kRenderBlue);
    b->setBackgroundColor(kRenderBlue);
    EXPECT_TRUE(compositor->renderIfNeeded());
    EXPECT_EQ(compositor->lastDamage(), (gfx::Rect{0, 0, 90, 90}));
    EXPECT_TRUE(near(compositor->bitmap().pixel(50, 50), kRenderGreen));
    EXPECT_TRUE(near(pixel(5, 5), kRenderBlue));
    EXPECT_TRUE(near(pixel(85, 85), kRenderBlue));
}

} // namespace
} // namespace ui
