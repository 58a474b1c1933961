#include "app/LaunchScreen/AppDelegateQVLaunchScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/LaunchScreen/QVLPlayerView.h"
#include "app/LaunchScreen/QVLRootView.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "platform/base/Bundle.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

using namespace std::chrono_literals;

class AppDelegateQVLaunchScreenTest : public ::testing::Test {
protected:
    AppDelegateQVLaunchScreenTest() {
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        window->setRootView(ui::View::create(window->bounds()));
        delegate = std::make_shared<AppDelegateQVLaunchScreen>(window);
        QVApp::sharedApp().setNavigator(navigator);
    }
    ~AppDelegateQVLaunchScreenTest() override {
        QVApp::resetForTesting();
        window->setHidden(true);
    }
    void run(std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    }
    // One launch of the app: a controller of its own over the window.
    std::shared_ptr<QVLaunchController> launch() {
        auto controller = QVLaunchController::make();
        controller->setDelegate(delegate);
        controller->applicationDidFinishLaunchingWithOptions(nullptr);
        return controller;
    }
    bool covered(const QVLaunchController& controller) const { return controller.rootView()->superview() == window; }

    base::ScopedVirtualClock clock;
    base::testing::ScopedDataRoot root;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<AppDelegateQVLaunchScreen> delegate;
    std::shared_ptr<RecordingAppNavigator> navigator = std::make_shared<RecordingAppNavigator>();
};

TEST_F(AppDelegateQVLaunchScreenTest, TheFirstLaunchOfAVersionPlaysTheGuideUntilItsStartButtonAndTheNextShowsTheCover) {
    ASSERT_FALSE(UserGlobalSetting::isFirstOpened());
    auto first = launch();
    EXPECT_TRUE(UserGlobalSetting::isFirstOpened()) << "set before the guide shows";
    run(1400ms);
    auto guide = std::dynamic_pointer_cast<QVLPlayerView>(first->rootView()->displayedView());
    ASSERT_TRUE(guide) << "the guide video replaced the cover";
    EXPECT_EQ(guide->frame(), (gfx::Rect{0, 0, 375, 667}));
    run(5000ms);
    EXPECT_TRUE(covered(*first)) << "no time limit on the guide";
    auto start = guide->startButton();
    ASSERT_TRUE(start);
    ASSERT_FALSE(start->hidden());
    gfx::Rect r = start->convertRectToView(start->bounds(), nullptr);
    ui::testing::Finger finger(*window, clock);
    finger.down({r.midX(), r.midY()});
    finger.up();
    run(240ms);
    EXPECT_TRUE(covered(*first));
    run(20ms);
    EXPECT_FALSE(covered(*first));

    auto second = launch();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVLCoverView>(second->rootView()->displayedView()));
    // On screen: the launch image's pink, corner to corner.
    auto shot = window->snapshot();
    ASSERT_TRUE(shot);
    const auto& pixels = shot->bitmap();
    for (auto [x, y] : {std::pair{4, 4}, std::pair{pixels.width() - 4, pixels.height() - 4}}) {
        EXPECT_TRUE(pixels.pixel(x, y).isClose(gfx::Color(1.0, 0.38, 0.47), 3.0 / 255)) << x << "," << y;
    }
    run(990ms);
    EXPECT_TRUE(covered(*second));
    run(20ms);
    EXPECT_FALSE(covered(*second));
    EXPECT_TRUE(navigator->calls().empty()) << "no ad, no link";
}

TEST_F(AppDelegateQVLaunchScreenTest, WithoutTheGuideVideoTheCoverStaysOneSecondAndTheGuideIsNotTriedAgain) {
    base::testing::TempFolder bundle("qv-bundle");
    for (const char* file : {"Info.plist", "LaunchImage-800-667h@2x.png"}) {
        std::filesystem::copy_file(base::Bundle::defaultResourcePath() / file, bundle.path() / file);
    }
    base::Bundle::setResourcePath(bundle.path());
    auto controller = launch();
    EXPECT_TRUE(UserGlobalSetting::isFirstOpened());
    run(1010ms);
    EXPECT_FALSE(covered(*controller));
    base::Bundle::setResourcePath({});
}

TEST_F(AppDelegateQVLaunchScreenTest, AFinishedLaunchOpensAWebLinkAndIgnoresABareRoomPrefixOrAnotherKindOfValue) {
    auto controller = QVLaunchController::make();
    struct Case {
        base::ObjectPtr link;
        std::vector<RecordingAppNavigator::Call> calls;
    };
    const Case cases[] = {
        {base::URL::URLWithString("http://127.0.0.1/h5/ad.html"), {{"navToWebURL", {"http://127.0.0.1/h5/ad.html", "0"}}}},
        {base::URL::URLWithString("qv://room/"), {}},
        {base::String::make("qv://room/20003"), {}},
        {nullptr, {}},
    };
    for (const auto& c : cases) {
        navigator->clear();
        auto options = base::MutableDictionary::make();
        if (c.link) options->setObjectForKey(c.link, kQVLaunchOptionsLinkKey);
        delegate->didFinishLaunchingWithOptions(*controller, options);
        EXPECT_EQ(navigator->calls(), c.calls) << (c.link ? c.link->description() : "none");
    }
}

} // namespace
