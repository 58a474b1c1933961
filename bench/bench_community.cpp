// The community panel under a steady push stream: the stand-in, 观众甲 (a
// follower) in the phone broadcast 20004 over the real connection, and
// QVCommunityView filling a 375 × 667 offscreen window at 2×, scrolled to its
// tasks, with 10 team tasks counting down. For 60 s the stand-in pushes 50
// "daily_task_update" and "hot_circle_update" messages a second to the viewer
// through the real socket.io client; the list shown switches between the
// personal and the team tasks every 10 s. Frames run at 60 Hz on the virtual
// clock, kept in step with real time. Each frame that applied a push or a
// countdown tick is timed by the main thread's CPU time (the model update, the
// visible-row refresh and the compositing). Prints p50 and p99, fails when a
// push is lost or no tick came, and ends with the ratio of p99 to 4 ms.
#include <ctime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityRowObjects.h"
#include "app/FansGroup/Community/QVCommunitySectionObject.h"
#include "app/FansGroup/Community/QVCommunityTaskObject.h"
#include "app/FansGroup/Community/QVCommunityTaskCells.h"
#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"
#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "bench/BenchTiming.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kRate = 50;
constexpr int kSeconds = 60;
constexpr int kTeamTasks = 10;
constexpr double kBudgetMs = 4.0;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

// Frames at 60 Hz, the virtual clock moving with real time.
class Frames {
public:
    Frames(base::ScopedVirtualClock& clock, ui::OffscreenHost& host) : clock_(clock), host_(host) {}
    void one() {
        base::RunLoop::main().runUntil([&] { return Steady::now() >= next_; }, next_ - Steady::now());
        clock_.advance(std::chrono::duration_cast<base::Duration>(kFrame));
        base::RunLoop::main().runUntil([] { return true; }, 0ms);
        host_.renderFrame();
        next_ += kFrame;
        if (Steady::now() > next_) next_ = Steady::now() + kFrame;
    }
    bool until(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto end = Steady::now() + limit;
        while (!done() && Steady::now() < end) one();
        return done();
    }

private:
    base::ScopedVirtualClock& clock_;
    ui::OffscreenHost& host_;
    Steady::time_point next_ = Steady::now();
};

bool post(const testing_support::StandIn& standIn, const std::string& path, const std::string& json) {
    return links_testing::linksPostJson(standIn.baseUrl(), path, json) != nullptr;
}

void emitBody(const testing_support::StandIn& standIn, const std::string& event, const std::string& body) {
    post(standIn, "__test/chat/emit",
         R"({"roomId":"20004","event":")" + event + R"(","data":{"roomid":20004,"body":)" + body + "}}");
}

std::shared_ptr<base::Dictionary> floodReport(const testing_support::StandInSession& session) {
    auto state = base::as<base::Dictionary>(session.hook("__test/community/state?rid=20004&uid=10231"));
    return state ? state->objectForKeyAs<base::Dictionary>("flood") : nullptr;
}

std::size_t countingTeamTasks(const QVCommunityDataSource& source) {
    return static_cast<std::size_t>(std::count_if(source.teamTaskArray.begin(), source.teamTaskArray.end(), [](const auto& item) {
        auto task = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(item);
        return task && task->teamTaskStatus == 1 && task->restTime > 0;
    }));
}

// Taps the task selector's half for the personal or the team list.
bool showList(QVCommunityView& panel, bool team) {
    for (const auto& cell : panel.tableView()->visibleCells()) {
        auto selector = std::dynamic_pointer_cast<QVCommunityTaskSelectorCell>(cell);
        auto object = selector ? std::dynamic_pointer_cast<QVCommunityTaskSelectorObject>(selector->object()) : nullptr;
        if (!object) continue;
        object->isTeamTask = team;
        if (team) panel.cellDidClickTeamTask(*selector);
        else panel.cellDidClickPersonalTask(*selector);
        return true;
    }
    return false;
}

// Scrolls so that the task section's title is at the top.
void scrollToTasks(QVCommunityView& panel) {
    auto& table = *panel.tableView();
    const auto tasks = panel.dataSource()->getCommunitySectionObject(3);
    const auto& sections = panel.dataSource()->sections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (!tasks || sections[i] != tasks) continue;
        const double top = table.rectForSection(static_cast<int>(i)).minY();
        const double most = std::max(0.0, table.contentSize().height - table.bounds().height());
        table.setContentOffset({0, std::min(top, most)}, false);
        return;
    }
}

} // namespace

