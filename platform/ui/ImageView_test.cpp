#include "platform/ui/ImageView.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

const gfx::Color kImageViewWhite = gfx::Color::whiteColor();
const gfx::Color kImageViewRed = gfx::Color::redColor();
const gfx::Color kImageViewBlue = gfx::Color::blueColor();
const gfx::Color kImageViewGreen = gfx::Color::greenColor();

std::shared_ptr<gfx::Image> solidImage(int w, int h, const gfx::Color& color) {
    gfx::Bitmap bitmap(w, h);
    bitmap.fill(color);
    return gfx::Image::withBitmap(std::move(bitmap));
}

// Left half red, right half blue: shows where the picture went and which way round.
std::shared_ptr<gfx::Image> twoToneImage(int w, int h) {
    gfx::Bitmap bitmap(w, h);
    {
        gfx::Context context(bitmap);
        context.setFillColor(kImageViewRed);
        context.fillRect({0, 0, w / 2.0, double(h)});
        context.setFillColor(kImageViewBlue);
        context.fillRect({w / 2.0, 0, w / 2.0, double(h)});
    }
    return gfx::Image::withBitmap(std::move(bitmap));
}

// A white 200×200 window at scale 1, so that points are pixels.
class ImageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 200, 200});
        window->setBackgroundColor(kImageViewWhite);
        compositor = std::make_unique<Compositor>(window, 1);
    }
    gfx::Color pixel(int x, int y) {
        compositor->renderIfNeeded();
        return compositor->bitmap().pixel(x, y);
    }
    bool pixelIs(int x, int y, const gfx::Color& color) { return pixel(x, y).isClose(color, 0.05); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::unique_ptr<Compositor> compositor;
};

TEST_F(ImageViewTest, ShowsTheImageOrTheHighlightedOne) {
    auto plain = solidImage(30, 20, kImageViewRed);
    auto lit = solidImage(10, 10, kImageViewBlue);
    auto view = ImageView::create(plain);
    EXPECT_EQ(view->frame(), (gfx::Rect{0, 0, 30, 20}));  // sized to its image
    EXPECT_FALSE(view->userInteractionEnabled());
    const struct {
        const char* name;
        std::shared_ptr<gfx::Image> highlightedImage;
        bool highlighted;
        std::shared_ptr<gfx::Image> shown;
        gfx::Size intrinsic;
    } cases[] = {
        {"plain", lit, false, plain, {30, 20}},
        {"highlighted", lit, true, lit, {10, 10}},
        {"highlighted without a highlighted image", nullptr, true, plain, {30, 20}},
    };
    for (const auto& c : cases) {
        view->setHighlightedImage(c.highlightedImage);
        view->setHighlighted(c.highlighted);
        EXPECT_EQ(view->contents(), c.shown) << c.name;
        EXPECT_EQ(view->intrinsicContentSize(), c.intrinsic) << c.name;
    }
    view->setHighlighted(false);
    view->setImage(nullptr);
    EXPECT_EQ(view->contents(), nullptr);
    EXPECT_EQ(view->intrinsicContentSize(), (gfx::Size{0, 0}));
}

