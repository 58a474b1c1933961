// Gift drops: a drop waits once its floating picture is ready, the next tap
// collects it, and the popup shows 2 s later with the drop current then.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/Room/GiftEffect/RMFlowingGiftDropManager.h"
#include "app/Room/GiftEffect/RMGiftDropInfo.h"
#include "app/Room/GiftEffect/RMGiftDropObject.h"
#include "app/Room/GiftEffect/RMSpecialDorpGift.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/webimage/ImageManager.h"

namespace {

std::shared_ptr<gfx::Image> picture() {
    gfx::Bitmap bitmap(8, 8);
    bitmap.fill(gfx::Color{0, 1, 0});
    return gfx::Image::withBitmap(std::move(bitmap));
}

std::shared_ptr<RMGiftDropInfo> drop(int id, const std::string& flowing, const std::string& popup,
                                     const std::string& message) {
    return RMGiftDropInfo::initWithDic(base::Json::parse(R"({"id":)" + std::to_string(id) + R"(,"type":3,"pu":")" +
                                                         flowing + R"(","wu":")" + popup + R"(","t":"t","c":")" +
                                                         message + R"("})")
                                           .value());
}

class GiftDrops : public ::testing::Test {
protected:
    void SetUp() override {
        auto& memory = webimage::ImageManager::shared().memoryCache();
        memory.setImage("http://drops.test/flow.png", flowing_);
        memory.setImage("http://drops.test/pop.png", popup_);
        manager_ = RMFlowingGiftDropManager::create();
        manager_->setPopupFlowingDropGiftImage([this](const std::shared_ptr<RMGiftDropObject>& object) {
            shown_.push_back(object);
        });
    }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<gfx::Image> flowing_ = picture();
    std::shared_ptr<gfx::Image> popup_ = picture();
    std::shared_ptr<RMFlowingGiftDropManager> manager_;
    std::vector<std::shared_ptr<RMGiftDropObject>> shown_;
};

TEST_F(GiftDrops, ACachedDropWaitsForOneTap) {
    auto profile = base::Json::parse(R"({"room":{"id":"20004","token":"t","gate":"http://gate.test"},"user":{"id":"7"}})");
    auto room = RoomObject::initWithDic(profile.value());
    RMMessageManager::sendMessage(
        RMMessage::messageWithName(kRMMessageGiftDrop, room, drop(9, "http://drops.test/flow.png", "", "m")));
    EXPECT_TRUE(manager_->giftDroped());  // the floating picture was in memory
    auto collected = manager_->fireFlowingIsFropGift();
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ(collected->giftID->longLongValue(), 9);
    EXPECT_EQ(collected->giftType->longLongValue(), 3);
    EXPECT_EQ(collected->giftFlowingImage, flowing_);
    EXPECT_EQ(manager_->fireFlowingIsFropGift(), nullptr);
}

TEST_F(GiftDrops, TheNewerDropWinsAndThePopupShowsTheCurrentTexts) {
    manager_->takeDrop(drop(1, "http://drops.test/flow.png", "http://drops.test/pop.png", "first"));
    manager_->takeDrop(drop(2, "http://drops.test/flow.png", "http://drops.test/pop.png", "second"));
    auto collected = manager_->fireFlowingIsFropGift();
    ASSERT_NE(collected, nullptr);
    EXPECT_EQ(collected->giftID->longLongValue(), 2);
    clock_.advance(std::chrono::milliseconds(1900));
    EXPECT_TRUE(shown_.empty());
    // A drop arriving meanwhile gives the popup its texts.
    manager_->takeDrop(drop(3, "http://drops.test/flow.png", "http://drops.test/pop.png", "third"));
    clock_.advance(std::chrono::milliseconds(200));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0]->message->utf8(), "third");
    EXPECT_EQ(shown_[0]->giftImage, popup_);
}

TEST_F(GiftDrops, StandInPicturesWhenNoneCanBeHad) {
    // Nothing listens there: both downloads fail at once.
    manager_->takeDrop(drop(4, "http://127.0.0.1:9/none.png", "http://127.0.0.1:9/none2.png", "m"));
    // The refusals come from the network thread in real time.
    for (int i = 0; i < 500 && !manager_->giftDroped(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        clock_.advance(std::chrono::milliseconds(0));
    }
    ASSERT_TRUE(manager_->giftDroped());
    EXPECT_EQ(manager_->giftFlowingImage(), ImageResource::imageForKey("icon_dezizirudora@3x"));
    ASSERT_NE(manager_->fireFlowingIsFropGift(), nullptr);
    for (int i = 0; i < 500 && shown_.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        clock_.advance(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0]->giftImage, ImageResource::imageForKey("pop_dezizirudora@3x"));
}

TEST(SpecialDropPopup, ShareAndClose) {
    auto popup = RMSpecialDorpGift::create();
    EXPECT_DOUBLE_EQ(popup->cornerRadius(), 2);
    EXPECT_DOUBLE_EQ(popup->shareButton()->borderWidth(), 0.5);
    auto host = ui::View::create({0, 0, 375, 667});
    host->addSubview(popup);
    popup->giftDescription()->setText("中了");
    std::string shared;
    popup->shareButtonClick = [&](const std::shared_ptr<gfx::Image>&, const std::string& text) { shared = text; };
    popup->shareButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(shared, "中了");
    popup->closeButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(popup->superview(), nullptr);
    host->addSubview(popup);
    std::shared_ptr<RMSpecialDorpGift> handed;
    popup->closeButtonClickAnimationBeforeViewRemoveFromSuperView = [&](const std::shared_ptr<RMSpecialDorpGift>& p) {
        handed = p;
    };
    popup->close();
    EXPECT_EQ(handed, popup);
    EXPECT_EQ(popup->superview(), host);  // left to the block
}

} // namespace
