// The settings screen and the screens it opens, driven in this process
// against the stand-in: the follow-privacy switch as the server takes or
// refuses it, sign-out online and with the tourist token failing, each row's
// action and the share panel; the about, help and developer screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Dictionary.h"

#include "app/LoginGuide/QVShareView.h"
#include "app/Me/Screens/BlackListViewController.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/RequestHelper.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Settings/AboutQuenVarViewController.h"
#include "app/Settings/QVDiagnosisController.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Settings/QVHelpViewController.h"
#include "app/Settings/TurnToRoomWithIDViewController.h"
#include "app/Settings/UserSettingViewController.h"
#include "app/Web/WebViewController.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/me/MeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using me_testing::kLongWait;

class SettingsScreens : public me_testing::MeScreenTest {
protected:
    void SetUp() override {
        MeScreenTest::SetUp();
        UserGlobalSetting::setCloseAttentionPrivacy(false);
    }
    void TearDown() override {
        UserGlobalSetting::setCloseAttentionPrivacy(false);
        MeScreenTest::TearDown();
    }
    std::shared_ptr<UserSettingViewController> openSettings() {
        auto screen = std::make_shared<UserSettingViewController>();
        push(screen);
        return screen;
    }
    static std::shared_ptr<UserSettingTableViewCell> cell(UserSettingViewController& screen, int section, int row) {
        return std::dynamic_pointer_cast<UserSettingTableViewCell>(
            screen.cellForRowAtIndexPath(*screen.tableView(), {section, row}));
    }
    // The row's cell as the table shows it.
    static std::shared_ptr<UserSettingTableViewCell> shown(UserSettingViewController& screen, int section, int row) {
        screen.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<UserSettingTableViewCell>(screen.tableView()->cellForRowAtIndexPath({section, row}));
    }
    static void select(UserSettingViewController& screen, int section, int row) {
        screen.didSelectRowAtIndexPath(*screen.tableView(), {section, row});
        testing_support::runMainQueueDry();
    }
    // Taps the button of the alert on screen; its action runs once the alert has gone.
    static bool tapAlert(const std::string& message, const std::string& button) {
        auto alert = ui::AlertCenter::shared().current();
        if (!alert || alert->content.message != message) return false;
        const auto& buttons = alert->content.buttons;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i].title != button) continue;
            alert->content.tapped(static_cast<int>(i));
            const bool gone =
                testing_support::runUntil([&] { return ui::AlertCenter::shared().current() != alert; }, kLongWait);
            testing_support::runMainQueueDry();
            return gone;
        }
        return false;
    }
    std::string lastFlagOf(const std::string& uid) const {
        auto taken = actions("v1/user/set_fanauth", uid);
        if (taken.empty()) return "";
        auto flag = taken.back()->objectForKeyAs<base::String>("flag");
        return flag ? flag->utf8() : "";
    }
};

TEST_F(SettingsScreens, ThePrivacySwitchIsStoredOnlyWhenTheServerTakesIt) {
    signInAs("10801");
    auto screen = openSettings();
    ASSERT_EQ(screen->numberOfSectionsInTableView(*screen->tableView()), 9);
    auto row = shown(*screen, 1, 0);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->switchView()->isOn());
    // Taken: stored once the server answered.
    row->switchView()->setOn(true);
    screen->switchChange({1, 0}, true);
    ASSERT_TRUE(testing_support::runUntil([] { return UserGlobalSetting::hadClosedAttentionPrivacy(); }, kLongWait));
    EXPECT_EQ(lastFlagOf("10801"), "1");
    // Refused: the switch snaps back on and the preference stays.
    fault("v1/user/set_fanauth", "status");
    const std::size_t before = requests("v1/user/set_fanauth");
    row = shown(*screen, 1, 0);
    row->switchView()->setOn(false);
    screen->switchChange({1, 0}, false);
    ASSERT_TRUE(testing_support::runUntil([&] { return row->switchView()->isOn(); }, kLongWait));
    EXPECT_GT(requests("v1/user/set_fanauth"), before);
    EXPECT_TRUE(UserGlobalSetting::hadClosedAttentionPrivacy());
    screen->viewWillAppear(false);
    EXPECT_TRUE(cell(*screen, 1, 0)->switchView()->isOn());
}

