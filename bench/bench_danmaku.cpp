// The live-house danmaku layer in full screen: QVDanmakuController over a
// still video frame in a 667 × 375 offscreen window at 2×, lanes open, 200
// chat items kept flying from a seeded corpus (4 to 30 characters with
// emoticon codes, one in ten special, levels up to 20), a horn and a big-gift
// banner queued each second. 30 s of 60 Hz frames on the virtual clock; each
// frame's main-thread time (placement, banner checks, animation, compositing)
// is measured. Prints p50, p99, frames over 8 ms and views created against
// reused, and ends with the ratio of p99 to 8 ms.
#include <ctime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/Emoticons/MatchParser.h"
#include "app/Room/Gift/QVBigGiftNotifyInfo.h"
#include "app/Room/Views/DanmakuRandom.h"
#include "app/Room/Views/QVCommenDanmukuInfo.h"
#include "app/Room/Views/QVDanmakuContentView.h"
#include "app/Room/Views/QVDanmakuController.h"
#include "app/Room/Views/QVNotificationContentView.h"
#include "bench/BenchTiming.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/FrameView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 30 * 60;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);
constexpr std::size_t kFlying = 200;
constexpr double kBudgetMs = 8;

// The still video frame: colour bars as a test stream shows them.
std::shared_ptr<const gfx::Bitmap> stillFrame(int width, int height) {
    auto bitmap = std::make_shared<gfx::Bitmap>(width, height);
    const std::uint32_t bars[] = {0xC0C0C0, 0xC0C000, 0x00C0C0, 0x00C000, 0xC000C0, 0xC00000, 0x0000C0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap->setPixel(x, y, gfx::Color::fromRgb(bars[x * 7 / width]));
    return bitmap;
}

// Seeded lines: Han characters with emoticon codes among them.
class Corpus {
public:
    explicit Corpus(unsigned seed) : random_(seed) {
        for (const auto& entry : MatchParser::getFaceMap())
            if (!entry.code.empty() && entry.imageName.find('g') == std::string::npos) codes_.push_back(entry.code);
    }
    std::shared_ptr<QVCommenDanmukuInfo> next() {
        static const char* const kHan[] = {"好", "听", "歌", "现", "场", "主", "唱", "吉", "他", "鼓", "手", "来",
                                           "了", "大", "家", "晚", "上", "棒", "再", "一", "首", "爱", "你", "们"};
        auto item = std::make_shared<QVCommenDanmukuInfo>();
        const int length = std::uniform_int_distribution<int>(4, 30)(random_);
        std::string text;
        for (int i = 0; i < length; ++i) {
            if (!codes_.empty() && std::uniform_int_distribution<int>(0, 7)(random_) == 0)
                text += codes_[std::uniform_int_distribution<std::size_t>(0, codes_.size() - 1)(random_)];
            else
                text += kHan[std::uniform_int_distribution<int>(0, 23)(random_)];
        }
        item->message = text;
        item->userName = "观众" + std::to_string(std::uniform_int_distribution<int>(1, 50)(random_));
        item->isSpecial = std::uniform_int_distribution<int>(0, 9)(random_) == 0;
        item->userLevel = std::uniform_int_distribution<int>(0, 20)(random_);
        return item;
    }

private:
    std::mt19937 random_;
    std::vector<std::string> codes_;
};

std::shared_ptr<QVBigGiftNotifyInfo> bigGift(int n) {
    auto info = std::make_shared<QVBigGiftNotifyInfo>();
    info->fromUserName = base::String::make("观众" + std::to_string(n % 50));
    info->targetUserName = base::String::make("乐队主唱阿木");
    info->descText = base::String::make(info->fromUserName->utf8() + "送给乐队主唱阿木: 玫瑰 x" + std::to_string(99));
    info->type = 0;
    info->count = 99;
    return info;
}

// The main thread's own CPU time, so other work on a shared machine does not count.
using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

} // namespace

int main() {
    base::ScopedVirtualClock clock;
    DanmakuRandom::seed(20261214);
    Corpus corpus(7);
    const gfx::Rect bounds{0, 0, 667, 375};
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    // The player's own view, as the room shows it.
    auto video = ui::FrameView::create(bounds);
    video->showFrame(stillFrame(1334, 750));
    window->addSubview(video);
    auto danmaku = QVDanmakuController::create();
    danmaku->setViewFrame(bounds, true);
    danmaku->setOpenDanmuku(true);
    danmaku->startNotificationCheck();
    window->addSubview(danmaku->view());
    host->setWindow(window);
    window->makeKeyAndVisible();
    host->renderFrame();

    auto lanes = danmaku->danmukuContentView();
    std::vector<double> times;  // main-thread CPU time per frame
    std::vector<double> wall;   // wall time per frame (inflated when the machine is shared)
    times.reserve(kFrames);
    wall.reserve(kFrames);
    std::size_t added = 0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const auto start = Clock::now();
        const double cpuStart = mainThreadCpuMs();
        clock.advance(kFrame);  // the display link's banner checks and the animations
        base::RunLoop::main().runPending();
        // Keep 200 lines in the air: finished ones go back to the pool and come out again.
        for (int i = 0; i < 8 && lanes->inuseArray().size() < kFlying; ++i, ++added) danmaku->addCommonMessage(corpus.next());
        if (frame % 60 == 0) {
            danmaku->addHornMessage("观众" + std::to_string(frame / 60 % 50) + ": 大家一起来听现场吧");
            danmaku->addBigGiftMessage(bigGift(frame / 60));
        }
        host->renderFrame();
        times.push_back(mainThreadCpuMs() - cpuStart);
        wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double p50 = percentile(times, 0.5);
    const double p99 = percentile(times, 0.99);
    const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > kBudgetMs; });
    std::printf("danmaku full screen: %d frames at 60 Hz, %zu lines added, %zu flying at the end\n", kFrames, added,
                lanes->inuseArray().size());
    std::printf("main-thread time per frame: p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", p50, p99,
                *std::max_element(times.begin(), times.end()));
    std::printf("wall time per frame: p50 %.2f ms, p99 %.2f ms\n", percentile(wall, 0.5), percentile(wall, 0.99));
    std::printf("frames over %.0f ms: %ld\n", kBudgetMs, static_cast<long>(over));
    std::printf("chat item views: %zu created, %zu reused; banner views: %zu horn, %zu big gift; banners waiting: %zu\n",
                lanes->viewsCreated(), lanes->viewsReused(), danmaku->hornContentView()->viewsCreated(),
                danmaku->bigGiftContentView()->viewsCreated(),
                danmaku->hornContentView()->waitArray().size() + danmaku->bigGiftContentView()->waitArray().size());
    danmaku->stopNotificationCheck();
    bench_timing::printP99Spread("danmaku frames", times);
    std::printf("RATIO danmaku_p99_vs_8ms %.3f\n", p99 / kBudgetMs);
    return 0;
}
