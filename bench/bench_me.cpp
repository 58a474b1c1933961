// The Me tab's follow list in a 375 × 667 offscreen window on the virtual
// clock, fed from memory (no network): 50 pages of 20 rows handed over as
// the list asks for them while it is flung from top to bottom; the main
// thread's CPU time per frame, p99 against 8 ms.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/Screens/QVMeUserLists.h"
#include "app/NetWork/BaseRequest.h"
#include "app/QVCore/AppConfig.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Dictionary.h"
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

constexpr double kFrameBudgetMs = 8;
constexpr int kPages = 50;
constexpr int kRowsPerPage = 20;
constexpr int kDragFrames = 6;

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

// The rows of one page as a reply would give them: every status line kind in turn.
std::shared_ptr<MeAttentionModel> memoryPage(std::uint32_t pageNo, std::uint64_t now) {
    auto page = std::make_shared<MeAttentionModel>();
    page->pageNo = pageNo;
    page->lastPageNo = kPages;
    page->nextPageNo = std::min<std::uint32_t>(pageNo + 1, kPages);
    page->sourceArray = std::make_shared<MeAttentionModel::Rows>();
    for (int i = 0; i < kRowsPerPage; ++i) {
        const int n = static_cast<int>(pageNo - 1) * kRowsPerPage + i;
        auto row = std::make_shared<MeAttentionInModel>();
        row->userId = base::String::make(std::to_string(20000 + n));
        row->nickName = base::String::make("关注对象" + std::to_string(n));
        row->relation = base::String::make(std::to_string(n % 3));
        row->sign = base::String::make("签名" + std::to_string(n));
        row->showTitle = base::String::make("第" + std::to_string(n) + "场直播的节目");
        row->timeStamp = now;
        switch (n % 3) {
            case 0:
                row->showType = base::String::make("1");
                row->state = base::String::make("1");
                row->showTime = static_cast<std::uint64_t>(n) * 61000;
                break;
            case 1:
                row->showType = base::String::make("2");
                row->nextShow = base::String::make("2016-05-17 20:30:00");
                break;
            default:
                row->showType = base::String::make("3");
                break;
        }
        page->sourceArray->push_back(row);
    }
    return page;
}

// The follow list with its pages from memory, handed over on the next turn of the run loop.
class MemoryFollowList : public QVMeAttentionViewController {
public:
    int pagesAsked = 0;

protected:
    std::shared_ptr<BaseRequest> sendPage(const std::shared_ptr<const base::Dictionary>& parameters, PageDone done,
                                          Failed) override {
        auto pageNo = parameters->objectForKeyAs<base::String>("pageNo");
        const auto number = static_cast<std::uint32_t>(std::stoul(pageNo ? pageNo->utf8() : "1"));
        ++pagesAsked;
        const auto now = static_cast<std::uint64_t>(base::Date::now()->timeIntervalSince1970() * 1000);
        base::RunLoop::main().post([done = std::move(done), number, now] {
            done(meListPageOf(*memoryPage(number, now)));
        });
        return nullptr;
    }
};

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
    base::testing::TempFolder home("qv-bench-me");
    base::AppFolders::setDataRoot(home.path());
    base::DeviceSettings::shared().setScreenSize(375, 667);
    AppConfig::setApiUrlOverride("http://127.0.0.1:9/");
    MeHomeModel::shareInstace()->userId = base::String::make("10801");
    base::ScopedVirtualClock clock;
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
    window->setRootViewController(navigation);
    host->setWindow(window);
    window->makeKeyAndVisible();
    Frames frames(clock, *host, *window);
    frames.one();

    auto list = std::make_shared<MemoryFollowList>();
    navigation->pushViewController(list, false);
    for (int f = 0; f < 30; ++f) frames.one();
    auto table = list->tableView();
    if (!table || list->dataSource().size() != kRowsPerPage) {
        std::fprintf(stderr, "the first page did not show\n");
        return 1;
    }
    // Flings from the bottom of the screen to the top until the last row of the last page has shown.
    using Kind = ui::PointerEvent::Kind;
    std::vector<double> figures;
    const std::size_t all = static_cast<std::size_t>(kPages * kRowsPerPage);
    for (int fling = 0; fling < 2000; ++fling) {
        const double end = table->contentSize().height + table->contentInset().bottom - table->bounds().size.height;
        if (list->dataSource().size() == all && table->contentOffset().y >= end - 1) break;
        figures.push_back(frames.one([&] { frames.touch(Kind::Down, {187, 600}); }));
        for (int f = 1; f <= kDragFrames; ++f)
            figures.push_back(frames.one([&] { frames.touch(Kind::Move, {187, 600 - 80.0 * f}); }));
        figures.push_back(frames.one([&] { frames.touch(Kind::Up, {187, 600 - 80.0 * kDragFrames}); }));
        for (int f = 0; f < 20; ++f) figures.push_back(frames.one());
    }
    std::printf("rows %zu of %zu, pages asked %d of %d, frames %zu\n", list->dataSource().size(), all,
                list->pagesAsked, kPages, figures.size());
    if (list->dataSource().size() != all || list->pagesAsked != kPages) {
        std::fprintf(stderr, "the fling did not reach the end of the list once a page\n");
        return 1;
    }
    std::printf("follow list frames (%zu): p50 %.2f ms, p99 %.2f ms\n", figures.size(), percentile(figures, 0.5),
                percentile(figures, 0.99));
    bench_timing::printP99Spread("follow list frames", figures);
    std::printf("RATIO me_list_scroll_p99_vs_8ms %.3f\n", percentile(figures, 0.99) / kFrameBudgetMs);
    return 0;
}
