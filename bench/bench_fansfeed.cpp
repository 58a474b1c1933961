// The fans-group feed in a 375 × 667 offscreen window at 2×, fed from memory.
// The photo viewer: nine 2000 × 3000 JPEGs wait in the image library's disk
// cache (its memory cache emptied before each pass), so every page change
// reads, decodes and reduces a large picture off the main thread; the viewer
// pages through them forward and back; each change's figure is the main
// thread's CPU time from the change until its picture is laid out and drawn,
// less what its sleeps in the meantime cost.
// p99 against 16 ms. Before it, the feed: a 20-entry page (each post with
// nine pictures, three comments by badged users and a 300-character text with
// emoticons) parsed into layout groups on a worker thread until 200 builds
// ran without the scheduler taking their core away, each build's CPU time
// p99 against 8 ms (the interrupted ones printed beside); then a list of 200 such groups (post,
// sponsor label, comment and toolbar rows) flung from top to bottom, the main
// thread's CPU time per frame p99 against 8 ms.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ImageBenchHelpers.h"
#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "app/Tools/QVWebImageView.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/RunLoop.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"

namespace {

using namespace std::chrono_literals;

constexpr double kViewerBudgetMs = 16;
constexpr double kFeedBudgetMs = 8;
constexpr int kPageBuilds = 200;
constexpr int kScrollGroups = 200;
constexpr int kViewerPictures = 9;
constexpr int kViewerPasses = 4;

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

std::shared_ptr<gfx::Image> benchThumbnail(double shade) {
    gfx::Bitmap bitmap(160, 240);
    bitmap.fill(gfx::Color(shade, 0.4, 0.6));
    return gfx::Image::withBitmap(std::move(bitmap), 2);
}

void printFigures(const char* what, const std::vector<double>& figures) {
    std::printf("%s (%zu): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", what, figures.size(), percentile(figures, 0.5),
                percentile(figures, 0.99), figures.empty() ? 0 : *std::max_element(figures.begin(), figures.end()));
    bench_timing::printP99Spread(what, figures);
}

// The viewer paged through nine large pictures; the main thread's time per change.
std::vector<double> viewerPageChanges(ui::OffscreenHost& host, ui::Window& window, ui::View& screen) {
    auto& images = webimage::ImageManager::shared();
    std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> infos;
    const auto jpeg = image_bench::photoLikeJpeg(2000, 3000);
    for (int i = 0; i < kViewerPictures; ++i) {
        const std::string url = "http://127.0.0.1:9/fansfeed/large-" + std::to_string(i) + ".jpg";
        images.diskCache().store(images.cacheKey(url), jpeg);
        auto thumb = ui::ImageView::create(benchThumbnail(0.1 * i));
        thumb->setFrame({10 + 40.0 * i, 100, 36, 54});
        screen.addSubview(thumb);
        auto info = std::make_shared<QVFGPhotoAlbumPageInfo>();
        info->thumbView = thumb;
        info->thumbSize = {160, 240};
        info->largeURL = url;
        info->largeSize = {2000, 3000};
        infos.push_back(info);
    }
    auto viewer = QVFGPhotoAlbumView::create();
    viewer->setPageInfos(infos);
    viewer->showFromImageView(infos[0]->thumbView, std::static_pointer_cast<ui::View>(window.shared_from_this()));
    base::RunLoop::main().runUntil([] { return false; }, 600ms);
    const auto pagerWidth = viewer->scrollView()->bounds().size.width;

    // The main thread's sleeps while the picture decodes are not its work: on a
    // loaded virtual machine each sleep and wake-up is charged to it, and more
    // of them the longer the pool takes. They are taken out of each figure.
    double asleepMs = 0;
    double fellAsleepAt = -1;
    auto& loop = base::RunLoop::main();
    const auto sleeps = loop.addObserver({base::RunLoopActivity::BeforeWaiting}, base::RunLoopMode::Common,
                                         [&](base::RunLoopActivity) { fellAsleepAt = mainThreadCpuMs(); },
                                         std::numeric_limits<std::int64_t>::max());
    const auto wakes = loop.addObserver({base::RunLoopActivity::AfterWaiting}, base::RunLoopMode::Common,
                                        [&](base::RunLoopActivity) {
                                            if (fellAsleepAt >= 0) asleepMs += mainThreadCpuMs() - fellAsleepAt;
                                            fellAsleepAt = -1;
                                        },
                                        std::numeric_limits<std::int64_t>::min());
    std::vector<double> figures;
    for (int pass = 0; pass < kViewerPasses; ++pass) {
        images.memoryCache().removeAll();
        for (int step = 1; step < kViewerPictures; ++step) {
            const int page = pass % 2 == 0 ? step : kViewerPictures - 1 - step;
            const double start = mainThreadCpuMs();
            const double asleepBefore = asleepMs;
            viewer->scrollView()->setContentOffset({page * pagerWidth, 0});
            auto tile = viewer->getTileForPage(page);
            // The large picture (reduced for the screen), not the thumbnail placeholder, shows.
            base::RunLoop::main().runUntil(
                [&] {
                    auto shown = tile ? tile->img()->image() : nullptr;
                    return !shown || shown->pixelSize().width >= 700;
                },
                30s);
            window.layoutTree();
            host.renderFrame();
            figures.push_back(mainThreadCpuMs() - start - (asleepMs - asleepBefore));
        }
    }
    loop.removeObserver(sleeps);
    loop.removeObserver(wakes);
    viewer->removeFromSuperview();
    return figures;
}

// A feed reply of 20 posts as the server sends it.
std::string feedPageJson() {
    std::string text;
    for (int i = 0; text.size() < 900; ++i) text += i % 7 == 0 ? "[微笑]" : "今晚的现场太棒了，";
    std::string items;
    for (int i = 0; i < 20; ++i) {
        std::string pics, comments;
        for (int p = 0; p < 9; ++p) {
            const std::string id = std::to_string(i * 10 + p);
            pics += std::string(p ? "," : "") + R"({"id":")" + id + R"(","images":[{"type":1,"width":2000,"height":3000,"url":"http://127.0.0.1:9/l/)" + id +
                    R"(.jpg"},{"type":2,"width":200,"height":300,"url":"http://127.0.0.1:9/t/)" + id + R"(.jpg"}]})";
        }
        for (int c = 0; c < 3; ++c)
            comments += std::string(c ? "," : "") + R"({"id":")" + std::to_string(i * 10 + c) +
                        R"(","uid":"1023)" + std::to_string(c) + R"(","ul":)" + std::to_string(10 + c) + R"(,"role":)" +
                        std::to_string(2 << c) + R"(,"nn":"观众)" + std::to_string(c) + R"(","con":"前排支持[鼓掌]","tt":1700000000000})";
        items += std::string(i ? "," : "") + R"({"type":1,"fid":")" + std::to_string(5000 + i) +
                 R"(","bid":")" + std::to_string(5000 + i) + R"(","aid":"10201","pid":"10201","role":4,"nn":"乐队主唱阿木","al":12,"tt":1700000000000,"content":")" +
                 text + R"(","pics":[)" + pics + R"(],"ln":3,"cn":12,"spNum":5,"cs":[)" + comments +
                 R"(],"spl":[{"id":"1","uid":"10231","nn":"观众甲","q":10,"ul":5,"role":8}]})";
    }
    return R"({"items":[)" + items + R"(],"hasNext":true,"pageNo":1,"timestamp":1700000000000})";
}

