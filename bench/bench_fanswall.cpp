// The older fans wall in a 375 × 667 offscreen window at 2x on the virtual
// clock, fed from memory. First a 10-post page with 50 queued local posts,
// merged on the worker, swapped in and composited, 200 times: the real time
// from the reply to the composited frame, p99 against 16 ms. Then a
// 200-group list under the header with its blurred cover and ring, flung up
// and pulled down: the main thread's CPU time per frame, p99 against 8 ms.
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/Wall/QVAvatarRefreshView.h"
#include "app/FansGroup/Wall/QVFGFeedListController.h"
#include "app/FansGroup/Wall/QVFGFeedListTopView.h"
#include "app/QVCore/AppConfig.h"
#include "app/Tools/QVWebImageView.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr double kPageBudgetMs = 16;
constexpr double kScrollBudgetMs = 8;
constexpr int kPages = 200;
constexpr int kLocalPosts = 50;
constexpr int kFlings = 10;

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

void printFigures(const char* what, const std::vector<double>& figures) {
    std::printf("%s (%zu): p50 %.2f ms, p99 %.2f ms\n", what, figures.size(), percentile(figures, 0.5),
                percentile(figures, 0.99));
    // So a reader can tell load from a regression.
    bench_timing::printP99Spread(what, figures);
}

// A page of n photo posts, newest first from `newest`, each with two comments.
std::string page(int n, long long newest, bool hasNext) {
    std::string items;
    for (int i = 0; i < n; ++i) {
        const auto k = std::to_string(i);
        const auto tt = std::to_string(newest - i * 60000LL);
        items += std::string(i ? "," : "") + R"({"type":1,"fid":")" + std::to_string(100000 + i) + R"(","bid":")" +
                 std::to_string(300000 + i) + R"(","tt":)" + tt + R"(,"pid":"4)" + k +
                 R"(","nn":"粉丝)" + k + R"(","ln":)" + std::to_string(i % 7) + R"(,"cn":2,"content":"第)" + k +
                 R"(条动态，周末的现场真的太棒了[微笑]","cs":[{"id":"7)" + k + R"(1","uid":"5","nn":"观众乙","con":"前排支持！"},)" +
                 R"({"id":"7)" + k + R"(2","uid":"6","nn":"看客老王","con":"下周还来"}]})";
    }
    return R"({"items":[)" + items + R"(],"hasNext":)" + (hasNext ? "true" : "false") + R"(,"pageNo":1})";
}

QVFGWallList::LocalPosts localPosts(long long newest) {
    QVFGWallList::LocalPosts posts;
    for (int i = 0; i < kLocalPosts; ++i) {
        auto post = std::make_shared<QVFGFeedNormalItem>();
        post->type = 1;
        post->isFake = true;
        post->sendStatus = i % 5 == 0 ? 3 : 0;
        post->timestamp = newest - 30000LL - i * 20000LL;
        post->text = base::String::make("排队中的照片 " + std::to_string(i));
        post->sendingId = base::String::make("s" + std::to_string(i));
        posts.push_back(post);
    }
    return posts;
}

class Frames {
public:
    Frames(base::ScopedVirtualClock& clock, ui::OffscreenHost& host, ui::Window& window)
        : clock_(clock), host_(host), window_(window) {}
    double one(const std::function<void()>& input = {}) {
        const double start = mainThreadCpuMs();
        if (input) input();
        clock_.advance(16ms);
        base::RunLoop::main().runPending();
        window_.layoutTree();
        host_.renderFrame();
        return mainThreadCpuMs() - start;
    }
    void touch(ui::PointerEvent::Kind kind, gfx::Point at) { window_.handlePointerEvent({kind, at, base::Clock::now()}); }
    void render() {
        window_.layoutTree();
        host_.renderFrame();
    }

private:
    base::ScopedVirtualClock& clock_;
    ui::OffscreenHost& host_;
    ui::Window& window_;
};

} // namespace

