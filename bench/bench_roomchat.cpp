// The single-anchor room's chat under a flood: the stand-in, a signed-in
// seeded viewer, the bus pointed at show room 20001 over the real connection,
// and RMChatView (type 0) 52 points above the bottom of a 375 × 667 offscreen
// window at 2× over a still video frame. After the room's first user count
// the stand-in floods 1,000 events a second for 60 s (mostly chat lines with
// emoticons, entrances, gifts with combos, a horn a second, notices), then
// bursts 10,000 a second for 10 s. Frames run at 60 Hz; each frame's figure
// is the main thread's CPU time since the previous frame (messages, layouts,
// the table, animations, compositing). Prints p50, p99, the longest frame
// and the frames over 16.7 ms of each phase; for the burst also how long
// after the last line was sent it showed and how much resident memory the
// burst left behind. Fails when an event is lost, or the list ends above 150
// rows or not on the last line sent; ends with the ratios of p99 to 16.7 ms,
// of the burst's last-line delay to 1 s and of its memory left to 8 MB.
#include <ctime>
#include <fstream>
#include <map>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Room/Message/RMMessageBaseObject.h"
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
constexpr int kBurstRate = 10000;
constexpr int kBurstSeconds = 10;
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

long long bodyNumber(const std::shared_ptr<RMMessage>& message, const char* key) {
    auto body = message && message->data ? base::as<base::Dictionary>(message->data->objectForKey("body")) : nullptr;
    auto value = body ? base::as<base::Number>(body->objectForKey(key)) : nullptr;
    return value ? value->longLongValue() : -1;
}

long long seqOf(const std::shared_ptr<RMMessage>& message) { return bodyNumber(message, "seq"); }

// Resident memory of this process in MB.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double wallMs() {
    return double(std::chrono::duration_cast<std::chrono::microseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count()) /
           1000.0;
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

    const auto& list = *chat->messageView();
    auto& table = *list.tableView();
    bool failed = false;
    struct PhaseResult {
        double p99 = 0, lastLineMs = -1;
    };
    // One flood: frames until everything arrived and the list shows the last
    // line, then a second more.
    auto phase = [&](const char* name, int rate, int seconds, int seed) {
        PhaseResult result;
        delivered.clear();
        const std::string body = R"({"roomId":"20001","rate":)" + std::to_string(rate) + R"(,"seconds":)" +
                                 std::to_string(seconds) + R"(,"seed":)" + std::to_string(seed) + "}";
        if (!links_testing::linksPostJson(standIn.baseUrl(), "__test/chat/flood", body)) {
            std::fprintf(stderr, "the %s did not start\n", name);
            failed = true;
            return result;
        }
        std::vector<double> busy;
        busy.reserve(std::size_t(seconds) * 60 + 600);
        double cpu = mainThreadCpuMs();
        auto next = Steady::now() + kFrame;
        const auto end = Steady::now() + std::chrono::seconds(seconds) + 30s;
        FloodReport report;
        int checks = 0;
        double lastLineSentAt = -1;
        // When each line first showed as the last row (wall clock, ms).
        std::map<long long, double> shownAt;
        auto frame = [&] {
            base::RunLoop::main().runUntil([&] { return Steady::now() >= next; }, next - Steady::now());
            host->renderFrame();
            if (!list.layouts().empty()) shownAt.emplace(seqOf(list.layouts().back()->msg), wallMs());
            const double now = mainThreadCpuMs();
            busy.push_back(now - cpu);
            cpu = now;
            next += kFrame;
            if (Steady::now() > next) next = Steady::now() + kFrame;
        };
        while (Steady::now() < end) {
            frame();
            if (++checks % 60 == 0 && !report.done) report = floodReport(session), cpu = mainThreadCpuMs();
            if (!report.done) continue;
            const auto& rows = list.layouts();
            const auto shown = shownAt.find(report.lastChatSeq);
            if (result.lastLineMs < 0 && !rows.empty() && seqOf(rows.back()->msg) == report.lastChatSeq &&
                shown != shownAt.end()) {
                lastLineSentAt = double(bodyNumber(rows.back()->msg, "ts"));
                result.lastLineMs = shown->second - lastLineSentAt;
            }
            if (static_cast<long long>(delivered.size()) >= report.sent && result.lastLineMs >= 0) break;
        }
        for (int i = 0; i < 60; ++i) frame();
        report = floodReport(session);
        const auto& rows = list.layouts();
        const long long lastRowSeq = rows.empty() ? -1 : seqOf(rows.back()->msg);
        const double bottom = table.contentOffset().y + table.bounds().height() - table.contentSize().height;
        const double p50 = percentile(busy, 0.5);
        result.p99 = percentile(busy, 0.99);
        const auto over = std::count_if(busy.begin(), busy.end(), [](double t) { return t > kBudgetMs; });
        std::printf("room chat %s: %lld events sent at %.0f a second, %zu delivered, %zu rows at the end\n", name,
                    report.sent, report.heldRate, delivered.size(), rows.size());
        std::printf("main-thread time per frame (%zu frames): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", busy.size(),
                    p50, result.p99, busy.empty() ? 0 : *std::max_element(busy.begin(), busy.end()));
        bench_timing::printP99Spread("main-thread time per frame", busy);
        std::printf("frames over %.1f ms: %ld (goal: none)\n", kBudgetMs, static_cast<long>(over));
        std::printf("last row: seq %lld (last line sent %lld), %.1f points from the end, shown %.0f ms after it was sent\n",
                    lastRowSeq, report.lastChatSeq, bottom, result.lastLineMs);
        if (report.sent <= 0 || static_cast<long long>(delivered.size()) != report.sent) {
            std::fprintf(stderr, "FAIL: %s: %lld sent, %zu delivered\n", name, report.sent, delivered.size());
            failed = true;
        }
        if (rows.size() > 150) {
            std::fprintf(stderr, "FAIL: %s: %zu rows\n", name, rows.size());
            failed = true;
        }
        if (lastRowSeq != report.lastChatSeq || std::abs(bottom) > 1) {
            std::fprintf(stderr, "FAIL: %s: the list does not end on the last line sent\n", name);
            failed = true;
        }
        return result;
    };

    const PhaseResult flood = phase("flood", kRate, kSeconds, 35);
    const double before = residentMb();
    const PhaseResult burst = phase("burst", kBurstRate, kBurstSeconds, 36);
    // A few seconds of quiet frames: what the burst took should come back.
    for (int i = 0; i < 180; ++i) {
        base::RunLoop::main().runUntil([] { return false; }, kFrame);
        host->renderFrame();
    }
    const double after = residentMb();
    std::printf("resident memory: %.1f MB before the burst, %.1f MB after it (%+.1f MB)\n", before, after,
                after - before);
    chat->setEnabledReciveMessage(false);
    room_actions_testing::leaveRoom();
    std::printf("RATIO chat_flood_p99_vs_16ms %.3f\n", flood.p99 / kBudgetMs);
    std::printf("RATIO chat_burst_p99_vs_16ms %.3f\n", burst.p99 / kBudgetMs);
    std::printf("RATIO chat_burst_last_line_vs_1s %.3f\n", burst.lastLineMs / 1000.0);
    std::printf("RATIO chat_burst_memory_left_vs_8mb %.3f\n", std::max(0.0, after - before) / 8.0);
    return failed ? 1 : 0;
}
