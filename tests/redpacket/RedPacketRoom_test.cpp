// The red-packet feature in the single-anchor room's overlay, against the
// stand-in's chat server: a gift-item packet announced in a phone broadcast,
// tapped in the chat, shows its sender, counts down and is grabbed and
// listed through the "PLU" events; rows the queue makes go to the chat slot.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/RMPLURedPackModel.h"
#include "app/Room/RedPacket/RMRedPackOverlayHost.h"
#include "app/Room/RedPacket/Views/RMPLUEnvelopView.h"
#include "app/Room/RedPacket/Views/RMRedEnvelopeDetailView.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Room/Screens/Overlay/RMBottomToolbar.h"
#include "app/Room/Screens/Overlay/RMItemsSlot.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Window.h"
#include "tests/redpacket/RedPacketTesting.h"

namespace {

using namespace std::chrono_literals;
using redpacket_testing::OffscreenWindow;
using redpacket_testing::showsText;

class RedPacketRoomTest : public redpacket_testing::RedPacketTest {};

TEST_F(RedPacketRoomTest, AGiftItemPacketTappedInTheChatShowsItsSenderAndGoesByThePLUEvents) {
    OffscreenWindow screen;
    auto room = enter("20004", 8, "10231");
    ASSERT_TRUE(room);
    auto items = RMItemsViewController::initWithRoomType(8, false, "20004");
    screen.window()->setRootViewController(items);
    items->loadViewIfNeeded();
    items->setRoom(room);
    auto host = std::dynamic_pointer_cast<RMRedPackOverlayHost>(items->redPackHost());
    ASSERT_TRUE(host);
    EXPECT_FALSE(items->bottomToolbar()->redPackSlot()->isEmpty()) << "the composer's button";
    // The connection has entered: envelopes may show, the pond is fetched.
    base::NotificationCenter::defaultCenter().post(std::string(kSocketIOEnterRoomNotification));
    ASSERT_TRUE(until([&] { return host->redPackManager()->pondData() != nullptr; }));

    // The chat's row of the announcement holds the packet its tap hands on.
    auto probe = std::make_shared<RMMessageBaseObject>();
    std::shared_ptr<RMPLURedPackModel> announced;
    addMessageName(*probe, kRMMessageCommingPLURedpack, [&announced](const std::shared_ptr<RMMessage>& message) {
        auto object = std::dynamic_pointer_cast<RMMessageBaseObject>(message->object);
        if (object) announced = object->redEnvelope;
    });
    redpack("plu", R"({"roomId":"20004","userId":10004,"coins":50,"parts":2,"slogan":"新年快乐"})");
    ASSERT_TRUE(until([&] { return announced != nullptr; }));
    removeAllMessages(*probe);
    host->redPackManager()->insertRedPackWithObject(announced);
    ASSERT_TRUE(until([&] { return host->displayManager()->isDisplaying(); }));
    auto envelope = std::dynamic_pointer_cast<RMPLUEnvelopView>(host->displayManager()->envelopeView());
    ASSERT_TRUE(envelope);
    screen.run(500ms);
    for (const char* text : {"手机主播小叶", "给大家送了一个红包", "新年快乐"}) EXPECT_TRUE(showsText(envelope, text)) << text;
    EXPECT_TRUE(envelope->grabButton()->hidden()) << "counting down";

    moveRedPackClock(3000);
    screen.run(4000ms);
    ASSERT_FALSE(envelope->grabButton()->hidden());
    envelope->grabButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(until([&] {
        auto panel = host->displayManager()->detailView();
        return panel && panel->superview() && showsText(panel, "好人品！您获得了");
    }));
    screen.run(400ms);
    EXPECT_TRUE(showsText(host->displayManager()->detailView(), "手机主播小叶发了2个红包，共50星币"));
    for (const char* event : {"PLURedpackInfo", "PLUGrabRedpack", "PLUGrabedRedpackUserList"}) {
        auto sent = redpacket_testing::sentEvents(*standIn_, event);
        ASSERT_EQ(sent.size(), 1u) << event;
        EXPECT_EQ(sent.front().from, "10231") << event;
    }
    EXPECT_EQ(redpacket_testing::sentEvents(*standIn_, "PeopleLiveGrabRedpack").size(), 0u);
    items->setRoom(nullptr);
}

TEST(RedPacketOverlay, RowsOfTheQueueGoToTheChatSlot) {
    OffscreenWindow screen;
    auto items = RMItemsViewController::initWithRoomType(8, false, "20004");
    screen.window()->setRootViewController(items);
    items->loadViewIfNeeded();
    auto host = std::dynamic_pointer_cast<RMRedPackOverlayHost>(items->redPackHost());
    ASSERT_TRUE(host);
    std::vector<std::string> rows;
    auto room = RoomObject::initWithDic(base::Dictionary::make({{"room", base::Dictionary::make({{"id", base::String::make("20004")}})}}));
    auto message = RMMessage::messageWithName(kRMMessageCommingPLURedpack, room, std::make_shared<RMMessageBaseObject>());
    host->redPackManagerDidAddingOneMessage(*host->redPackManager(), message);
    EXPECT_TRUE(rows.empty()) << "nothing before the chat fills its slot";
    items->chatMessageSink = [&rows](const std::shared_ptr<RMMessage>& row) { rows.push_back(row->name->utf8()); };
    host->redPackManagerDidAddingOneMessage(*host->redPackManager(), message);
    host->redPackManagerDidAddingOneMessage(*host->redPackManager(), nullptr);
    EXPECT_EQ(rows, std::vector<std::string>{"kRMMessageCommingPLURedpack"});
}

} // namespace
