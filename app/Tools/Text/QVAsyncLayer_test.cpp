#include "app/Tools/Text/QVAsyncLayer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Semaphore.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Hands out tasks that fill the layer with the current colour; a render may
// wait at a gate before it draws.
class SwatchLayerDelegate : public QVAsyncLayerDelegate {
public:
    std::shared_ptr<QVAsyncLayerDisplayTask> newAsyncDisplayTask() override {
        auto task = std::make_shared<QVAsyncLayerDisplayTask>();
        task->willDisplay = [this](QVAsyncLayer&) { ++willDisplays; };
        if (withDrawing) {
            task->display = [color = color, gate = std::exchange(gate, nullptr), drawn = drawn](
                                gfx::Context& context, gfx::Size size, const std::function<bool()>&) {
                if (gate) gate->wait();
                context.setFillColor(color);
                context.fillRect({0, 0, size.width, size.height});
                ++*drawn;
            };
        }
        task->didDisplay = [this](QVAsyncLayer&, bool finished) { outcomes.push_back(finished); };
        return task;
    }
    gfx::Color color = gfx::Color::redColor();
    bool withDrawing = true;
    std::shared_ptr<base::Semaphore> gate;
    std::shared_ptr<std::atomic<int>> drawn = std::make_shared<std::atomic<int>>(0);
    int willDisplays = 0;
    std::vector<bool> outcomes;
};

class QVAsyncLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = std::make_shared<QVAsyncLayer>();
        layer->setFrame({0, 0, 20, 10});
        layer->setContentsScale(2);
        layer->setDelegate(delegate);
    }
    bool runUntilOutcomes(std::size_t count) {
        return base::RunLoop::main().runUntil([&] { return delegate->outcomes.size() >= count; }, 10s);
    }
    gfx::Color shown() const {
        return layer->contents() ? layer->contents()->bitmap().pixel(5, 5) : gfx::Color::clearColor();
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<SwatchLayerDelegate> delegate = std::make_shared<SwatchLayerDelegate>();
    std::shared_ptr<QVAsyncLayer> layer;
};

TEST_F(QVAsyncLayerTest, DisplaysAsynchronouslyByDefault) {
    EXPECT_TRUE(layer->displaysAsynchronously());
    EXPECT_TRUE(QVAsyncLayer::defaultValueForKey("displaysAsynchronously"));
    EXPECT_FALSE(QVAsyncLayer::defaultValueForKey("opacity"));
}

TEST_F(QVAsyncLayerTest, OfTwoDisplaysInOneTurnOnlyTheSecondShows) {
    delegate->gate = std::make_shared<base::Semaphore>();
    auto gate = delegate->gate;
    layer->display();  // red, held at the gate
    delegate->color = gfx::Color::blueColor();
    layer->setNeedsDisplay();
    layer->display();
    gate->signal();
    ASSERT_TRUE(base::RunLoop::main().runUntil(
        [&] { return layer->contents() != nullptr && delegate->drawn->load() >= 1; }, 10s));
    base::RunLoop::main().runUntil([&] { return delegate->outcomes.size() >= 2 || delegate->drawn->load() >= 2; }, 10s);
    base::RunLoop::main().runPending();
    EXPECT_TRUE(shown().isClose(gfx::Color::blueColor(), 0.01));
    // The stale render either stopped before drawing or reported NO; never YES twice.
    int yes = 0;
    for (bool finished : delegate->outcomes) yes += finished;
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(layer->contents()->bitmap().width(), 40);
}

TEST_F(QVAsyncLayerTest, AThinLayerClearsReleasesOffTheMainThreadAndReportsFinished) {
    layer->display();
    ASSERT_TRUE(runUntilOutcomes(1));
    ASSERT_NE(layer->contents(), nullptr);
    std::weak_ptr<gfx::Image> old = layer->contents();
    layer->setFrame({0, 0, 0.5, 10});
    layer->display();
    EXPECT_EQ(layer->contents(), nullptr);
    EXPECT_EQ(delegate->outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(delegate->drawn->load(), 1);
    EXPECT_TRUE(base::RunLoop::main().runUntil([&] { return old.expired(); }, 10s));
}

TEST_F(QVAsyncLayerTest, SynchronousDisplayDrawsAtOnce) {
    layer->setDisplaysAsynchronously(false);
    delegate->color = gfx::Color::greenColor();
    layer->display();
    EXPECT_EQ(delegate->outcomes, (std::vector<bool>{true}));
    EXPECT_TRUE(shown().isClose(gfx::Color::greenColor(), 0.01));
}

TEST_F(QVAsyncLayerTest, ATaskWithoutDrawingLeavesEmptyContents) {
    layer->display();
    ASSERT_TRUE(runUntilOutcomes(1));
    delegate->withDrawing = false;
    int sentinelBefore = layer->sentinel().value();
    layer->display();
    EXPECT_EQ(layer->contents(), nullptr);
    EXPECT_EQ(delegate->outcomes, (std::vector<bool>{true, true}));
    EXPECT_EQ(layer->sentinel().value(), sentinelBefore);
}

TEST_F(QVAsyncLayerTest, SetNeedsDisplayRendersOnTheNextPass) {
    auto window = ui::Window::create({0, 0, 100, 100});
    window->addSubview(layer);
    layer->setNeedsDisplay();
    layer->setNeedsDisplay();
    ASSERT_TRUE(runUntilOutcomes(1));
    base::RunLoop::main().runPending();
    EXPECT_EQ(delegate->willDisplays, 1);
    EXPECT_TRUE(shown().isClose(gfx::Color::redColor(), 0.01));
}

} // namespace