TEST_F(SettingsScreens, ARefusalForARowThatIsGoneChangesNothing) {
    signInAs("10801");
    auto screen = openSettings();
    fault("v1/user/set_fanauth", "status");
    const std::size_t before = requests("v1/user/set_fanauth");
    screen->switchChange({1, 0}, true);
    // The rows go before the answer comes.
    screen->settingDataSource().sections.clear();
    screen->tableView()->reloadData();
    ASSERT_TRUE(testing_support::runUntil([&] { return requests("v1/user/set_fanauth") > before; }, kLongWait));
    ASSERT_TRUE(testing_support::runUntil([] { return net::HttpClient::shared().activeCount() == 0; }, kLongWait));
    testing_support::runMainQueueDry();
    EXPECT_FALSE(UserGlobalSetting::hadClosedAttentionPrivacy());
    EXPECT_TRUE(screen->settingDataSource().sections.empty());
}

// Sign-out clears the account here and now, whether or not a tourist token comes.
TEST_F(SettingsScreens, SignOutClearsTheAccountOnlineAndWithoutATouristToken) {
    for (const bool tokenFails : {false, true}) {
        SCOPED_TRACE(tokenFails ? "tourist token failing" : "online");
        signInAs("10801");
        RequestHelper::shareInstance().setCookie("qvsession=abc");
        if (tokenFails) fault("v1/token/tr", "status", 0);
        auto screen = openSettings();
        const int signOut = screen->numberOfSectionsInTableView(*screen->tableView()) - 1;
        ASSERT_EQ(signOut, 8);
        EXPECT_EQ(cell(*screen, signOut, 0)->itemTitleLabel()->text(), "退出登录");
        // "取消" does nothing.
        select(*screen, signOut, 0);
        ASSERT_TRUE(tapAlert("你确认要退出登录么?", "取消"));
        EXPECT_NE(QVAccessToken::currentAccessToken(), nullptr);
        EXPECT_NE(QVProfile::currentProfile(), nullptr);
        EXPECT_EQ(navigation_->topViewController(), screen);
        // "确定" signs out and goes back to the root.
        const std::size_t asked = requests("v1/token/tr");
        select(*screen, signOut, 0);
        ASSERT_TRUE(tapAlert("你确认要退出登录么?", "确定"));
        EXPECT_EQ(QVProfile::currentProfile(), nullptr);
        EXPECT_FALSE(RequestHelper::shareInstance().cookie().has_value());
        EXPECT_EQ(navigation_->viewControllers().size(), 1u);
        ASSERT_TRUE(testing_support::runUntil([&] { return requests("v1/token/tr") > asked; }, kLongWait));
        if (tokenFails) {
            testing_support::runMainQueueDry();
            EXPECT_EQ(QVAccessToken::currentAccessToken(), nullptr);
        }
        EXPECT_EQ(UserSettingViewController::cookieDomain().rfind('.', 0), 0u);
        post("__test/fault/clear", "{}");
    }
}

