// The personal page on the offscreen host at 375 × 667, fed from memory (no
// network: the subject has no id, so the page asks nothing itself). First,
// 200 replies of a 20-post "v3/fw/fds" page (0 to 9 pictures, three comments
// and sponsors a post) are merged off the main thread, swapped in, reloaded
// and composited: the time from the reply to the composited frame, p99
// against 16 ms. Second, a list of at least 500 rows is flung from top to
// bottom while the header collapses: each frame's main-thread CPU time, p99
// against 8 ms.
#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/LiveHouse/Views/QVActorInfoFeedMerge.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/BaseUI/QVTableView.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"

namespace {

using Steady = std::chrono::steady_clock;
using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

constexpr int kReplies = 200;
constexpr std::size_t kScrollRows = 500;
constexpr double kFrameBudgetMs = 16;
constexpr double kScrollBudgetMs = 8;

// One list page: posts with 0 to 9 pictures, three comments and three sponsors each.
std::string personalPageJson(int page) {
    std::string items;
    for (int i = 0; i < 20; ++i) {
        const int n = page * 20 + i;
        std::string pics, comments, sponsors;
        for (int p = 0; p < n % 10; ++p) {
            const std::string id = std::to_string(n * 10 + p);
            pics += std::string(p ? "," : "") + R"({"id":")" + id +
                    R"(","images":[{"type":1,"width":800,"height":600,"url":"http://127.0.0.1:9/l/)" + id +
                    R"(.jpg"},{"type":2,"width":200,"height":150,"url":"http://127.0.0.1:9/t/)" + id + R"(.jpg"}]})";
        }
        for (int c = 0; c < 3; ++c) {
            comments += std::string(c ? "," : "") + R"({"id":")" + std::to_string(n * 10 + c) + R"(","uid":"1024)" +
                        std::to_string(c) + R"(","nn":"粉丝)" + std::to_string(c) +
                        R"(","con":"周末见[微笑]","tt":1700000000000})";
            sponsors += std::string(c ? "," : "") + R"({"id":")" + std::to_string(c + 1) + R"(","uid":"1025)" +
                        std::to_string(c) + R"(","nn":"赞助)" + std::to_string(c) + R"(","q":)" + std::to_string(9 - c) + "}";
        }
        items += std::string(i ? "," : "") + R"({"type":1,"fid":")" + std::to_string(90000 - n) + R"(","bid":")" +
                 std::to_string(190000 - n) + R"(","aid":"10201","pid":"10201","nn":"乐队主唱阿木","tt":)" +
                 std::to_string(1700000000000LL - n * 60000LL) + R"(,"content":"第)" + std::to_string(n + 1) +
                 R"(条动态，今晚排练到很晚","pics":[)" + pics + R"(],"ln":3,"cn":3,"spNum":3,"cs":[)" + comments +
                 R"(],"spl":[)" + sponsors + "]}";
    }
    return R"({"items":[)" + items + R"(],"hasNext":true,"pageNo":)" + std::to_string(page + 1) +
           R"(,"timestamp":1700000000000})";
}

// The page's worker step on a global queue, the main thread running meanwhile.
QVActorInfoFeedMergeOutput mergeOffMain(QVActorInfoFeedMergeInput input) {
    auto result = std::make_shared<QVActorInfoFeedMergeOutput>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    base::DispatchQueue::global(base::QualityOfService::UserInitiated).async([input, result, done] {
        *result = QVActorInfoFeedMerge::merge(input);
        done->store(true);
    });
    while (!done->load()) base::RunLoop::main().runPending();
    return *result;
}

void printFigures(const char* what, const std::vector<double>& figures) {
    std::printf("%s: %zu, p50 %.2f ms, p99 %.2f ms\n", what, figures.size(), percentile(figures, 0.5),
                percentile(figures, 0.99));
    // So a reader can tell load from a regression.
    bench_timing::printP99Spread(what, figures);
}

} // namespace

int main() {
    base::testing::TempFolder home("qv-bench-personalpage");
    base::AppFolders::setDataRoot(home.path());
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto root = std::make_shared<ui::ViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(root);
    window->setRootViewController(navigation);
    host->setWindow(window);
    window->makeKeyAndVisible();

    auto info = std::make_shared<QVFGEnterInfo>();
    info->nickName = "乐队主唱阿木";
    info->signature = "周末现场见";
    info->fansNum = 12345;
    auto page = std::make_shared<QVPersonalPageViewController>();
    page->setEnterInfo(info);
    navigation->pushViewController(page, false);
    window->layoutTree();
    host->renderFrame();

    std::vector<base::ObjectPtr> replies;
    for (int p = 0; p < 6; ++p) {
        auto parsed = base::Json::parse(personalPageJson(p));
        if (!parsed) {
            std::fprintf(stderr, "the list page does not parse\n");
            return 1;
        }
        replies.push_back(*parsed);
    }

    // ---- reply to composited frame
    std::vector<double> toFrame;
    for (int r = 0; r < kReplies; ++r) {
        QVActorInfoFeedMergeInput input;
        input.reply = replies[static_cast<std::size_t>(r) % replies.size()];
        input.enterInfo = info;
        const auto start = Steady::now();
        auto result = mergeOffMain(std::move(input));
        page->applyListResult(result, false);
        window->layoutTree();
        host->renderFrame();
        toFrame.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    }

    // ---- a long list flung to its end
    QVActorInfoFeedMergeInput first;
    first.reply = replies[0];
    first.enterInfo = info;
    page->applyListResult(mergeOffMain(first), false);
    for (std::size_t p = 1; p < replies.size(); ++p) {
        std::size_t rows = 0;
        for (const auto& group : page->feedLayoutGroups()) rows += group->layouts().size();
        if (rows >= kScrollRows) break;
        QVActorInfoFeedMergeInput next;
        next.reply = replies[p];
        next.enterInfo = info;
        next.loadMore = true;
        next.groups = page->feedLayoutGroups();
        page->applyListResult(mergeOffMain(next), true);
    }
    std::size_t rows = 0;
    for (const auto& group : page->feedLayoutGroups()) rows += group->layouts().size();
    auto& table = *page->tableView();
    window->layoutTree();
    host->renderFrame();
    std::vector<double> frames;
    const double top = -table.contentInset().top;
    const double end = table.contentSize().height - table.bounds().height() + table.contentInset().bottom;
    const double step = 3000.0 / 60;  // a fling's pace, 3,000 points a second
    for (double y = top; y < end; y += step) {
        const double start = mainThreadCpuMs();
        table.setContentOffset({0, std::min(y, end)});
        window->layoutTree();
        host->renderFrame();
        frames.push_back(mainThreadCpuMs() - start);
    }
    printFigures("reply to composited frame, 20 posts", toFrame);
    std::printf("rows flung: %zu\n", rows);
    printFigures("frames while flung", frames);
    std::printf("RATIO personal_page_to_frame_p99_vs_16ms %.3f\n", percentile(toFrame, 0.99) / kFrameBudgetMs);
    std::printf("RATIO personal_scroll_p99_vs_8ms %.3f\n", percentile(frames, 0.99) / kScrollBudgetMs);
    return 0;
}
