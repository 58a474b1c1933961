// The hot-circle rows: the claim row's layout by the model, its help link,
// and the send row's buttons and number badges.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FansGroup/Community/QVCommunityHotCircleCells.h"
#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/community/RecordingCommunityPanel.h"

namespace {

class CommunityHotCircleCells : public qvcore_testing::CoreTestEnvironment {
protected:
    void signIn() {
        auto profile = QVProfile::initWithUserID("10231");
        profile->isLogged = true;
        QVProfile::setCurrentProfile(profile);
    }
};

TEST_F(CommunityHotCircleCells, ClaimRowFollowsTheModel) {
    signIn();
    auto hot = std::make_shared<QVCommunityHotCricleObject>();
    auto cell = std::make_shared<QVCommunityHotCricleCell>();
    cell->setFrame({0, 0, 375, 160});
    auto panel = std::make_shared<community_testing::RecordingCommunityPanel>();
    cell->setDelegate(panel);

    cell->setObject(hot);  // not following: no tomorrow line, the count centred on the icon
    cell->layoutSubviews();
    EXPECT_EQ(cell->tomorrowLabel()->text(), "");
    EXPECT_DOUBLE_EQ(cell->countLabel()->center().y, cell->iconView()->center().y);
    EXPECT_FALSE(cell->getButton()->enabled());
    EXPECT_EQ(cell->getButton()->currentTitle(), "关注主播领取每日免费热情环");
    EXPECT_EQ(cell->iconView()->frame().minX(), 30);
    const auto fitted = cell->getButton()->sizeThatFits({1e6, 30});
    EXPECT_EQ(cell->getButton()->frame().width(), fitted.width + 8);
    EXPECT_EQ(cell->getButton()->frame().maxX(), 375 - 15);

    hot->updateWithInitDictionary(*base::Json::parse(R"({"body": {"c": 3, "t": 5, "a": 1, "l": 1, "pc": 100}})"));
    cell->reload();
    cell->layoutSubviews();
    EXPECT_EQ(cell->tomorrowLabel()->text(), "明日可领取3个");
    EXPECT_EQ(cell->countLabel()->text(), "热情环5个");
    EXPECT_EQ(cell->countLabel()->frame().minY(), cell->iconView()->frame().minY() + 5);
    EXPECT_TRUE(cell->getButton()->enabled());
    EXPECT_EQ(cell->getButton()->currentTitle(), "今日可以领取3个");
    EXPECT_EQ(cell->floatLabel()->frame().maxY(), cell->getButton()->frame().minY());

    cell->getButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panel->take, 1);
    cell->helpLink()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(panel->links.size(), 1u);
    EXPECT_NE(panel->links[0].find("/help/shequ-help/m#reqinghuan"), std::string::npos);
    EXPECT_EQ(QVCommunityHotCricleCell::tableViewRowHeightForObject(nullptr, hot), 160);
}

TEST_F(CommunityHotCircleCells, SendRowBadgesWhileTheTaskIsOpen) {
    auto hot = std::make_shared<QVCommunityHotCricleObject>();
    auto send = std::make_shared<QVCommunityHotCircleSendObject>();
    send->hotCircleObject = hot;
    auto cell = std::make_shared<QVCommunityHotCircleSendCell>();
    cell->setObject(send);
    EXPECT_FALSE(cell->freeHotCircle()->hotCircelBtn()->enabled());
    EXPECT_FALSE(cell->freeHotCircle()->badge());
    EXPECT_EQ(cell->nonfreeHotCircle()->title()->text(), "500星币");
    EXPECT_EQ(cell->freeHotCircle()->bottomLabel()->text(), "热情度＋1");
    // The button sits where its send view is, so that a touch there finds it.
    const auto& paid = cell->nonfreeHotCircle();
    EXPECT_EQ(paid->hotCircelBtn()->superview(), paid);
    EXPECT_EQ(paid->title()->superview(), paid);
    EXPECT_EQ(paid->hotCircelBtn()->convertRectToView(paid->hotCircelBtn()->bounds(), cell.get()).origin,
              paid->convertRectToView(paid->bounds(), cell.get()).origin);

    send->isTaskOpened = true;
    hot->myNumber = 0;
    hot->todayResidueNumber = 1000;
    cell->reload();
    EXPECT_TRUE(cell->freeHotCircle()->hotCircelBtn()->enabled());
    ASSERT_TRUE(cell->freeHotCircle()->badge());
    EXPECT_EQ(cell->freeHotCircle()->badge()->text(), "0");
    EXPECT_EQ(cell->nonfreeHotCircle()->badge()->text(), "1000");
    EXPECT_EQ(cell->nonfreeHotCircle()->badge()->frame().maxX(), 60);
    EXPECT_EQ(cell->nonfreeHotCircle()->badge()->frame().minY(), 0);

    auto panel = std::make_shared<community_testing::RecordingCommunityPanel>();
    cell->setDelegate(panel);
    cell->freeHotCircle()->hotCircelBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    cell->nonfreeHotCircle()->hotCircelBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panel->free, 1);
    EXPECT_EQ(panel->paid, 1);

    send->isTaskOpened = false;
    cell->reload();
    EXPECT_FALSE(cell->nonfreeHotCircle()->badge());
    EXPECT_EQ(QVCommunityHotCircleSendCell::tableViewRowHeightForObject(nullptr, send), 125);
}

} // namespace
