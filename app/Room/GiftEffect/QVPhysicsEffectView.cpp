#include "app/Room/GiftEffect/QVPhysicsEffectView.h"

#include <ctime>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>

#include <box2d/box2d.h>

#include "app/Room/GiftEffect/QVFlyingGift.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/DisplayLink.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Timer.h"
#include "platform/ui/Motion.h"

namespace {

constexpr double kGravity = -9.81;

std::uint32_t physicsRandom() {
    static thread_local std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}

// The physics thread's own CPU time: what a step costs, whatever else the machine runs.
double physicsThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace

// Everything of the simulation; touched only on the physics queue, except
// the atomics.
struct QVPhysicsEffectView::World {
    struct Item {
        std::uint64_t id;
        b2Body* body;
        double time;
        double maxTime;
    };
    std::unique_ptr<b2World> world;
    b2Body* box = nullptr;
    std::vector<Item> items;
    double height = 0;  // points
    gfx::Size boxSize;
    std::atomic<std::size_t> maxGiftCount{40};
    std::atomic<std::size_t> liveCount{0};
    std::atomic<double> lastStep{0};
    std::atomic<std::size_t> lastStepBodies{0};
    std::atomic<double> gravityX{0};
    std::atomic<double> gravityY{kGravity};

    World() {
        world = std::make_unique<b2World>(b2Vec2(0, static_cast<float>(kGravity)));
        world->SetAllowSleeping(false);
        world->SetContinuousPhysics(true);
    }

    void setWorldBox(gfx::Size size) {
        const float w = static_cast<float>(size.width / kPointsPerMetre);
        const float h = static_cast<float>(size.height / kPointsPerMetre);
        if (box) world->DestroyBody(box);
        b2BodyDef def;
        def.type = b2_staticBody;
        box = world->CreateBody(&def);
        auto edge = [&](b2Vec2 a, b2Vec2 b) {
            b2EdgeShape shape;
            shape.SetTwoSided(a, b);
            shape.m_radius = 0.01f;
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 0;
            box->CreateFixture(&fixture);
        };
        edge({0, 0}, {w, 0});
        edge({0, h}, {w, h});
        edge({0, 1.3f * h}, {0, 0});
        edge({w, 1.3f * h}, {w, 0});
        height = size.height;
        boxSize = size;
    }

    void setGravity(double x, double y) {
        world->SetGravity(b2Vec2(static_cast<float>(x), static_cast<float>(y)));
        gravityX = x;
        gravityY = y;
    }
};

std::shared_ptr<QVPhysicsEffectView> QVPhysicsEffectView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVPhysicsEffectView>(frame);
    if (ui::Motion::accelerometerAvailable()) {
        view->motionTimer_ = base::Timer::scheduled(std::chrono::microseconds(16667), true, view,
                                                    &QVPhysicsEffectView::motionTick, base::RunLoopMode::Common);
    }
    return view;
}

QVPhysicsEffectView::QVPhysicsEffectView(const gfx::Rect& frame)
    : ui::View(frame), world_(std::make_shared<World>()),
      queue_(base::DispatchQueue::createSerial("com.quenvar.box2d.gift")) {
    setUserInteractionEnabled(false);
    const auto& model = DeviceQVAdd::machineModel();
    world_->maxGiftCount = model.starts_with("iPhone3") ? 5 : model.starts_with("iPhone4") ? 20 : 40;
    // Made here before any block can reach it; from now on only the queue touches it.
    world_->setWorldBox(frame.size);
    boxSize_ = frame.size;
}

QVPhysicsEffectView::~QVPhysicsEffectView() {
    if (link_) link_->invalidate();
    if (motionTimer_) motionTimer_->invalidate();
    // The world goes on its own queue, after whatever is still queued there.
    queue_->async([world = std::move(world_)]() mutable { world.reset(); });
}

std::size_t QVPhysicsEffectView::maxGiftCount() const { return world_->maxGiftCount; }
void QVPhysicsEffectView::setMaxGiftCount(std::size_t count) { world_->maxGiftCount = std::min(count, kMostBodies); }
std::size_t QVPhysicsEffectView::lastStepBodies() const { return world_->lastStepBodies; }
std::size_t QVPhysicsEffectView::liveCount() const { return world_->liveCount; }
double QVPhysicsEffectView::lastStepSeconds() const { return world_->lastStep; }
gfx::Point QVPhysicsEffectView::gravity() const { return {world_->gravityX, world_->gravityY}; }

gfx::Size QVPhysicsEffectView::worldBox() const {
    gfx::Size size;
    queue_->sync([&] { size = world_->boxSize; });
    return size;
}

