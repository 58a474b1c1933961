// The check-in calendar in a 375 × 667 offscreen window on the virtual clock,
// fed from memory (day and month lists of 60): 200 turns alternating between
// a drag of the shown list across the pin threshold (finger held still
// before it lifts) and a tab switch run until its pages stop; the main
// thread's CPU time per frame, p99 against 8 ms. Then a feed page of 20
// check-in rank items parsed into rows, each row (feed row 4) shown in turn
// in one reused cell ten times over: CPU time from setLayout: to the
// composited frame, p99 against 4 ms.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankView.h"
#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/Checkin/QVPresentTabView.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/QVCore/AppConfig.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr double kScrollBudgetMs = 8;
constexpr double kRowBudgetMs = 4;
constexpr int kTurns = 200;
constexpr int kRankItems = 20;
constexpr int kRowPasses = 10;
constexpr int kDragFrames = 12;

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

void printFigures(const char* what, const std::vector<double>& figures) {
    std::printf("%s (%zu): p50 %.2f ms, p99 %.2f ms\n", what, figures.size(), percentile(figures, 0.5),
                percentile(figures, 0.99));
    bench_timing::printP99Spread(what, figures);
}

// n rank records as the server sends them.
std::string rankList(int n, long long now) {
    std::string list = "[";
    for (int i = 1; i <= n; ++i) {
        const auto k = std::to_string(i);
        list += std::string(i > 1 ? "," : "") + R"({"userId":")" + std::to_string(40000 + i) + R"(","userName":"签到粉丝)" +
                k + R"(","faceUrl":"http://127.0.0.1:9/a/)" + k + R"(.png","level":)" + std::to_string(i % 30) +
                R"(,"role":)" + std::to_string(i % 3 == 0 ? 8 : 0) + R"(,"lastTime":)" + std::to_string(now - i * 60000) +
                R"(,"checkCount":)" + std::to_string(31 - i / 2) + "}";
    }
    return list + "]";
}

std::string calendarReply(long long now) {
    return R"({"dr":13,"dc":60,"cd":)" + std::to_string(now) + R"(,"mc":60,"mr":21,"tt":)" + std::to_string(now) +
           R"(,"lc":37,"calendar":[],"day":)" + rankList(60, now) + R"(,"month":)" + rankList(60, now) + "}";
}

std::string rankPage(long long now) {
    std::string items;
    for (int i = 0; i < kRankItems; ++i)
        items += std::string(i ? "," : "") + R"({"type":11,"fid":"r)" + std::to_string(i) + R"(","dr":)" +
                 std::to_string(3 + i * 5) + R"(,"dc":60,"cd":)" + std::to_string(now) + R"(,"mcc":12,"mr":)" +
                 std::to_string(i * 70) + R"(,"tt":)" + std::to_string(now) + R"(,"day":)" + rankList(7, now) +
                 R"(,"month":)" + rankList(7, now) + "}";
    return R"({"items":[)" + items + R"(],"hasNext":false,"pageNo":1,"timestamp":)" + std::to_string(now) + "}";
}

class Frames {
public:
    Frames(base::ScopedVirtualClock& clock, ui::OffscreenHost& host, ui::Window& window)
        : clock_(clock), host_(host), window_(window) {}
    // One frame; its main-thread CPU time.
    double one(const std::function<void()>& input = {}) {
        const double start = mainThreadCpuMs();
        if (input) input();
        clock_.advance(16ms);
        base::RunLoop::main().runPending();
        window_.layoutTree();
        host_.renderFrame();
        return mainThreadCpuMs() - start;
    }
    void touch(ui::PointerEvent::Kind kind, gfx::Point at) {
        window_.handlePointerEvent({kind, at, base::Clock::now()});
    }

private:
    base::ScopedVirtualClock& clock_;
    ui::OffscreenHost& host_;
    ui::Window& window_;
};

