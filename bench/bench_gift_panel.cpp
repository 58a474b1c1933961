// The portrait gift panel: a catalogue of 300 gifts in 6 sections (icons in
// the image library's memory cache), offscreen at 375 × 667 points, scale 2.
// Opening: a fresh panel made, filled from the catalogue and opened by its
// owner, main-thread time until the frame after the slides settles; median of
// 20, against 100 ms. Paging: 40 swipes across the pages and a fling of each
// grid, every frame's main-thread time; p99 against 8 ms.
// The landscape panel over the same catalogue, offscreen at 667 × 375 points,
// scale 2. Opening: a fresh panel's reloadData until its settled frame,
// median of 20, against 100 ms. Choosing: 100 gift taps with their flights
// into the bar and the count pages they open, and 30 section switches by the
// tab column, every frame's main-thread time; p99 against 8 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchTiming.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Views/PresentCollectionContentView.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/QVLandscapeGiftBottomView.h"
#include "app/Room/Views/QVLandscapeGiftContainerView.h"
#include "app/Room/Views/QVLandscapeGiftHeaderView.h"
#include "app/Room/Views/QVLandscapeGiftPages.h"
#include "app/Room/Views/QVLandscapeGiftView.h"
#include "app/Room/Views/QVLandscapeGiftCells.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Clock.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"

namespace {

constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);
constexpr int kGifts = 300;
constexpr int kSections = 6;
constexpr int kOpenings = 20;
constexpr int kSwipes = 40;
constexpr int kGiftTaps = 100;
constexpr int kSectionSwitches = 30;

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

std::string iconUrl(int id) { return "http://gifts.bench/icon/" + std::to_string(id) + ".png"; }

// The catalogue on disk and every icon decoded in the memory cache.
void prepareCatalogue() {
    std::string json = R"({"sign": "bench", "multiConf": {"1": [{"num": 1, "name": "一心一意"}, {"num": 10, "name": "十全十美"}]}, "gifts": {)";
    for (int id = 1; id <= kGifts; ++id) {
        json += (id > 1 ? "," : "") + std::string("\"") + std::to_string(id) + "\": {\"id\": " + std::to_string(id) +
                ", \"name\": \"礼物" + std::to_string(id) + "\", \"price\": " + std::to_string(id * 10) +
                ", \"multi\": 1, \"lucky\": " + (id % 7 == 0 ? "1" : "0") + ", \"bIcon\": \"" + iconUrl(id) + "\"}";
    }
    json += R"(}, "show": {"bench": [)";
    const int perSection = kGifts / kSections;
    for (int s = 0; s < kSections; ++s) {
        json += (s ? "," : "") + std::string(R"({"gid": )") + std::to_string(s + 1) + R"(, "name": "分区)" +
                std::to_string(s + 1) + R"(", "giftIds": [)";
        for (int k = 0; k < perSection; ++k) json += (k ? "," : "") + std::to_string(s * perSection + k + 1);
        json += "]}";
    }
    json += "]}}";
    GiftCacheManager::shareInstance().storeGiftConfigure(*base::Json::parse(json));
    auto& cache = webimage::ImageManager::shared().memoryCache();
    for (int id = 1; id <= kGifts; ++id) {
        gfx::ImageContext canvas({60, 60}, false, 2);
        canvas.context().setFillColor(gfx::Color::fromHsb((id % 36) / 36.0, 0.6, 0.95));
        canvas.context().fillRoundedRect({4, 4, 52, 52}, 12);
        cache.setImage(iconUrl(id), canvas.image());
    }
}

struct BenchRoom : QVGiftViewManagerDelegate {
    std::shared_ptr<ui::View> host;
    bool respondsTo(GiftOwnerCall call) const override { return call == GiftOwnerCall::HostView; }
    std::shared_ptr<ui::View> hostView() override { return host; }
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double percentile99(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(double(values.size()) * 0.99))];
}

} // namespace

