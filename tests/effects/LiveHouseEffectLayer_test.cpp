// Particle bursts on the emitter layer, and the live-house effect layer's two
// queues and its notification, on the virtual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/Room/GiftEffect/QVEffectView.h"
#include "app/Room/Views/QVDanmakuController.h"
#include "app/Room/GiftEffect/QVFrameActor.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectView.h"
#include "app/Room/GiftEffect/QVParticleEffectView.h"
#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/EmitterLayer.h"
#include "platform/ui/Window.h"

namespace {

constexpr auto kFrameTick = std::chrono::microseconds(16667);

std::shared_ptr<gfx::Image> squarePicture(int height) {
    gfx::Bitmap bitmap(height, height);
    bitmap.fill(gfx::Color{1, 0.5, 0});
    return gfx::Image::withBitmap(std::move(bitmap));
}

TEST(ParticleBurst, TypesAndDurations) {
    const std::pair<std::uint64_t, std::uint64_t> types[] = {{9, 0},     {10, 10},     {65, 10},     {66, 66},
                                                             {98, 66},   {99, 99},     {188, 188},   {520, 520},
                                                             {1314, 1314}, {5000, 3344}, {187, 99}, {3343, 1314}};
    for (auto [count, type] : types) EXPECT_EQ(QVParticleEffectView::typeForCount(count), type) << count;
    const std::pair<std::uint64_t, double> durations[] = {{0, 0.1}, {7, 0.1},    {10, 0.2},    {66, 0.3},
                                                          {99, 0.4}, {188, 1.7}, {520, 2.2}, {1314, 2.9}, {3344, 3.8}};
    for (auto [type, seconds] : durations) EXPECT_DOUBLE_EQ(QVParticleEffectView::durationForType(type), seconds) << type;
    EXPECT_EQ(QVParticleEffectView::create({0, 0, 375, 667}, squarePicture(0), 10), nullptr);
}

TEST(ParticleBurst, ScaleVisibilityAndPlace) {
    base::ScopedVirtualClock clock;
    struct Case {
        std::uint64_t type;
        double scale;
        double visibleAfter;
    } cases[] = {{10, 0.5, 0.05}, {188, 0.4, 0.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto burst = QVParticleEffectView::create({0, 0, 375, 667}, squarePicture(56), c.type);
        ASSERT_NE(burst, nullptr);
        burst->play();
        auto& cells = burst->emitterLayer()->emitterCells();
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_DOUBLE_EQ(cells[0].scale, c.scale);
        EXPECT_DOUBLE_EQ(cells[0].color.alpha, 0);
        clock.advance(std::chrono::milliseconds(static_cast<int>(c.visibleAfter * 1000) - 10));
        EXPECT_DOUBLE_EQ(burst->emitterLayer()->emitterCells()[0].color.alpha, 0);
        clock.advance(std::chrono::milliseconds(20));
        EXPECT_DOUBLE_EQ(burst->emitterLayer()->emitterCells()[0].color.alpha, 1);
        if (burst->isBoxKind()) {
            EXPECT_NE(burst->frameView()->image(), nullptr);
            EXPECT_DOUBLE_EQ(burst->frameView()->alpha(), 1);
        }
        burst->stop();
        EXPECT_DOUBLE_EQ(burst->emitterLayer()->emitterCells()[0].color.alpha, 0);
    }
    auto a = QVParticleEffectView::create({0, 0, 375, 667}, squarePicture(56), 66);
    auto b = QVParticleEffectView::create({0, 0, 375, 667}, squarePicture(56), 66);
    EXPECT_NE(a->emitterLayer()->emitterPosition, b->emitterLayer()->emitterPosition);
    for (const auto& burst : {a, b}) {
        const auto p = burst->emitterLayer()->emitterPosition;
        EXPECT_GE(p.x, 0.2 * 375);
        EXPECT_LT(p.x, 0.8 * 375);
        EXPECT_GE(p.y, 0.2 * 667);
        EXPECT_LT(p.y, 0.68 * 667);
    }
    auto big = QVParticleEffectView::create({0, 0, 375, 667}, squarePicture(56), 520);
    EXPECT_NEAR(big->emitterLayer()->emitterPosition.x, 187.5, 1e-9);
    EXPECT_NEAR(big->emitterLayer()->emitterPosition.y, 389.85, 1e-9);
    EXPECT_EQ(big->emitterLayer()->emitterSize, (gfx::Size{25, 10}));
    EXPECT_NEAR(big->frameView()->center().y, 366.85 - 11 * 375.0 / 320, 1e-9);
}

TEST(EmitterLayerTest, RepeatableForASeedAndCellsReplacedForNewBirthsOnly) {
    auto make = [] {
        auto layer = ui::EmitterLayer::create({0, 0, 375, 667});
        layer->emitterShape = ui::EmitterShape::Sphere;
        layer->emitterPosition = {180, 300};
        layer->emitterSize = {25, 10};
        layer->setSeed(42);
        ui::EmitterCell cell;
        cell.contents = squarePicture(40);
        cell.birthRate = 120;
        cell.lifetime = 3.5;
        cell.lifetimeRange = 2;
        cell.velocity = 500;
        cell.velocityRange = 50;
        cell.yAcceleration = 500;
        cell.emissionLongitude = 4.712;
        cell.emissionRange = 0.524;
        cell.spinRange = 3.14;
        cell.alphaSpeed = -0.08;
        layer->setEmitterCells({cell});
        return layer;
    };
    auto one = make();
    auto two = make();
    for (int i = 0; i < 60; ++i) {
        one->advance(1.0 / 60);
        two->advance(1.0 / 60);
    }
    EXPECT_EQ(one->liveParticleCount(), 120u);
    EXPECT_EQ(one->liveParticleCount(), two->liveParticleCount());
    auto hidden = one->emitterCells();
    hidden[0].color = gfx::Color::clearColor();
    one->setEmitterCells(hidden);
    EXPECT_EQ(one->visibleParticleCount(), 120u);  // those born before keep their cell
    one->advance(0.5);
    EXPECT_EQ(one->liveParticleCount(), 180u);
    EXPECT_EQ(one->visibleParticleCount(), 120u);
    // Drawing scales the picture once per step and turn, not per particle.
    auto window = ui::Window::create({0, 0, 375, 667});
    window->addSubview(one);
    window->snapshot(true);
    EXPECT_GT(one->spriteVariantCount(), 0u);
    EXPECT_LE(one->spriteVariantCount(), 32u * 2);
}

class LiveHouseEffectLayer : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ui::Window::create({0, 0, 375, 667});
        layer_ = QVEffectView::create({0, 0, 375, 667});
        layer_->setIsLivehouse(true);
        layer_->setGiftLookup([](const std::string& id) {
            QVEffectView::GiftInfo info;
            info.type = id == "2" ? 2 : id == "4" ? 1 : -1;
            info.middleImageURL = "http://127.0.0.1/img/gift/4.png";
            return info;
        });
        layer_->setImageFetch([](const std::string&, std::function<void(std::shared_ptr<gfx::Image>)> done) {
            done(squarePicture(56));
        });
        layer_->setEffectProvider([](const std::string&, double, QVEffectView::EffectFinish finish) {
            auto element = base::Json::parse(
                R"({"count":1,"width":10,"height":10,"path":{"base":{"m":750,"w":100},"points":[{"n":1000}]}})");
            finish(QVFrameEffect::withActors({QVFrameActor::initWithDic(element.value(), 0, "/nonexistent")}));
        });
        window_->addSubview(layer_);
        observer_ = base::NotificationCenter::defaultCenter().addObserver(
            std::string(kDisplayGiftEffectNotification), nullptr, [this](const base::Notification& note) {
                auto flag = base::as<base::Number>(note.object);
                posted_.push_back(flag && flag->boolValue());
            });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) clock_.advance(kFrameTick);
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVEffectView> layer_;
    base::ObserverToken observer_;
    std::vector<bool> posted_;
};

