// The app's ways in, offscreen against the stand-in over a navigation
// controller and the recording navigator: the launch guide and cover, a web
// page opened through the router, a push tapped in the background and the
// in-app notification bars. Every step writes a screenshot (to a temporary
// folder, and to $QV_SCREENSHOT_DIR when set) and checks it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/QVNotificationBar.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/LaunchScreen/AppDelegateQVLaunchScreen.h"
#include "app/LaunchScreen/QVLPlayerView.h"
#include "app/LaunchScreen/QVLRootView.h"
#include "app/LaunchScreen/QVLaunchController.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVRouter.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Web/QVShareObject.h"
#include "app/Web/QVWebSharePresenter.h"
#include "app/Web/WebViewController.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/outside/RemoteNotifications.h"
#include "platform/outside/Simulator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"
#include "platform/web/WebView.h"
#include "platform/web/testing/XvfbDisplay.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using testing_support::runUntil;

// The recording navigator, but a web link also pushes the in-app web screen,
// as the app's navigator does.
class LinksAcceptanceNavigator : public RecordingAppNavigator {
public:
    void navToWebURL(const std::string& url, std::int64_t type) override {
        RecordingAppNavigator::navToWebURL(url, type);
        if (auto nav = stack.lock()) {
            webScreen = WebViewController::initWithURLString(url);
            nav->pushViewController(webScreen, false);
        }
    }
    std::weak_ptr<ui::NavigationController> stack;
    std::shared_ptr<WebViewController> webScreen;
};

// How many pixels of a rectangle (in points) differ between two frames of the same size.
int linksAcceptanceChangedPixels(const gfx::Bitmap& a, const gfx::Bitmap& b, double scale, gfx::Rect area) {
    int changed = 0;
    const int x0 = static_cast<int>(area.minX() * scale), x1 = static_cast<int>(area.maxX() * scale);
    const int y0 = static_cast<int>(area.minY() * scale), y1 = static_cast<int>(area.maxY() * scale);
    for (int y = y0; y < y1 && y < a.height() && y < b.height(); ++y)
        for (int x = x0; x < x1 && x < a.width() && x < b.width(); ++x)
            if (a.rawPixel(x, y) != b.rawPixel(x, y)) ++changed;
    return changed;
}

class LinksAcceptanceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        standIn_ = std::make_unique<testing_support::StandIn>();
        std::string why;
        displayOk_ = web_testing::ensureXDisplay(&why);
        displayWhy_ = why;
    }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        AppConfig::setApiUrlOverride(standIn_->baseUrl());
        session_ = std::make_unique<testing_support::StandInSession>(*standIn_);
        QVApp::sharedApp().setNavigator(navigator_);
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        nav_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        navigator_->stack = nav_;
        navigator_->setCurrentContentNav(nav_);
        window_->setRootViewController(nav_);
        window_->layoutTree();
        host_ = ui::OffscreenHost::create();
        host_->setWindow(window_);
    }
    void TearDown() override {
        host_->stop();
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        QVApp::resetForTesting();
        session_.reset();
        AppConfig::setApiUrlOverride("");
    }

    // Renders the window now and writes the frame as `name`; a copy of the frame.
    gfx::Bitmap screenshot(const std::string& name) {
        window_->layoutTree();
        host_->renderFrame();
        const gfx::Bitmap& frame = host_->compositor()->bitmap();
        EXPECT_TRUE(frame.writePng(folder_.path() / name));
        EXPECT_GT(std::filesystem::file_size(folder_.path() / name), 0u);
        if (const char* dir = std::getenv("QV_SCREENSHOT_DIR"); dir && *dir) {
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(frame.writePng(std::filesystem::path(dir) / name));
        }
        return frame.copy();
    }
    gfx::Color at(const gfx::Bitmap& frame, double x, double y) const {
        const double scale = host_->compositor()->scale();
        return frame.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
    double scale() const { return host_->compositor()->scale(); }

    static inline std::unique_ptr<testing_support::StandIn> standIn_;
    static inline bool displayOk_ = false;
    static inline std::string displayWhy_;
    base::testing::TempFolder folder_{"qv-links-acceptance"};
    std::unique_ptr<testing_support::StandInSession> session_;
    std::shared_ptr<LinksAcceptanceNavigator> navigator_ = std::make_shared<LinksAcceptanceNavigator>();
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
    std::shared_ptr<ui::OffscreenHost> host_;
};

