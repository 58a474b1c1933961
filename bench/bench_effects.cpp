// Gift effects over a room, offscreen at 375 × 667 and scale 2, on the real
// clock, over a full-screen room picture that changes every frame:
//  - a 60-frame actor of 750 × 1334 played by QVFrameEffectView for 10 s
//    (main-thread time per frame, p99 against 8 ms);
//  - a 3344 box burst with two 66 bursts (the same measure);
//  - the star rain fed 200 stars for 1,200 ticks, with as many bodies alive as
//    the view ever steps (QVPhysicsEffectView::kMostBodies): the
//    physics queue's work per tick, p99 against 1 ms, with the main thread's
//    position updates printed beside it.
// Main-thread time is the thread's own CPU time, so a shared machine's other
// work does not count.
#include <ctime>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "app/Room/GiftEffect/QVFlyingGift.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectView.h"
#include "app/Room/GiftEffect/QVParticleEffectView.h"
#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Tools/Category/ImageResource.h"
#include "bench/BenchTiming.h"
#include "platform/base/RunLoop.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::nanoseconds(16'666'667);
constexpr double kBudgetMs = 8;

using bench_timing::mainThreadCpuMs;
using bench_timing::percentile;

// Two room pictures the "video" swaps every frame.
std::vector<std::shared_ptr<gfx::Image>> roomPictures() {
    std::vector<std::shared_ptr<gfx::Image>> pictures;
    for (int k = 0; k < 2; ++k) {
        gfx::Bitmap bitmap(750, 1334);
        for (int y = 0; y < 1334; ++y)
            for (int x = 0; x < 750; ++x)
                bitmap.setPixel(x, y, gfx::Color((x + k * 40) % 256 / 255.0, (y / 5 % 256) / 255.0, 0.4));
        pictures.push_back(gfx::Image::withBitmap(std::move(bitmap), 2));
    }
    return pictures;
}

// A pack of one 60-frame actor covering the screen, 10 s of key points.
std::filesystem::path writePack(const std::filesystem::path& folder) {
    const auto actor = folder / "actor0";
    std::filesystem::create_directories(actor);
    for (int f = 0; f < 60; ++f) {
        gfx::Bitmap bitmap(750, 1334);
        bitmap.fill(gfx::Color::clearColor());
        const int cx = 375 + (f % 20) * 10 - 100, cy = 667 + (f / 20) * 40;
        for (int y = cy - 200; y < cy + 200; ++y)
            for (int x = cx - 200; x < cx + 200; ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < 200 * 200) bitmap.setPixel(x, y, gfx::Color(1, 0.5, 0.2, 0.8));
        (void)bitmap.writePng(actor / ("frame" + std::to_string(f) + ".png"));
    }
    std::string points;
    for (int k = 0; k < 600; ++k) {
        points += (k ? "," : "") + std::string("{\"x\":") + std::to_string(k % 30) + ",\"y\":" + std::to_string(k % 17) +
                  ",\"al\":" + std::to_string(200 + k % 55) + ",\"s\":1,\"n\":16.7}";
    }
    std::ofstream(folder / "_total_.json") << "[{\"count\":60,\"width\":750,\"height\":1334,\"actor\":0,\"path\":{\"base\":"
                                              "{\"m\":750,\"w\":1334},\"points\":[" + points + "]}}]";
    return folder;
}

struct Scene {
    std::shared_ptr<ui::OffscreenHost> host = ui::OffscreenHost::create();
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ImageView> video = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, 375, 667});
    std::vector<std::shared_ptr<gfx::Image>> pictures = roomPictures();
    int frame = 0;

    Scene() {
        window->addSubview(video);
        host->setWindow(window);
        window->makeKeyAndVisible();
        host->renderFrame();
    }
    // One frame on the real clock: what falls due runs, the picture changes,
    // the frame is composited. Returns the main thread's CPU time for it.
    double step(Clock::time_point deadline) {
        const double cpu = mainThreadCpuMs();
        const auto left = deadline - Clock::now();
        base::RunLoop::main().runUntil([] { return false; },
                                       std::max<base::Duration>(base::Duration::zero(),
                                                                std::chrono::duration_cast<base::Duration>(left)));
        video->setImage(pictures[static_cast<std::size_t>(frame++ % 2)]);
        host->renderFrame();
        return mainThreadCpuMs() - cpu;
    }
    std::vector<double> run(double seconds) {
        std::vector<double> times;
        auto deadline = Clock::now();
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            deadline += kFrame;
            times.push_back(step(deadline));
        }
        return times;
    }
};

void report(const char* what, const std::vector<double>& times) {
    const auto over = std::count_if(times.begin(), times.end(), [](double t) { return t > kBudgetMs; });
    std::printf("%s: %zu frames, main-thread time p50 %.2f ms, p99 %.2f ms, max %.2f ms, over %.0f ms: %ld\n", what,
                times.size(), percentile(times, 0.5), percentile(times, 0.99),
                times.empty() ? 0 : *std::max_element(times.begin(), times.end()), kBudgetMs, static_cast<long>(over));
}

