#include "app/HomeSource/QVFollowLivingView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/NetWork/MQTT/QVMQTTEventItems.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/testing/RecordingAppNavigator.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/base/Notification.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Finger.h"

namespace {

std::shared_ptr<ui::Label> labelWithText(const ui::View& content, const std::string& text) {
    for (const auto& view : content.subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view); label && label->text() == text) return label;
    return nullptr;
}

// The box follows the wider label, whether that is a long name or "开播啦".
TEST(QVFollowLivingPopTipTest, TheBoxIsTheWiderLabelPlusTwenty) {
    for (const std::string name : {"甲", "一位名字很长很长的主播大人"}) {
        SCOPED_TRACE(name);
        auto content = QVFollowLivingPopTip::contentForName(name);
        ASSERT_TRUE(content);
        auto nameLabel = labelWithText(*content, name);
        auto live = labelWithText(*content, "开播啦");
        ASSERT_TRUE(nameLabel && live);
        const double wider = std::max(nameLabel->frame().width(), live->frame().width());
        EXPECT_DOUBLE_EQ(content->frame().width(), wider + 20);
        EXPECT_DOUBLE_EQ(content->frame().height(), 46);
        EXPECT_DOUBLE_EQ(nameLabel->frame().height(), 16);
        EXPECT_DOUBLE_EQ(nameLabel->center().x, content->frame().width() / 2);
        EXPECT_DOUBLE_EQ(nameLabel->center().y, 16);
        EXPECT_DOUBLE_EQ(live->frame().maxX(), content->frame().width() - 10);
        EXPECT_DOUBLE_EQ(live->center().y, 32);
        EXPECT_GE(nameLabel->frame().minX(), 0);
    }
}

using namespace std::chrono_literals;

// The tip on a window over a tab's root screen, on the virtual clock.
class QVFollowLivingPopTipShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = ui::Window::create({0, 0, 375, 667});
        window_->makeKeyAndVisible();
        QVApp::sharedApp().setAppWindow(window_);
        previousNavigator_ = QVApp::sharedApp().navigator();
        navigator_ = std::make_shared<RecordingAppNavigator>();
        nav_ = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        navigator_->setCurrentContentNav(nav_);
        window_->setRootViewController(nav_);
        QVApp::sharedApp().setNavigator(navigator_);
    }
    void TearDown() override {
        auto& tip = QVFollowLivingPopTip::sharedInstance();
        tip.setShowing(false);
        tip.setName("");
        if (QVFollowLivingView::sharedInstance()->showing()) QVFollowLivingView::sharedInstance()->setShowing(false);
        ui::testing::Finger::wait(clock_, 30);
        QVApp::sharedApp().setNavigator(previousNavigator_);
        window_->setRootViewController(nullptr);
        window_->setHidden(true);
        QVApp::sharedApp().setAppWindow(nullptr);
    }
    static void announce(const std::string& name) {
        auto item = std::make_shared<QVMQTTEventLivingBeginItem>();
        item->anchorName = base::String::make(name);
        item->roomId = base::String::make("20002");
        item->type = 5;
        QVFollowLivingPopTip::sharedInstance().newLivingItem(base::Notification{"", item, nullptr});
    }
    base::ScopedVirtualClock clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<QVAppNavigator> previousNavigator_;
    std::shared_ptr<RecordingAppNavigator> navigator_;
    std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(QVFollowLivingPopTipShowTest, AnAnnouncementShowsTheNameAndHidesItselfThreeSecondsAfterTheLatest) {
    auto& tip = QVFollowLivingPopTip::sharedInstance();
    announce("夜曲阿城");
    ASSERT_TRUE(tip.showing());
    ASSERT_TRUE(tip.popover() && tip.popover()->contentView());
    EXPECT_TRUE(labelWithText(*tip.popover()->contentView(), "夜曲阿城"));
    EXPECT_TRUE(labelWithText(*tip.popover()->contentView(), "开播啦"));
    EXPECT_EQ(tip.popover()->window(), window_);
    clock_.advance(2900ms);
    EXPECT_TRUE(tip.showing());
    clock_.advance(200ms);
    EXPECT_FALSE(tip.showing()) << "3.0 s after the announcement";

    // A second anchor 2 s after the first: the first one's hide is cancelled.
    announce("星光小鹿");
    clock_.advance(2s);
    announce("乐队主唱阿木");
    EXPECT_TRUE(labelWithText(*tip.popover()->contentView(), "乐队主唱阿木"));
    EXPECT_TRUE(tip.item() && tip.item()->anchorName->utf8() == "乐队主唱阿木");
    clock_.advance(1500ms);
    EXPECT_TRUE(tip.showing()) << "the first announcement's time is up, not the second's";
    clock_.advance(1600ms);
    EXPECT_FALSE(tip.showing());
}

TEST_F(QVFollowLivingPopTipShowTest, ATapOnTheTipOpensTheDropDownWhichHidesTheTip) {
    auto& tip = QVFollowLivingPopTip::sharedInstance();
    announce("夜曲阿城");
    ui::testing::Finger::wait(clock_, 30);  // the pop-over's own animation
    ASSERT_TRUE(tip.showing());
    const auto& content = tip.popover()->contentView();
    const auto at = content->convertPointToView({content->bounds().width() / 2, content->bounds().height() / 2},
                                                window_.get());
    ui::testing::Finger finger(*window_, clock_);
    finger.down(at);
    finger.up();
    auto panel = QVFollowLivingView::sharedInstance();
    EXPECT_TRUE(panel->showing());
    ui::testing::Finger::wait(clock_, 30);
    EXPECT_FALSE(tip.showing()) << "the drop-down's opening hides the tip";
    EXPECT_EQ(panel->titleLabel()->text(), "我关注的TA在直播：0");
}

// The tip stands only over a tab's root screen, never over the drop-down, and
// only with a name.
TEST_F(QVFollowLivingPopTipShowTest, NoTipOverAPushedScreenTheDropDownOrWithoutAName) {
    auto& tip = QVFollowLivingPopTip::sharedInstance();
    announce("");
    EXPECT_FALSE(tip.showing()) << "no name";

    nav_->pushViewController(std::make_shared<ui::ViewController>(), false);
    announce("夜曲阿城");
    EXPECT_FALSE(tip.showing()) << "a pushed screen";
    nav_->popViewController(false);
    tip.setShowing(true);
    EXPECT_TRUE(tip.showing()) << "back on the root screen";
    tip.setShowing(false);
    ui::testing::Finger::wait(clock_, 30);

    QVFollowLivingView::sharedInstance()->setShowing(true);
    announce("星光小鹿");
    EXPECT_FALSE(tip.showing()) << "the drop-down is open";
}

} // namespace
