#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

using namespace std::chrono_literals;

// Remembers where its touches were, in its own coordinates.
class Pad : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet& touches, const Event&) override { record("began", touches); }
    void touchesMoved(const TouchSet& touches, const Event&) override { record("moved", touches); }
    void touchesEnded(const TouchSet& touches, const Event&) override { record("ended", touches); }
    void touchesCancelled(const TouchSet& touches, const Event&) override { record("cancelled", touches); }
    std::vector<std::string> log;

private:
    void record(const char* phase, const TouchSet& touches) {
        gfx::Point p = touches.front()->locationInView(this);
        log.push_back(std::string(phase) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    }
};

// Counts its key changes.
class KeyWatchingWindow : public Window {
public:
    using Window::Window;
    void becomeKeyWindow() override { ++became; }
    void resignKeyWindow() override { ++resigned; }
    int became = 0;
    int resigned = 0;
};

// The host's main window (screen size) and an alert window over part of it.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        main = std::make_shared<KeyWatchingWindow>(gfx::Rect{0, 0, 200, 300});
        mainPad = std::make_shared<Pad>(gfx::Rect{0, 0, 200, 300});
        main->addSubview(mainPad);
        alert = std::make_shared<KeyWatchingWindow>(gfx::Rect{50, 100, 100, 100});
        alert->setWindowLevel(Window::kLevelAlert);
        alertPad = std::make_shared<Pad>(gfx::Rect{0, 0, 100, 100});
        alert->addSubview(alertPad);
        host = OffscreenHost::create();
        host->setWindow(main);
    }
    void send(PointerEvent::Kind kind, gfx::Point screen, std::int64_t finger = PointerEvent::kMouse) {
        clock.advance(10ms);
        host->handlePointerEvent({kind, screen, clock.now(), finger});
    }

public:  // the case tables reach in
    base::ScopedVirtualClock clock;
    std::shared_ptr<KeyWatchingWindow> main;
    std::shared_ptr<KeyWatchingWindow> alert;
    std::shared_ptr<Pad> mainPad;
    std::shared_ptr<Pad> alertPad;
    std::shared_ptr<OffscreenHost> host;
};

TEST_F(WindowsTest, PointersGoToTheFrontMostWindowUnderThem) {
    const struct {
        const char* name;
        std::function<void(WindowsTest&)> setup;
        gfx::Point at;
        bool reachesAlert;
    } cases[] = {
        {"alert not shown", [](WindowsTest&) {}, {100, 150}, false},
        {"inside the shown alert", [](WindowsTest& t) { t.alert->makeKeyAndVisible(); }, {100, 150}, true},
        {"beside the shown alert", [](WindowsTest& t) { t.alert->makeKeyAndVisible(); }, {40, 150}, false},
        {"alert hidden",
         [](WindowsTest& t) {
             t.alert->makeKeyAndVisible();
             t.alert->setHidden(true);
         },
         {100, 150}, false},
        {"alert without interaction",
         [](WindowsTest& t) {
             t.alert->makeKeyAndVisible();
             t.alert->setUserInteractionEnabled(false);
         },
         {100, 150}, false},
        {"alert under a window of the same level shown later",
         [](WindowsTest& t) {
             t.alert->setWindowLevel(Window::kLevelNormal);
             t.alert->makeKeyAndVisible();
             t.main->makeKeyAndVisible();
         },
         {100, 150}, false},
        {"alert above a normal window shown later",
         [](WindowsTest& t) {
             t.alert->makeKeyAndVisible();
             t.main->makeKeyAndVisible();
         },
         {100, 150}, true},
    };
    for (const auto& c : cases) {
        SetUp();
        c.setup(*this);
        EXPECT_EQ(PointerRouter::windowAt(c.at, main), c.reachesAlert ? std::static_pointer_cast<Window>(alert)
                                                                       : std::static_pointer_cast<Window>(main))
            << c.name;
        send(PointerEvent::Kind::Down, c.at);
        send(PointerEvent::Kind::Up, c.at);
        EXPECT_EQ(alertPad->log.size(), c.reachesAlert ? 2u : 0u) << c.name;
        EXPECT_EQ(mainPad->log.size(), c.reachesAlert ? 0u : 2u) << c.name;
    }
}