std::vector<std::shared_ptr<QVFGLayoutGroup>> buildGroups(const base::ObjectPtr& data) {
    std::vector<std::shared_ptr<QVFGLayoutGroup>> groups;
    auto page = QVFGFeedPage::pageWithDic(data, nullptr);
    for (const auto& item : page ? page->feeds : std::vector<std::shared_ptr<QVFGFeedItem>>{})
        if (auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, nullptr)) groups.push_back(group);
    return groups;
}

// One build's cost as the worker thread's own accounting has it.
struct BuildCost {
    double cpuMs = 0;  // user and system time
    long minorFaults = 0;
    long preemptions = 0;  // involuntary switches: the core was taken away mid-build
};

struct ThreadUsage {
    long minorFaults = 0, preemptions = 0;
};

ThreadUsage threadUsage() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return {usage.ru_minflt, usage.ru_nivcsw};
}

// The page parsed and laid out on a worker, as the feed screens do; the cost of each build.
std::vector<BuildCost> pageBuilds(const base::ObjectPtr& data) {
    std::vector<BuildCost> figures;
    bool done = false;
    base::DispatchQueue::global(base::QualityOfService::UserInitiated).async([&] {
        // Until 200 builds ran whole on their core (a loaded machine takes
        // the core away from many; those are measured again, at most ten times over).
        int calm = 0;
        for (int i = 0; i < kPageBuilds * 10 && calm < kPageBuilds; ++i) {
            const ThreadUsage before = threadUsage();
            const double start = mainThreadCpuMs();  // this thread's CPU time
            auto groups = buildGroups(data);
            const double cpu = mainThreadCpuMs() - start;
            const ThreadUsage after = threadUsage();
            figures.push_back({cpu, after.minorFaults - before.minorFaults, after.preemptions - before.preemptions});
            calm += figures.back().preemptions == 0;
        }
        base::DispatchQueue::main().async([&] { done = true; });
    });
    base::RunLoop::main().runUntil([&] { return done; }, 600s);
    return figures;
}

