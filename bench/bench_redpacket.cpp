// A red packet over a live room, offscreen at scale 2: a full-screen room
// picture that changes every frame (as a playing stream does), the envelope's
// 0.4 s pop-in over it and its countdown to the grab button, then the grab
// detail panel sliding up with 50 grabbers and its list flung to its end.
// The scene runs eight times; each frame's main-thread time (the timer,
// animations, touch handling, scrolling, layout and compositing) is measured
// and its 99th percentile compared with 8 ms (half a 60 Hz frame).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "app/Room/RedPacket/RMGrabResponseModel.h"
#include "app/Room/RedPacket/RMPondDataModel.h"
#include "app/Room/RedPacket/RMRedEnvelopeDisplayManager.h"
#include "app/Room/RedPacket/Views/RMRedEnvelopeDetailView.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);
constexpr int kRuns = 8;
constexpr int kPictures = 24;

// Pictures as a stream would bring them: bands that move from frame to frame.
std::vector<std::shared_ptr<gfx::Image>> roomPictures(int width, int height) {
    std::vector<std::shared_ptr<gfx::Image>> pictures;
    for (int i = 0; i < kPictures; ++i) {
        gfx::Bitmap bitmap(width, height);
        for (int y = 0; y < height; ++y) {
            const double band = double((y + i * 12) % 160) / 160;
            const gfx::Color color{0.2 + 0.5 * band, 0.25, 0.6 - 0.4 * band, 1};
            for (int x = 0; x < width; ++x) bitmap.setPixel(x, y, color);
        }
        pictures.push_back(gfx::Image::withBitmap(std::move(bitmap), 2));
    }
    return pictures;
}

std::shared_ptr<RMGrabResponseModel> fiftyGrabbers() {
    std::string users;
    for (int i = 1; i <= 50; ++i) {
        users += std::string(i > 1 ? "," : "") + R"({"r":)" + std::to_string(i) + R"(,"u":")" + std::to_string(10000 + i) +
                 R"(","n":"观众)" + std::to_string(i) + R"(号","c":)" + std::to_string(i * 2) + "}";
    }
    return modelWithJSON<RMGrabResponseModel>(
        std::string_view(R"({"r":"7001","s":4,"c":88,"an":"星光小鹿","tp":50,"tc":2550,"l":[)" + users + "]}"));
}

} // namespace

int main() {
    base::ScopedVirtualClock clock;
    const gfx::Rect bounds = ui::Screen::main().bounds();
    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create(bounds);
    auto root = ui::View::create(bounds);
    window->setRootView(root);
    host->setWindow(window);
    window->makeKeyAndVisible();

    const auto pictures = roomPictures(int(bounds.width() * 2), int(bounds.height() * 2));
    auto picture = ui::ImageView::create(pictures.front());
    picture->setFrame(bounds);
    root->addSubview(picture);
    auto toolbar = ui::View::create({0, bounds.height() - 50, bounds.width(), 50});
    root->addSubview(toolbar);
    host->renderFrame();

    std::vector<double> frames;
    int pictureIndex = 0;
    auto frame = [&](const std::function<void()>& input) {
        const auto start = Clock::now();
        clock.advance(kFrame);
        picture->setImage(pictures[std::size_t(++pictureIndex % kPictures)]);
        if (input) input();
        host->renderFrame();
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    };
    auto send = [&](ui::PointerEvent::Kind kind, double y) {
        ui::PointerEvent event;
        event.kind = kind;
        event.location = {bounds.width() / 2, y};
        event.timestamp = base::Clock::now();
        window->handlePointerEvent(event);
    };

    double endOffset = 0;
    for (int run = 0; run < kRuns; ++run) {
        auto display = RMRedEnvelopeDisplayManager::create();
        display->setEnableDisplay(true);
        auto pond = std::make_shared<RMPondDataModel>();
        pond->rid = base::String::make("7001");
        pond->currentSlogan = base::String::make("恭喜发财，大吉大利");
        pond->countDownTime = 3;
        pond->time2Expired = 60;
        display->displayAchoRedEnvelopeWithObject(pond, root, toolbar);
        // The pop-in and the countdown to the grab button.
        for (int i = 0; i < 60 * 5; ++i) frame(nullptr);
        display->displayRedPackGrabDetailViewWithObject(fiftyGrabbers());
        for (int i = 0; i < 30; ++i) frame(nullptr);
        // Flung up to the list's end, twice, and left to come to rest.
        for (int fling = 0; fling < 2; ++fling) {
            frame([&] { send(ui::PointerEvent::Kind::Down, bounds.height() - 40); });
            for (int step = 1; step <= 4; ++step)
                frame([&, step] { send(ui::PointerEvent::Kind::Move, bounds.height() - 40 - step * 60); });
            frame([&] { send(ui::PointerEvent::Kind::Up, bounds.height() - 300); });
            for (int i = 0; i < 90; ++i) frame(nullptr);
        }
        endOffset = display->detailView()->tableView()->contentOffset().y;
        display->justCloseCurrentRedEnvelopeWithAnimation(false);
        for (int i = 0; i < 30; ++i) frame(nullptr);
    }

    std::vector<double> sorted = frames;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double p99 = sorted[std::min(sorted.size() - 1, std::size_t(double(sorted.size()) * 0.99))];
    std::printf("red packet over a room: %zu frames, median %.2f ms, p99 %.2f ms, max %.2f ms\n", frames.size(), median,
                p99, sorted.back());
    std::printf("frames drawn: %llu; list offset at rest: %.0f\n",
                static_cast<unsigned long long>(host->compositor()->framesRendered()), endOffset);
    bench_timing::printP99Spread("red packet over a room", frames);
    std::printf("RATIO redpack_frame_p99_vs_8ms %.3f\n", p99 / 8.0);
    return 0;
}
