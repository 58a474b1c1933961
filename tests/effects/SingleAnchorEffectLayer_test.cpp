// The single-anchor room's effect layer and its heart column, fed through
// the room's message bus on the virtual clock.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/GiftEffect/QVFrameActor.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectNumView.h"
#include "app/Room/GiftEffect/QVFrameEffectView.h"
#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Room/GiftEffect/RMEffectView.h"
#include "app/Room/GiftEffect/RMFlowingEffectView.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Json.h"
#include "platform/ui/Animation.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/ui/Window.h"

namespace {

constexpr auto kTick = std::chrono::microseconds(16667);

std::shared_ptr<RoomObject> makeRoom() {
    auto profile = base::Json::parse(R"({"room":{"id":"20004","token":"t","gate":"http://gate.test"},"user":{"id":"7"}})");
    return RoomObject::initWithDic(profile.value());
}

// An effect of one actor lasting `seconds` (one key point).
std::shared_ptr<QVFrameEffect> effectLasting(double seconds) {
    auto element = base::Json::parse(R"({"count":1,"width":10,"height":10,"path":{"base":{"m":750,"w":100},"points":[{"n":)" +
                                     std::to_string(static_cast<int>(seconds * 1000)) + "}]}}");
    return QVFrameEffect::withActors({QVFrameActor::initWithDic(element.value(), 0, "/nonexistent")});
}

class SingleAnchorEffectLayer : public ::testing::Test {
protected:
    void SetUp() override {
        QVProfile::setCurrentProfile(QVProfile::initWithUserID("7"));
        window_ = ui::Window::create({0, 0, 375, 667});
        layer_ = RMEffectView::create();
        layer_->setGiftTypeLookup([](const std::string& id) -> std::int64_t { return id == "101" ? 1 : 2; });
        layer_->setEffectProvider([this](const std::string& id, double timeout, RMEffectView::EffectFinish finish) {
            asked_.push_back(id);
            EXPECT_EQ(timeout, 5);
            auto effect = effectLasting(1.0 + asked_.size() * 0.1)->copy();
            finish(effect);
        });
        layer_->heartReleased = [this](const std::string& key) { hearts_.push_back(key); };
        window_->addSubview(layer_);
    }
    void TearDown() override {
        layer_->setEnabledReciveMessage(false);
        QVProfile::setCurrentProfile(nullptr);
    }
    void send(std::string_view name, const std::string& body) {
        auto object = RMMessageBaseObject::messageWithBody(base::Json::parse(body).value());
        RMMessageManager::sendMessage(RMMessage::messageWithName(name, room_, object));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) clock_.advance(kTick);
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<RoomObject> room_ = makeRoom();
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<RMEffectView> layer_;
    std::vector<std::string> asked_;
    std::vector<std::string> hearts_;
};

TEST_F(SingleAnchorEffectLayer, NothingBeforeTheFirstUserCount) {
    layer_->setGiftEnabled(true);
    layer_->setLikeEnabled(true);
    layer_->setEnabledReciveMessage(true);
    send(kRMMessageSendGift, R"({"g":"5","q":1})");
    send(kRMMessageSendLike, R"({"c":3})");
    frames(2);
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(layer_->likeObjects().empty());
    send(kRMMessageUserCountChanged, "{}");
    send(kRMMessageSendGift, R"({"g":"5","q":1})");
    send(kRMMessageSendGift, R"({"g":"101","q":1})");  // not a frame-animation gift
    frames(1);
    EXPECT_EQ(asked_, (std::vector<std::string>{"5"}));
}

TEST_F(SingleAnchorEffectLayer, TenFrameGiftsPlayInTurnWithTheirOwnCounts) {
    layer_->setGiftEnabled(true);
    layer_->setEnabledReciveMessage(true);
    send(kRMMessageUserCountChanged, "{}");
    for (int i = 1; i <= 10; ++i) send(kRMMessageSendGift, R"({"g":"5","q":)" + std::to_string(i + 1) + "}");
    std::vector<std::uint64_t> shown;
    std::shared_ptr<ui::View> playing;
    for (int frame = 0; frame < 60 * 25 && shown.size() < 10; ++frame) {
        frames(1);
        ASSERT_LE(layer_->curSerialTasks().size(), 1u);
        if (layer_->curSerialTasks().empty()) continue;
        auto view = layer_->curSerialTasks()[0]->effectView;
        if (view == playing) continue;
        playing = view;
        auto effectView = std::dynamic_pointer_cast<QVFrameEffectView>(view);
        ASSERT_NE(effectView, nullptr);
        ASSERT_NE(effectView->numView(), nullptr);
        shown.push_back(effectView->numView()->num());
        EXPECT_EQ(effectView->superview(), layer_);
    }
    EXPECT_EQ(shown, (std::vector<std::uint64_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    frames(60 * 3);
    EXPECT_TRUE(layer_->curSerialTasks().empty());
    EXPECT_EQ(playing->superview(), nullptr);
}

TEST_F(SingleAnchorEffectLayer, TurningGiftsOffDropsTheRunningAndTheWaiting) {
    layer_->setGiftEnabled(true);
    for (int i = 0; i < 3; ++i) layer_->addGift(2, "5");
    frames(2);
    ASSERT_EQ(layer_->curSerialTasks().size(), 1u);
    auto view = layer_->curSerialTasks()[0]->effectView;
    layer_->setGiftEnabled(false);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(layer_->serialTaskQueue().empty());
    EXPECT_TRUE(layer_->curSerialTasks().empty());
}

TEST_F(SingleAnchorEffectLayer, OthersLikesLessTheViewersOwn) {
    struct Case {
        const char* body;
        std::size_t hearts;
    } cases[] = {
        {R"({"c":10,"m":{"7":4}})", 6}, {R"({"c":10,"m":{"7":10}})", 0}, {R"({"c":10,"m":{"8":4}})", 10},
        {R"({"c":10,"m":"7"})", 10},
        {R"({"i":"7","n":"看客","f":"","l":3,"al":0,"oms":[],"gf":0,"gd":1,"c":3,"m":{"7":3}})", 0},     {R"({"c":10,"m":{"7":"4"}})", 10}, {R"({"c":0})", 1},
    };
    layer_->setLikeEnabled(true);
    layer_->setEnabledReciveMessage(true);
    send(kRMMessageUserCountChanged, "{}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        layer_->setLikeEnabled(false);
        layer_->setLikeEnabled(true);
        send(kRMMessageSendLike, c.body);
        EXPECT_EQ(layer_->likeObjects().size(), c.hearts);
        for (bool own : layer_->likeObjects()) EXPECT_FALSE(own);
    }
}

TEST_F(SingleAnchorEffectLayer, HeartsLeaveOnePerTenthOfASecondAndAtMostTwoHundredWait) {
    layer_->setLikeEnabled(true);
    layer_->addLike(250, false, nullptr);
    EXPECT_EQ(layer_->likeObjects().size(), 200u);
    frames(60);  // one second: ten hearts, one per 0.1 s (six frames apart)
    EXPECT_GE(hearts_.size(), 9u);
    EXPECT_LE(hearts_.size(), 10u);
    for (const auto& key : hearts_) EXPECT_NE(key, "play_pic_praise_orange");
    EXPECT_GT(layer_->flowingView()->heartCount(), 0u);
    // Out of the window: the hearts wait where they stand.
    const auto released = hearts_.size();
    layer_->removeFromSuperview();
    EXPECT_FALSE(layer_->hasLink());
    frames(60);
    EXPECT_EQ(hearts_.size(), released);
    window_->addSubview(layer_);
    frames(60);
    EXPECT_GT(hearts_.size(), released + 8);
}

TEST_F(SingleAnchorEffectLayer, FastOwnTapsHoldOthersHearts) {
    layer_->setLikeEnabled(true);
    std::vector<bool> kept;
    for (int tap = 1; tap <= 8; ++tap) {
        layer_->addLike(1, true, nullptr);
        const auto before = layer_->likeObjects().size();
        layer_->addLike(1, false, nullptr);
        kept.push_back(layer_->likeObjects().size() > before);
        clock_.advance(std::chrono::milliseconds(200));
    }
    // From the seventh tap on, others' likes within 0.3 s of a tap are dropped.
    EXPECT_EQ(kept, (std::vector<bool>{true, true, true, true, true, true, false, false}));
    clock_.advance(std::chrono::milliseconds(300));
    const auto before = layer_->likeObjects().size();
    layer_->addLike(1, false, nullptr);
    EXPECT_EQ(layer_->likeObjects().size(), before + 1);
}

TEST_F(SingleAnchorEffectLayer, OwnTapsShowAtOnceAndTheirEchoAddsNone) {
    layer_->setLikeEnabled(true);
    layer_->setEnabledReciveMessage(true);
    send(kRMMessageUserCountChanged, "{}");
    for (int tap = 0; tap < 5; ++tap) {
        layer_->addLike(1, true, nullptr);
        frames(7);
    }
    EXPECT_EQ(hearts_, std::vector<std::string>(5, "play_pic_praise_orange"));
    send(kRMMessageSendLike, R"({"c":5,"m":{"7":5}})");
    frames(30);
    EXPECT_EQ(hearts_.size(), 5u);
}

TEST_F(SingleAnchorEffectLayer, BonusImageShowsEvenWhenSwitchedOff) {
    layer_->setLikeEnabled(true);
    layer_->setEnabled(false);
    auto bonus = ImageResource::imageForKey("icon_dezizirudora@3x");
    ASSERT_NE(bonus, nullptr);
    layer_->addLike(1, true, bonus);
    EXPECT_EQ(layer_->flowingView()->heartCount(), 1u);
    EXPECT_TRUE(layer_->likeObjects().empty());
    layer_->addLike(3, true, nullptr);
    EXPECT_TRUE(layer_->likeObjects().empty());
}

TEST_F(SingleAnchorEffectLayer, StarsFallIntoTheRain) {
    layer_->setStarEnabled(true);
    layer_->setEnabledReciveMessage(true);
    send(kRMMessageUserCountChanged, "{}");
    send(kRMMessageSendStar, R"({"q":3,"i":"8"})");
    send(kRMMessageSendStar, R"({"q":0,"i":"7"})");
    ASSERT_NE(layer_->phyxView(), nullptr);
    EXPECT_EQ(layer_->phyxView()->waitingCount(), 4u);
    EXPECT_TRUE(layer_->phyxView()->isMotionEnabled());
    EXPECT_TRUE(layer_->phyxView()->clipsToBounds());
    layer_->setStarEnabled(false);
    EXPECT_EQ(layer_->phyxView(), nullptr);
}

TEST_F(SingleAnchorEffectLayer, StarCountsAreCappedPerMessageAndTheQueueIsBounded) {
    struct Case {
        const char* body;
        std::uint64_t most;  // stars made for the message, at most
        std::uint64_t least;
    } cases[] = {
        {R"({"q":3,"i":"8"})", 3, 3},
        {R"({"q":2000000,"i":"8"})", QVPhysicsEffectView::kMostStarsPerMessage, 1},
        {R"({"q":2147483647,"i":"8"})", QVPhysicsEffectView::kMostStarsPerMessage, 1},
        {R"({"q":4294967299,"i":"8"})", 0, 0},  // wraps to 3 in 32 bits
        {R"({"q":100000,"i":"7"})", QVPhysicsEffectView::kMostStarsPerMessage, 1},
    };
    layer_->setStarEnabled(true);
    layer_->setEnabledReciveMessage(true);
    send(kRMMessageUserCountChanged, "{}");
    auto rain = layer_->phyxView();
    ASSERT_NE(rain, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const auto before = rain->starsMade();
        send(kRMMessageSendStar, c.body);
        EXPECT_LE(rain->starsMade() - before, c.most);
        EXPECT_GE(rain->starsMade() - before, c.least);
    }
    // The viewer's own stars wait in a bounded queue too.
    for (int i = 0; i < 3; ++i) send(kRMMessageSendStar, R"({"q":100,"i":"7"})");
    EXPECT_LE(rain->waitingCount(), QVPhysicsEffectView::kMostWaiting);
}

TEST(RMFlowingEffectViewTest, HeartsRiseAlongTheirCurveAndGo) {
    base::ScopedVirtualClock clock;
    auto column = RMFlowingEffectView::create();
    EXPECT_EQ(column->bounds().size, (gfx::Size{44, 450}));
    auto image = ImageResource::imageForKey("play_pic_praise_red");
    ASSERT_NE(image, nullptr);
    column->addImage(nullptr, {36, 36});
    EXPECT_EQ(column->heartCount(), 0u);
    std::uint32_t n = 0;
    column->setRandomSource([&n] { return n++ * 2654435761u; });
    for (int i = 0; i < 40; ++i) {
        auto group = column->newAnimation({4, 432, 36, 36});
        EXPECT_GE(group->duration, 5.0);
        EXPECT_LT(group->duration, 7.0);
        auto position = std::dynamic_pointer_cast<ui::KeyframeAnimation>(group->animations[0]);
        ASSERT_TRUE(position && position->path);
        const auto end = position->valueAt(1);
        const auto y = ui::pointValue(end)->y;
        EXPECT_GE(y, 75);
        EXPECT_LT(y, 75 + 112);
    }
    column->addImage(image, {36, 36});
    column->addImage(image, {36, 36});
    EXPECT_EQ(column->heartCount(), 2u);
    clock.advance(std::chrono::milliseconds(7100));
    EXPECT_EQ(column->heartCount(), 0u);
}

} // namespace