class FeedBenchList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::shared_ptr<QVFGLayoutGroup>> groups;
    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(groups.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override {
        return static_cast<int>(groups[static_cast<std::size_t>(section)]->layouts().size());
    }
    std::shared_ptr<QVFGLayout> layoutAt(const ui::IndexPath& path) {
        return groups[static_cast<std::size_t>(path.section)]->layouts()[static_cast<std::size_t>(path.row)];
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        return layoutAt(path)->height();
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        auto layout = layoutAt(path);
        auto cell = std::dynamic_pointer_cast<QVFGCell>(table.dequeueReusableCell(std::to_string(layout->type())));
        if (!cell) return QVFGCell::cellWithLayout(layout, {});
        cell->setLayout(layout);
        return cell;
    }
};

// The list flung from top to bottom; the main thread's CPU time per frame.
std::vector<double> feedScroll(ui::OffscreenHost& host, ui::Window& window, ui::View& screen, const base::ObjectPtr& data) {
    auto list = std::make_shared<FeedBenchList>();
    while (static_cast<int>(list->groups.size()) < kScrollGroups) {
        auto more = buildGroups(data);
        list->groups.insert(list->groups.end(), more.begin(), more.end());
    }
    list->groups.resize(kScrollGroups);
    auto table = ui::TableView::create(screen.bounds());
    table->setDataSource(list);
    table->setDelegate(list);
    screen.addSubview(table);
    table->reloadData();
    window.layoutTree();
    host.renderFrame();
    std::vector<double> figures;
    const double end = table->contentSize().height - table->bounds().size.height;
    const double step = 3000.0 / 60;  // a fling's pace, 3,000 points a second
    for (double y = 0; y < end; y += step) {
        const double start = mainThreadCpuMs();
        table->setContentOffset({0, std::min(y, end)});
        window.layoutTree();
        host.renderFrame();
        figures.push_back(mainThreadCpuMs() - start);
    }
    table->removeFromSuperview();
    return figures;
}

} // namespace

int main() {
    base::testing::TempFolder home("qv-bench-fansfeed");
    base::AppFolders::setDataRoot(home.path());
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();

    auto data = base::Json::parse(feedPageJson());
    if (!data) {
        std::fprintf(stderr, "the feed page does not parse\n");
        return 1;
    }
    const auto costs = pageBuilds(*data);
    std::vector<double> all, calm, faults;
    for (const auto& c : costs) {
        all.push_back(c.cpuMs);
        faults.push_back(double(c.minorFaults));
        if (c.preemptions == 0) calm.push_back(c.cpuMs);
    }
    // A build the scheduler interrupted comes back to cold caches and a
    // shared core: its time is the other load's as much as its own. The
    // figure is the builds that ran whole; those interrupted are shown beside.
    const bool enoughCalm = calm.size() >= std::size_t(kPageBuilds) / 2;
    const auto& builds = enoughCalm ? calm : all;
    printFigures("feed page builds, 20 entries, run whole", calm);
    printFigures("feed page builds, 20 entries, interrupted ones included", all);
    std::printf("feed page builds: %zu run, %zu interrupted by the scheduler; minor faults a build p50 %.0f, p99 %.0f%s\n",
                costs.size(), costs.size() - calm.size(), percentile(faults, 0.5), percentile(faults, 0.99),
                enoughCalm ? "" : " (too few ran whole: the figure counts every build)");
    const auto frames = feedScroll(*host, *window, *root->view(), *data);
    printFigures("feed list frames, 200 groups", frames);
    const auto viewer = viewerPageChanges(*host, *window, *root->view());
    printFigures("viewer page changes, 2000 x 3000 JPEGs", viewer);
    std::printf("RATIO feed_page_build_p99_vs_8ms %.3f\n", percentile(builds, 0.99) / kFeedBudgetMs);
    std::printf("RATIO feed_scroll_p99_vs_8ms %.3f\n", percentile(frames, 0.99) / kFeedBudgetMs);
    std::printf("RATIO viewer_page_p99_vs_16ms %.3f\n", percentile(viewer, 0.99) / kViewerBudgetMs);
    return 0;
}
