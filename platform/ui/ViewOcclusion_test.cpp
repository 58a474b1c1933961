// A change under a view that hides it costs no frame; what uncovers it
// shows the change.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

class InkedView : public View {
public:
    using View::View;
    void draw(gfx::Context& context, const gfx::Rect&) override {
        ++draws;
        context.setFillColor(ink);
        context.fillRect(bounds());
    }
    gfx::Color ink = gfx::Color::redColor();
    int draws = 0;
};

std::shared_ptr<gfx::Image> occlusionPicture(gfx::Size size, bool opaque) {
    gfx::ImageContext canvas(size, opaque, 1);
    canvas.context().setFillColor(gfx::Color::greenColor());
    canvas.context().fillRect({{0, 0}, size});
    return canvas.image();
}

class ViewOcclusionTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 100, 100});
        window->setBackgroundColor(gfx::Color::whiteColor());
        below = std::make_shared<InkedView>(gfx::Rect{10, 10, 30, 30});
        window->addSubview(below);
    }

    // Renders what is pending, changes the view underneath and says whether
    // that asks for a frame.
    bool changeBelowNeedsAFrame(Compositor& compositor) {
        compositor.renderIfNeeded();
        below->ink = gfx::Color::blueColor();
        below->setNeedsDisplay();
        return compositor.needsRender();
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<InkedView> below;
};

std::shared_ptr<View> opaqueCover(gfx::Rect frame = {0, 0, 100, 100}) {
    auto cover = std::make_shared<View>(frame);
    cover->setBackgroundColor(gfx::Color::blackColor());
    return cover;
}

TEST_F(ViewOcclusionTest, OnlyAViewInFrontThatPaintsAllOfTheAreaOpaquelyHidesIt) {
    const struct {
        const char* name;
        std::function<void(Window&, View& below)> build;
        bool hidden;
    } cases[] = {
        {"opaque background", [](Window& w, View&) { w.addSubview(opaqueCover()); }, true},
        {"translucent background",
         [](Window& w, View&) {
             auto cover = opaqueCover();
             cover->setBackgroundColor(gfx::Color::blackColor().withAlpha(0.5));
             w.addSubview(cover);
         },
         false},
        {"faded view",
         [](Window& w, View&) {
             auto cover = opaqueCover();
             cover->setAlpha(0.99);
             w.addSubview(cover);
         },
         false},
        {"hidden view",
         [](Window& w, View&) {
             auto cover = opaqueCover();
             cover->setHidden(true);
             w.addSubview(cover);
         },
         false},
        {"rounded corners",
         [](Window& w, View&) {
             auto cover = opaqueCover();
             cover->setCornerRadius(20);
             w.addSubview(cover);
         },
         false},
        {"turned view",
         [](Window& w, View&) {
             auto cover = opaqueCover();
             cover->setTransform(gfx::AffineTransform::rotation(0.2));
             w.addSubview(cover);
         },
         false},
        {"masked view",
         [](Window& w, View&) {
             auto cover = opaqueCover();
             cover->setMaskView(opaqueCover({0, 0, 20, 20}));
             w.addSubview(cover);
         },
         false},
        {"running fade",
         [](Window& w, View&) {
             auto cover = opaqueCover();
             auto fade = BasicAnimation::create("opacity");
             fade->fromValue = 1.0;
             fade->toValue = 0.0;
             fade->duration = 1;
             cover->addAnimation(*fade, "fade");
             w.addSubview(cover);
         },
         false},
        {"part of the area only", [](Window& w, View&) { w.addSubview(opaqueCover({20, 20, 80, 80})); }, false},
        {"behind, not in front", [](Window& w, View&) { w.insertSubview(opaqueCover(), 0); }, false},
        {"lower, raised by zPosition",
         [](Window& w, View& b) {
             w.addSubview(opaqueCover());
             b.setZPosition(1);
         },
         false},
        {"clear holder of an opaque view",
         [](Window& w, View&) {
             auto holder = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
             holder->addSubview(opaqueCover({-10, -10, 120, 120}));
             w.addSubview(holder);
         },
         true},
        {"clipping holder smaller than the area",
         [](Window& w, View&) {
             auto holder = std::make_shared<View>(gfx::Rect{0, 0, 20, 100});
             holder->setClipsToBounds(true);
             holder->addSubview(opaqueCover({0, 0, 100, 100}));
             w.addSubview(holder);
         },
         false},
        {"opaque picture filling the view",
         [](Window& w, View&) {
             auto cover = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
             cover->setContents(occlusionPicture({50, 80}, true));
             w.addSubview(cover);
         },
         true},
        {"opaque picture fitted with bars beside it",
         [](Window& w, View&) {
             auto cover = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
             cover->setContents(occlusionPicture({50, 100}, true));
             cover->setContentMode(ContentMode::ScaleAspectFit);
             w.addSubview(cover);
         },
         false},
        {"picture with transparency",
         [](Window& w, View&) {
             auto cover = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
             cover->setContents(occlusionPicture({100, 100}, false));
             w.addSubview(cover);
         },
         false},
    };
    for (const auto& c : cases) {
        SetUp();
        c.build(*window, *below);
        Compositor compositor(window, 1);
        EXPECT_EQ(changeBelowNeedsAFrame(compositor), !c.hidden) << c.name;
    }
}