// As many boxes as the rain steps, in Box2D called directly on this thread, with the
// rain's settings: the library's own cost of a step, beside the rain's.
double rawBox2DStepP99() {
    b2World world(b2Vec2(0, -9.81f));
    world.SetAllowSleeping(false);
    world.SetContinuousPhysics(true);
    const float w = 375 / 150.f, h = 667 / 150.f;
    b2BodyDef boundaryDef;
    b2Body* boundary = world.CreateBody(&boundaryDef);
    auto edge = [&](b2Vec2 a, b2Vec2 b) {
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        shape.m_radius = 0.01f;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        boundary->CreateFixture(&fixture);
    };
    edge({0, 0}, {w, 0});
    edge({0, h}, {w, h});
    edge({0, 1.3f * h}, {0, 0});
    edge({w, 1.3f * h}, {w, 0});
    for (int i = 0; i < static_cast<int>(QVPhysicsEffectView::kMostBodies); ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set((i % 2 ? 5.f : 374.f) / 150.f, (h * 150 - 15 - static_cast<float>(i * 7 % 222)) / 150.f);
        def.linearVelocity.Set(i % 2 ? -4.f : 4.f, 0);
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(0.8f * 10 / 150, 0.8f * 10 / 150);
        shape.m_radius = 0.01f;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1;
        fixture.friction = 0.04f;
        fixture.restitution = 0.5f;
        body->CreateFixture(&fixture);
    }
    std::vector<double> times;
    for (int tick = 0; tick < 1200; ++tick) {
        const double start = mainThreadCpuMs();
        world.Step(1 / 60.f, 8, 1);
        times.push_back(mainThreadCpuMs() - start);
    }
    return percentile(times, 0.99);
}

} // namespace

int main() {
    base::testing::TempFolder folder("qv-bench-effects");
    const auto pack = writePack(folder / "8" / "1");
    auto effect = QVFrameEffect::initWithPath(pack);
    if (!effect) {
        std::fprintf(stderr, "the benchmark's pack did not load\n");
        return 1;
    }
    effect->setNum(3);

    Scene scene;
    auto player = QVFrameEffectView::create({0, 0, 375, 667});
    scene.window->addSubview(player);
    player->playEffect(effect);
    const auto effectTimes = scene.run(10);
    player->removeFromSuperview();
    report("frame effect (60 frames of 750 x 1334, 10 s)", effectTimes);

    auto icon = ImageResource::imageForKey("play_pic_praise_red");
    auto box = QVParticleEffectView::create({0, 0, 375, 667}, icon, 3344);
    auto small1 = QVParticleEffectView::create({0, 0, 375, 667}, icon, 66);
    auto small2 = QVParticleEffectView::create({0, 0, 375, 667}, icon, 66);
    for (const auto& burst : {box, small1, small2}) {
        scene.window->addSubview(burst);
        burst->play();
    }
    std::vector<double> burstTimes = scene.run(0.3);
    small1->stop();
    small2->stop();
    auto more = scene.run(3.5);
    burstTimes.insert(burstTimes.end(), more.begin(), more.end());
    box->stop();
    more = scene.run(2.5);
    burstTimes.insert(burstTimes.end(), more.begin(), more.end());
    std::printf("bursts: %zu live particles in the box burst at its end\n", box->emitterLayer()->liveParticleCount());
    for (const auto& burst : {box, small1, small2}) burst->removeFromSuperview();
    report("3344 box burst and two 66 bursts", burstTimes);

    auto rain = QVPhysicsEffectView::create({0, 0, 375, 667});
    scene.window->addSubview(rain);
    rain->setMaxGiftCount(200);
    for (int i = 0; i < 200; ++i) {
        auto star = QVFlyingGift::create(ImageResource::imageForKey("phyx_star"));
        star->setFrame({0, 0, 20, 20});
        star->setMaxTime(1e6);
        rain->addGift(star);
    }
    rain->waitForPhysics();
    base::RunLoop::main().runPending();
    std::vector<double> stepWork, updates;
    for (int tick = 0; tick < 1200; ++tick) {
        rain->tick(1.0 / 60);
        rain->waitForPhysics();
        stepWork.push_back(rain->lastStepSeconds() * 1000);
        const double cpu = mainThreadCpuMs();
        base::RunLoop::main().runPending();
        updates.push_back(mainThreadCpuMs() - cpu);
    }
    std::printf("star rain: %zu bodies alive; physics work per tick p50 %.3f ms, p99 %.3f ms; main-thread position "
                "updates p50 %.3f ms, p99 %.3f ms\n",
                rain->liveCount(), percentile(stepWork, 0.5), percentile(stepWork, 0.99), percentile(updates, 0.5),
                percentile(updates, 0.99));
    rain->removeFromSuperview();
    std::printf("Box2D called directly with the same bodies and settings: step p99 %.3f ms\n", rawBox2DStepP99());

    bench_timing::printP99Spread("frame effect", effectTimes);
    bench_timing::printP99Spread("bursts", burstTimes);
    bench_timing::printP99Spread("star rain physics", stepWork);
    std::printf("RATIO effect_frame_p99_vs_8ms %.3f\n", percentile(effectTimes, 0.99) / kBudgetMs);
    std::printf("RATIO burst_frame_p99_vs_8ms %.3f\n", percentile(burstTimes, 0.99) / kBudgetMs);
    std::printf("RATIO physics_step_vs_1ms %.3f\n", percentile(stepWork, 0.99) / 1.0);
    return 0;
}
