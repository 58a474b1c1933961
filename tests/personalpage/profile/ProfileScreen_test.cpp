// The profile data screen and its choosers in this process against the stand-in.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/Me/MeHomeModel.h"
#include "app/PersonalPage/Profile/QVUserInfoCell.h"
#include "app/PersonalPage/Profile/QVPersonalPageHeadPVWViewController.h"
#include "app/PersonalPage/Profile/QVUserInfoViewController.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/PersonalPage/UserBirthdayObject.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/UserHomeTownObject.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/me/MeTesting.h"
#include "tests/support/MainLoopWait.h"

namespace {

using me_testing::kLongWait;
using testing_support::runUntil;

std::string text(const std::shared_ptr<base::String>& s) { return s ? s->utf8() : std::string(); }

class ProfileScreen : public me_testing::MeScreenTest {
protected:
    std::shared_ptr<QVUserInfoViewController> open(const std::string& uid, std::shared_ptr<QVFGEnterInfo> info) {
        auto screen = QVUserInfoViewController::initWithUserId(uid);
        screen->setEnterInfo(info);
        push(screen);
        window_->layoutIfNeeded();
        return screen;
    }
    static std::shared_ptr<QVFGEnterInfo> record(const std::string& uid) {
        auto info = std::make_shared<QVFGEnterInfo>();
        info->anchorId = uid;
        info->nickName = "看客老王";
        info->timestamp = static_cast<std::int64_t>(base::Date::now()->timeIntervalSince1970() * 1000);
        return info;
    }
    static std::string value(QVUserInfoViewController& screen, int section, int row) {
        auto s = std::dynamic_pointer_cast<base::String>(
            screen.dataArray()[static_cast<std::size_t>(section)][static_cast<std::size_t>(row)]);
        return s ? s->utf8() : std::string();
    }
    std::string rowText(QVUserInfoViewController& screen, int section, int row) {
        auto cell = std::dynamic_pointer_cast<QVUserInfoCell>(screen.tableView()->cellForRowAtIndexPath({section, row}));
        return cell ? cell->rLabel()->text() : std::string("<no cell>");
    }
    static std::string beijingText(double seconds, const char* pattern) {
        return base::DateFormatter(pattern, "en_US_POSIX").stringFromDate(*base::Date::make(seconds));
    }
};

TEST_F(ProfileScreen, OwnAndAnotherUsersRowsAndWhatTheyDo) {
    signInAs("10101");
    MeHomeModel::shareInstace()->phoneNum = base::String::make("13800000001");
    auto own = open("10101", record("10101"));
    ASSERT_EQ(own->tableView()->numberOfSections(), 4);
    EXPECT_EQ(own->titleArray()[2][0], "手机");
    EXPECT_EQ(rowText(*own, 2, 0), "138****0001");
    EXPECT_EQ(value(*own, 1, 3), "选择你的生日");
    EXPECT_EQ(value(*own, 1, 4), "添加你的城市");
    own->didSelectRowAtIndexPath(*own->tableView(), {2, 0});
    EXPECT_EQ(hudText(*own->view()), "手机已绑定");

    auto info = record("10001");
    info->birthday = base::Number::make(0);
    auto other = open("10001", info);
    ASSERT_EQ(other->tableView()->numberOfSections(), 3);
    EXPECT_EQ(other->titleArray()[2][0], "首次开播");
    EXPECT_EQ(value(*other, 2, 0), "还未开播过哦");
    EXPECT_EQ(value(*other, 1, 3), "暂无生日") << "a birthday of 0 is none";
    EXPECT_EQ(value(*other, 1, 4), "暂无城市");
    for (int row = 0; row < 7; ++row) other->didSelectRowAtIndexPath(*other->tableView(), {1, row});
    EXPECT_FALSE(other->genderActionSheet());
    EXPECT_FALSE(other->currentPicker());
    EXPECT_TRUE(navigation_->topViewController() == other) << "no editor opens on another's profile";
}

TEST_F(ProfileScreen, TheNoticeReadsByDay) {
    signInAs("10101");
    auto info = record("10101");
    const double now = static_cast<double>(info->timestamp) / 1000;
    auto screen = open("10101", info);
    auto& home = *MeHomeModel::shareInstace();
    struct Case {
        double offset;
        std::string want;
    };
    // Within the day of `now` when there is room; the tests pick offsets by the local clock.
    const std::string today = beijingText(now, "yyyy-MM-dd");
    std::vector<Case> cases = {{-60, "未设置"}};
    if (beijingText(now + 60, "yyyy-MM-dd") == today) cases.push_back({60, "今天 " + beijingText(now + 60, "HH:mm")});
    cases.push_back({86400, "明天 " + beijingText(now + 86400, "HH:mm")});
    cases.push_back({3 * 86400, beijingText(now + 3 * 86400, "MM-dd HH:mm")});
    for (const auto& c : cases) {
        home.notice = base::String::make(beijingText(now + c.offset, "yyyy-MM-dd HH:mm:ss"));
        EXPECT_EQ(screen->getNotice(), c.want) << c.offset;
    }
    auto otherInfo = record("10001");
    otherInfo->nextShow = 0;
    auto other = open("10001", otherInfo);
    EXPECT_EQ(other->getNotice(), "未设置");
    otherInfo->nextShow = otherInfo->timestamp - 3 * 86400 * 1000;
    EXPECT_EQ(other->getNotice(), beijingText(now - 3 * 86400, "MM-dd HH:mm")) << "a past show keeps its date";
}

TEST_F(ProfileScreen, GenderCityAndBirthdayAreSentAndWrittenBack) {
    signInAs("10101");
    auto info = record("10101");
    info->cityID = "110105";
    auto screen = open("10101", info);

    screen->didSelectRowAtIndexPath(*screen->tableView(), {1, 2});
    auto sheet = screen->genderActionSheet();
    ASSERT_TRUE(sheet);
    const std::size_t before = actions("v1/user/set_gender", "10101").size();
    screen->clickedButtonAtIndex(*sheet, 2);
    EXPECT_EQ(actions("v1/user/set_gender", "10101").size(), before) << "取消 sends nothing";
    screen->clickedButtonAtIndex(*sheet, 1);
    ASSERT_TRUE(runUntil([&] { return info->gender == 1; }, kLongWait));
    EXPECT_EQ(text(actions("v1/user/set_gender", "10101").back()->objectForKeyAs<base::String>("gender")), "1");
    EXPECT_EQ(QVProfile::currentProfile()->gender, 1);
    screen->tableView()->layoutIfNeeded();
    EXPECT_EQ(rowText(*screen, 1, 2), "女");

    // A known city opens on its province and city; confirming sends the same code.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {1, 4});
    auto wheels = screen->hometownPicker();
    ASSERT_TRUE(wheels);
    EXPECT_EQ(wheels->titleForRow(wheels->selectedRowInComponent(1), 1), "朝阳区");
    EXPECT_EQ(text(screen->homeObj()->cityCode), "110105");
    screen->didSelectRow(*wheels, 1, 0);  // the second province: its first city
    const std::string secondFirst = wheels->titleForRow(0, 1);
    EXPECT_EQ(text(screen->homeObj()->city), secondFirst);
    const std::string code = text(screen->homeObj()->cityCode);
    screen->confirmPicker();
    ASSERT_TRUE(runUntil([&] { return info->cityID == code; }, kLongWait));
    EXPECT_EQ(text(actions("v1/user/set_city", "10101").back()->objectForKeyAs<base::String>("city")), code);
    EXPECT_EQ(info->city, secondFirst);
    ASSERT_TRUE(runUntil([&] { return !screen->currentPicker(); }, kLongWait));

    // Without a birthday, confirming at once sends today.
    screen->didSelectRowAtIndexPath(*screen->tableView(), {1, 3});
    auto birthday = screen->birthdayPicker();
    ASSERT_TRUE(birthday);
    EXPECT_EQ(birthday->minimumDate()->timeIntervalSince1970(),
              base::DateFormatter("yyyy-MM-dd", "en_US_POSIX").dateFromString("1900-01-01")->timeIntervalSince1970());
    const std::string today = screen->birthObj()->transBirthDayToString();
    EXPECT_EQ(today, beijingText(base::Date::now()->timeIntervalSince1970(), "yyyy-MM-dd"));
    screen->confirmPicker();
    ASSERT_TRUE(runUntil([&] { return info->birthday != nullptr; }, kLongWait));
    EXPECT_EQ(text(actions("v1/user/set_birth", "10101").back()->objectForKeyAs<base::String>("birthStr")), today);
}

TEST_F(ProfileScreen, TheNoticeSheetStartsAtTheEarliestWholeTenMinutes) {
    signInAs("10001");
    MeHomeModel::shareInstace()->notice = base::String::make("2000-01-01 10:00:00");  // long past
    auto screen = open("10001", record("10001"));
    screen->didSelectRowAtIndexPath(*screen->tableView(), {1, 5});
    auto picker = screen->noticePicker();
    ASSERT_TRUE(picker);
    const double now = base::Date::now()->timeIntervalSince1970();
    const double earliest = picker->date()->timeIntervalSince1970();
    EXPECT_EQ(picker->fields().minute % 10, 0);
    EXPECT_GT(earliest, now);
    EXPECT_LE(earliest, now + 600);
    EXPECT_NEAR(picker->minimumDate()->timeIntervalSince1970(), earliest, 5);
    const std::string sent = screen->birthObj()->transBirthDayLongToString();
    EXPECT_EQ(sent.substr(sent.size() - 3), ":00");
    screen->confirmPicker();
    ASSERT_TRUE(runUntil([&] { return text(MeHomeModel::shareInstace()->notice) == sent; }, kLongWait));
    EXPECT_EQ(text(actions("v2/room/foreshow/set_next", "10001").back()->objectForKeyAs<base::String>("date")), sent);
}

} // namespace

namespace {

TEST_F(ProfileScreen, ThePagesAvatarAndEditHooksMakeThePreviewAndTheProfileScreen) {
    signInAs("10101");
    auto page = std::make_shared<QVPersonalPageViewController>();
    auto info = record("10101");
    auto& profileFactory = QVPersonalPageViewController::profileScreenFactory();
    ASSERT_TRUE(profileFactory);
    auto screen = std::dynamic_pointer_cast<QVUserInfoViewController>(profileFactory(*page, info, nullptr));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->enterInfo(), info) << "the page's own record, written after each edit";
    EXPECT_EQ(screen->type(), 0);

    auto& avatarFactory = QVPersonalPageViewController::avatarViewerFactory();
    ASSERT_TRUE(avatarFactory);
    auto preview = std::dynamic_pointer_cast<QVPersonalPageHeadPVWViewController>(avatarFactory(*page, info, nullptr));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->anchorID, "10101");
    EXPECT_TRUE(preview->delegate.lock()) << "a changed avatar reaches the page";
}

} // namespace