TEST_F(WindowsTest, APointerStaysWithItsWindowInThatWindowsCoordinates) {
    alert->makeKeyAndVisible();
    send(PointerEvent::Kind::Down, {60, 110}, 1);
    send(PointerEvent::Kind::Down, {10, 10}, 2);  // a second finger on the main window
    send(PointerEvent::Kind::Move, {20, 20}, 1);  // out of the alert, over the main window
    send(PointerEvent::Kind::Up, {25, 30}, 1);
    send(PointerEvent::Kind::Up, {12, 14}, 2);
    EXPECT_EQ(alertPad->log, (std::vector<std::string>{"began@10,10", "moved@-30,-80", "ended@-25,-70"}));
    EXPECT_EQ(mainPad->log, (std::vector<std::string>{"began@10,10", "ended@12,14"}));
}

TEST_F(WindowsTest, LosingThePointerCancelsTouchesInEveryWindow) {
    alert->makeKeyAndVisible();
    send(PointerEvent::Kind::Down, {60, 110}, 1);
    send(PointerEvent::Kind::Down, {10, 10}, 2);
    host->cancelPointers();
    send(PointerEvent::Kind::Up, {60, 110}, 1);
    EXPECT_EQ(alertPad->log, (std::vector<std::string>{"began@10,10", "cancelled@10,10"}));
    EXPECT_EQ(mainPad->log, (std::vector<std::string>{"began@10,10", "cancelled@10,10"}));
}

TEST_F(WindowsTest, KeyStatusGoesBackToTheFormerKeyWindow) {
    main->makeKeyAndVisible();
    EXPECT_TRUE(main->isKeyWindow());
    EXPECT_EQ(Window::keyWindow(), main);
    alert->makeKeyAndVisible();
    EXPECT_EQ(Window::keyWindow(), alert);
    EXPECT_FALSE(main->isKeyWindow());
    EXPECT_EQ(main->resigned, 1);
    main->makeKeyWindow();  // already shown: only the key status moves
    EXPECT_EQ(alert->resigned, 1);
    alert->makeKeyWindow();
    EXPECT_EQ(main->became, 2);
    EXPECT_EQ(alert->became, 2);

    alert->setHidden(true);  // the alert goes: the main window is key again
    EXPECT_EQ(Window::keyWindow(), main);
    EXPECT_EQ(alert->resigned, 2);
    EXPECT_EQ(main->became, 3);

    alert->makeKeyAndVisible();
    alert.reset();  // and when the key window is freed
    EXPECT_EQ(Window::keyWindow(), main);
    EXPECT_EQ(main->became, 4);

    main->setHidden(true);  // nobody left to take over
    EXPECT_EQ(Window::keyWindow(), nullptr);
}

// A window may belong to a process-wide object made before the first window
// (an alert presenter, say); at exit it goes after the windows' bookkeeping
// would have, and must still leave cleanly.
TEST(WindowsAtExitTest, AWindowKeptByAnEarlierStaticGoesCleanlyAtExit) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            struct WindowsAtExitKeeper {
                WindowsAtExitKeeper() {}
                std::vector<std::shared_ptr<Window>> windows;
            };
            static WindowsAtExitKeeper keeper;
            for (int i = 0; i < 3; ++i) {
                auto window = Window::create({0, 0, 375, 667});
                window->makeKeyAndVisible();
                keeper.windows.push_back(window);
            }
            keeper.windows.back()->setHidden(true);
            std::exit(Window::keyWindow() == keeper.windows[1] ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace ui