TEST_F(SettingsScreens, EachRowDoesWhatItSays) {
    auto screen = openSettings();
    const std::string site = QVApp::sharedApp().config()->mobileSiteBase();
    navigator_->clear();
    select(*screen, 0, 0);
    select(*screen, 4, 1);
    std::vector<std::string> pages;
    for (const auto& call : navigator_->calls())
        if (call.name == "navToWebURL") pages.push_back(call.arguments.at(0));
    EXPECT_EQ(pages, (std::vector<std::string>{site + "/identity/list/m", site + "/help/help-center/m"}));
    // The pushes, each on the settings stack.
    const struct {
        int section, row;
        std::function<bool(const std::shared_ptr<ui::ViewController>&)> is;
    } pushes[] = {
        {1, 1, [](const auto& top) { return std::dynamic_pointer_cast<BlackListViewController>(top) != nullptr; }},
        {4, 0, [](const auto& top) { return std::dynamic_pointer_cast<QVFeedbackViewController>(top) != nullptr; }},
        {6, 0, [](const auto& top) { return std::dynamic_pointer_cast<AboutQuenVarViewController>(top) != nullptr; }},
        {7, 0, [](const auto& top) { return std::dynamic_pointer_cast<QVDiagnosisController>(top) != nullptr; }},
    };
    for (const auto& p : pushes) {
        select(*screen, p.section, p.row);
        EXPECT_TRUE(p.is(navigation_->topViewController())) << p.section;
        navigation_->popToViewController(screen, false);
        testing_support::runMainQueueDry();
    }
    // The rating page of the store.
    base::Application::shared().clearOpenedURLs();
    select(*screen, 5, 0);
    ASSERT_EQ(base::Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(base::Application::shared().openedURLs()[0],
              "itms-apps://itunes.apple.com/app/id" + AppConfig::configuredText("appStoreID"));
    // Headers on every section, a footer under the last only.
    auto& table = *screen->tableView();
    EXPECT_NE(screen->viewForHeaderInSection(table, 0), nullptr);
    EXPECT_EQ(screen->viewForFooterInSection(table, 0), nullptr);
    EXPECT_NE(screen->viewForFooterInSection(table, screen->numberOfSectionsInTableView(table) - 1), nullptr);
}

TEST_F(SettingsScreens, TheSharePanelCopiesTheDownloadPage) {
    auto screen = openSettings();
    const std::size_t shares = QVAnalytics::shared().countOfEvent("click_share_app");
    select(*screen, 4, 2);
    EXPECT_EQ(QVAnalytics::shared().countOfEvent("click_share_app"), shares + 1);
    ASSERT_NE(screen->umShareView(), nullptr);
    EXPECT_NE(screen->umShareView()->superview(), nullptr) << "the panel shows";
    ui::Pasteboard::general().setString("");
    screen->shareTypeChosen(QVShareView::CopyLink);
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), UserSettingViewController::downloadPageURL());
    EXPECT_NE(UserSettingViewController::downloadPageURL().find("/app/download"), std::string::npos);
    EXPECT_TRUE(shows(*screen->view(), "复制链接成功"));
    // The share text names the product.
    EXPECT_NE(UserSettingViewController::shareText().find("#" + AppConfig::brandName() + "#"), std::string::npos);
}

// ---- about, help and the developer screens

TEST_F(SettingsScreens, TheSeventhTapOnTheVersionShowsTheChannel) {
    auto about = std::make_shared<AboutQuenVarViewController>();
    push(about);
    const std::string version = about->versionDescLabel()->text();
    EXPECT_FALSE(version.empty());
    for (int tap = 1; tap <= 6; ++tap) {
        about->tapVerLblEvent();
        EXPECT_EQ(about->versionDescLabel()->text(), version) << tap;
    }
    about->tapVerLblEvent();
    auto config = QVApp::sharedApp().config();
    const std::string channel = config->channelNameText() + ":" + config->channelIDText();
    EXPECT_EQ(about->versionDescLabel()->text(), channel);
    about->tapVerLblEvent();
    EXPECT_EQ(about->versionDescLabel()->text(), channel);
    EXPECT_EQ(about->title(), "关于" + AppConfig::brandName());
    EXPECT_EQ(about->descLabel()->text(), AppConfig::productName());
    EXPECT_NE(about->actionDescQQView()->text().find(AppConfig::customerServiceGroupNumber()), std::string::npos);
    EXPECT_NE(about->actionDescTELView()->text().find(AppConfig::customerServiceTelephone()), std::string::npos);
}

