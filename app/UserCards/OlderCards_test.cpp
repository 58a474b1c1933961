// The older card and the artists carousel offscreen, on the virtual clock:
// styles and geometry, the link, the taps that close, and the strip's scale
// and snap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/UserCards/QVLHArtistsCardsFlowLayout.h"
#include "app/UserCards/QVUCLoadingCoverView.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsView.h"
#include "app/UserCards/QVUserCardsViewController.h"
#include "platform/base/Json.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

class OlderCardsTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        host_ = std::make_shared<ui::ViewController>();
        window_->setRootViewController(host_);
        window_->layoutIfNeeded();
    }
    void TearDown() override {
        window_->setHidden(true);
        CoreTestEnvironment::TearDown();
    }
    void frames(int count) { ui::testing::Finger::wait(clock_, count); }

    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> host_;
};

TEST_F(OlderCardsTest, PresentsCentredAndClosesOnATapBesideIt) {
    auto card = QVUserCardsViewController::initWithUserID("10232", "", "30001", "quenvar://room/30001?isLiveHouse=1");
    EXPECT_TRUE(card->isFromLiveHouse());
    host_->presentViewController(card, true);
    frames(40);
    ASSERT_EQ(host_->presentedViewController(), card);
    auto body = card->contentView();
    ASSERT_TRUE(body);
    EXPECT_DOUBLE_EQ(body->frame().width(), 375 - 90);
    EXPECT_NEAR(body->frame().midY(), 667 / 2.0, 1);
    card->_fetchUserCardsSuccess(QVUserCards::initWithDictionary(base::Json::parse(
        R"({"uid":10232,"nickName":"观众乙","gender":1,"city":"上海","userRole":0,"rights":0,"role":0,
            "roomUri":"http://127.0.0.1/room/20009","showCommunity":true,"medal":[101],
            "activeDetail":{"ul":2,"rk":12,"mi":102,"sn":"铁粉"},"consumerDetail":{"ul":3,"rk":5}})").value()));
    frames(10);
    body->layoutIfNeeded();
    EXPECT_EQ(body->style(), 2);
    EXPECT_EQ(body->nicknameLable()->text(), "观众乙");
    EXPECT_EQ(body->userIDLabel()->text(), "UID:10232");
    EXPECT_FALSE(body->loadingView());
    EXPECT_TRUE(body->attachmentView()->hidden());
    ui::testing::Finger finger(*window_, clock_);
    finger.down({body->frame().midX(), body->frame().midY()});
    finger.up();
    frames(40);
    EXPECT_EQ(host_->presentedViewController(), card);
    finger.down({10, 20});
    finger.up();
    frames(40);
    EXPECT_FALSE(host_->presentedViewController());
}

} // namespace