TEST_F(ViewOcclusionTest, AClearHolderOfAnOpaqueViewHidesWhatIsBehindIt) {
    auto holder = std::make_shared<View>(gfx::Rect{0, 0, 100, 100});
    holder->addSubview(std::make_shared<View>(gfx::Rect{0, 0, 10, 10}));  // small, in front
    holder->insertSubview(opaqueCover({-10, -10, 120, 120}), 0);
    window->addSubview(holder);
    Compositor compositor(window, 1);
    EXPECT_FALSE(changeBelowNeedsAFrame(compositor));
}

TEST_F(ViewOcclusionTest, WhatChangedUnderACoverShowsOnceTheCoverGoes) {
    auto cover = opaqueCover();
    window->addSubview(cover);
    Compositor compositor(window, 1);
    ASSERT_FALSE(changeBelowNeedsAFrame(compositor));
    EXPECT_TRUE(compositor.bitmap().pixel(20, 20).isClose(gfx::Color::blackColor(), 0.01));

    cover->removeFromSuperview();
    ASSERT_TRUE(compositor.renderIfNeeded());
    EXPECT_TRUE(compositor.bitmap().pixel(20, 20).isClose(gfx::Color::blueColor(), 0.01));
    EXPECT_TRUE(compositor.bitmap().pixel(60, 60).isClose(gfx::Color::whiteColor(), 0.01));
}

TEST_F(ViewOcclusionTest, WhatIsBehindACoverOverTheWholeAreaIsNotDrawnUntilUncovered) {
    auto cover = opaqueCover();
    window->addSubview(cover);
    auto inFront = std::make_shared<InkedView>(gfx::Rect{50, 50, 30, 30});
    window->addSubview(inFront);
    Compositor compositor(window, 1);
    ASSERT_TRUE(compositor.renderIfNeeded());
    EXPECT_EQ(below->draws, 0);
    EXPECT_EQ(inFront->draws, 1);
    EXPECT_TRUE(compositor.bitmap().pixel(20, 20).isClose(gfx::Color::blackColor(), 0.01));
    EXPECT_TRUE(compositor.bitmap().pixel(60, 60).isClose(gfx::Color::redColor(), 0.01));

    cover->setHidden(true);
    ASSERT_TRUE(compositor.renderIfNeeded());
    EXPECT_EQ(below->draws, 1);
    EXPECT_TRUE(compositor.bitmap().pixel(20, 20).isClose(gfx::Color::redColor(), 0.01));
}

