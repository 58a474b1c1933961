// The vote page offscreen (375 × 667 points at scale 2) in the live house
// 30001 over the real chat connection: vote 502 with 20 options, open, while
// the stand-in sends 2,000 "vote" messages at 200 a second, one in ten cast
// by the viewer. Each message is timed from its arrival (the stand-in stamps
// its sending on the shared wall clock; over loopback that is its arrival)
// to the composited frame that shows it, so the client's hops between
// threads count: p50 and p99, the 99th percentile against 8 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Vote/VoteMainView.h"
#include "app/Room/Vote/VoteTitleView.h"
#include "bench/BenchTiming.h"
#include "platform/base/Notification.h"
#include "platform/base/Number.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/Dictionary.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 2000;
constexpr double kFrameBudgetMs = 8;

using bench_timing::percentile;

// The wall clock the stand-in stamps its messages with, in milliseconds.
double wallClockMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::printf("stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs("10231");
    std::string options;
    for (int i = 1; i <= 20; ++i)
        options += (i > 1 ? "," : "") + std::string(R"({"id":)") + std::to_string(5200 + i) + R"(,"description":"选项)" +
                   std::to_string(i) + R"(","num":0})";
    links_testing::linksPostJson(standIn.baseUrl(), "__test/room/vote",
                                 R"({"roomId":"30001","vote":{"id":502,"status":2,"options":[)" + options + "]}}");
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    host->setWindow(window);
    window->makeKeyAndVisible();
    auto room = room_actions_testing::enterRoom("30001", 3);
    if (!room) {
        std::printf("room 30001 did not open\n");
        return 1;
    }
    auto page = VoteMainView::create({0, 0, 375, 667});
    page->setRoomId("30001");
    window->addSubview(page);
    page->loadData();
    auto wait = [&](const std::function<bool()>& done) {
        const auto start = Clock::now();
        while (!done() && Clock::now() - start < std::chrono::seconds(10)) {
            base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(2), true);
            host->renderFrame();
        }
        return done();
    };
    if (!wait([&] { return page->voteDataSource()->getSectionTitleView(502) != nullptr; })) {
        std::printf("the votes never came\n");
        return 1;
    }
    auto header = page->voteDataSource()->getSectionTitleView(502);
    page->headerTapped(*header);
    auto vote = page->voteDataSource()->getSectionObjectById(502);
    if (!wait([&] { return vote->items().size() == 20 && page->tableView()->visibleCells().size() > 3; })) {
        std::printf("vote 502's options never showed\n");
        return 1;
    }
    // Each message's sending time, read when it reaches the main thread (the
    // page's own observer runs in the same delivery, before this one).
    std::vector<double> arrivals;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIONewMessageNotification), nullptr, [&](const base::Notification& note) {
            auto type = note.userInfo ? base::as<base::String>(note.userInfo->objectForKey("type")) : nullptr;
            if (!type || type->utf8() != "vote") return;
            auto data = base::as<base::Dictionary>(note.userInfo->objectForKey("data"));
            auto sent = data ? base::as<base::Number>(data->objectForKey("sentAt")) : nullptr;
            arrivals.push_back(sent ? sent->doubleValue() : wallClockMs());
        });
    links_testing::linksPostJson(standIn.baseUrl(), "__test/room/vote-flood",
                                 R"({"roomId":"30001","voteId":502,"count":2000,"perSecond":200,"ownEvery":10,"ownUid":10231})");
    std::vector<double> latencies;
    std::size_t seen = 0;
    const auto start = Clock::now();
    while (seen < static_cast<std::size_t>(kMessages) && Clock::now() - start < std::chrono::seconds(40)) {
        base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(1), true);
        if (arrivals.size() == seen) continue;
        host->renderFrame();
        const double done = wallClockMs();
        for (; seen < arrivals.size(); ++seen) latencies.push_back(done - arrivals[seen]);
    }
    if (latencies.size() < static_cast<std::size_t>(kMessages)) {
        std::printf("only %zu of %d messages arrived\n", latencies.size(), kMessages);
        return 1;
    }
    const double p50 = percentile(latencies, 0.5);
    const double p99 = percentile(latencies, 0.99);
    std::printf("%d \"vote\" messages at 200/s on an open 20-option vote: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", kMessages, p50,
                p99, *std::max_element(latencies.begin(), latencies.end()));
    room_actions_testing::leaveRoom();
    bench_timing::printP99Spread("arrival to frame", latencies);
    std::printf("RATIO vote_update_p99_vs_8ms %.3f\n", p99 / kFrameBudgetMs);
    return 0;
}
