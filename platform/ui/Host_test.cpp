#include "platform/ui/Host.h"

#include <gtest/gtest.h>

#include "platform/base/DeviceSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/FrameView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Keeps asking for another frame for a number of frames, like a short animation.
class AnimatingView : public View {
public:
    using View::View;
    void draw(gfx::Context&, const gfx::Rect&) override {
        if (framesLeft-- > 0) setNeedsDisplay();
    }
    int framesLeft = 0;
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create(Screen::main().bounds());
        window->setBackgroundColor(gfx::Color::whiteColor());
        host = OffscreenHost::create();
        host->setWindow(window);
    }
    void TearDown() override { host->stop(); }

    base::ScopedVirtualClock clock;
    std::shared_ptr<Window> window;
    std::shared_ptr<OffscreenHost> host;
};

TEST_F(HostTest, RendersAtTheScreenScale) {
    EXPECT_TRUE(host->renderFrame());
    const auto& bitmap = host->compositor()->bitmap();
    EXPECT_EQ(bitmap.width(), static_cast<int>(base::DeviceSettings::shared().screenWidth() * Screen::main().scale()));
    EXPECT_EQ(bitmap.height(), Screen::main().pixelHeight());
    EXPECT_FALSE(host->renderFrame());
    EXPECT_EQ(host->framesPresented(), 1u);
}

// A player's first picture counts once it is on the screen: not when it is
// handed to the view, not for a picture from before the wait, and not while
// the view is in no window a host presents.
TEST_F(HostTest, FirstFrameCompositedIsToldAfterThePresentThatShowsIt) {
    auto video = FrameView::create({0, 0, 100, 100});
    auto picture = std::make_shared<gfx::Bitmap>(8, 8);
    video->showFrame(picture);  // before the wait: not the one waited for
    int told = 0;
    std::uint64_t presentedWhenTold = 0;
    video->setFirstFrameCompositedHandler([&] {
        ++told;
        presentedWhenTold = host->framesPresented();
    });
    host->renderFrame();
    video->showFrame(picture);  // not in a presented window yet
    host->renderFrame();
    EXPECT_EQ(told, 0);
    window->addSubview(video);
    EXPECT_EQ(told, 0);
    ASSERT_TRUE(host->renderFrame());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(presentedWhenTold, host->framesPresented());
    video->showFrame(picture);
    host->renderFrame();
    EXPECT_EQ(told, 1);  // once
}

// A wait for the next present is told after a frame is presented, once; a
// tick with nothing to draw presents nothing and tells no one.
TEST_F(HostTest, AfterNextPresentIsToldOnceAfterAFramePresents) {
    host->renderFrame();
    int told = 0;
    std::uint64_t presentedWhenTold = 0;
    Host::afterNextPresent([&] {
        ++told;
        presentedWhenTold = host->framesPresented();
    });
    EXPECT_FALSE(host->renderFrame());
    EXPECT_EQ(told, 0);
    window->setBackgroundColor(gfx::Color::fromRgb(0x102030));
    ASSERT_TRUE(host->renderFrame());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(presentedWhenTold, host->framesPresented());
    window->setBackgroundColor(gfx::Color::fromRgb(0x203040));
    ASSERT_TRUE(host->renderFrame());
    EXPECT_EQ(told, 1);
}

TEST_F(HostTest, DisplayLinkRendersAndSettles) {
    auto animating = std::make_shared<AnimatingView>(gfx::Rect{0, 0, 10, 10});
    animating->framesLeft = 3;
    window->addSubview(animating);
    int settledCalls = 0;
    std::uint64_t framesWhenSettled = 0;
    host->onSettled([&](const gfx::Bitmap& frame) {
        ++settledCalls;
        framesWhenSettled = host->framesPresented();
        EXPECT_FALSE(frame.isEmpty());
    });
    host->start();
    EXPECT_TRUE(host->isStarted());
    EXPECT_EQ(host->framesPresented(), 0u);

    clock.advance(1s);
    // The first frame, then one for each animated redraw; settled once nothing changed.
    EXPECT_EQ(host->framesPresented(), 4u);
    EXPECT_EQ(settledCalls, 1);
    EXPECT_EQ(framesWhenSettled, 4u);

    // Later changes are drawn on the next tick; settling is reported once only.
    animating->setBackgroundColor(gfx::Color::redColor());
    clock.advance(100ms);
    EXPECT_EQ(host->framesPresented(), 5u);
    EXPECT_EQ(settledCalls, 1);

    host->stop();
    animating->setBackgroundColor(gfx::Color::blueColor());
    clock.advance(100ms);
    EXPECT_EQ(host->framesPresented(), 5u);
}

TEST_F(HostTest, EndlessChangeStillSettles) {
    auto animating = std::make_shared<AnimatingView>(gfx::Rect{0, 0, 10, 10});
    animating->framesLeft = 1 << 20;
    window->addSubview(animating);
    bool settled = false;
    host->onSettled([&](const gfx::Bitmap&) { settled = true; });
    host->start();
    clock.advance(10s);
    EXPECT_TRUE(settled);
    EXPECT_GE(host->framesPresented(), Host::kMaxFramesBeforeSettled);
}

} // namespace
} // namespace ui