TEST_F(ViewOcclusionTest, ACoverFadingOutRepaintsWhatItUncovers) {
    auto cover = opaqueCover();
    window->addSubview(cover);
    Compositor compositor(window, 1);
    ASSERT_FALSE(changeBelowNeedsAFrame(compositor));
    cover->setAlpha(0.5);
    ASSERT_TRUE(compositor.renderIfNeeded());
    const gfx::Color mixed = compositor.bitmap().pixel(20, 20);
    EXPECT_GT(mixed.blue, 0.4) << "the change below shows through";
    EXPECT_LT(mixed.red, 0.1);
}

// A holder's own drawing under a subview that hides all of the area drawn is
// not done either; with a shadow (which falls outside a clipped area) it is.
TEST_F(ViewOcclusionTest, AHoldersOwnLookUnderASubviewThatHidesItIsNotDrawn) {
    struct Case {
        bool clips;
        bool shadow;
        gfx::Rect child;
        int holderDraws;
    };
    const Case cases[] = {
        {true, false, {0, 0, 30, 30}, 0},
        {true, true, {0, 0, 30, 30}, 1},
        {true, false, {0, 0, 29, 30}, 1},  // a column of the holder shows
        // Unclipped, the holder's look may reach past its bounds: only a
        // subview over the whole window hides it.
        {false, false, {0, 0, 30, 30}, 1},
        {false, false, {-10, -10, 100, 100}, 0},
    };
    for (const auto& c : cases) {
        below->removeFromSuperview();
        below = std::make_shared<InkedView>(gfx::Rect{10, 10, 30, 30});
        below->setClipsToBounds(c.clips);
        if (c.shadow) {
            below->setShadowOpacity(0.5);
            below->setShadowRadius(3);
        }
        window->addSubview(below);
        below->addSubview(opaqueCover(c.child));
        Compositor compositor(window, 1);
        ASSERT_TRUE(compositor.renderIfNeeded());
        EXPECT_EQ(below->draws, c.holderDraws) << c.clips << c.shadow << c.child.size.width;
        EXPECT_TRUE(compositor.bitmap().pixel(20, 20).isClose(gfx::Color::blackColor(), 0.01));
        if (c.child.size.width == 29) {
            EXPECT_TRUE(compositor.bitmap().pixel(39, 20).isClose(gfx::Color::redColor(), 0.01));
        }
    }
}

// An opaque picture is copied over what lies under it: the same pixels as
// blending it, and it hides what is behind.
TEST_F(ViewOcclusionTest, AnOpaquePictureGivesThePixelsBlendingWouldAndHidesWhatIsBehind) {
    gfx::Bitmap pixels(20, 20);
    pixels.fill(gfx::Color(0.2, 0.6, 0.4, 1));
    auto shared = std::make_shared<const gfx::Bitmap>(std::move(pixels));
    gfx::Color seen[2];
    int belowDraws[2];
    for (int opaque = 0; opaque < 2; ++opaque) {
        below->draws = 0;
        auto picture = std::make_shared<View>(gfx::Rect{5, 5, 40, 40});
        picture->setContents(opaque ? gfx::Image::withOpaqueBitmap(shared, 0.5) : gfx::Image::withBitmap(shared, 0.5));
        window->addSubview(picture);
        Compositor compositor(window, 1);
        ASSERT_TRUE(compositor.renderIfNeeded());
        seen[opaque] = compositor.bitmap().pixel(20, 20);
        belowDraws[opaque] = below->draws;
        picture->removeFromSuperview();
    }
    EXPECT_TRUE(seen[1].isClose(seen[0], 0.01));
    EXPECT_TRUE(seen[1].isClose(gfx::Color(0.2, 0.6, 0.4, 1), 0.01));
    EXPECT_EQ(belowDraws[0], 1);
    EXPECT_EQ(belowDraws[1], 0);
}

} // namespace
} // namespace ui
