// The post detail in a 375 × 667 offscreen window on the virtual clock, fed
// from memory: a post with 500 comments paged in (and 20 likes and 20
// sponsorships), flung from top to bottom 20 times: the main thread's CPU
// time per frame, p99 against 8 ms. Then 200 tab switches with the header
// floating: CPU time from the tap to the composited frame, p99 against 16 ms.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Detail/QVFGCommentPage.h"
#include "app/FansGroup/Detail/QVFGDetailToolHeader.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/FansGroup/Detail/QVFGLikePage.h"
#include "app/FansGroup/Detail/QVFGRewardPage.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/QVCore/AppConfig.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr double kScrollBudgetMs = 8;
constexpr double kSwitchBudgetMs = 16;
constexpr int kComments = 500;
constexpr int kFlings = 20;
constexpr int kSwitches = 200;

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

void printFigures(const char* what, const std::vector<double>& figures) {
    std::printf("%s (%zu): p50 %.2f ms, p99 %.2f ms\n", what, figures.size(), percentile(figures, 0.5),
                percentile(figures, 0.99));
    bench_timing::printP99Spread(what, figures);
}

// n rows as a list reply gives them; comments in the post-header form.
std::string rows(int n, const std::string& kind) {
    std::string list = "[";
    for (int i = 1; i <= n; ++i) {
        const auto k = std::to_string(i);
        list += std::string(i > 1 ? "," : "") + R"({"id":")" + std::to_string(900000 + i) + R"(","uid":")" +
                std::to_string(40000 + i) + R"(","nn":"粉丝)" + k + R"(","ul":)" + std::to_string(i % 30) +
                R"(,"role":)" + std::to_string(i % 3 == 0 ? 8 : 0) + R"(,"furl":"http://127.0.0.1:9/a/)" + k +
                R"(.png","tt":1700000000000,"t":1700000000000,"q":)" + std::to_string(i) + R"(,"con":"第)" + k +
                (kind == "comments" && i % 4 == 0 ? R"(条评论，很长很长的一条评论，长到要折成两行才放得下[微笑]")" : R"(条评论")") +
                "}";
    }
    list += "]";
    if (kind == "comments")
        return R"({"items":{"fid":"1","bid":"2","cn":)" + std::to_string(n) + R"(,"cs":)" + list +
               R"(},"hasNext":false,"pageNo":1})";
    return R"({"items":)" + list + R"(,"hasNext":false,"pageNo":1})";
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

private:
    base::ScopedVirtualClock& clock_;
    ui::OffscreenHost& host_;
    ui::Window& window_;
};

} // namespace

int main() {
    base::testing::TempFolder home("qv-bench-feeddetail");
    base::AppFolders::setDataRoot(home.path());
    base::DeviceSettings::shared().setScreenSize(375, 667);
    // Nothing answers there: the post's own load fails at once and the lists come from memory.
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

    auto post = std::make_shared<QVFGFeedNormalItem>();
    post->type = 1;
    post->fid = base::String::make("1");
    post->bid = base::String::make("2");
    post->text = base::String::make("今晚八点见");
    post->name = base::String::make("星光小鹿");
    post->commentCount = kComments;
    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = "10001";
    info->nickName = "星光小鹿";
    auto detail = QVFGFeedDetailController::create();
    detail->item = post;
    detail->enterInfo = info;
    navigation->pushViewController(detail, false);
    // The post's load fails (nothing listens); then the lists arrive.
    base::RunLoop::main().runUntil([&] { return !detail->isRefreshTop(); }, 20s);
    for (int f = 0; f < 30; ++f) frames.one();
    auto comments = base::Json::parse(rows(kComments, "comments"));
    auto likes = base::Json::parse(rows(20, "likes"));
    auto rewards = base::Json::parse(rows(20, "rewards"));
    if (!comments || !likes || !rewards) {
        std::fprintf(stderr, "the pages do not parse\n");
        return 1;
    }
    detail->showPage(QVFGFeedDetailController::kTabLikes, QVFGLikePage::pageWithDic(*likes));
    detail->showPage(QVFGFeedDetailController::kTabRewards, QVFGRewardPage::pageWithDic(*rewards));
    detail->showPage(QVFGFeedDetailController::kTabComments, QVFGCommentPage::pageWithDic(*comments));
    for (int f = 0; f < 10; ++f) frames.one();
    if (detail->layoutsAt(QVFGFeedDetailController::kTabComments).size() != kComments) {
        std::fprintf(stderr, "the comments did not arrive\n");
        return 1;
    }

    // Flings from the top to the bottom.
    auto& table = *detail->tableView();
    const auto bottom = [&] {
        return table.contentSize().height - table.bounds().height() + table.contentInset().bottom;
    };
    std::vector<double> scroll;
    int reached = 0;
    using Kind = ui::PointerEvent::Kind;
    for (int fling = 0; fling < kFlings; ++fling) {
        table.setContentOffset({0, -table.contentInset().top});
        frames.one();
        for (int guard = 0; guard < 400 && table.contentOffset().y < bottom() - 1; ++guard) {
            scroll.push_back(frames.one([&] { frames.touch(Kind::Down, {187, 560}); }));
            for (int f = 1; f <= 4; ++f) scroll.push_back(frames.one([&] { frames.touch(Kind::Move, {187, 560 - 100.0 * f}); }));
            scroll.push_back(frames.one([&] { frames.touch(Kind::Up, {187, 160}); }));
            for (int f = 0; f < 20; ++f) scroll.push_back(frames.one());
        }
        if (table.contentOffset().y >= bottom() - 1) ++reached;
    }
    std::printf("flings to the bottom: %d of %d\n", reached, kFlings);
    if (reached != kFlings) {
        std::fprintf(stderr, "the flings did not reach the end\n");
        return 1;
    }
    printFigures("scroll frames", scroll);

    // Tab switches with the header floating.
    const double headerTop = table.rectForHeaderInSection(1).origin.y - table.contentInset().top;
    table.setContentOffset({0, headerTop + 200});
    for (int f = 0; f < 5; ++f) frames.one();
    std::vector<double> switches;
    int moved = 0;
    for (int turn = 0; turn < kSwitches; ++turn) {
        const std::uint64_t target = (detail->currentTab() + 1) % 3;
        switches.push_back(frames.one([&] {
            detail->toolHeader()->buttons()[target]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        }));
        if (detail->currentTab() == target && table.contentOffset().y >= headerTop - 0.5) ++moved;
        frames.one();
    }
    std::printf("tab switches with the header at the top: %d of %d\n", moved, kSwitches);
    if (moved != kSwitches) {
        std::fprintf(stderr, "the tab switches did not keep the header at the top\n");
        return 1;
    }
    printFigures("tab switches, tap to composited frame", switches);
    std::printf("RATIO detail_scroll_p99_vs_8ms %.3f\n", percentile(scroll, 0.99) / kScrollBudgetMs);
    std::printf("RATIO detail_tab_switch_p99_vs_16ms %.3f\n", percentile(switches, 0.99) / kSwitchBudgetMs);
    return 0;
}