TEST_F(LinksAcceptanceTest, TheFirstLaunchPlaysTheGuideUntilItsStartButtonAndTheNextShowsTheCoverForASecond) {
    base::ScopedVirtualClock clock;
    auto run = [&](std::chrono::milliseconds time) {
        for (auto t = 0ms; t < time; t += 10ms) clock.advance(10ms);
    };
    auto delegate = std::make_shared<AppDelegateQVLaunchScreen>(window_);
    auto launch = [&] {
        auto controller = QVLaunchController::make();
        controller->setDelegate(delegate);
        controller->applicationDidFinishLaunchingWithOptions(nullptr);
        return controller;
    };
    auto covered = [&](const QVLaunchController& controller) { return controller.rootView()->superview() == window_; };
    const gfx::Color pink(1.0, 0.38, 0.47);

    ASSERT_FALSE(UserGlobalSetting::isFirstOpened());
    auto first = launch();
    run(1400ms);
    auto guide = std::dynamic_pointer_cast<QVLPlayerView>(first->rootView()->displayedView());
    ASSERT_TRUE(guide) << "the guide replaced the cover";
    run(5000ms);
    auto start = guide->startButton();
    ASSERT_TRUE(start);
    ASSERT_FALSE(start->hidden());
    const gfx::Rect startRect = start->convertRectToView(start->bounds(), nullptr);
    const gfx::Bitmap guideShot = screenshot("1-guide.png");
    EXPECT_FALSE(at(guideShot, 4, 4).isClose(pink, 3.0 / 255)) << "the cover went";
    // The start button's white outline is drawn over the guide.
    int brightPixels = 0;
    for (double y = startRect.minY(); y < startRect.maxY(); y += 0.5)
        for (double x = startRect.minX(); x < startRect.maxX(); x += 0.5) {
            const gfx::Color c = at(guideShot, x, y);
            if (c.red > 0.8 && c.green > 0.8 && c.blue > 0.8) ++brightPixels;
        }
    EXPECT_GT(brightPixels, 200) << "the start button on screen";
    ASSERT_TRUE(covered(*first));

    ui::testing::Finger finger(*window_, clock);
    finger.down({startRect.midX(), startRect.midY()});
    finger.up();
    run(300ms);
    EXPECT_FALSE(covered(*first)) << "the start button lifted the cover";
    const gfx::Bitmap afterGuide = screenshot("1-after-guide.png");
    EXPECT_GT(linksAcceptanceChangedPixels(guideShot, afterGuide, scale(), {0, 100, 375, 467}), 1000)
        << "the app under the guide shows";

    auto second = launch();
    EXPECT_TRUE(std::dynamic_pointer_cast<QVLCoverView>(second->rootView()->displayedView())) << "no guide again";
    run(500ms);
    const gfx::Bitmap coverShot = screenshot("1-cover.png");
    for (auto [x, y] : {std::pair{4.0, 4.0}, std::pair{187.0, 333.0}, std::pair{371.0, 663.0}})
        EXPECT_TRUE(at(coverShot, x, y).isClose(pink, 3.0 / 255)) << "the launch image at " << x << "," << y;
    run(490ms);
    EXPECT_TRUE(covered(*second));
    run(20ms);
    EXPECT_FALSE(covered(*second)) << "a second of cover";
    const gfx::Bitmap uncovered = screenshot("1-uncovered.png");
    EXPECT_FALSE(at(uncovered, 187, 333).isClose(pink, 3.0 / 255));
    EXPECT_TRUE(navigator_->calls().empty()) << "no ad, no link";
}

