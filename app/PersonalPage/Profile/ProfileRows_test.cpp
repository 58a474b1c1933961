// The profile screen's rows, its model and the city list's views.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/PersonalPage/Profile/QVCityNameCell.h"
#include "app/PersonalPage/Profile/QVProfileModel.h"
#include "app/PersonalPage/Profile/QVUserInfoCell.h"
#include "app/QVCore/QVAddress.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/QVProgram.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/UserHomeTownObject.h"
#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Number.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/base/VirtualClock.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Window.h"

namespace {

base::ObjectPtr text(const std::string& value) { return base::String::make(value); }

// The start of a day in the clock's zone.
std::shared_ptr<base::Date> midnight(int year, int month, int day) {
    base::CalendarComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    return base::Calendar("en_US_POSIX").dateFromComponents(c);
}

class ProfileRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& device = base::DeviceSettings::shared();
        oldWidth_ = device.screenWidth();
        oldHeight_ = device.screenHeight();
        device.setScreenSize(375, 667);
        clock->setTimeZone("Asia/Shanghai");
    }
    void TearDown() override {
        QVProfile::setCurrentProfile(nullptr);
        base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
    }
    // The own profile's table: avatar; nickname to signature; phone; first show.
    static std::vector<std::vector<base::ObjectPtr>> values(base::ObjectPtr gender, base::ObjectPtr phone) {
        return {{text("")},
                {text("老王"), text("10101"), gender, text("1990-01-01"), text("北京"), text("未设置"), text("签名")},
                {phone},
                {text("2016-01-01")}};
    }
    static std::vector<std::vector<std::string>> titles() {
        return {{"头像"}, {"昵称", "UID", "性别", "生日", "城市", "开播预告", "签名"}, {"手机"}, {"首次开播"}};
    }

    base::ScopedVirtualClock clock;
    double oldWidth_ = 0;
    double oldHeight_ = 0;
};

TEST_F(ProfileRowsTest, RowValuesReadAsTheScreenShowsThem) {
    struct Case {
        const char* what;
        int type;
        ui::IndexPath at;
        base::ObjectPtr gender;
        base::ObjectPtr phone;
        std::string want;
    } cases[] = {
        {"gender 0", 0, {1, 2}, base::Number::make(0), text(""), "男"},
        {"gender 1", 0, {1, 2}, base::Number::make(1), text(""), "女"},
        {"gender 2 leaves the text", 0, {1, 2}, base::Number::make(2), text(""), "before"},
        {"gender as text leaves it", 0, {1, 2}, text("1"), text(""), "before"},
        {"no phone", 0, {2, 0}, base::Number::make(0), text(""), "绑定手机号"},
        {"not bound", 0, {2, 0}, base::Number::make(0), text("暂未绑定"), "暂未绑定"},
        {"eleven digits", 0, {2, 0}, base::Number::make(0), text("13800000001"), "138****0001"},
        {"short number", 0, {2, 0}, base::Number::make(0), text("12345"), "123**"},
        {"three digits", 0, {2, 0}, base::Number::make(0), text("123"), "123"},
        {"another's third section is as is", 1, {2, 0}, base::Number::make(0), text("2016-01-01"), "2016-01-01"},
        {"nickname", 0, {1, 0}, base::Number::make(0), text(""), "老王"},
    };
    for (const auto& c : cases) {
        auto cell = QVUserInfoCell::create();
        cell->rLabel()->setText("before");
        cell->type = c.type;
        cell->dataArray = values(c.gender, c.phone);
        cell->titleArray = titles();
        cell->setUpCellWithIndex(c.at);
        EXPECT_EQ(cell->rLabel()->text(), c.want) << c.what;
        EXPECT_EQ(cell->next()->hidden(), c.type != 0) << c.what;
        EXPECT_EQ(cell->topLine()->hidden(), c.at.row != 0) << c.what;
    }

    auto untouched = QVUserInfoCell::create();
    untouched->descLabel()->setText("kept");
    untouched->titleArray = titles();
    untouched->setUpCellWithIndex({1, 0});
    EXPECT_EQ(untouched->descLabel()->text(), "kept") << "no dataArray, no change";
}

TEST_F(ProfileRowsTest, AWideValueIsCutAndTheFirstShowRowHasNoArrow) {
    auto cell = QVUserInfoCell::create();
    cell->type = 0;
    auto data = values(base::Number::make(0), text(""));
    data[1][6] = text(std::string(200, 'W'));
    cell->dataArray = data;
    cell->titleArray = titles();
    cell->setUpCellWithIndex({1, 6});
    EXPECT_EQ(cell->rLabel()->frame().size.width, 375 - 150);
    EXPECT_EQ(cell->descLabel()->text(), "签名");
    EXPECT_FALSE(cell->next()->hidden());
    cell->setUpCellWithIndex({3, 0});
    EXPECT_TRUE(cell->next()->hidden());
    EXPECT_LT(cell->rLabel()->frame().size.width, 375 - 150);
    EXPECT_EQ(cell->rLabel()->text(), "2016-01-01");
}

