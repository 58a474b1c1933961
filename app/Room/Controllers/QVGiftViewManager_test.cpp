#include "app/Room/Controllers/QVGiftViewManager.h"

#include <gtest/gtest.h>

#include "app/QVCore/QVProfile.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/QVLandscapeGiftView.h"
#include "app/Room/Views/testing/GiftPanelTesting.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/ui/Label.h"

namespace {

using namespace std::chrono_literals;

struct Call {
    std::string giftId, name;
    std::int64_t count;
    std::string anchorId;
    bool isPacket, isRedPack, hasSuc, hasFail;
};

struct RecordingRoom : QVGiftViewManagerDelegate {
    std::vector<Call> calls;
    Done lastSuc;
    std::shared_ptr<ui::View> host;
    int enabled = 0;
    bool respondsTo(GiftOwnerCall) const override { return true; }
    void sendGift(const std::string& giftId, const std::string& name, std::int64_t count, const std::string& anchorId,
                  bool isPacket, bool isRedPack, Done suc, Done fail) override {
        calls.push_back({giftId, name, count, anchorId, isPacket, isRedPack, bool(suc), bool(fail)});
        lastSuc = std::move(suc);
    }
    void setSendGiftEnabled(bool) override { ++enabled; }
    std::shared_ptr<ui::View> hostView() override { return host; }
};

bool shows(const ui::View& view, const std::string& text) {
    if (view.displayedText() == text) return true;
    for (const auto& sub : view.subviews())
        if (shows(*sub, text)) return true;
    return false;
}

std::shared_ptr<RoomObject> room(const std::string& json) {
    auto parsed = base::Json::parse(json);
    EXPECT_TRUE(parsed);
    return RoomObject::initWithDic(parsed ? *parsed : nullptr);
}

class GiftOwner : public ::testing::Test {
protected:
    GiftOwner() {
        delegate->host = scene.host;
        manager->setDelegate(delegate);
    }
    gift_testing::PanelScene scene;
    std::shared_ptr<RecordingRoom> delegate = std::make_shared<RecordingRoom>();
    std::shared_ptr<QVGiftViewManager> manager = QVGiftViewManager::create();
};

TEST_F(GiftOwner, ALandscapeSendReachesTheRoomWithTheGiftIdFirstAndNoBlocks) {
    manager->horizontalView()->sendPresentBlock()("x", "12", 10, "34");
    manager->horizontalView()->sendPacketBlock()("y", "31", 2, "34");
    ASSERT_EQ(delegate->calls.size(), 2u);
    const auto& gift = delegate->calls[0];
    EXPECT_EQ(gift.giftId, "12");
    EXPECT_EQ(gift.name, "x");
    EXPECT_EQ(gift.count, 10);
    EXPECT_EQ(gift.anchorId, "34");
    EXPECT_FALSE(gift.isPacket || gift.isRedPack || gift.hasSuc || gift.hasFail);
    EXPECT_TRUE(delegate->calls[1].isPacket);
}

TEST_F(GiftOwner, ARoomWithoutGiftsSaysSoInsteadOfLoadingForEver) {
    scene.setCoins(10);
    manager->initialDatas(false, room(R"({"room": {"id": 20001, "type": 0, "sendGift": 0, "showId": "2000101"},
                                           "anchor": {"id": 10001}})"), {375, 211});
    EXPECT_EQ(delegate->enabled, 1);
    EXPECT_EQ(manager->loadState(), QVGiftViewManager::NoGifts);
    EXPECT_FALSE(manager->horizontalView()->isLoading());
    manager->openPresentBox();
    EXPECT_FALSE(manager->verticalView()->isShow());
    EXPECT_TRUE(shows(*scene.host, "本房间暂不支持送礼"));
}

TEST_F(GiftOwner, TheOwnRoomsAnchorLoadsNothingAndCannotOpenThePanel) {
    scene.setCoins(10);  // signed in as 10101
    manager->initialDatas(false, room(R"({"room": {"id": 20003, "type": 8, "sendGift": 1},
                                           "anchor": {"id": 10101}, "user": {"id": 10101}})"), {375, 211});
    EXPECT_EQ(manager->loadState(), QVGiftViewManager::NotLoaded);
    manager->openPresentBox();
    EXPECT_FALSE(manager->hasVerticalView());
    EXPECT_TRUE(shows(*scene.host, "不能给自己送礼哦"));
}

TEST_F(GiftOwner, OneAnchorKeepsTheValuesGivenAndLeavesOutOnlyMissingOnes) {
    manager->updateAnchorsWithImage(nullptr, "http://face", 2, "10202");
    const auto& none = manager->oneAnchor();
    EXPECT_FALSE(none.aId);  // nothing stored before loading
    // While loading, the dictionary is kept without the image.
    scene.setCoins(10);
    manager->initialDatas(true, room(R"({"room": {"id": 30001, "type": 3, "lhType": 9, "sendGift": 1}})"), {375, 211});
    ASSERT_EQ(manager->loadState(), QVGiftViewManager::Loading);
    manager->updateAnchorsWithImage(nullptr, "http://face", 2, "10202");
    const auto& one = manager->oneAnchor();
    EXPECT_FALSE(one.avatar);
    EXPECT_EQ(one.faceUrl.value_or(""), "http://face");
    EXPECT_EQ(one.index.value_or(-1), 2);
    EXPECT_EQ(one.aId.value_or(""), "10202");
    EXPECT_EQ(manager->verticalView()->vOpenType(), 1);
}

TEST_F(GiftOwner, APacketSentLowersItsCountBeforeThePanelHearsOfIt) {
    auto panel = manager->verticalView();
    auto pack = std::make_shared<QVUserPackObject>();
    pack->gid = base::String::make("31");
    pack->count = 3;
    panel->updatePacketWith({pack});
    std::int64_t seen = -1;
    manager->tapSendPackButton("31", "棒棒糖", 2, "10003", [&] { seen = static_cast<std::int64_t>(pack->count); }, [] {});
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(delegate->calls[0].isPacket);
    delegate->lastSuc();
    EXPECT_EQ(seen, 1);
}

} // namespace
