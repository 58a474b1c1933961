#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/HomeSource/QVHomeFollowMsgView.h"
#include "app/HomeSource/QVHomeFollowViewController.h"
#include "app/HomeSource/QVHomeProgressContainerView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

TEST(QVHomeFollowToast, ShowsTheCountAndHidesFourSecondsAfterTheLastCall) {
    base::ScopedVirtualClock clock;
    auto tab = std::make_shared<QVHomeFollowViewController>();
    const auto& bar = tab->msgView();
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, 64, bar->frame().width(), 44}));
    EXPECT_TRUE(bar->hidden());
    tab->showUpdateNum(7);
    EXPECT_EQ(bar->msgLabel()->text(), "更新了7条新内容");
    EXPECT_FALSE(bar->hidden());
    tab->showUpdateNum(150);
    EXPECT_EQ(bar->msgLabel()->text(), "更新了99+条新内容");
    // Two calls 3 s apart: the bar stays until 4 s after the second.
    clock.advance(3s);
    tab->showUpdateNum(3);
    clock.advance(1500ms);
    EXPECT_FALSE(bar->hidden()) << "the first call's time is up, not the second's";
    clock.advance(2600ms);
    EXPECT_TRUE(bar->hidden());
}

class RecordingQueue {
public:
    QVHomeProgressContainerView::PublishActions actions() {
        return {[this](const std::shared_ptr<QVPublishItem>& item) { cancelled.push_back(item); },
                [this](const std::shared_ptr<QVPublishItem>& item) { retried.push_back(item); }};
    }
    std::vector<std::shared_ptr<QVPublishItem>> cancelled, retried;
};

class QVHomeProgressRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        QVHomeProgressContainerView::getFeatureDic().clear();
        container_ = QVHomeProgressContainerView::createContainerView();
        container_->setPublishActions(queue_.actions());
    }
    void TearDown() override { QVHomeProgressContainerView::getFeatureDic().clear(); }
    static void announce(std::string_view name, const std::shared_ptr<QVPublishItem>& item) {
        base::NotificationCenter::defaultCenter().post(base::Notification{std::string(name), item, nullptr});
    }
    std::size_t visibleRows() const {
        std::size_t n = 0;
        for (const auto& row : container_->cellArr()) n += row->hidden() ? 0 : 1;
        return n;
    }
    base::ScopedVirtualClock clock_;
    RecordingQueue queue_;
    std::shared_ptr<QVHomeProgressContainerView> container_;
};

TEST_F(QVHomeProgressRowsTest, OnePostAnnouncedAgainKeepsOneRowThatIsDroppedASecondAfterItsSuccess) {
    auto first = QVPublishItem::initWithText("一");
    auto second = QVPublishItem::initWithText("二");
    for (int i = 0; i < 3; ++i) announce(kFansGroupStartSendNotification, first);
    announce(kFansGroupStartSendNotification, second);
    ASSERT_EQ(container_->cellArr().size(), 2u);
    const auto row = container_->cellArr()[0];
    EXPECT_EQ(row->titleLabel()->text(), "该条动态发布中...");
    EXPECT_TRUE(row->animating());
    EXPECT_FALSE(row->resetBtn()->enabled());
    EXPECT_EQ(container_->frame().height(), 88);

    announce(kFansGroupSendSuccessNotification, first);
    EXPECT_EQ(row->titleLabel()->text(), "该条动态发布成功!");
    EXPECT_EQ(row->cancelImageKey(), "chenggong");
    clock_.advance(900ms);
    EXPECT_EQ(container_->cellArr().size(), 2u);
    clock_.advance(200ms);
    ASSERT_EQ(container_->cellArr().size(), 1u);
    EXPECT_EQ(container_->cellArr()[0]->frame().origin.y, 0) << "the row below moved up 44";
    EXPECT_EQ(container_->frame().height(), 44);
}

TEST_F(QVHomeProgressRowsTest, AFailedRowRetriesAndCancels) {
    auto post = QVPublishItem::initWithText("失败");
    announce(kFansGroupStartSendNotification, post);
    announce(kFansGroupSendFailNotification, post);
    const auto row = container_->cellArr().at(0);
    EXPECT_EQ(row->titleLabel()->text(), "发布失败, 可取消或重试");
    EXPECT_EQ(row->resetImageKey(), "chongshi");
    EXPECT_TRUE(row->resetBtn()->enabled());
    row->resetBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(queue_.retried, (std::vector<std::shared_ptr<QVPublishItem>>{post}));
    EXPECT_EQ(row->status(), QVHomeProgressDetailView::kSending);
    EXPECT_FALSE(row->resetBtn()->enabled());
    row->cancelBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(queue_.cancelled, (std::vector<std::shared_ptr<QVPublishItem>>{post}));
    EXPECT_TRUE(container_->cellArr().empty());
    EXPECT_EQ(container_->frame().height(), 0);
}

TEST_F(QVHomeProgressRowsTest, FivePostsShowThreeRowsAndRestackAfterARemoval) {
    std::vector<std::shared_ptr<QVPublishItem>> posts;
    for (int i = 0; i < 5; ++i) {
        posts.push_back(QVPublishItem::initWithText(std::to_string(i)));
        announce(kFansGroupStartSendNotification, posts.back());
    }
    EXPECT_EQ(visibleRows(), 3u);
    EXPECT_EQ(container_->frame().height(), 220);
    container_->cellArr()[0]->didClickCancel();
    EXPECT_EQ(visibleRows(), 3u);
    EXPECT_EQ(container_->frame().height(), 132);
    EXPECT_EQ(container_->cellArr()[2]->frame().origin.y, 88);
}

TEST_F(QVHomeProgressRowsTest, StoredStatesAndThumbnailsDecodedOnce) {
    auto failed = QVPublishItem::initWithText("存着的");
    failed->status = QVPublishItem::Failed;
    announce(kFansGroupStartSendNotification, failed);
    EXPECT_EQ(container_->cellArr().at(0)->status(), QVHomeProgressDetailView::kFailed);

    auto row = QVHomeProgressDetailView::create({0, 0, 375, 44});
    auto pixels = std::make_shared<const gfx::Bitmap>(4, 4);
    std::vector<base::ObjectPtr> pictures;
    for (int i = 0; i < 5; ++i) pictures.push_back(gfx::Image::withBitmap(pixels));
    row->setImgArr(pictures);
    row->setImgArr(pictures);
    EXPECT_EQ(row->decodeCount(), 3u);
    ASSERT_EQ(row->imgViewArr().size(), 3u);
    EXPECT_EQ(row->imgViewArr()[2]->frame().origin.x, 36);
}

// In a navigation controller the tab's view starts under the bar: the rows
// and the new-content bar still stand right under it, not a bar's height lower.
TEST(QVHomeFollowTabPlacement, TheRowsAndTheBarStandRightUnderTheNavigationBar) {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    auto tab = std::make_shared<QVHomeFollowViewController>();
    window->setRootViewController(ui::NavigationController::create(tab));
    window->layoutTree();
    const double viewTop = tab->view()->convertPointToView({0, 0}, window.get()).y;
    ASSERT_GT(viewTop, 0) << "the view starts under the bar";
    for (ui::View* strip : {static_cast<ui::View*>(tab->pcView().get()), static_cast<ui::View*>(tab->msgView().get())})
        EXPECT_DOUBLE_EQ(strip->convertPointToView({0, 0}, window.get()).y, 64);
    window->setRootViewController(nullptr);
    window->setHidden(true);
}

} // namespace