TEST_F(LiveHouseEffectLayer, CountsChooseTheBurst) {
    struct Case {
        std::uint64_t count;
        std::size_t small, big;
    } cases[] = {{9, 0, 0}, {10, 1, 0}, {187, 1, 0}, {188, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        layer_->sendGift("4", c.count);
        frames(2);  // the task joins on the next turn, then the tick starts it
        EXPECT_EQ(layer_->curConcurrentTasks().size(), c.small);
        EXPECT_EQ(layer_->curSerialTasks().size(), c.big);
        frames(60 * 5);
        EXPECT_TRUE(layer_->curConcurrentTasks().empty());
        EXPECT_TRUE(layer_->curSerialTasks().empty());
    }
    layer_->sendGift("9", 1000);  // not in the catalogue
    layer_->sendGift("2", 1);     // a frame animation, count 1
    frames(2);
    ASSERT_EQ(layer_->curSerialTasks().size(), 1u);
    EXPECT_EQ(layer_->curSerialTasks()[0]->type, 3u);
    EXPECT_NE(std::dynamic_pointer_cast<QVFrameEffectView>(layer_->curSerialTasks()[0]->effectView), nullptr);
}

TEST_F(LiveHouseEffectLayer, SmallBurstsStartApartAndABigOneHoldsThem) {
    for (int i = 0; i < 3; ++i) layer_->sendGift("4", 66);
    std::vector<int> starts;
    std::size_t running = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        if (layer_->curConcurrentTasks().size() > running) starts.push_back(frame);
        running = layer_->curConcurrentTasks().size();
    }
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_GE(starts[1] - starts[0], 18);  // 0.3 s
    EXPECT_LE(starts[1] - starts[0], 20);
    EXPECT_EQ(running, 3u);  // they overlap

    layer_->sendGift("4", 520);
    posted_.clear();
    frames(2);
    ASSERT_EQ(layer_->curSerialTasks().size(), 1u);
    EXPECT_EQ(posted_, (std::vector<bool>{true}));
    layer_->sendGift("4", 66);
    frames(60);
    EXPECT_EQ(layer_->concurrentTaskQueue().size(), 1u);  // held while the big one plays
    // 2.2 s of play and 2.5 s of fade after it started.
    frames(static_cast<int>((2.2 + 2.5) * 60) - 63);
    EXPECT_EQ(posted_, (std::vector<bool>{true}));
    frames(4);
    EXPECT_EQ(posted_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(layer_->curSerialTasks().empty());
}

TEST_F(LiveHouseEffectLayer, LandscapeBigBurstsStartLowerAndFrameAnimationsDoNot) {
    layer_->setEffectFrame({0, 0, 667, 375});
    EXPECT_TRUE(layer_->phyxView()->isRotated());
    layer_->sendGift("4", 520);
    frames(2);
    ASSERT_EQ(layer_->curSerialTasks().size(), 1u);
    EXPECT_DOUBLE_EQ(layer_->curSerialTasks()[0]->effectView->frame().origin.y, 0.15 * 375);
    frames(60 * 5);
    layer_->sendGift("2", 3);
    frames(2);
    ASSERT_EQ(layer_->curSerialTasks().size(), 1u);
    EXPECT_DOUBLE_EQ(layer_->curSerialTasks()[0]->effectView->frame().origin.y, 0);
    layer_->setEffectFrame({0, 0, 375, 667});
    EXPECT_FALSE(layer_->phyxView()->isRotated());
    EXPECT_DOUBLE_EQ(layer_->phyxView()->frame().size.height, 375.0 * 9 / 16);
}

TEST_F(LiveHouseEffectLayer, SwitchingOffRemovesEverythingAndSaysNo) {
    layer_->sendGift("4", 520);
    layer_->sendGift("4", 10);
    layer_->sendGift("4", 1314);
    layer_->sendStarsWithCount(3, true);
    frames(2);
    ASSERT_EQ(layer_->curSerialTasks().size(), 1u);
    auto view = layer_->curSerialTasks()[0]->effectView;
    posted_.clear();
    layer_->setIsEffectDisabled(true);
    frames(1);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(layer_->serialTaskQueue().empty());
    EXPECT_TRUE(layer_->curSerialTasks().empty());
    EXPECT_TRUE(layer_->curConcurrentTasks().empty());
    EXPECT_EQ(posted_, (std::vector<bool>{false}));
    layer_->sendGift("4", 520);
    frames(1);
    EXPECT_TRUE(layer_->curSerialTasks().empty());
}

TEST_F(LiveHouseEffectLayer, OnlyTheViewersOwnStarsInALiveHouse) {
    layer_->sendStarsWithCount(5, false);
    EXPECT_EQ(layer_->phyxView()->waitingCount(), 0u);
    layer_->sendStarsWithCount(3, true);
    EXPECT_EQ(layer_->phyxView()->waitingCount(), 3u);
    frames(13);
    layer_->phyxView()->waitForPhysics();
    frames(1);
    EXPECT_EQ(layer_->phyxView()->liveCount(), 3u);
}

TEST(ParticleBurst, ParticlesAndTheBoxDrawOverTheRoom) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->setBackgroundColor(gfx::Color::blackColor());
    auto burst = QVParticleEffectView::create({0, 0, 375, 667}, squarePicture(56), 520);
    window->addSubview(burst);
    auto before = window->snapshot(true);
    burst->play();
    for (int i = 0; i < 60; ++i) clock.advance(kFrameTick);  // a second: the particles show, the box opened
    auto during = window->snapshot(true);
    ASSERT_TRUE(before && during);
    const auto& a = before->bitmap();
    const auto& b = during->bitmap();
    int changed = 0, orange = 0;
    for (int y = 0; y < b.height(); y += 4)
        for (int x = 0; x < b.width(); x += 4) {
            changed += a.pixel(x, y).isClose(b.pixel(x, y), 0.05) ? 0 : 1;
            const auto c = b.pixel(x, y);
            orange += c.red > 0.6 && c.green > 0.25 && c.green < 0.75 && c.blue < 0.2 ? 1 : 0;
        }
    EXPECT_GT(orange, 200) << "the gift's pictures fly";
    EXPECT_GT(changed, orange) << "and the box shows";
    if (const char* keep = std::getenv("QV_EFFECTS_SHOTS")) (void)b.writePng(std::string(keep) + "/burst.png");
}

TEST(GiftEffectCopy, ItsSwitchClearsAndSaysNo) {
    base::ScopedVirtualClock clock;
    std::vector<bool> posted;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kDisplayGiftEffectNotification), nullptr,
        [&](const base::Notification& note) { posted.push_back(base::as<base::Number>(note.object)->boolValue()); });
    auto copy = QVGiftEffectView::create({0, 0, 375, 667});
    EXPECT_TRUE(copy->isEffectEnabled());
    EXPECT_EQ(copy->phyxView(), nullptr);
    copy->setIsEffectEnabled(false);
    clock.advance(kFrameTick);
    EXPECT_EQ(posted, (std::vector<bool>{false}));
}

} // namespace