std::size_t QVPhysicsEffectView::waitingCount() const {
    std::lock_guard lock(waitingLock_);
    return giftQueue_.size();
}

void QVPhysicsEffectView::waitForPhysics() const {
    queue_->sync([] {});
}

void QVPhysicsEffectView::layoutSubviews() {
    const auto size = bounds().size;
    if (size == boxSize_) return;
    boxSize_ = size;
    queue_->async([world = world_, size] { world->setWorldBox(size); });
}

void QVPhysicsEffectView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    playing_ = window() != nullptr;
    base::DisplayLink::runOnMainWhile(playing_, link_, std::static_pointer_cast<QVPhysicsEffectView>(sharedView()),
                                      &QVPhysicsEffectView::step);
}

void QVPhysicsEffectView::addStarFromMe(bool fromMe) {
    ++starsMade_;
    auto gift = QVFlyingGift::create(ImageResource::imageForKey(fromMe ? "phyx_star_special" : "phyx_star"));
    gift->setFrame({0, 0, 20, 20});
    gift->setTransform(gfx::AffineTransform::rotation((physicsRandom() % 10000) / 10.0));
    std::lock_guard lock(waitingLock_);
    if (fromMe) {
        // Items leave from the end: the front holds the oldest to wait.
        if (giftQueue_.size() >= kMostWaiting) giftQueue_.pop_front();
        giftQueue_.push_back(gift);
    } else if (giftQueue_.size() < world_->maxGiftCount) {
        // Items leave from the end: the viewer's own enter first.
        giftQueue_.push_front(gift);
    }
}

void QVPhysicsEffectView::addGiftFromQueue() {
    std::shared_ptr<QVFlyingGift> gift;
    {
        std::lock_guard lock(waitingLock_);
        if (giftQueue_.empty()) return;
        gift = giftQueue_.back();
        giftQueue_.pop_back();
    }
    addGift(gift);
}

void QVPhysicsEffectView::addGift(const std::shared_ptr<QVFlyingGift>& gift) {
    if (!gift || !playing_ || pause_) return;
    const std::uint32_t r1 = physicsRandom(), r2 = physicsRandom(), r3 = physicsRandom();
    const double d = 1 + (r3 % 99999) / 99999.0;
    const double width = bounds().size.width, height = bounds().size.height;
    const bool left = r1 % 2 == 1;
    const gfx::Point centre{left ? 5.0 : width - 1, 15 + (r2 % 99999) / 99999.0 * height / 3};
    const double speed = (left ? -4 : 4) * d;
    gift->setCenter(centre);
    const std::uint64_t id = nextID_++;
    gift->setBodyID(id);
    const auto size = gift->bounds().size;
    const double maxTime = gift->maxTime();
    std::weak_ptr<QVPhysicsEffectView> weak = std::static_pointer_cast<QVPhysicsEffectView>(sharedView());
    // The queue gets the id only: views never reach its thread.
    entering_[id] = gift;
    queue_->async([world = world_, weak, id, centre, speed, size, maxTime] {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(static_cast<float>(centre.x / kPointsPerMetre),
                         static_cast<float>((world->height - centre.y) / kPointsPerMetre));
        def.angle = 0;
        def.linearVelocity.Set(static_cast<float>(speed), 0);
        def.angularVelocity = 0;
        def.linearDamping = 0;
        def.angularDamping = 0;
        def.allowSleep = true;
        def.awake = true;
        def.fixedRotation = false;
        def.bullet = false;
        def.enabled = true;
        def.gravityScale = 1;
        b2Body* body = world->world->CreateBody(&def);
        b2PolygonShape shape;
        shape.SetAsBox(static_cast<float>(0.8 * size.width / 2 / kPointsPerMetre),
                       static_cast<float>(0.8 * size.height / 2 / kPointsPerMetre));
        shape.m_radius = 0.01f;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1;
        fixture.friction = 0.04f;
        fixture.restitution = 0.5f;
        fixture.isSensor = false;
        fixture.filter.categoryBits = 1;
        fixture.filter.maskBits = 0xFFFF;
        body->CreateFixture(&fixture);
        body->SetType(b2_dynamicBody);
        world->items.push_back({id, body, 0, maxTime});
        world->liveCount = world->items.size();
        base::DispatchQueue::main().async([weak, id] {
            auto self = weak.lock();
            if (!self) return;
            auto found = self->entering_.find(id);
            if (found == self->entering_.end()) return;
            auto gift = found->second;
            self->entering_.erase(found);
            gift->setAlpha(0);
            self->items_[gift->bodyID()] = gift;
            self->addSubview(gift);
            ui::View::animate(0.2, [gift] { gift->setAlpha(1); });
        });
    });
}