TEST_F(LinksAcceptanceTest, APageOpenedThroughTheRouterArrivesSignedInAndShareDataBringsTheShareButton) {
    ASSERT_TRUE(displayOk_) << displayWhy_;
    session_->hook("__test/web/clear", kQVRequestTypePost);
    session_->signInAs("10002");
    auto presenter = std::make_shared<RecordingWebSharePresenter>();
    QVWebSharePresenter::install(presenter);
    const std::string address = standIn_->baseUrl() + "h5/user";

    QVRouter::openURL(address);
    ASSERT_EQ(navigator_->calls(), (std::vector<RecordingAppNavigator::Call>{{"navToWebURL", {address, "0"}}}));
    auto screen = navigator_->webScreen;
    ASSERT_TRUE(screen);
    ASSERT_EQ(nav_->topViewController(), screen);
    window_->layoutTree();
    // The web engine is another process: a busy machine can hold it for long.
    constexpr auto kWebWait = 120s;
    ASSERT_TRUE(runUntil([&] { return screen->isViewLoaded() && !screen->firstLoad(); }, kWebWait))
        << "the page did not load";

    auto evaluate = [&](const std::string& script) -> std::optional<std::string> {
        std::optional<base::Result<std::optional<std::string>>> outcome;
        screen->mainWebView()->evaluateJavaScript(script, [&](auto r) { outcome = std::move(r); });
        EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }, kWebWait));
        if (!outcome || !outcome->ok()) return std::nullopt;
        return outcome->value();
    };
    const auto who = evaluate("document.getElementById('user').textContent");
    ASSERT_TRUE(who);
    EXPECT_NE(who->find("(10002)"), std::string::npos) << "signed in: " << *who;
    EXPECT_EQ(screen->rightItem(), WebViewController::RightItem::None);

    // The page on our screen: its yellow header just below the bar.
    auto pageYellow = [&](const gfx::Bitmap& frame) {
        const std::uint32_t argb = frame.rawPixel(static_cast<int>(20 * scale()), static_cast<int>((64 + 10) * scale()));
        return ((argb >> 16) & 0xff) == 0xff && ((argb >> 8) & 0xff) == 0xd8 && (argb & 0xff) == 0x55;
    };
    ASSERT_TRUE(runUntil([&] {
        host_->renderFrame();
        return pageYellow(host_->compositor()->bitmap());
    }, kWebWait)) << "the page's header never showed";
    const gfx::Bitmap before = screenshot("2-page.png");
    EXPECT_TRUE(pageYellow(before));

    // The page's share button hands its title, text and image to qvJsObj.setShareData.
    evaluate("document.getElementById('share').click(); 1");
    ASSERT_TRUE(runUntil([&] { return screen->rightItem() == WebViewController::RightItem::Share; }, kWebWait));
    ASSERT_TRUE(screen->shareObject());
    EXPECT_EQ(screen->shareObject()->title, "站内分享");
    const gfx::Bitmap after = screenshot("2-share.png");
    EXPECT_TRUE(pageYellow(after));
    EXPECT_GT(linksAcceptanceChangedPixels(before, after, scale(), {300, 20, 75, 40}), 20)
        << "the share button drawn at the bar's right";
    EXPECT_EQ(linksAcceptanceChangedPixels(before, after, scale(), {0, 20, 200, 40}), 0) << "the left of the bar stays";
    screen->shareClick();
    EXPECT_EQ(presenter->panelsShown(), 1) << "the share button opens the panel";
    QVWebSharePresenter::install(nullptr);
}