// Drags across the pin threshold and tab switches on the calendar screen.
std::vector<double> calendarTurns(Frames& frames, QVFGCheckinRankView& rank) {
    std::vector<double> figures;
    using Kind = ui::PointerEvent::Kind;
    bool up = true;
    int crossings = 0;
    int switches = 0;
    for (int turn = 0; turn < kTurns; ++turn) {
        if (turn % 2 == 0) {
            // From the calendar shown to the strip pinned, or back: 480 points.
            const double from = up ? 600 : 120;
            const double step = (up ? -480.0 : 480.0) / kDragFrames;
            figures.push_back(frames.one([&] { frames.touch(Kind::Down, {187, from}); }));
            for (int f = 1; f <= kDragFrames; ++f)
                figures.push_back(frames.one([&] { frames.touch(Kind::Move, {187, from + step * f}); }));
            for (int f = 0; f < 6; ++f) figures.push_back(frames.one());
            figures.push_back(frames.one([&] { frames.touch(Kind::Up, {187, from + step * kDragFrames}); }));
            for (int f = 0; f < 30; ++f) figures.push_back(frames.one());
            // Up pins the strip, down brings the calendar back.
            if (rank.tabLocationType() == (up ? 1 : 2)) ++crossings;
            up = !up;
        } else {
            const auto target = 1 - rank.lastMoveTab;
            figures.push_back(frames.one([&] { rank.tab->tabButtonClick(target); }));
            for (int f = 0; f < 120 && (rank.tab->isMoving || rank.lastMoveTab != target); ++f)
                figures.push_back(frames.one());
            if (rank.lastMoveTab == target) ++switches;
        }
    }
    std::printf("drags across the pin threshold: %d of %d; tab switches: %d of %d\n", crossings, kTurns / 2, switches,
                kTurns / 2);
    if (crossings != kTurns / 2 || switches != kTurns / 2) figures.clear();
    return figures;
}

// Feed row 4 shown for each item of the page in one reused cell.
std::vector<double> rankRows(Frames& frames, ui::View& screen, const base::ObjectPtr& page) {
    std::vector<std::shared_ptr<QVFGLayout>> layouts;
    auto parsed = QVFGFeedPage::pageWithDic(page, nullptr);
    for (const auto& item : parsed ? parsed->feeds : std::vector<std::shared_ptr<QVFGFeedItem>>{})
        if (auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, nullptr))
            for (const auto& layout : group->layouts())
                if (layout->type() == QVFGLayout::kTypeCheckinRank) layouts.push_back(layout);
    std::vector<double> figures;
    if (layouts.empty()) return figures;
    auto cell = QVFGCell::cellWithLayout(layouts.front(), {});
    cell->setFrame({0, 64, screen.bounds().size.width, layouts.front()->height()});
    screen.addSubview(cell);
    frames.one();
    for (int pass = 0; pass < kRowPasses; ++pass)
        for (const auto& layout : layouts) figures.push_back(frames.one([&] { cell->setLayout(layout); }));
    cell->removeFromSuperview();
    std::printf("rank rows: %zu of %d items\n", layouts.size(), kRankItems);
    return figures;
}

} // namespace

int main() {
    base::testing::TempFolder home("qv-bench-checkin");
    base::AppFolders::setDataRoot(home.path());
    base::DeviceSettings::shared().setScreenSize(375, 667);
    // Nothing answers there: the screen's own load fails at once and the reply comes from memory.
    AppConfig::setApiUrlOverride("http://127.0.0.1:9/");
    base::ScopedVirtualClock clock;
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto root = std::make_shared<BaseViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(root);
    window->setRootViewController(navigation);
    host->setWindow(window);
    window->makeKeyAndVisible();
    Frames frames(clock, *host, *window);
    frames.one();

    const auto now = static_cast<long long>(base::Date::now()->timeIntervalSince1970() * 1000);
    auto reply = base::Json::parse(calendarReply(now));
    auto page = base::Json::parse(rankPage(now));
    if (!reply || !page) {
        std::fprintf(stderr, "the replies do not parse\n");
        return 1;
    }
    auto calendar = std::make_shared<QVCheckInCalendarViewController>();
    calendar->podcastID = "10001";
    calendar->podcastName = "星光小鹿";
    calendar->isFans = true;
    navigation->pushViewController(calendar, false);
    for (int f = 0; f < 30; ++f) frames.one();
    calendar->showReply(*reply);
    for (int f = 0; f < 30; ++f) frames.one();
    auto rank = calendar->checkinRankView();
    if (!rank) {
        std::fprintf(stderr, "the calendar has no rank lists\n");
        return 1;
    }
    const auto turns = calendarTurns(frames, *rank);
    if (turns.empty()) {
        std::fprintf(stderr, "the drags or tab switches did not do what they should\n");
        return 1;
    }
    printFigures("calendar frames, drags and tab switches", turns);
    navigation->popViewController(false);
    for (int f = 0; f < 10; ++f) frames.one();

    QVFGCheckinViewer viewer;
    viewer.uid = base::String::make("10232");
    viewer.name = base::String::make("观众乙");
    const QVFGCheckinViewer::Scope scope(viewer);
    const auto rows = rankRows(frames, *root->view(), *page);
    printFigures("rank rows, setLayout to composited frame", rows);
    if (rows.empty()) {
        std::fprintf(stderr, "the page gave no rank rows\n");
        return 1;
    }
    std::printf("RATIO checkin_scroll_p99_vs_8ms %.3f\n", percentile(turns, 0.99) / kScrollBudgetMs);
    std::printf("RATIO checkin_rank_row_p99_vs_4ms %.3f\n", percentile(rows, 0.99) / kRowBudgetMs);
    return 0;
}
