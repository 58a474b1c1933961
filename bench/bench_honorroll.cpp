// The honor roll against the stand-in over loopback, offscreen (375 × 667
// points at scale 2), in room 20001 over the real chat connection. First:
// from pushing the roll (what the more menu's "排行榜" does) to the first
// composited frame with the seats and the first board filled, twenty times;
// the median against 200 ms. Then in room 20002 a 30-row board under the
// 32-seat strip scrolled up and down for 5 s while the stand-in announces the
// guardian list every 100 ms (one guardian coming or going each time):
// main-thread time per frame, the 99th
// percentile against 8 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/BaseUI/QVTableView.h"
#include "app/Room/Guardian/RMHonorRollViewController.h"
#include "app/Room/Models/RoomObject.h"
#include "bench/BenchTiming.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOpens = 20;
constexpr double kOpenBudgetMs = 200;
constexpr double kFrameBudgetMs = 8;
constexpr auto kFrame = std::chrono::microseconds(16667);

using bench_timing::percentile;

bool filled(const RMHonorRollViewController& roll) { return !roll.patronusList().empty() && !roll.honorList().empty(); }

} // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::printf("stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs("10232");
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    host->setWindow(window);
    window->makeKeyAndVisible();

    // ---- opening the roll
    auto room = room_actions_testing::enterRoom("20001", 0);
    if (!room) {
        std::printf("room 20001 did not open\n");
        return 1;
    }
    auto base = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::create(base);
    window->setRootViewController(nav);
    host->renderFrame();
    std::vector<double> opens;
    for (int i = 0; i < kOpens; ++i) {
        auto roll = RMHonorRollViewController::create();
        roll->roomObject = room;
        const auto start = Clock::now();
        nav->pushViewController(roll, false);
        bool shown = false;
        while (!shown && Clock::now() - start < std::chrono::seconds(10)) {
            base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(1), true);
            shown = filled(*roll);
            host->renderFrame();
        }
        if (!shown) {
            std::printf("open %d: the seats and the board never filled\n", i);
            return 1;
        }
        opens.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        nav->popViewController(false);
        base::RunLoop::main().runPending();
    }
    const double median = percentile(opens, 0.5);
    std::printf("roll with seats and board: median %.1f ms over %d opens (min %.1f, max %.1f)\n", median, kOpens,
                *std::min_element(opens.begin(), opens.end()), *std::max_element(opens.begin(), opens.end()));

    // ---- 30 rows under 32 seats, the list announced every 100 ms
    std::string entries;
    for (int i = 1; i <= 30; ++i) {
        entries += (i > 1 ? "," : "") + std::string(R"({"rank":)") + std::to_string(i) + R"(,"userId":")" +
                   std::to_string(10400 + i) + R"(","nickName":"守护者)" + std::to_string(i) + R"(","coins":)" +
                   std::to_string(100000 - i * 1000) + "}";
    }
    links_testing::linksPostJson(standIn.baseUrl(), "__test/honor/board",
                                 R"({"rid":"20002","board":"week","shape":"array","entries":[)" + entries + "]}");
    room_actions_testing::leaveRoom();
    auto full = room_actions_testing::enterRoom("20002", 0);
    if (!full) {
        std::printf("room 20002 did not open\n");
        return 1;
    }
    auto roll = RMHonorRollViewController::create();
    roll->roomObject = full;
    nav->pushViewController(roll, false);
    const auto loadStart = Clock::now();
    while ((roll->patronusList().size() < 32 || roll->honorList().size() < 30) && Clock::now() - loadStart < std::chrono::seconds(10)) {
        base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(2), true);
        host->renderFrame();
    }
    if (roll->patronusList().size() < 32 || roll->honorList().size() < 30) {
        std::printf("room 20002's roll never filled\n");
        return 1;
    }
    links_testing::linksPostJson(standIn.baseUrl(), "__test/guardian/pulse", R"({"rid":"20002","everyMs":100,"forMs":5500,"uid":10406})");
    auto send = [&](ui::PointerEvent::Kind kind, double y) {
        ui::PointerEvent event;
        event.kind = kind;
        event.location = {187, y};
        event.timestamp = base::Clock::now();
        window->handlePointerEvent(event);
    };
    std::vector<double> frames;
    const auto scrollStart = Clock::now();
    auto next = scrollStart;
    for (int frame = 0; Clock::now() - scrollStart < std::chrono::seconds(5); ++frame) {
        const auto start = Clock::now();
        const int at = frame % 40;
        const bool down = (frame / 40) % 2 == 0;
        const double from = down ? 600 : 150;
        const double step = down ? -50 : 50;
        if (at == 0) send(ui::PointerEvent::Kind::Down, from);
        if (at > 0 && at <= 6) send(ui::PointerEvent::Kind::Move, from + step * at);
        if (at == 7) send(ui::PointerEvent::Kind::Up, from + step * 7);
        base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(0), true);
        host->renderFrame();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        next += kFrame;
        std::this_thread::sleep_until(next);
    }
    const double p99 = percentile(frames, 0.99);
    std::printf("30 rows under 32 seats scrolled for 5 s with the list every 100 ms: %zu frames, median %.2f ms, "
                "p99 %.2f ms, max %.2f ms\n",
                frames.size(), percentile(frames, 0.5), p99, *std::max_element(frames.begin(), frames.end()));
    nav->popViewController(false);
    room_actions_testing::leaveRoom();
    window->setRootViewController(nullptr);
    bench_timing::printP99Spread("board scroll", frames);
    std::printf("RATIO honor_open_vs_200ms %.3f\n", median / kOpenBudgetMs);
    std::printf("RATIO honor_scroll_p99_vs_8ms %.3f\n", p99 / kFrameBudgetMs);
    return 0;
}
