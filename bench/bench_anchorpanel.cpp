// The anchor feed panel shown in a 375 × 667 offscreen window at 2×, fed from
// memory (no network). First a 10-post page with 50 unsent local posts in the
// queue, merged, swapped in, reloaded and composited 200 times: the wall time
// from the reply to the composited frame, p99 against 16 ms. Then a 200-post
// list with photo rows flung from top to bottom: each frame's main-thread CPU
// time, p99 against 8 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/LiveHouse/Views/QVActorInfoFeedView.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "bench/BenchTiming.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

using Steady = std::chrono::steady_clock;
using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

constexpr int kPages = 200;
constexpr double kPageBudgetMs = 16;
constexpr double kFrameBudgetMs = 8;

std::string post(std::int64_t t, int pictures) {
    const std::string id = std::to_string(t);
    std::string pics;
    for (int i = 0; i < pictures; ++i)
        pics += std::string(i ? "," : "") + R"({"id":"p)" + id + "_" + std::to_string(i) +
                R"(","images":[{"type":2,"url":"http://127.0.0.1:9/t.jpg","width":200,"height":200},)" +
                R"({"type":1,"url":"http://127.0.0.1:9/l.jpg","width":600,"height":600}]})";
    return R"({"type":1,"fid":"f)" + id + R"(","bid":"b)" + id + R"(","tt":)" + id +
           R"(,"aid":"10201","pid":"10231","nn":"观众甲","content":"周末现场的第)" + id +
           R"(条动态，大家来看看","pics":[)" + pics + R"(],"ln":3,"cn":2,"cs":[{"id":"c1","uid":"10232","nn":"观众乙","con":"前排支持！","tt":1}]})";
}

base::ObjectPtr page(std::int64_t newest, int count, int pictures, bool hasNext) {
    std::string items = R"({"type":7,"fid":"n","tt":1,"content":"周末现场欢迎你"})";
    for (int i = 0; i < count; ++i) items += "," + post(newest - i * 1000, pictures ? (i % 9) + 1 : 0);
    auto parsed = base::Json::parse(R"({"items":[)" + items + R"(],"hasNext":)" + (hasNext ? "true" : "false") +
                                    R"(,"pageNo":1})");
    return parsed ? *parsed : nullptr;
}

} // namespace

int main() {
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    host->setWindow(window);
    window->makeKeyAndVisible();

    auto room = std::make_shared<RoomObject>();
    room->roomInfoObject = std::make_shared<RoomInfoObject>();
    room->roomInfoObject->roomID = base::String::make("30001");
    room->anchorObject = std::make_shared<RoomAnchorObject>();
    room->anchorObject->anchorID = base::String::make("10201");
    room->anchorObject->nickName = base::String::make("乐队主唱阿木");
    room->anchorObject->needBeans = 30000;
    room->anchorObject->hadBeans = 70000;
    room->userObject = std::make_shared<RoomUserObject>();
    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = "10201";
    info->role = QVFGEnterInfo::kRoleFan;

    auto panel = QVActorInfoFeedView::create();
    panel->setNetworkAvailableForTesting(true);
    panel->setIsLiveHouse(true);
    root->view()->addSubview(panel);
    panel->setLiveHouseObject(room);
    panel->setAlpha(1);
    host->renderFrame();

    // ---- a page with 50 local posts waiting, 200 times
    std::vector<std::shared_ptr<QVFGFeedNormalItem>> locals;
    for (int i = 0; i < 50; ++i) {
        auto local = std::make_shared<QVFGFeedNormalItem>();
        local->type = QVFGFeedItem::kTypeNormal;
        local->isFake = true;
        local->timestamp = 1'700'000'000'000 - i * 700;
        local->sendStatus = i % 5 == 0 ? QVFGFeedItem::kSendFailed : QVFGFeedItem::kSending;
        local->text = base::String::make("还没发出的动态" + std::to_string(i));
        local->postUid = base::String::make("10231");
        locals.push_back(local);
    }
    const auto reply = page(1'700'000'005'000, 10, 1, true);
    std::vector<double> pages;
    for (int i = 0; i < kPages; ++i) {
        const auto start = Steady::now();
        panel->showFeedReply(reply, false, locals);
        window->layoutTree();
        host->renderFrame();
        pages.push_back(std::chrono::duration<double, std::milli>(Steady::now() - start).count());
    }
    const double pageP99 = percentile(pages, 0.99);
    std::printf("page to frame (%zu pages, 10 posts, 50 local): p50 %.2f ms, p99 %.2f ms\n", pages.size(),
                percentile(pages, 0.5), pageP99);

    // ---- a 200-post list with photo rows, flung top to bottom
    panel->showFeedReply(page(1'800'000'000'000, 200, 1, false), false, {});
    window->layoutTree();
    host->renderFrame();
    auto table = panel->tableView();
    const double top = -table->contentInset().top;
    const double bottom = table->contentSize().height - table->bounds().height() + table->contentInset().bottom;
    std::vector<double> frames;
    double cpu = mainThreadCpuMs();
    for (double y = top; y <= bottom; y += 60) {
        table->setContentOffset({0, y});
        base::RunLoop::main().runPending();
        window->layoutTree();
        host->renderFrame();
        const double now = mainThreadCpuMs();
        frames.push_back(now - cpu);
        cpu = now;
    }
    const double scrollP99 = percentile(frames, 0.99);
    std::printf("fling (%zu frames over %.0f points): p50 %.2f ms, p99 %.2f ms\n", frames.size(), bottom - top,
                percentile(frames, 0.5), scrollP99);
    bench_timing::printP99Spread("page to frame", pages);
    bench_timing::printP99Spread("fling", frames);
    std::printf("RATIO panel_page_to_frame_p99_vs_16ms %.3f\n", pageP99 / kPageBudgetMs);
    std::printf("RATIO panel_scroll_p99_vs_8ms %.3f\n", scrollP99 / kFrameBudgetMs);
    return 0;
}