TEST_F(SettingsScreens, TheDeviceInformationIsCopiedOnlyOnRequest) {
    signInAs("10801");
    auto about = std::make_shared<AboutQuenVarViewController>();
    push(about);
    ASSERT_EQ(about->infoRecognizer()->numberOfTapsRequired(), 3);
    EXPECT_EQ(about->infoRecognizer()->numberOfTouchesRequired(), 2);
    const std::string text = AboutQuenVarViewController::deviceInformation();
    const char* parts[] = {"版本:", "\n编译时间: ", "\n渠道名: ", "\n渠道ID: ", "\n推送ID: ", "\n当前用户:"};
    std::size_t at = 0;
    for (const char* part : parts) {
        const std::size_t found = text.find(part, at);
        ASSERT_NE(found, std::string::npos) << part;
        at = found + 1;
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_NE(text.find("(10801)"), std::string::npos);
    ui::Pasteboard::general().setString("before");
    about->showDeviceInformation();
    auto alert = ui::AlertCenter::shared().current();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->content.title, "设备信息");
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "before");
    const std::string shownText = alert->content.message;
    EXPECT_EQ(shownText, AboutQuenVarViewController::deviceInformation());
    ASSERT_TRUE(tapAlert(shownText, "复制"));
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), shownText);
}

TEST(SettingsCompileTime, TheCompilersDateReadsAsDayAndTime) {
    const struct {
        const char* date;
        const char* time;
        const char* expected;
    } cases[] = {{"Dec 16 2026", "23:05:09", "2026-12-16 23:05:09"},
                 {"Mar  4 2025", "01:02:03", "2025-03-04 01:02:03"},
                 {"Foo 10 2025", "01:02:03", ""},
                 {"Jan 10 2025", "late", ""}};
    for (const auto& c : cases) EXPECT_EQ(AboutQuenVarViewController::compileTime(c.date, c.time), c.expected) << c.date;
}

TEST_F(SettingsScreens, TheTripleTapOpensTheRoomScreenInDeveloperBuildsOnly) {
    auto about = std::make_shared<AboutQuenVarViewController>();
    push(about);
    EXPECT_EQ(about->roomRecognizer()->numberOfTapsRequired(), 3);
    EXPECT_EQ(about->roomRecognizer()->numberOfTouchesRequired(), 1);
    about->openRoomWithID();
    testing_support::runMainQueueDry();
    auto room = std::dynamic_pointer_cast<TurnToRoomWithIDViewController>(navigation_->topViewController());
    EXPECT_EQ(room != nullptr, AppConfig::kDeveloperBuild);
    // The screen itself, in every build: the typed id goes to the navigator.
    auto screen = std::make_shared<TurnToRoomWithIDViewController>();
    push(screen);
    EXPECT_TRUE(screen->selectApiBtn()->hidden());
    screen->roomIDField()->setText("20004");
    navigator_->clear();
    screen->confirmBtnClick();
    ASSERT_FALSE(navigator_->calls().empty());
    EXPECT_EQ(navigator_->calls().back().name, "navToRoomWithRoomID");
    EXPECT_EQ(navigator_->calls().back().arguments.at(0), "20004");
}

TEST_F(SettingsScreens, HelpRowsOpenTheirHttpsPages) {
    auto help = std::make_shared<QVHelpViewController>();
    push(help);
    auto& table = *help->tableView();
    ASSERT_EQ(help->numberOfRowsInSection(table, 0), 2);
    EXPECT_EQ(help->cellForRowAtIndexPath(table, {0, 0})->textLabel()->text(), "贵族等级");
    EXPECT_EQ(help->cellForRowAtIndexPath(table, {0, 1})->textLabel()->text(), "管理员守则");
    for (const auto& [row, path] : std::vector<std::pair<int, std::string>>{{0, "/help/guizu-level/m"}, {1, "/help/manager-rule/m"}}) {
        help->didSelectRowAtIndexPath(table, {0, row});
        testing_support::runMainQueueDry();
        auto page = std::dynamic_pointer_cast<WebViewController>(navigation_->topViewController());
        ASSERT_NE(page, nullptr) << path;
        EXPECT_EQ(page->URL().rfind("https://", 0), 0u) << page->URL();
        EXPECT_NE(page->URL().find(path), std::string::npos) << page->URL();
        navigation_->popToViewController(help, false);
        testing_support::runMainQueueDry();
    }
    // A row whose action the target does not answer does nothing.
    help->array().push_back(QVHelpItem::helpItemWithTitle("x", help, "noSuchAction"));
    help->didSelectRowAtIndexPath(table, {0, 2});
    testing_support::runMainQueueDry();
    EXPECT_EQ(navigation_->topViewController(), help);
}

