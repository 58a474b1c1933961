// The follow tab against the stand-in over loopback, offscreen (375 × 667
// points at scale 2): a follower whose one followed anchor has 200 posts, each
// with nine pictures, three comments, four sponsors and a five-line text with
// emoticons and links. First, 20 first pages: each is asked as the list asks
// it and timed from the reply's arrival on the main thread (the wake-up that
// brings it, before the request layer reads it) to the first composited frame
// of its rows; the median against 50 ms. Then the list pages through all 200
// posts (their layouts are made as each page arrives, so no text is measured
// while scrolling) and is flung from end to end at 60 Hz on the virtual clock
// while its pictures download and decode: real time per frame, the 99th
// percentile against 16 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HomeSource/Feed/QVHomeFeedLayout.h"
#include "app/HomeSource/Feed/QVHomeFollowView.h"
#include "app/HomeSource/QVHomeFollowViewController.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "bench/BenchTiming.h"
#include "platform/base/Clock.h"
#include "platform/base/Dictionary.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/links/LinksPushSupport.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kPosts = 200;
constexpr int kFirstPages = 20;
constexpr int kTraversals = 4;
constexpr double kPageBudgetMs = 50;
constexpr double kFrameBudgetMs = 16;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);
constexpr const char* kFollower = "10102";
constexpr const char* kAnchor = "10003";

using bench_timing::percentile;

double msBetween(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs the main loop until `done` holds or `limit` passed; true if it held.
template <class F>
bool runUntil(F done, std::chrono::seconds limit) {
    const auto start = Steady::now();
    while (!done()) {
        if (Steady::now() - start > limit) return false;
        base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(5), true);
    }
    return true;
}

} // namespace