TEST_F(ProfileRowsTest, CopyingTheUidCopiesOnlyAValue) {
    auto window = ui::Window::create({0, 0, 375, 667});
    auto& board = ui::Pasteboard::general();
    board.setString("earlier");
    auto cell = QVUserInfoCell::create();
    cell->setFrame({0, 0, 375, 44});
    window->addSubview(cell);
    cell->type = 0;
    auto data = values(base::Number::make(0), text(""));
    data[1][1] = text("");
    cell->dataArray = data;
    cell->titleArray = titles();
    cell->setUpCellWithIndex({1, 1});
    EXPECT_TRUE(cell->canPerformMenuAction(QVUserInfoCell::kCopyAction));
    EXPECT_FALSE(cell->canPerformMenuAction("copy:"));
    cell->doCopy();
    EXPECT_EQ(board.string(), "earlier") << "an empty UID copies nothing";

    cell->dataArray[1][1] = text("10101");
    cell->setUpCellWithIndex({1, 1});
    cell->performMenuAction(QVUserInfoCell::kCopyAction);
    EXPECT_EQ(board.string(), "10101");
}

TEST_F(ProfileRowsTest, TheAvatarRowReadsByWhoseProfileAndKeepsItsArrow) {
    for (int type : {0, 1}) {
        auto cell = QVUserinfoHeadCell::create();
        cell->setFrame({0, 0, 375, QVUserinfoHeadCell::kRowHeight});
        cell->type = type;
        cell->dataArray = values(base::Number::make(0), text(""));
        cell->titleArray = titles();
        cell->setUpCellWithIndex({0, 0});
        cell->layoutSubviews();
        EXPECT_EQ(cell->descLabel()->text(), type == 0 ? "编辑头像" : "查看头像");
        EXPECT_FALSE(cell->next()->hidden());
        EXPECT_FALSE(cell->topLine()->hidden());
        EXPECT_EQ(cell->bottomLine()->frame().maxY(), 85);
        gfx::Rect avatar = cell->avatar()->frame();
        EXPECT_EQ(avatar.size.width, 57);
        EXPECT_EQ(avatar.maxX(), cell->next()->frame().origin.x - 10);
        EXPECT_EQ(avatar.midY(), 85.0 / 2);
    }
}

TEST_F(ProfileRowsTest, TheFastModelFillsMissingValuesWithPrompts) {
    auto bare = QVProfile::initWithUserID("10101");
    QVProfile::setCurrentProfile(bare);
    auto model = QVProfileModel::fastModel();
    EXPECT_EQ(model->userId, "10101");
    EXPECT_EQ(model->birthday, "选择你的生日");
    EXPECT_EQ(model->cityName, "添加你的城市");
    EXPECT_EQ(model->notice, "未设置");
    EXPECT_EQ(model->firstPlayTimeStr, std::string("还没\b开播过哦"));
    EXPECT_EQ(model->sign, "欢迎来看我的直播");
    EXPECT_FALSE(model->bigHeadUrl);

    auto full = QVProfile::initWithUserID("10101");
    full->username = base::String::make("老王");
    full->birthday = midnight(1990, 1, 1);
    full->address = QVAddress::create(nullptr, base::String::make("北京"), base::String::make("东城区"), nullptr,
                                      base::String::make("110101"));
    full->introduction = base::String::make("今晚也来");
    full->firstProgram = std::make_shared<QVProgram>();
    full->firstProgram->start = midnight(2016, 1, 1);
    full->gender = 1;
    QVProfile::setCurrentProfile(full);
    model = QVProfileModel::fastModel();
    EXPECT_EQ(model->userName, "老王");
    EXPECT_EQ(model->birthday, "1990-01-01");
    EXPECT_EQ(model->cityName, "东城区");
    EXPECT_EQ(model->firstPlayTimeStr, "2016-01-01");
    EXPECT_EQ(model->sign, "今晚也来");
    EXPECT_EQ(model->gender, 1);
}

TEST_F(ProfileRowsTest, AnEmptyHometownReadsEmptyAndTheCityRowShowsItsSeparatorOnlyWhenAsked) {
    UserHomeTownObject home;
    home.province = base::String::make("");
    home.city = base::String::make("");
    EXPECT_EQ(home.transHomeToString(), "");
    home.province = base::String::make("北京");
    home.city = base::String::make("东城区");
    EXPECT_EQ(home.transHomeToString(), "北京  东城区");

    auto cell = QVCityNameCell::create();
    cell->setFrame({0, 0, 375, 44});
    cell->setContentText("东城区");
    cell->layoutSubviews();
    EXPECT_EQ(cell->contentLabel()->text(), "东城区");
    EXPECT_TRUE(cell->bottomLineView()->hidden());
    cell->isSeparator = true;
    cell->layoutSubviews();
    EXPECT_FALSE(cell->bottomLineView()->hidden());
    EXPECT_EQ(cell->bottomLineView()->frame().size.height, 0.5);
}

} // namespace
