// The treasury and notice rows: heights and lines by sign-in, "发红包" by
// role and pond state, the notice box and its button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/FansGroup/Community/QVCommunityNoticeObject.h"
#include "app/FansGroup/Community/QVCommunityWealthCells.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "tests/community/RecordingCommunityPanel.h"

namespace {

class CommunityWealthCells : public qvcore_testing::CoreTestEnvironment {
protected:
    void signIn(bool signedIn) {
        auto profile = QVProfile::initWithUserID("10231");
        profile->isLogged = signedIn;
        QVProfile::setCurrentProfile(profile);
    }
};

TEST_F(CommunityWealthCells, TreasuryRowByViewerAndPond) {
    const double explanation = QVCommunityWealthCell::_wealthDescriptionHeightWithView(nullptr);
    EXPECT_GT(explanation, 0);
    struct Case {
        const char* name;
        bool signedIn, sendRole, sending;
        double extra;
        bool buttonHidden, buttonEnabled, packets;
    } cases[] = {
        {"signed out", false, false, false, 91, true, true, false},
        {"viewer", true, false, false, 137, true, true, true},
        {"sender", true, true, false, 137, false, true, true},
        {"sender while the pond cannot send", true, true, true, 137, false, false, true},
    };
    auto panel = std::make_shared<community_testing::RecordingCommunityPanel>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        signIn(c.signedIn);
        auto wealth = std::make_shared<QVCommunityWealthObject>();
        wealth->wealth = 123456, wealth->isSendRole = c.sendRole, wealth->isSendingPaper = c.sending;
        wealth->paperCount = 2, wealth->paperCoin = 300;
        auto cell = std::make_shared<QVCommunityWealthCell>();
        cell->setDelegate(panel);
        cell->setObject(wealth);
        EXPECT_EQ(QVCommunityWealthCell::tableViewRowHeightForObject(nullptr, wealth), explanation + c.extra);
        EXPECT_EQ(cell->sendButton()->hidden(), c.buttonHidden);
        EXPECT_EQ(cell->sendButton()->enabled(), c.buttonEnabled);
        EXPECT_EQ(cell->sendButton()->currentTitle(), "发红包");
        EXPECT_EQ(!cell->paperDescLabel()->hidden(), c.packets);
        EXPECT_EQ(cell->lineView()->hidden(), cell->paperDescLabel()->hidden());
        EXPECT_EQ(cell->wealthLabel()->text(), "社团财富: 12.3万星币");
        EXPECT_EQ(cell->paperDescLabel()->text(), "我已抢到2个红包,共300星币");
    }
    auto cell = std::make_shared<QVCommunityWealthCell>();
    cell->setObject(std::make_shared<QVCommunityWealthObject>());
    cell->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);  // no delegate
    cell->setDelegate(panel);
    cell->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panel->wealth, 1);
}

TEST_F(CommunityWealthCells, NoticeRowBoxAndButton) {
    signIn(true);
    auto empty = std::make_shared<QVCommunityNoticeObject>();
    empty->content = base::String::make("");
    EXPECT_EQ(QVCommunityNoticeCell::tableViewRowHeightForObject(nullptr, empty), 54);
    EXPECT_EQ(QVCommunityNoticeCell::tableViewRowHeightForObject(nullptr, nullptr), 59);

    auto cell = std::make_shared<QVCommunityNoticeCell>();
    cell->setFrame({0, 0, 375, 54});
    cell->setObject(empty);
    cell->layoutSubviews();
    EXPECT_EQ(cell->innerView()->frame().height(), 44);

    auto notice = std::make_shared<QVCommunityNoticeObject>();
    notice->content = base::String::make("欢迎来到我们的小社团,做任务,送礼物,填满小金库,抢红包!欢迎来到我们的小社团,做任务,送礼物,填满小金库,抢红包!");
    notice->isEdit = true;
    const double tall = QVCommunityNoticeCell::tableViewRowHeightForObject(nullptr, notice);
    cell->setObject(notice);
    cell->layoutSubviews();
    EXPECT_EQ(cell->titleLabel()->text(), notice->content->utf8());
    EXPECT_LE(cell->innerView()->frame().height(), 64 + 20);
    EXPECT_GE(tall, 54);
    EXPECT_DOUBLE_EQ(cell->titleLabel()->center().y, cell->innerView()->bounds().height() / 2);
    EXPECT_DOUBLE_EQ(cell->editButton()->center().y, cell->innerView()->bounds().height() / 2);

    auto panel = std::make_shared<community_testing::RecordingCommunityPanel>();
    cell->setDelegate(panel);
    cell->editButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(panel->notice, 1);
    cell->prepareForReuse();
    EXPECT_EQ(cell->titleLabel()->text(), "");
}

} // namespace