int main() {
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::printf("stand-in did not start: %s\n", standIn.failure().c_str());
        return 1;
    }
    if (!links_testing::linksPostJson(standIn.baseUrl(), "__test/home/bench",
                                      std::string(R"({"uid":)") + kFollower + R"(,"aid":)" + kAnchor +
                                          R"(,"posts":)" + std::to_string(kPosts) + "}")) {
        std::printf("the stand-in took no feed\n");
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs(kFollower);
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    host->setWindow(window);
    window->makeKeyAndVisible();
    auto tab = std::make_shared<QVHomeFollowViewController>();
    window->setRootViewController(ui::NavigationController::create(tab));
    window->layoutTree();
    host->renderFrame();
    const auto& list = tab->listViewFollowing();
    // The tab's own first page.
    if (!runUntil([&] { return !list->layouts().empty(); }, std::chrono::seconds(30))) {
        std::printf("the tab's first page never came\n");
        return 1;
    }
    host->renderFrame();

    // The main loop's last wake-up: what brought the reply in.
    Steady::time_point woke = Steady::now();
    const auto observer = base::RunLoop::main().addObserver({base::RunLoopActivity::AfterWaiting},
                                                            base::RunLoopMode::Default,
                                                            [&woke](base::RunLoopActivity) { woke = Steady::now(); });

    // ---- first pages: reply to composited rows
    std::vector<double> pages;
    std::vector<double> roundTrips;
    for (int turn = 0; turn < kFirstPages; ++turn) {
        std::optional<double> took;
        bool failed = false;
        const auto asked = Steady::now();
        auto request = HomeRequestManager::getHomeListWithFeedID(
            std::nullopt, QVHomeFollowView::kPageSize, 1, std::string_view(), false, std::string_view(),
            [&](const base::ObjectPtr& data) {
                const auto arrived = woke;
                list->applyPage(base::as<base::Dictionary>(data), false, 1);
                window->layoutTree();
                host->renderFrame();
                const auto shown = Steady::now();
                took = msBetween(arrived, shown);
                roundTrips.push_back(msBetween(asked, shown));
            },
            [&](const base::Error&) { failed = true; });
        if (!runUntil([&] { return took.has_value() || failed; }, std::chrono::seconds(30)) || failed) {
            std::printf("first page %d never came\n", turn);
            return 1;
        }
        if (list->tableView()->visibleCells().empty() || list->layouts().size() != QVHomeFollowView::kPageSize) {
            std::printf("first page %d shows no rows\n", turn);
            return 1;
        }
        pages.push_back(*took);
        // Its pictures come in before the next page is asked.
        for (int f = 0; f < 20; ++f) {
            base::RunLoop::main().runMode(base::RunLoopMode::Default, std::chrono::milliseconds(10), false);
            host->renderFrame();
        }
    }
    base::RunLoop::main().removeObserver(observer);
    std::printf("first page (%lld posts), reply to composited rows: median %.2f ms over %d (min %.2f, max %.2f); "
                "asked to composited: median %.2f ms\n",
                static_cast<long long>(QVHomeFollowView::kPageSize), percentile(pages, 0.5), kFirstPages,
                *std::min_element(pages.begin(), pages.end()), *std::max_element(pages.begin(), pages.end()),
                percentile(roundTrips, 0.5));

    // ---- all 200 posts, paged in as the list pages
    while (!list->noMore()) {
        const auto before = list->layouts().size();
        list->refreshWithLoadMore(true);
        if (!runUntil([&] { return list->layouts().size() > before || list->noMore(); }, std::chrono::seconds(30))) {
            std::printf("a next page never came after %zu rows\n", before);
            return 1;
        }
    }
    if (list->layouts().size() < kPosts) {
        std::printf("only %zu of %d posts paged in\n", list->layouts().size(), kPosts);
        return 1;
    }
    window->layoutTree();
    host->renderFrame();

    // ---- flung from end to end
    base::ScopedVirtualClock clock;
    const auto& table = list->tableView();
    const auto send = [&](ui::PointerEvent::Kind kind, double y) {
        ui::PointerEvent event;
        event.kind = kind;
        event.location = {187, y};
        event.timestamp = base::Clock::now();
        window->handlePointerEvent(event);
    };
    std::vector<double> frames;
    int traversals = 0;
    bool down = true;
    for (int frame = 0; frame < 60 * 600 && traversals < kTraversals; ++frame) {
        const auto start = Steady::now();
        clock.advance(kFrame);
        const int at = frame % 30;
        const double from = down ? 600 : 100;
        const double step = down ? -100 : 100;
        if (at == 0) send(ui::PointerEvent::Kind::Down, from);
        if (at > 0 && at <= 4) send(ui::PointerEvent::Kind::Move, from + step * at);
        if (at == 5) send(ui::PointerEvent::Kind::Up, from + step * 5);
        base::RunLoop::main().runPending();
        window->layoutTree();
        host->renderFrame();
        frames.push_back(msBetween(start, Steady::now()));
        const double y = table->contentOffset().y;
        const double end = table->contentSize().height - table->bounds().height() + table->contentInset().bottom;
        if (down && y >= end - 1) {
            down = false;
            ++traversals;
        } else if (!down && y <= -table->contentInset().top + 1) {
            down = true;
            ++traversals;
        }
    }
    if (traversals < kTraversals) {
        std::printf("the fling went end to end only %d times\n", traversals);
        return 1;
    }
    const double p99 = percentile(frames, 0.99);
    std::printf("%zu posts flung end to end %d times: %zu frames, median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                list->layouts().size(), traversals, frames.size(), percentile(frames, 0.5), p99,
                *std::max_element(frames.begin(), frames.end()));
    bench_timing::printP99Spread("posts flung", frames);
    window->setRootViewController(nullptr);
    std::printf("RATIO followfeed_page_to_frame_vs_50ms %.3f\n", percentile(pages, 0.5) / kPageBudgetMs);
    std::printf("RATIO followfeed_scroll_p99_vs_16ms %.3f\n", p99 / kFrameBudgetMs);
    return 0;
}
