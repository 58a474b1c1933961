#include "platform/ui/AsyncDrawingView.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Semaphore.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

constexpr base::Duration kGuard = 10s;  // only reached when something is broken

// What the drawings saw, shared with the background threads.
struct DrawingLog {
    std::mutex mutex;
    std::vector<std::thread::id> threads;
    std::atomic<int> drawings{0};
};

// Fills itself with its colour; a drawing may wait at a gate first.
class SwatchView : public AsyncDrawingView {
public:
    SwatchView(const gfx::Rect& frame, std::shared_ptr<DrawingLog> log) : AsyncDrawingView(frame), log_(std::move(log)) {}

    void setColor(const gfx::Color& color) {
        color_ = color;
        setNeedsDisplay();
    }
    // The next drawing waits until the gate is signalled.
    void holdNextDrawingAt(std::shared_ptr<base::Semaphore> gate) { gate_ = std::move(gate); }

protected:
    Drawing drawingForDisplay() override {
        auto gate = std::exchange(gate_, nullptr);
        return [color = color_, log = log_, gate](gfx::Context& context, const gfx::Rect& bounds) {
            if (gate) gate->wait();
            {
                std::lock_guard lock(log->mutex);
                log->threads.push_back(std::this_thread::get_id());
            }
            context.setFillColor(color);
            context.fillRect(bounds);
            ++log->drawings;
        };
    }

private:
    gfx::Color color_ = gfx::Color::redColor();
    std::shared_ptr<DrawingLog> log_;
    std::shared_ptr<base::Semaphore> gate_;
};

class AsyncDrawingViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = Window::create({0, 0, 100, 100});
        view = std::make_shared<SwatchView>(gfx::Rect{10, 10, 20, 10}, log);
        view->setContentsScale(2);
        view->setDisplayCompletion([this](bool shown) { outcomes.push_back(shown); });
    }
    bool runUntilOutcomes(std::size_t count) {
        return base::RunLoop::main().runUntil([&] { return outcomes.size() >= count; }, kGuard);
    }
    gfx::Color shownColor() const {
        const auto& image = view->contents();
        return image ? image->bitmap().pixel(5, 5) : gfx::Color::clearColor();
    }

    base::ScopedVirtualClock clock;
    std::shared_ptr<DrawingLog> log = std::make_shared<DrawingLog>();
    std::shared_ptr<Window> window;
    std::shared_ptr<SwatchView> view;
    std::vector<bool> outcomes;
};

TEST_F(AsyncDrawingViewTest, ThePictureIsDrawnInTheBackgroundAndShownOnTheMainThread) {
    window->addSubview(view);  // a new view in a window asks for its first picture
    EXPECT_TRUE(view->isDisplayPending());
    EXPECT_EQ(view->contents(), nullptr);
    ASSERT_TRUE(runUntilOutcomes(1));
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    ASSERT_NE(view->contents(), nullptr);
    EXPECT_EQ(view->contents()->size(), (gfx::Size{20, 10}));
    EXPECT_EQ(view->contents()->bitmap().width(), 40);
    EXPECT_TRUE(shownColor().isClose(gfx::Color::redColor(), 0.01));
    EXPECT_FALSE(view->isDisplayPending());
    ASSERT_EQ(log->threads.size(), 1u);
    EXPECT_NE(log->threads.front(), std::this_thread::get_id());
}

TEST_F(AsyncDrawingViewTest, RequestsInOnePassMakeOneDrawing) {
    window->addSubview(view);
    view->setColor(gfx::Color::greenColor());
    view->setColor(gfx::Color::blueColor());
    view->setNeedsDisplay();
    ASSERT_TRUE(runUntilOutcomes(1));
    EXPECT_EQ(log->drawings.load(), 1);
    EXPECT_TRUE(shownColor().isClose(gfx::Color::blueColor(), 0.01));
}

TEST_F(AsyncDrawingViewTest, APictureOvertakenByANewerRequestIsDropped) {
    auto gate = std::make_shared<base::Semaphore>();
    view->holdNextDrawingAt(gate);
    window->addSubview(view);
    view->displayIfNeeded();  // the red drawing starts and waits at the gate
    view->setColor(gfx::Color::blueColor());
    view->displayIfNeeded();  // the blue one may finish first
    gate->signal();
    ASSERT_TRUE(runUntilOutcomes(2));
    // Whatever came back first, the red picture never shows and the blue one stays.
    std::vector<bool> sorted = outcomes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<bool>{false, true}));
    EXPECT_TRUE(shownColor().isClose(gfx::Color::blueColor(), 0.01));
    EXPECT_EQ(log->drawings.load(), 2);
}

TEST_F(AsyncDrawingViewTest, AViewFreedMidDrawingDropsItsPicture) {
    auto gate = std::make_shared<base::Semaphore>();
    view->holdNextDrawingAt(gate);
    window->addSubview(view);
    view->displayIfNeeded();
    std::weak_ptr<SwatchView> weakView = view;
    view->removeFromSuperview();
    view.reset();
    EXPECT_TRUE(weakView.expired());
    gate->signal();
    ASSERT_TRUE(runUntilOutcomes(1));
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(log->drawings.load(), 1);
}

TEST_F(AsyncDrawingViewTest, SynchronousDrawingHappensOnTheMainThread) {
    view->setDrawsAsynchronously(false);
    window->addSubview(view);
    view->setColor(gfx::Color::greenColor());
    view->displayIfNeeded();
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_TRUE(shownColor().isClose(gfx::Color::greenColor(), 0.01));
    ASSERT_EQ(log->threads.size(), 1u);
    EXPECT_EQ(log->threads.front(), std::this_thread::get_id());
    // Asked again without a change of request: nothing more to draw.
    view->displayIfNeeded();
    EXPECT_EQ(log->drawings.load(), 1);
}

} // namespace
} // namespace ui