int main() {
    const auto home = std::filesystem::temp_directory_path() / ("qv-bench-gift-" + std::to_string(getpid()));
    base::AppFolders::setDataRoot(home);
    base::ScopedVirtualClock clock;
    auto profile = QVProfile::initWithUserID(base::String::make("10101"));
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
    QVApp::sharedApp().currentUser()->setCoins(880000);
    prepareCatalogue();

    const gfx::Rect bounds = ui::Screen::main().bounds();
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto root = ui::View::create(bounds);
    root->setBackgroundColor(gfx::Color::fromRgb(0x2b2d3a));
    window->setRootView(root);
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();
    auto room = RoomObject::initWithDic(*base::Json::parse(
        R"({"room": {"id": 20001, "type": 0, "sendGift": 1, "showId": "bench"}, "anchor": {"id": 10001}})"));
    auto owner = std::make_shared<BenchRoom>();
    owner->host = root;

    auto frame = [&] {
        clock.advance(kFrame);
        base::RunLoop::main().runPending();
        host->renderFrame();
    };

    // ---- opening fresh panels
    std::vector<double> openings;
    std::shared_ptr<QVGiftViewManager> manager;
    for (int i = 0; i < kOpenings; ++i) {
        if (manager) {
            auto old = manager->verticalView();
            old->floatToolBarView()->removeFromSuperview();
            old->removeFromSuperview();
        }
        for (const auto& view : std::vector<std::shared_ptr<ui::View>>(root->subviews())) view->removeFromSuperview();
        frame();
        manager = QVGiftViewManager::create();
        manager->setDelegate(owner);
        const double start = threadCpuMs();
        // What the owner does once the catalogue is in, then the viewer's tap.
        manager->verticalView()->reloadPresentData("bench", std::nullopt, std::nullopt, std::nullopt, {}, 0);
        manager->openPresentBox();
        int frames = 0;
        while (!manager->verticalView()->isFloatBarShow() && frames < 120) {
            frame();
            ++frames;
        }
        frame();
        openings.push_back(threadCpuMs() - start);
    }
    const double openMedian = median(openings);
    std::printf("opening a fresh panel of %d gifts in %d sections: median %.2f ms, max %.2f ms (main-thread time)\n",
                kGifts, kSections, openMedian, *std::max_element(openings.begin(), openings.end()));

    // ---- swiping across the pages and flinging each grid
    auto panel = manager->verticalView();
    auto send = [&](ui::PointerEvent::Kind kind, gfx::Point at) {
        ui::PointerEvent event;
        event.kind = kind;
        event.location = at;
        event.timestamp = base::Clock::now();
        window->handlePointerEvent(event);
    };
    const double pagerTop = panel->frame().minY() + panel->presentScrollView()->frame().minY();
    const double y = pagerTop + 60;
    std::vector<double> frameTimes;
    std::size_t pagesVisited = 0;
    double deepestGrid = 0;
    auto timedFrame = [&](const std::function<void()>& input) {
        const double start = threadCpuMs();
        clock.advance(kFrame);
        if (input) input();
        base::RunLoop::main().runPending();
        host->renderFrame();
        frameTimes.push_back(threadCpuMs() - start);
    };
    for (int swipe = 0; swipe < kSwipes; ++swipe) {
        const bool forward = (swipe / (kSections - 1)) % 2 == 0;
        const double from = forward ? bounds.width() - 40 : 40;
        const double to = forward ? 40 : bounds.width() - 40;
        timedFrame([&] { send(ui::PointerEvent::Kind::Down, {from, y}); });
        for (int step = 1; step <= 8; ++step)
            timedFrame([&] { send(ui::PointerEvent::Kind::Move, {from + (to - from) * step / 8, y}); });
        timedFrame([&] { send(ui::PointerEvent::Kind::Up, {to, y}); });
        for (int settle = 0; settle < 30; ++settle) timedFrame(nullptr);
        pagesVisited = std::max(pagesVisited, panel->activeTabIndex() + 1);
        // A fling up the grid now shown, then back down.
        for (const double direction : {-1.0, 1.0}) {
            // Within the page above the send bar.
            const double start = direction < 0 ? pagerTop + 150 : pagerTop + 20;
            timedFrame([&] { send(ui::PointerEvent::Kind::Down, {bounds.width() / 2, start}); });
            for (int step = 1; step <= 4; ++step)
                timedFrame([&] { send(ui::PointerEvent::Kind::Move, {bounds.width() / 2, start + direction * 30 * step}); });
            timedFrame([&] { send(ui::PointerEvent::Kind::Up, {bounds.width() / 2, start + direction * 120}); });
            for (int settle = 0; settle < 60; ++settle) timedFrame(nullptr);
            const auto& pages = panel->contentViews();
            if (panel->activeTabIndex() < pages.size())
                deepestGrid = std::max(deepestGrid, pages[panel->activeTabIndex()]->contentOffset().y);
        }
    }
    const double p99 = percentile99(frameTimes);
    const auto over = std::count_if(frameTimes.begin(), frameTimes.end(), [](double ms) { return ms > 16.7; });
    std::printf("paging: %zu frames, median %.2f ms, p99 %.2f ms, max %.2f ms; page %zu of %zu at the end\n",
                frameTimes.size(), median(frameTimes), p99, *std::max_element(frameTimes.begin(), frameTimes.end()),
                panel->activeTabIndex() + 1, panel->contentViews().size());
    std::printf("pages reached: %zu; deepest grid offset: %.0f\n", pagesVisited, deepestGrid);
    std::printf("frames over 16.7 ms: %lld\n", static_cast<long long>(over));
    manager = nullptr;
    window->setHidden(true);

    // ---- the landscape panel
    const gfx::Rect wide{0, 0, bounds.height(), bounds.width()};
    auto landscapeHost = ui::OffscreenHost::create();
    auto landscapeWindow = ui::Window::create(wide);
    auto stage = ui::View::create(wide);
    stage->setBackgroundColor(gfx::Color::fromRgb(0x1c1e28));
    landscapeWindow->setRootView(stage);
    landscapeHost->setWindow(landscapeWindow);
    landscapeWindow->makeKeyAndVisible();
    landscapeHost->renderFrame();
    auto wideFrame = [&] {
        clock.advance(kFrame);
        base::RunLoop::main().runPending();
        landscapeHost->renderFrame();
    };
    std::vector<double> wideOpenings;
    std::shared_ptr<QVLandscapeGiftView> wideGifts;
    for (int i = 0; i < kOpenings; ++i) {
        if (wideGifts) wideGifts->removeFromSuperview();
        wideFrame();
        wideGifts = QVLandscapeGiftView::initWithFrame(wide, false);
        wideGifts->setAnchorId("10001");
        wideGifts->setCatalogId("bench");
        stage->addSubview(wideGifts);
        wideFrame();
        const double start = threadCpuMs();
        wideGifts->reloadData();
        // Until the pager has come to the gift page and the strip has its cells.
        int frames = 0;
        auto strip = wideGifts->giftContainerView()->pages().front()->collectionView();
        while ((wideGifts->scrollView()->contentOffset().x != 0 || strip->visibleCells().empty()) && frames < 120) {
            wideFrame();
            ++frames;
        }
        wideFrame();
        wideOpenings.push_back(threadCpuMs() - start);
    }
    const double wideOpenMedian = median(wideOpenings);
    std::printf("opening a fresh landscape panel of %d gifts in %d sections: median %.2f ms, max %.2f ms\n", kGifts,
                kSections, wideOpenMedian, *std::max_element(wideOpenings.begin(), wideOpenings.end()));

    std::vector<double> wideFrames;
    auto wideTimed = [&](const std::function<void()>& input) {
        const double start = threadCpuMs();
        clock.advance(kFrame);
        if (input) input();
        base::RunLoop::main().runPending();
        landscapeHost->renderFrame();
        wideFrames.push_back(threadCpuMs() - start);
    };
    auto wideSend = [&](ui::PointerEvent::Kind kind, gfx::Point at) {
        ui::PointerEvent event;
        event.kind = kind;
        event.location = at;
        event.timestamp = base::Clock::now();
        landscapeWindow->handlePointerEvent(event);
    };
    auto wideTap = [&](const ui::View& view) {
        const gfx::Point at = view.convertPointToView(view.bounds().center(), nullptr);
        wideTimed([&] { wideSend(ui::PointerEvent::Kind::Down, at); });
        wideTimed([&] { wideSend(ui::PointerEvent::Kind::Up, at); });
    };
    auto container = wideGifts->giftContainerView();
    int countPages = 0;
    int switches = 0;
    for (int tap = 0; tap < kGiftTaps; ++tap) {
        // Every few gifts, another section by its tab.
        if (tap % 3 == 0 && switches < kSectionSwitches) {
            const std::int64_t next = (container->currentPage() + 1) % kSections;
            if (auto tab = container->headerView()->tabAt(next)) wideTap(*tab);
            for (int settle = 0; settle < 25; ++settle) wideTimed(nullptr);
            ++switches;
        }
        const auto& page = container->pages().at(static_cast<std::size_t>(container->currentPage()));
        auto cells = page->collectionView()->visibleCells();
        if (cells.empty()) continue;
        wideTap(*cells[static_cast<std::size_t>(tap) % cells.size()]);
        // The flight, then the count page it opens.
        for (int settle = 0; settle < 45; ++settle) wideTimed(nullptr);
        if (wideGifts->currentGiftType() == 2) ++countPages;
        // Back to the gifts by the bar's gift picture.
        wideTap(*wideGifts->bottomView()->giftImageContainerView());
        for (int settle = 0; settle < 25; ++settle) wideTimed(nullptr);
    }
    const double wideP99 = percentile99(wideFrames);
    std::printf("landscape choosing: %zu frames, median %.2f ms, p99 %.2f ms, max %.2f ms; %d count pages, %d switches\n",
                wideFrames.size(), median(wideFrames), wideP99, *std::max_element(wideFrames.begin(), wideFrames.end()),
                countPages, switches);
    bench_timing::printP99Spread("paging", frameTimes);
    bench_timing::printP99Spread("landscape choosing", wideFrames);
    std::printf("RATIO gift_panel_open_vs_100ms %.3f\n", openMedian / 100.0);
    std::printf("RATIO gift_panel_page_p99_vs_8ms %.3f\n", p99 / 8.0);
    std::printf("RATIO landscape_panel_open_vs_100ms %.3f\n", wideOpenMedian / 100.0);
    std::printf("RATIO landscape_frame_p99_vs_8ms %.3f\n", wideP99 / 8.0);

    wideGifts = nullptr;
    landscapeWindow->setHidden(true);
    std::error_code error;
    std::filesystem::remove_all(home, error);
    return 0;
}