TEST_F(LinksAcceptanceTest, APushTappedInTheBackgroundOpensItsRoom) {
    auto delegate = std::make_shared<links_testing::LinksTestDelegate>();
    auto& application = base::Application::shared();
    application.setDelegate(delegate);
    auto socket = base::LinkSocket::listen(base::AppFolders::dataRoot());
    ASSERT_TRUE(socket.ok());
    std::unique_ptr<base::LinkSocket> link = std::move(socket.value());
    outside::Simulator::configure(standIn_->baseUrl() + "sim/", link->path().string());

    outside::RemoteNotifications::registerForRemoteNotifications();
    ASSERT_TRUE(runUntil([&] { return !delegate->deviceId.empty() || delegate->failed; }));
    ASSERT_FALSE(delegate->failed);
    application.raise(base::AppEvent::DidBecomeActive);
    application.raise(base::AppEvent::DidEnterBackground);
    const gfx::Bitmap backgroundFrame = screenshot("3-background.png");

    EXPECT_TRUE(links_testing::linksPush(standIn_->baseUrl(), delegate->deviceId,
                                         R"({"extern":"","link":"qv://room/123?rt=8"})", true));
    ASSERT_TRUE(runUntil([&] { return !navigator_->calls().empty(); }));
    testing_support::runFor(50ms);
    EXPECT_EQ(delegate->statesAtPush, std::vector<base::ApplicationState>{base::ApplicationState::Inactive});
    EXPECT_EQ(application.state(), base::ApplicationState::Active);
    EXPECT_EQ(navigator_->calls(), (std::vector<RecordingAppNavigator::Call>{{"navToRoom", {"123", "8", ""}}}));
    const gfx::Bitmap back = screenshot("3-opened.png");
    EXPECT_EQ(linksAcceptanceChangedPixels(backgroundFrame, back, scale(), {0, 0, 375, 667}), 0)
        << "the room opens through the navigator only; nothing else moved";

    application.raise(base::AppEvent::DidBecomeActive);
    application.setDelegate({});
    outside::Simulator::configure("", "");
}

TEST_F(LinksAcceptanceTest, ThreeNotificationsSlideInAboutTwoSecondsApart) {
    base::ScopedVirtualClock clock;
    auto& manager = QVNotificationDisplayManager::sharedManager();
    manager.resetForTesting(window_);
    int elapsed = 0;
    auto runTo = [&](int ms) {
        while (elapsed + 16 <= ms) {
            clock.advance(16ms);
            elapsed += 16;
        }
        clock.advance(std::chrono::milliseconds(ms - elapsed));
        elapsed = ms;
    };
    auto barsShown = [&] {
        std::vector<std::string> texts;
        for (const auto& view : window_->subviews())
            if (auto bar = std::dynamic_pointer_cast<QVNotificationBar>(view)) texts.push_back(bar->content());
        return texts;
    };
    const gfx::Bitmap empty = screenshot("4-before.png");

    manager.showNotificationWithContent("第一条通知");
    manager.showNotificationWithContent("第二条通知");
    manager.showNotificationWithContent("第三条通知");
    struct Moment {
        int ms;
        std::vector<std::string> shown;
        const char* shot;
    };
    const std::vector<Moment> moments = {
        {600, {"第一条通知"}, "4-first.png"},   {1990, {"第一条通知"}, nullptr},
        {2600, {"第二条通知"}, "4-second.png"}, {3990, {"第二条通知"}, nullptr},
        {4600, {"第三条通知"}, "4-third.png"},  {6600, {}, "4-after.png"},
    };
    std::vector<gfx::Bitmap> shots;
    // A bar is 40 points high, and taller by the status bar's height while
    // that shows, so its text lies below the clock.
    const int barHeight = 40 + (ui::StatusBar::shared().isHidden() ? 0 : int(ui::StatusBar::kHeight));
    const gfx::Rect barArea{0, 0, 375, double(barHeight)};
    for (const auto& moment : moments) {
        runTo(moment.ms);
        EXPECT_EQ(barsShown(), moment.shown) << "at " << moment.ms << " ms";
        if (!moment.shot) continue;
        shots.push_back(screenshot(moment.shot));
        // Drawn at the top while one shows, gone after.
        const int barPixels = linksAcceptanceChangedPixels(empty, shots.back(), scale(), barArea);
        if (moment.shown.empty())
            EXPECT_EQ(barPixels, 0) << "at " << moment.ms << " ms";
        else
            EXPECT_GT(barPixels, 1000) << "at " << moment.ms << " ms";
        EXPECT_EQ(linksAcceptanceChangedPixels(empty, shots.back(), scale(), {0, 60, 375, 600}), 0)
            << "nothing below the bar changes";
    }
    // Each bar carries its own text: the three frames differ where the text is.
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_GT(linksAcceptanceChangedPixels(shots[0], shots[1], scale(), barArea), 0);
    EXPECT_GT(linksAcceptanceChangedPixels(shots[1], shots[2], scale(), barArea), 0);
    manager.resetForTesting(nullptr);
}

}  // namespace
