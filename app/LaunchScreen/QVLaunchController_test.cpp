#include "app/LaunchScreen/QVLaunchController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/LaunchScreen/QVLGuideAsset.h"
#include "app/LaunchScreen/QVLRootView.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/URL.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

// Answers as a test sets it and records what it is told, with the virtual time.
class LaunchRecordingDelegate : public QVLaunchControllerDelegate {
public:
    explicit LaunchRecordingDelegate(base::ScopedVirtualClock& clock) : clock_(clock), start_(clock.now()) {}

    std::shared_ptr<ui::View> launchingFromContainer(QVLaunchController&) override { return container; }
    std::optional<bool> shouldDisplayGuideWithOptions(QVLaunchController&, const base::Dictionary* options) override {
        log("shouldDisplayGuide" + std::string(options ? " with options" : ""));
        return showGuide;
    }
    std::shared_ptr<ui::View> guideViewWithAssets(QVLaunchController&,
                                                  const std::vector<std::shared_ptr<QVLGuideAsset>>& assets) override {
        log("guideView " + (assets.empty() ? std::string("none") : assets.front()->filename()));
        return guideView;
    }
    void willFinishLaunchingWithOptions(QVLaunchController&, const std::shared_ptr<base::MutableDictionary>&) override {
        log("willFinish");
    }
    void didFinishLaunchingWithOptions(QVLaunchController&, const std::shared_ptr<base::MutableDictionary>& options) override {
        log("didFinish");
        finishedOptions = options;
    }
    void log(const std::string& what) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock_.now() - start_).count();
        calls.push_back(what + " @" + std::to_string(ms));
    }

    std::shared_ptr<ui::View> container;
    std::optional<bool> showGuide;
    std::shared_ptr<ui::View> guideView;
    std::vector<std::string> calls;
    std::shared_ptr<base::MutableDictionary> finishedOptions;

private:
    base::ScopedVirtualClock& clock_;
    base::TimePoint start_;
};

class QVLaunchControllerTest : public ::testing::Test {
protected:
    QVLaunchControllerTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        delegate->container = window;
        controller->setDelegate(delegate);
    }
    ~QVLaunchControllerTest() override { window->setHidden(true); }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    bool covered() const { return controller->rootView()->superview() == window; }

    base::ScopedVirtualClock clock;
    base::testing::ScopedDataRoot root;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<LaunchRecordingDelegate> delegate = std::make_shared<LaunchRecordingDelegate>(clock);
    std::shared_ptr<QVLaunchController> controller = QVLaunchController::make();
};

TEST_F(QVLaunchControllerTest, WithoutAGuideTheCoverShowsTheLaunchImageForOneSecond) {
    auto options = base::Dictionary::make({{"custom", base::Number::make(7)}});
    EXPECT_TRUE(controller->applicationDidFinishLaunchingWithOptions(options.get()));
    ASSERT_TRUE(covered());
    EXPECT_EQ(window->subviews().back(), controller->rootView()) << "on top of everything";
    auto cover = std::dynamic_pointer_cast<QVLCoverView>(controller->rootView()->displayedView());
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->frame(), (gfx::Rect{0, 0, 375, 667}));
    ASSERT_TRUE(cover->image()) << "the 375 x 667 launch image";
    EXPECT_EQ(cover->image()->size(), (gfx::Size{375, 667}));

    run(990ms);
    EXPECT_TRUE(covered());
    run(20ms);
    EXPECT_FALSE(covered());
    EXPECT_TRUE(controller->rootView()->subviews().empty());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldDisplayGuide @0", "willFinish @0", "didFinish @1000"}));
    ASSERT_TRUE(delegate->finishedOptions);
    EXPECT_TRUE(delegate->finishedOptions->objectForKey("custom")) << "the launch options come back";
}

TEST_F(QVLaunchControllerTest, TheSwitchKeyOffOrNoContainerShowsNothingAndNeverFinishes) {
    auto off = base::Dictionary::make({{kQVLSLaunchOptionsSwitchKey, base::Number::make(false)}});
    EXPECT_TRUE(controller->applicationDidFinishLaunchingWithOptions(off.get()));
    EXPECT_FALSE(covered());
    run(2000ms);
    EXPECT_TRUE(delegate->calls.empty());

    auto other = QVLaunchController::make();
    auto lonely = std::make_shared<LaunchRecordingDelegate>(clock);
    other->setDelegate(lonely);
    EXPECT_TRUE(other->applicationDidFinishLaunchingWithOptions(nullptr));
    run(2000ms);
    EXPECT_TRUE(lonely->calls.empty());
    EXPECT_EQ(other->stage(), QVLaunchController::Stage::Idle);
}

TEST_F(QVLaunchControllerTest, AWrongKindOfSwitchValueLeavesTheLaunchScreenOn) {
    auto odd = base::Dictionary::make({{kQVLSLaunchOptionsSwitchKey, base::URL::URLWithString("qv://x")}});
    controller->applicationDidFinishLaunchingWithOptions(odd.get());
    EXPECT_TRUE(covered());
}

TEST_F(QVLaunchControllerTest, TheGuideCrossFadesInAndASecondFinishRequestIsIgnored) {
    delegate->showGuide = true;
    delegate->guideView = ui::View::create();
    controller->applicationDidFinishLaunchingWithOptions(nullptr);
    auto cover = controller->rootView()->subviews().back();
    EXPECT_EQ(controller->rootView()->subviews().front(), delegate->guideView) << "below the cover";
    EXPECT_EQ(delegate->guideView->frame(), controller->rootView()->bounds());
    run(700ms);
    EXPECT_GT(cover->presentationState().opacity, 0.3);
    EXPECT_LT(cover->presentationState().opacity, 0.7);
    run(700ms);
    EXPECT_FALSE(cover->superview());
    EXPECT_EQ(controller->rootView()->displayedView(), delegate->guideView);
    run(5000ms);
    EXPECT_TRUE(covered()) << "the guide has no time limit";

    controller->finishLaunching();
    run(100ms);
    controller->finishLaunching();
    run(300ms);
    EXPECT_FALSE(covered());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldDisplayGuide @0", "guideView QVLaunchingVideo @0",
                                                         "willFinish @6400", "didFinish @6650"}));
    run(1000ms);
    EXPECT_EQ(delegate->calls.size(), 4u);
}

TEST_F(QVLaunchControllerTest, AGuideWithoutAViewLiftsTheCoverAfterOneSecond) {
    delegate->showGuide = true;
    controller->applicationDidFinishLaunchingWithOptions(nullptr);
    run(1010ms);
    EXPECT_FALSE(covered());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldDisplayGuide @0", "guideView QVLaunchingVideo @0",
                                                         "willFinish @0", "didFinish @1000"}));
}

} // namespace
