#include "app/Settings/UserSettingViewController.h"

#include <gtest/gtest.h>

#include "app/NetWork/UserGlobalSetting.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"

namespace {

class SettingsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserGlobalSetting::setCloseGiftAnimation(false);
        window = ui::Window::create({0, 0, 375, 667});
        window->makeKeyAndVisible();
        nav = ui::NavigationController::create(std::make_shared<ui::ViewController>());
        window->setRootViewController(nav);
        screen = std::make_shared<UserSettingViewController>();
        nav->pushViewController(screen, false);
        window->layoutTree();
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        UserGlobalSetting::setCloseGiftAnimation(false);
        base::DeviceSettings::shared().removeSetting("notificationsAllowed");
    }
    std::shared_ptr<UserSettingTableViewCell> cell(int section, int row) {
        return std::dynamic_pointer_cast<UserSettingTableViewCell>(
            screen->cellForRowAtIndexPath(*screen->tableView(), {section, row}));
    }
    void reappear() {
        screen->viewWillAppear(false);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<UserSettingViewController> screen;
};

TEST_F(SettingsScreenTest, AGuestSeesEightSectionsWithTheirRows) {
    auto& table = *screen->tableView();
    ASSERT_EQ(screen->numberOfSectionsInTableView(table), 8);
    const struct {
        int section, row;
        const char* title;
        const char* value;
        bool switchShown;
    } rows[] = {{0, 0, "账户与安全", "", false}, {1, 0, "不让他人看我的关注", "", true}, {1, 1, "黑名单", "", false},
                {2, 0, "展示礼物特效", "", true},  {3, 0, "消息通知", "已开启", false},     {4, 0, "意见反馈", "", false},
                {4, 1, "帮助中心", "", false},     {4, 2, "分享岚屿", "", false},           {5, 0, "求好评", "您的支持是我们坚持的动力", false},
                {6, 0, "关于我们", "", false},     {7, 0, "系统检测", "", false}};
    for (const auto& r : rows) {
        auto row = cell(r.section, r.row);
        ASSERT_TRUE(row) << r.title;
        EXPECT_EQ(row->itemTitleLabel()->text(), r.title);
        EXPECT_EQ(row->contentLabel()->text(), r.value);
        EXPECT_EQ(!row->switchView()->hidden(), r.switchShown) << r.title;
    }
    EXPECT_NE(screen->settingDataSource().sections[3][1].descText.find("岚屿直播"), std::string::npos);
}

TEST_F(SettingsScreenTest, TheGiftSwitchIsStoredAndShownAfterARebuild) {
    auto row = cell(2, 0);
    ASSERT_TRUE(row->switchView()->isOn());
    row->switchView()->setOn(false);
    screen->switchChange({2, 0}, false);
    EXPECT_TRUE(UserGlobalSetting::hadClosedGiftAnimation());
    reappear();
    EXPECT_FALSE(cell(2, 0)->switchView()->isOn());
}

TEST_F(SettingsScreenTest, TheNotificationStateIsReadOnEachAppearance) {
    base::DeviceSettings::shared().setSetting("notificationsAllowed", "0");
    reappear();
    EXPECT_EQ(cell(3, 0)->contentLabel()->text(), "已关闭");
    base::DeviceSettings::shared().setSetting("notificationsAllowed", "1");
    reappear();
    EXPECT_EQ(cell(3, 0)->contentLabel()->text(), "已开启");
}

} // namespace