int main() {
    base::testing::TempFolder home("qv-bench-fanswall");
    base::AppFolders::setDataRoot(home.path());
    base::DeviceSettings::shared().setScreenSize(375, 667);
    // Nothing answers there: the wall's own first page fails at once and the pages come from memory.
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

    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = "10201";
    info->nickName = "乐队主唱阿木";
    info->role = 0x40;
    info->allow = 0x02;
    info->fansNum = 321;
    auto wall = QVFGFeedListController::create();
    wall->enterInfo = info;
    navigation->pushViewController(wall, false);
    base::RunLoop::main().runUntil([&] { return !wall->request(); }, 20s);
    for (int f = 0; f < 10; ++f) frames.one();

    const long long newest = 1781496000000LL;
    auto small = base::Json::parse(page(10, newest, true));
    auto large = base::Json::parse(page(200, newest, false));
    if (!small || !large) {
        std::fprintf(stderr, "the pages do not parse\n");
        return 1;
    }

    // A page with the queue: reply to composited frame, in real time (the merge runs on the worker).
    std::vector<double> pages;
    for (int turn = 0; turn < kPages; ++turn) {
        auto locals = localPosts(newest);
        const auto before = wall->layoutGroups().empty() ? nullptr : wall->layoutGroups().back();
        const auto start = std::chrono::steady_clock::now();
        wall->showPage(*small, std::move(locals));
        while (!wall->layoutGroups().empty() && wall->layoutGroups().back() == before)
            base::RunLoop::main().runUntil([] { return false; }, 1ms);
        frames.render();
        pages.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        frames.one();
    }
    std::printf("groups after a page with the queue: %zu\n", wall->layoutGroups().size());
    if (wall->layoutGroups().size() < 12) {
        std::fprintf(stderr, "the pages did not arrive\n");
        return 1;
    }
    printFigures("page with 50 queued posts, reply to composited frame", pages);

    // The 200-group list under the blurred cover: flung up, then pulled down.
    const auto before = wall->layoutGroups().back();
    wall->showPage(*large, {});
    while (wall->layoutGroups().back() == before) base::RunLoop::main().runUntil([] { return false; }, 1ms);
    gfx::Bitmap coverBits(750, 520);
    for (int y = 0; y < 520; ++y)
        for (int x = 0; x < 750; ++x) coverBits.setPixel(x, y, gfx::Color::fromRgb(static_cast<std::uint32_t>((((x * 3) & 0xFF) << 16) | (((y * 5) & 0xFF) << 8) | 0x80)));
    auto cover = gfx::Image::withBitmap(std::move(coverBits), 2);
    wall->topView()->coverView()->setImage(cover);
    wall->topView()->coverBackView()->setImage(QVFGFeedListTopView::blurredCover(cover));
    for (int f = 0; f < 10; ++f) frames.one();

    auto& table = *wall->tableView();
    std::vector<double> scroll;
    using Kind = ui::PointerEvent::Kind;
    int collapsed = 0;
    int stretched = 0;
    for (int fling = 0; fling < kFlings; ++fling) {
        table.setContentOffset({0, -table.contentInset().top});
        frames.one();
        for (int up = 0; up < 6; ++up) {
            scroll.push_back(frames.one([&] { frames.touch(Kind::Down, {187, 560}); }));
            for (int f = 1; f <= 4; ++f) scroll.push_back(frames.one([&] { frames.touch(Kind::Move, {187, 560 - 100.0 * f}); }));
            scroll.push_back(frames.one([&] { frames.touch(Kind::Up, {187, 160}); }));
            for (int f = 0; f < 20; ++f) scroll.push_back(frames.one());
        }
        if (wall->topView()->frame().height() <= 64.5) ++collapsed;
        table.setContentOffset({0, -table.contentInset().top});
        frames.one();
        scroll.push_back(frames.one([&] { frames.touch(Kind::Down, {187, 400}); }));
        for (int f = 1; f <= 4; ++f) scroll.push_back(frames.one([&] { frames.touch(Kind::Move, {187, 400 + 50.0 * f}); }));
        if (wall->topView()->frame().height() > QVFGFeedListTopView::kOpenHeight) ++stretched;
        scroll.push_back(frames.one([&] { frames.touch(Kind::Up, {187, 600}); }));
        for (int f = 0; f < 30; ++f) scroll.push_back(frames.one());
    }
    std::printf("flings that collapsed the header: %d of %d, pulls that stretched it: %d of %d\n", collapsed, kFlings,
                stretched, kFlings);
    printFigures("header collapse and stretch frames, 200 groups", scroll);
    std::printf("RATIO wall_page_to_frame_p99_vs_16ms %.3f\n", percentile(pages, 0.99) / kPageBudgetMs);
    std::printf("RATIO wall_header_scroll_p99_vs_8ms %.3f\n", percentile(scroll, 0.99) / kScrollBudgetMs);
    return 0;
}
