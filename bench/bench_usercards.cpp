// User cards. First the current card in show room 20001 over the real
// connection to the stand-in: fifty times a card is opened on 看客老王 in a
// 375 × 667 offscreen window at 2×, from the open to the first composited
// frame of the filled card (socket request, layout, drawing); the median
// goes against 150 ms. Then the artists carousel with seven cards is flung
// back and forth for 5 s at 60 Hz (the strip lays out again at every step);
// each frame's figure is the main thread's CPU time since the previous
// frame, and the 99th percentile goes against 8 ms.
#include <ctime>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Room/Models/RoomInfoObject.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVLHArtistsCardsViewController.h"
#include "app/UserCards/QVLHArtistsCardsViewModel.h"
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUserCardsViewControllerV2.h"
#include "bench/BenchTiming.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kOpens = 50;
constexpr double kOpenBudgetMs = 150;
constexpr double kFrameBudgetMs = 8;
constexpr int kCards = 7;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

std::vector<std::shared_ptr<QVLHArtistsCardsViewModel>> sevenCards() {
    std::vector<std::shared_ptr<QVLHArtistsCardsViewModel>> list;
    for (int i = 0; i < kCards; ++i) {
        const std::string json = R"({"uid":)" + std::to_string(10300 + i) + R"(,"nickName":"艺人)" + std::to_string(i) +
                                 R"(","roomId":"30001","coin":)" + std::to_string(12345 * (i + 1)) +
                                 R"(,"anchorResume":"第)" + std::to_string(i) + R"(位艺人的介绍","isShowing":1,)"
                                 R"("topFans":[{"nickName":"观众甲","coins":3000},{"nickName":"观众乙","coins":2000}]})";
        list.push_back(QVLHArtistsCardsViewModel::viewModelWithModel(
            QVLHArtistsCards::userCardInfoWithDictionary(base::Json::parse(json).value())));
    }
    return list;
}

} // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ready()) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs("10211");

    const gfx::Rect bounds{0, 0, 375, 667};
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto room = std::make_shared<ui::ViewController>();
    window->setRootViewController(room);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();
    if (!room_actions_testing::enterRoom("20001", 0)) {
        std::fprintf(stderr, "the room did not open\n");
        return 1;
    }

    // ---- opening the current card
    std::vector<double> opens;
    for (int i = 0; i < kOpens; ++i) {
        const auto start = Steady::now();
        auto card = QVUserCardsViewControllerV2::initWithType("ZamLiveCardInfo", "20001", "10101", "10001");
        room->presentViewController(card, false);
        const bool filled = testing_support::runUntil([&] { return card->user() && !card->loadingView(); }, 10s);
        host->renderFrame();
        const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        if (!filled) {
            std::fprintf(stderr, "FAIL: card %d was not filled\n", i);
            return 1;
        }
        opens.push_back(ms);
        room->dismissViewController(false);
        host->renderFrame();
    }
    room_actions_testing::leaveRoom();
    const double openMedian = percentile(opens, 0.5);
    std::printf("current card, open to filled frame (%d opens): median %.2f ms, p90 %.2f ms, max %.2f ms\n", kOpens,
                openMedian, percentile(opens, 0.9), *std::max_element(opens.begin(), opens.end()));

    // ---- flinging the artists carousel
    auto info = std::make_shared<RoomInfoObject>();
    info->roomID = base::String::make("30001");
    info->type = 3;
    auto carousel = QVLHArtistsCardsViewController::initWithRoom(info);
    room->presentViewController(carousel, false);
    carousel->showList(sevenCards());
    host->renderFrame();
    auto strip = carousel->contentView();
    const double span = std::max(0.0, strip->contentSize().width - strip->bounds().width());
    std::vector<double> busy;
    double cpu = mainThreadCpuMs();
    auto next = Steady::now() + kFrame;
    const auto end = Steady::now() + 5s;
    int frame = 0;
    while (Steady::now() < end) {
        base::RunLoop::main().runUntil([&] { return Steady::now() >= next; }, next - Steady::now());
        // A fling across the strip and back every two seconds.
        const double phase = std::fmod(frame * (1.0 / 60) / 2.0, 1.0);
        const double x = span * (phase < 0.5 ? phase * 2 : (1 - phase) * 2);
        strip->setContentOffset({x, strip->contentOffset().y});
        strip->layoutIfNeeded();
        host->renderFrame();
        const double now = mainThreadCpuMs();
        if (frame > 0) busy.push_back(now - cpu);
        cpu = now;
        ++frame;
        next += kFrame;
        if (Steady::now() > next) next = Steady::now() + kFrame;
    }
    room->dismissViewController(false);
    const double p99 = percentile(busy, 0.99);
    std::printf("artists carousel fling (%zu frames, %d cards): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", busy.size(),
                kCards, percentile(busy, 0.5), p99, busy.empty() ? 0 : *std::max_element(busy.begin(), busy.end()));
    bench_timing::printP99Spread("artists carousel fling", busy);
    std::printf("RATIO card_open_vs_150ms %.3f\n", openMedian / kOpenBudgetMs);
    std::printf("RATIO artists_scroll_p99_vs_8ms %.3f\n", p99 / kFrameBudgetMs);
    return 0;
}
