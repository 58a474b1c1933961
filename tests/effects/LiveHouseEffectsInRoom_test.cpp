// The live-house effect layer fed as the live-house room feeds it: a type-3
// room entered through SocketIOCenter against the stand-in's chat server,
// its message controller's gift and star callbacks handed to the layer, the
// catalogue and the gift icons from the stand-in.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/GiftEffect/QVEffectView.h"
#include "app/Room/GiftEffect/QVPhysicsEffectView.h"
#include "app/Room/Views/QVLHMessageController.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "tests/effects/EffectsTesting.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"

namespace {

using namespace std::chrono_literals;
using room_actions_testing::StandInRoomTest;

// What the live-house room does with its controller's gifts and stars.
class EffectsFeed : public QVLHMessageControllerDelegate {
public:
    explicit EffectsFeed(std::shared_ptr<QVEffectView> layer) : layer_(std::move(layer)) {}
    void messageConrollerDidRecieveSendGiftMessage(const Body& body, std::uint64_t) override {
        auto gift = stringForKey(body, "g");
        layer_->sendGift(gift ? gift->utf8() : std::string(),
                         static_cast<std::uint64_t>(longLongForKey(ModelValueDictionary(body), "q", 0)));
        ++gifts;
    }
    void messageConrollerDidRecieveSendStarMessage(const Body& body, std::uint64_t) override {
        auto sender = stringForKey(body, "i");
        const auto me = QVApp::sharedApp().currentUser()->userIdText();
        if (sender && sender->utf8() == me) {
            layer_->sendStarsWithCount(static_cast<std::uint64_t>(longLongForKey(ModelValueDictionary(body), "q", 0)), true);
        }
        ++stars;
    }
    int gifts = 0;
    int stars = 0;

private:
    std::shared_ptr<QVEffectView> layer_;
};

class LiveHouseEffectsInRoom : public StandInRoomTest {
protected:
    void SetUp() override {
        StandInRoomTest::SetUp();
        if (HasFatalFailure()) return;
        session_->signInAs("10231");
        bool stored = false;
        GiftCacheManager::shareInstance().getGiftConfigure([&](const base::ObjectPtr&) { stored = true; },
                                                           [&](const base::Error&) { stored = true; });
        ASSERT_TRUE(testing_support::runUntil([&] { return stored; }));
        room_ = room_actions_testing::enterRoom("30001", 3);
        ASSERT_NE(room_, nullptr);
        layer_ = QVEffectView::create({0, 0, 375, 667});
        layer_->setIsLivehouse(true);
        controller_ = QVLHMessageController::create();
        controller_->setRoomid("30001");
        feed_ = std::make_shared<EffectsFeed>(layer_);
        controller_->multicastDelegate().addDelegate(feed_, base::DispatchQueue::main().shared_from_this());
    }
    void TearDown() override {
        if (!session_) return StandInRoomTest::TearDown();  // the stand-in never came up
        room_actions_testing::leaveRoom();
        StandInRoomTest::TearDown();
    }
    void emit(const std::string& event, const std::string& body) {
        effects_testing::postJson(standIn_->baseUrl(), "__test/chat/emit",
                                  R"({"roomId":"30001","event":")" + event + R"(","data":{"roomid":30001,"body":)" +
                                      body + "}}");
    }

    std::shared_ptr<RoomObject> room_;
    std::shared_ptr<QVEffectView> layer_;
    std::shared_ptr<QVLHMessageController> controller_;
    std::shared_ptr<EffectsFeed> feed_;
};

TEST_F(LiveHouseEffectsInRoom, ParticleGiftsByCountAndTheViewersOwnStars) {
    struct Case {
        int count;
        std::size_t small, big;
    } cases[] = {{9, 0, 0}, {10, 1, 0}, {187, 2, 0}, {188, 2, 1}};
    int sent = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        emit("sendGift", R"({"i":"10201","n":"乐迷","g":"4","q":)" + std::to_string(c.count) + "}");
        ++sent;
        ASSERT_TRUE(testing_support::runUntil([&] { return feed_->gifts == sent; }, 20s));
        // The icon comes from the stand-in; the task joins once it is there.
        testing_support::runUntil([&] {
            return layer_->concurrentTaskQueue().size() == c.small && layer_->serialTaskQueue().size() == c.big;
        }, 10s);
        EXPECT_EQ(layer_->concurrentTaskQueue().size(), c.small);
        EXPECT_EQ(layer_->serialTaskQueue().size(), c.big);
    }
    ASSERT_FALSE(layer_->serialTaskQueue().empty());
    EXPECT_EQ(layer_->serialTaskQueue().front()->type, 2u);
    EXPECT_EQ(layer_->serialTaskQueue().front()->giftCount, 188u);
    EXPECT_NE(layer_->serialTaskQueue().front()->giftImage, nullptr);

    // Another's stars show nothing in a live house; the viewer's own fall.
    emit("sendStar", R"({"i":"10201","n":"乐迷","q":5})");
    emit("sendStar", R"({"i":"10231","n":"我","q":3})");
    ASSERT_TRUE(testing_support::runUntil([&] { return feed_->stars == 2; }, 20s));
    EXPECT_EQ(layer_->phyxView()->waitingCount(), 3u);
}

} // namespace