TEST_F(ImageViewTest, ContentModesPlaceThePictureByPixel) {
    // A 20×10 two-tone picture in a 40×40 view at (80, 80).
    const struct {
        ContentMode mode;
        gfx::Rect lands;  // where the picture lands, window coordinates
    } cases[] = {
        {ContentMode::ScaleToFill, {80, 80, 40, 40}},     {ContentMode::ScaleAspectFit, {80, 90, 40, 20}},
        {ContentMode::ScaleAspectFill, {80, 80, 40, 40}},  // 80×40, clipped to the middle
        {ContentMode::Center, {90, 95, 20, 10}},          {ContentMode::TopLeft, {80, 80, 20, 10}},
        {ContentMode::BottomRight, {100, 110, 20, 10}},
    };
    for (const auto& c : cases) {
        SetUp();
        auto view = ImageView::create(twoToneImage(20, 10));
        view->setFrame({80, 80, 40, 40});
        view->setContentMode(c.mode);
        view->setClipsToBounds(true);
        window->addSubview(view);
        const gfx::Rect& r = c.lands;
        SCOPED_TRACE(static_cast<int>(c.mode));
        bool filled = c.mode == ContentMode::ScaleAspectFill;
        // Aspect fill shows the middle of an 80-wide picture: the red half to x = 100.
        // Scaling up blurs the seam between the halves over a few pixels.
        EXPECT_TRUE(pixelIs(int(r.minX()) + 1, int(r.midY()), kImageViewRed));
        EXPECT_TRUE(pixelIs(int(r.maxX()) - 2, int(r.midY()), kImageViewBlue));
        EXPECT_TRUE(pixelIs(int(r.midX()) - 4, int(r.minY()) + 1, kImageViewRed));
        EXPECT_TRUE(pixelIs(int(r.midX()) + 3, int(r.maxY()) - 2, kImageViewBlue));
        if (!filled) {
            if (r.minX() > 80) {
                EXPECT_TRUE(pixelIs(int(r.minX()) - 2, int(r.midY()), kImageViewWhite));
            }
            if (r.maxY() < 120) {
                EXPECT_TRUE(pixelIs(int(r.midX()), int(r.maxY()) + 1, kImageViewWhite));
            }
        }
        EXPECT_TRUE(pixelIs(78, 100, kImageViewWhite));  // never outside the view
        EXPECT_TRUE(pixelIs(121, 100, kImageViewWhite));
    }
}

class ImageViewAnimationTest : public ImageViewTest {
protected:
    void SetUp() override {
        ImageViewTest::SetUp();
        frames = {solidImage(4, 4, kImageViewRed), solidImage(4, 4, kImageViewGreen), solidImage(4, 4, kImageViewBlue)};
        still = solidImage(4, 4, kImageViewWhite);
        view = ImageView::create(still);
        view->setAnimationImages(frames);
        view->setAnimationDuration(0.3);  // 0.1 s a frame
        window->addSubview(view);
    }
    // The index of the animation frame shown, or -1 for the still image.
    int shownFrame() const {
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (view->contents() == frames[i]) return static_cast<int>(i);
        return view->contents() == still ? -1 : -2;
    }

    std::vector<std::shared_ptr<gfx::Image>> frames;
    std::shared_ptr<gfx::Image> still;
    std::shared_ptr<ImageView> view;
};

TEST_F(ImageViewAnimationTest, FramesAdvanceWithTheClockAndLoop) {
    EXPECT_EQ(shownFrame(), -1);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(shownFrame(), 0);
    // Times inside each frame's tenth of a second, away from the edges.
    const struct {
        base::Duration at;
        int frame;
    } steps[] = {{50ms, 0}, {150ms, 1}, {250ms, 2}, {350ms, 0}, {480ms, 1}, {590ms, 2}};
    base::Duration now = 0ms;
    for (const auto& step : steps) {
        clock.advance(step.at - now);
        now = step.at;
        EXPECT_EQ(shownFrame(), step.frame) << step.at.count();
    }
    EXPECT_TRUE(view->isAnimating());  // no repeat count: no end
}

TEST_F(ImageViewAnimationTest, ARepeatCountStopsOnTheStillImage) {
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    clock.advance(550ms);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(shownFrame(), 2);
    clock.advance(100ms);  // past two passes
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(shownFrame(), -1);
    clock.advance(1s);
    EXPECT_EQ(shownFrame(), -1);
}