int main() {
    base::ScopedVirtualClock clock;
    testing_support::StandIn standIn;
    if (!standIn.ready()) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs("10231");
    post(standIn, "__test/community/follow", R"({"uid":10231,"anchorId":10004})");

    const gfx::Rect bounds{0, 0, 375, 667};
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    host->setWindow(window);
    window->makeKeyAndVisible();
    Frames frames(clock, *host);

    // The phone broadcast's profile, then the room of the message bus until "enter".
    std::shared_ptr<RoomObject> room;
    bool answered = false;
    LiveHouseRequestManager::getMobileProfile(
        "20004", [&](const std::shared_ptr<RoomObject>& r) { room = r, answered = true; },
        [&](const base::Error&) { answered = true; });
    int entered = 0;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIOEnterRoomNotification), nullptr, [&](const base::Notification&) { ++entered; });
    if (!frames.until([&] { return answered; }, 20s) || !room) {
        std::fprintf(stderr, "the room profile did not come\n");
        return 1;
    }
    RMMessageManager::sharedManager().setRoom(room);
    if (!frames.until([&] { return entered > 0; }, 20s)) {
        std::fprintf(stderr, "the room was not entered\n");
        return 1;
    }

    auto panel = QVCommunityView::create(bounds);
    window->addSubview(panel);
    panel->setUserRole(room->userObject ? room->userObject->roles : 0);
    panel->loadData();
    auto& source = *panel->dataSource();
    if (!frames.until([&] { return source.personalTaskArray && !source.personalTaskArray->empty(); }, 20s)) {
        std::fprintf(stderr, "the personal tasks did not come\n");
        return 1;
    }
    // Ten team tasks counting down: the two seeded ones and eight more.
    std::string added;
    for (int i = 0; i < kTeamTasks - 2; ++i) {
        const std::string id = std::to_string(910 + i);
        emitBody(standIn, "community_collective_task_add",
                 R"({"id":)" + id + R"(,"data":[{"id":)" + id + R"(,"ty":1,"n":"冲榜)" + std::to_string(i + 1) +
                     R"(","d":"一小时内，当前频道送出100个礼物","s":0,"c":0,"g":100,"t":0,"r":"","cur":0,"max":1,"tc":2}]})");
    }
    scrollToTasks(*panel);
    showList(*panel, true);
    if (!frames.until([&] { return source.teamTaskArray.size() >= kTeamTasks; }, 20s)) {
        std::fprintf(stderr, "the team tasks did not come\n");
        return 1;
    }
    for (int i = 0; i < kTeamTasks; ++i) {
        const int id = i < 2 ? 901 + i : 910 + i - 2;
        emitBody(standIn, "community_collective_task_state_update",
                 R"({"id":)" + std::to_string(id) + R"(,"s":1,"t":3600,"g":100})");
    }
    if (!frames.until([&] { return countingTeamTasks(source) == kTeamTasks; }, 20s)) {
        std::fprintf(stderr, "the team tasks did not start counting\n");
        return 1;
    }
    frames.until([] { return false; }, 1s);
    scrollToTasks(*panel);

    // Every community push the panel receives, and every countdown tick.
    long long pushes = 0;
    auto counter = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kSocketIONewCommunityMessageNotification), nullptr, [&](const base::Notification&) { ++pushes; });
    if (!post(standIn, "__test/community/flood",
              R"({"rid":"20004","uid":10231,"rate":)" + std::to_string(kRate) + R"(,"seconds":)" +
                  std::to_string(kSeconds) + "}")) {
        std::fprintf(stderr, "the push stream did not start\n");
        return 1;
    }

    std::vector<double> busy;
    long long frameCount = 0, ticks = 0, lastPushes = 0, switches = 0;
    auto restOf = [&] {
        auto first = std::dynamic_pointer_cast<QVCommunityTeamTaskObject>(source.teamTaskArray.front());
        return first ? first->restTime : 0;
    };
    std::int64_t lastRest = restOf();
    long long total = -1;
    const auto end = Steady::now() + std::chrono::seconds(kSeconds) + 5s;
    while (Steady::now() < end) {
        // The list shown switches every 10 s; that frame is a tap, not an update.
        if (frameCount > 0 && frameCount % 600 == 0) {
            showList(*panel, ++switches % 2 == 0);
            scrollToTasks(*panel);
            frames.one();
            lastPushes = pushes, lastRest = restOf();
            ++frameCount;
            continue;
        }
        const double before = mainThreadCpuMs();
        frames.one();
        const double spent = mainThreadCpuMs() - before;
        const bool pushed = pushes != lastPushes;
        const bool ticked = restOf() != lastRest;
        ticks += ticked;
        if (pushed || ticked) busy.push_back(spent);
        lastPushes = pushes, lastRest = restOf();
        ++frameCount;
        if (frameCount % 60 == 0 && total < 0) {
            auto report = floodReport(session);
            if (report && boolForKey(report, "done")) total = longLongForKey(report, "sent");
        }
        if (total >= 0 && pushes >= total) break;
    }

    const double p50 = percentile(busy, 0.5), p99 = percentile(busy, 0.99);
    std::printf("community pushes: %lld sent at %d a second, %lld received; %lld countdown ticks; %lld frames\n", total,
                kRate, pushes, ticks, frameCount);
    std::printf("main-thread time per push or tick frame (%zu frames): p50 %.3f ms, p99 %.3f ms, max %.3f ms\n",
                busy.size(), p50, p99, busy.empty() ? 0 : *std::max_element(busy.begin(), busy.end()));
    bool failed = false;
    if (total <= 0 || pushes < total) {
        std::fprintf(stderr, "FAIL: %lld sent, %lld received\n", total, pushes);
        failed = true;
    }
    if (ticks < kSeconds / 2) {
        std::fprintf(stderr, "FAIL: %lld countdown ticks\n", ticks);
        failed = true;
    }
    panel->stopTimer();
    RMMessageManager::sharedManager().setRoom(nullptr);
    bench_timing::printP99Spread("push or tick frames", busy);
    std::printf("RATIO community_update_p99_vs_4ms %.3f\n", p99 / kBudgetMs);
    return failed ? 1 : 0;
}