void QVPhysicsEffectView::step(base::DisplayLink& link) {
    tick(std::chrono::duration<double>(link.duration()).count());
}

void QVPhysicsEffectView::tick(double seconds) {
    if (pause_) return;
    giftQueueTime_ += seconds;
    if (giftQueueTime_ > 0.05) {
        giftQueueTime_ = 0;
        addGiftFromQueue();
    }
    std::weak_ptr<QVPhysicsEffectView> weak = std::static_pointer_cast<QVPhysicsEffectView>(sharedView());
    queue_->async([world = world_, weak] {
        const double start = physicsThreadSeconds();
        std::vector<std::pair<std::uint64_t, gfx::Point>> moves;
        std::vector<std::uint64_t> removed;
        // Beyond the limit the oldest go before the step, so the step never
        // moves more bodies than the limit (items enter between steps).
        const std::size_t most = world->maxGiftCount.load();
        while (world->items.size() > most) {
            world->world->DestroyBody(world->items.front().body);
            removed.push_back(world->items.front().id);
            world->items.erase(world->items.begin());
        }
        world->lastStepBodies = world->items.size();
        world->world->Step(static_cast<float>(kStep), 8, 1);
        moves.reserve(world->items.size());
        for (auto it = world->items.begin(); it != world->items.end();) {
            it->time += kStep;
            if (it->time > it->maxTime || world->items.size() > world->maxGiftCount) {
                world->world->DestroyBody(it->body);
                removed.push_back(it->id);
                it = world->items.erase(it);
                continue;
            }
            const auto p = it->body->GetPosition();
            moves.emplace_back(it->id, gfx::Point{p.x * kPointsPerMetre, world->height - p.y * kPointsPerMetre});
            ++it;
        }
        world->liveCount = world->items.size();
        world->lastStep = physicsThreadSeconds() - start;
        base::DispatchQueue::main().async([weak, moves = std::move(moves), removed = std::move(removed)]() mutable {
            if (auto self = weak.lock()) self->afterStep(std::move(moves), std::move(removed));
        });
    });
}

void QVPhysicsEffectView::afterStep(std::vector<std::pair<std::uint64_t, gfx::Point>> moves,
                                    std::vector<std::uint64_t> removed) {
    for (const auto& [id, point] : moves) {
        auto found = items_.find(id);
        if (found != items_.end()) found->second->setCenter(point);
    }
    for (auto id : removed) {
        auto found = items_.find(id);
        if (found == items_.end()) continue;
        auto gift = found->second;
        items_.erase(found);
        const auto shrunk = gift->transform().concat(gfx::AffineTransform::scale(0.6, 0.6));
        ui::View::animate(
            0.2,
            [gift, shrunk] {
                gift->setAlpha(0);
                gift->setTransform(shrunk);
            },
            [gift](bool) { gift->removeFromSuperview(); });
    }
    if (stepObserver_) stepObserver_();
}

void QVPhysicsEffectView::motionTick(base::Timer&) {
    auto reading = ui::Motion::current();
    if (reading) motionHandle(reading->x, reading->y, reading->z);
}

void QVPhysicsEffectView::motionHandle(double x, double y, double) {
    if (!motionEnabled_ || !playing_ || pause_) return;
    const double gx = rotated_ ? -9.81 * y : 9.81 * x;
    const double gy = rotated_ ? 9.81 * x - 2 : 9.81 * y - 2;
    queue_->async([world = world_, gx, gy] {
        world->setGravity(static_cast<float>(gx), static_cast<float>(gy));
    });
}

void QVPhysicsEffectView::setMotionEnabled(bool enabled) {
    if (enabled == motionEnabled_) return;
    motionEnabled_ = enabled;
    queue_->async([world = world_] { world->setGravity(0, kGravity); });
}

void QVPhysicsEffectView::clearAllGifts() {
    std::weak_ptr<QVPhysicsEffectView> weak = std::static_pointer_cast<QVPhysicsEffectView>(sharedView());
    queue_->async([world = world_, weak] {
        std::vector<std::uint64_t> ids;
        for (const auto& item : world->items) {
            world->world->DestroyBody(item.body);
            ids.push_back(item.id);
        }
        world->items.clear();
        world->liveCount = 0;
        base::DispatchQueue::main().async([weak, ids] {
            auto self = weak.lock();
            if (!self) return;
            for (auto id : ids) {
                auto found = self->items_.find(id);
                if (found == self->items_.end()) continue;
                found->second->removeFromSuperview();
                self->items_.erase(found);
            }
        });
    });
}
