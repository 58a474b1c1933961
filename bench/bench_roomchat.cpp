// The single-anchor room's chat under a flood: the stand-in, a signed-in
// seeded viewer, the bus pointed at show room 20001 over the real connection,
// and RMChatView (type 0) 52 points above the bottom of a 375 × 667 offscreen
// window at 2× over a still video frame. After the room's first user count
// the stand-in floods 1,000 events a second for 60 s (mostly chat lines with
// emoticons, entrances, gifts with combos, a horn a second, notices). Frames
// run at 60 Hz; each frame's figure is the main thread's CPU time since the
// previous frame (messages, layouts, the table, animations, compositing).
// Prints p50, p99, the longest frame and the frames over 16.7 ms; fails when
// an event is lost, or the list ends above 150 rows or not on the last line
// sent; ends with the ratio of p99 to 16.7 ms.
#include <ctime>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/NetWork/RMMessageBaseObject.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/RMChatMessageLayout.h"
#include "app/Room/Views/RMChatMessageView.h"
#include "app/Room/Views/RMChatView.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "bench/BenchTiming.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using Steady = std::chrono::steady_clock;

constexpr int kRate = 1000;
constexpr int kSeconds = 60;
constexpr double kBudgetMs = 1000.0 / 60;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);

std::shared_ptr<gfx::Image> stillFrame(int width, int height) {
    gfx::Bitmap bitmap(width, height);
    const std::uint32_t bars[] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000, 0xC000C0, 0xC00000, 0x0000C0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, gfx::Color::fromRgb(bars[x * 7 / width]));
    return gfx::Image::withBitmap(std::move(bitmap), 2);
}

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

long long seqOf(const std::shared_ptr<RMMessage>& message) {
    auto body = message && message->data ? base::as<base::Dictionary>(message->data->objectForKey("body")) : nullptr;
    auto seq = body ? base::as<base::Number>(body->objectForKey("seq")) : nullptr;
    return seq ? seq->longLongValue() : -1;
}

// The stand-in's flood report: sent, done, lastChatSeq.
struct FloodReport {
    long long sent = -1, lastChatSeq = -1;
    bool done = false;
    double heldRate = 0;
};

FloodReport floodReport(const testing_support::StandInSession& session) {
    FloodReport report;
    auto state = base::as<base::Dictionary>(session.hook("__test/chat/state"));
    auto flood = state ? state->objectForKeyAs<base::Dictionary>("flood") : nullptr;
    if (!flood) return report;
    report.sent = longLongForKey(flood, "sent");
    report.lastChatSeq = longLongForKey(flood, "lastChatSeq");
    report.done = boolForKey(flood, "done");
    report.heldRate = doubleForKey(flood, "heldRate");
    return report;
}

} // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ready()) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs("10101");

    const gfx::Rect bounds{0, 0, 375, 667};
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto video = std::make_shared<ui::ImageView>(bounds);
    video->setImage(stillFrame(750, 1334));
    window->addSubview(video);
    auto chat = RMChatView::viewWithType(0);
    const double height = chat->frame().height();
    chat->setFrame({0, bounds.height() - 52 - height, chat->frame().width(), height});
    window->addSubview(chat);
    chat->messageView()->setItemViewRef(window);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();

    // Every flood event the bus delivers, by number.
    std::set<long long> delivered;
    struct Counter : base::Object {};
    auto counter = std::make_shared<Counter>();
    bool counted = false;
    addMessageName(*counter, kRMMessageUserCountChanged, [&](const std::shared_ptr<RMMessage>&) { counted = true; });
    addMessageName(*counter, kRMMessageName, [&](const std::shared_ptr<RMMessage>& message) {
        if (const long long seq = seqOf(message); seq >= 0) delivered.insert(seq);
    });

    chat->setEnabledReciveMessage(true);
    auto room = room_actions_testing::enterRoom("20001", 0);
    if (!room || !testing_support::runUntil([&] { return counted; }, 20s)) {
        std::fprintf(stderr, "the room did not open or sent no user count\n");
        return 1;
    }
    const std::string body = R"({"roomId":"20001","rate":)" + std::to_string(kRate) + R"(,"seconds":)" +
                             std::to_string(kSeconds) + R"(,"seed":35})";
    if (!links_testing::linksPostJson(standIn.baseUrl(), "__test/chat/flood", body)) {
        std::fprintf(stderr, "the flood did not start\n");
        return 1;
    }

    std::vector<double> busy;
    busy.reserve(kSeconds * 60 + 600);
    double cpu = mainThreadCpuMs();
    auto next = Steady::now() + kFrame;
    const auto end = Steady::now() + std::chrono::seconds(kSeconds) + 3s;
    FloodReport report;
    int checks = 0;
    while (Steady::now() < end) {
        base::RunLoop::main().runUntil([&] { return Steady::now() >= next; }, next - Steady::now());
        host->renderFrame();
        const double now = mainThreadCpuMs();
        busy.push_back(now - cpu);
        cpu = now;
        next += kFrame;
        if (Steady::now() > next) next = Steady::now() + kFrame;
        // Once the flood is done and everything arrived, a last second of frames.
        if (++checks % 60 == 0 && !report.done) report = floodReport(session), cpu = mainThreadCpuMs();
        if (report.done && static_cast<long long>(delivered.size()) >= report.sent) break;
    }
    for (int i = 0; i < 60; ++i) {
        base::RunLoop::main().runUntil([&] { return Steady::now() >= next; }, next - Steady::now());
        host->renderFrame();
        const double now = mainThreadCpuMs();
        busy.push_back(now - cpu);
        cpu = now;
        next += kFrame;
    }
    report = floodReport(session);

    const auto& list = *chat->messageView();
    auto& table = *list.tableView();
    const auto& rows = list.layouts();
    const long long lastRowSeq = rows.empty() ? -1 : seqOf(rows.back()->msg);
    const double bottom = table.contentOffset().y + table.bounds().height() - table.contentSize().height;
    const double p50 = percentile(busy, 0.5), p99 = percentile(busy, 0.99);
    const auto over = std::count_if(busy.begin(), busy.end(), [](double t) { return t > kBudgetMs; });
    std::printf("room chat flood: %lld events sent at %.0f a second, %zu delivered, %zu rows at the end\n", report.sent,
                report.heldRate, delivered.size(), rows.size());
    std::printf("main-thread time per frame (%zu frames): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", busy.size(), p50,
                p99, busy.empty() ? 0 : *std::max_element(busy.begin(), busy.end()));
    std::printf("frames over %.1f ms: %ld (goal: none)\n", kBudgetMs, static_cast<long>(over));
    std::printf("last row: seq %lld (last line sent %lld), %.1f points from the end\n", lastRowSeq, report.lastChatSeq,
                bottom);
    bool failed = false;
    if (report.sent <= 0 || static_cast<long long>(delivered.size()) != report.sent) {
        std::fprintf(stderr, "FAIL: %lld sent, %zu delivered\n", report.sent, delivered.size());
        failed = true;
    }
    if (rows.size() > 150) {
        std::fprintf(stderr, "FAIL: %zu rows\n", rows.size());
        failed = true;
    }
    if (lastRowSeq != report.lastChatSeq || std::abs(bottom) > 1) {
        std::fprintf(stderr, "FAIL: the list does not end on the last line sent\n");
        failed = true;
    }
    chat->setEnabledReciveMessage(false);
    room_actions_testing::leaveRoom();
    std::printf("RATIO chat_flood_p99_vs_16ms %.3f\n", p99 / kBudgetMs);
    return failed ? 1 : 0;
}