TEST_F(ImageViewAnimationTest, StopShowsTheStillImageAndStartBeginsAgain) {
    view->startAnimating();
    clock.advance(150ms);
    EXPECT_EQ(shownFrame(), 1);
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(shownFrame(), -1);
    clock.advance(100ms);
    EXPECT_EQ(shownFrame(), -1);
    view->startAnimating();
    EXPECT_EQ(shownFrame(), 0);  // from the first frame, not where it left off
    clock.advance(150ms);
    EXPECT_EQ(shownFrame(), 1);

    // While highlighted, the highlighted list plays (from its start).
    auto lit = std::vector{solidImage(4, 4, kImageViewBlue)};
    view->setHighlightedAnimationImages(lit);
    view->setHighlighted(true);
    view->startAnimating();
    EXPECT_EQ(view->contents(), lit.front());

    // Nothing to play: starting does nothing.
    view->stopAnimating();
    view->setAnimationImages({});
    view->setHighlightedAnimationImages({});
    view->startAnimating();
    EXPECT_FALSE(view->isAnimating());
}

// Where an edge of a flipping view lands: turned by `angle` about the vertical
// middle line, seen from `eye` points away. Row-vector form: a point (x, 0, 0)
// from the middle goes to (x cos a, 0, -x sin a) and is divided by 1 + x sin a / eye.
struct ProjectedEdge {
    double x;           // from the middle
    double halfHeight;  // of the edge
};
ProjectedEdge projectEdge(double x, double halfHeight, double angle, double eye) {
    double w = 1 + x * std::sin(angle) / eye;
    return {x * std::cos(angle) / w, halfHeight / w};
}

TEST_F(ImageViewTest, AFlipInPerspectiveMatchesEdgesProjectedByHand) {
    // A 100×60 view centred at (100, 100); the eye sits twice the long side away.
    const double eye = 200;
    const struct {
        const char* name;
        double progress;
        double angle;  // the face shown: the old one a quarter of the way, the new one at three quarters
        gfx::Color face;
    } cases[] = {
        {"a quarter through: the old face, left side toward the eye", 0.25, std::numbers::pi / 4, kImageViewRed},
        {"three quarters through: the new face, right side toward the eye", 0.75, -std::numbers::pi / 4, kImageViewBlue},
    };
    for (const auto& c : cases) {
        SetUp();
        auto view = ImageView::create(solidImage(100, 60, kImageViewRed));
        view->setCenter({100, 100});
        window->addSubview(view);
        pixel(0, 0);
        View::transition(view, 1.0, AnimationOptions::TransitionFlipFromLeft | AnimationOptions::CurveLinear,
                         [&] { view->setImage(solidImage(100, 60, kImageViewBlue)); });
        clock.advance(base::fromSeconds(c.progress));
        SCOPED_TRACE(c.name);
        for (double side : {-1.0, 1.0}) {
            ProjectedEdge edge = projectEdge(side * 50, 30, c.angle, eye);
            int x = static_cast<int>(std::lround(100 + edge.x));
            int inside = x - static_cast<int>(side) * 3;
            int outside = x + static_cast<int>(side) * 3;
            // Just inside the edge, the face reaches (nearly) the edge's projected height.
            int top = static_cast<int>(std::lround(100 - edge.halfHeight));
            int bottom = static_cast<int>(std::lround(100 + edge.halfHeight));
            EXPECT_TRUE(pixelIs(inside, 100, c.face)) << side;
            EXPECT_TRUE(pixelIs(outside, 100, kImageViewWhite)) << side;
            EXPECT_TRUE(pixelIs(inside, top + 3, c.face)) << side;
            EXPECT_TRUE(pixelIs(inside, top - 3, kImageViewWhite)) << side;
            EXPECT_TRUE(pixelIs(inside, bottom - 3, c.face)) << side;
            EXPECT_TRUE(pixelIs(inside, bottom + 3, kImageViewWhite)) << side;
        }
        // The near side stands taller than the view itself; the far side shorter.
        double nearSide = c.angle > 0 ? -50 : 50;
        EXPECT_GT(projectEdge(nearSide, 30, c.angle, eye).halfHeight, 33);
        EXPECT_TRUE(pixelIs(100 + static_cast<int>(nearSide * 0.75), 67, c.face));
    }
}

} // namespace
} // namespace ui