TEST_F(SettingsScreens, TheUrlListAddsOnlyNewHttpsUrlsOnAllowedHosts) {
    base::DeviceSettings::shared().setSetting("apiHostAllowList", "api.test.example");
    base::UserDefaults::standard().removeObjectForKey("test_apiUrls");
    auto config = QVApp::sharedApp().config();
    const std::size_t builtIn = config->apiUrls->count();
    auto list = std::make_shared<ApiUrlSelectViewController>();
    push(list);
    auto add = std::make_shared<ApiUrlAddViewController>();
    push(add);
    const struct {
        const char* url;
        const char* refusal;
    } cases[] = {{"", "不许为空哦"},
                 {"http://api.test.example/", "只能添加https地址"},
                 {"https://elsewhere.example/", "只能添加https地址"},
                 {"https://api.test.example/", nullptr},
                 {"https://api.test.example/", "已经存在了哦"}};
    for (const auto& c : cases) {
        if (navigation_->topViewController() != add) push(add);
        add->textFiled()->setText(c.url);
        add->confirmBtnClick();
        testing_support::runMainQueueDry();
        if (c.refusal) {
            EXPECT_TRUE(shows(*add->view(), c.refusal)) << c.url;
            EXPECT_EQ(navigation_->topViewController(), add) << c.url;
        } else {
            EXPECT_EQ(navigation_->topViewController(), list) << c.url;
        }
    }
    ASSERT_EQ(config->apiUrls->count(), builtIn + 1);
    auto stored = base::UserDefaults::standard().arrayForKey("test_apiUrls");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->count(), 1u);
    // Back on the list: the new URL last, unchecked; selecting it stores its index.
    navigation_->popToViewController(list, false);
    list->viewWillAppear(false);
    auto& table = *list->tableView();
    const int last = list->numberOfRowsInSection(table, 0) - 1;
    EXPECT_EQ(list->cellForRowAtIndexPath(table, {0, last})->textLabel()->text(), "https://api.test.example/");
    EXPECT_EQ(list->cellForRowAtIndexPath(table, {0, last})->accessoryType(), ui::TableViewCellAccessoryType::None);
    const std::int64_t selected = UserGlobalSetting::selectedApiUrlIndex();
    list->didSelectRowAtIndexPath(table, {0, last});
    testing_support::runMainQueueDry();
    EXPECT_EQ(UserGlobalSetting::selectedApiUrlIndex(), last);
    EXPECT_EQ(config->getSelectedIndex(), last);
    // A stored index beyond the list checks nothing.
    UserGlobalSetting::setSelectedApiUrlIndex(last + 5);
    bool anyChecked = false;
    for (int row = 0; row <= last; ++row)
        anyChecked = anyChecked ||
                     list->cellForRowAtIndexPath(table, {0, row})->accessoryType() == ui::TableViewCellAccessoryType::Checkmark;
    EXPECT_FALSE(anyChecked);
    // Leave the configuration as it was.
    UserGlobalSetting::setSelectedApiUrlIndex(selected);
    config->setSelectedIndex(selected);
    config->apiUrls->removeObjectAtIndex(static_cast<std::size_t>(last));
    base::UserDefaults::standard().removeObjectForKey("test_apiUrls");
    base::DeviceSettings::shared().removeSetting("apiHostAllowList");
}

} // namespace
