// The date helpers, the list and picture tab bar and the anchor data header.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/LiveHouse/Views/QVActorInfoHeaderTabView.h"
#include "app/LiveHouse/Views/QVActorInfoPersonalDataView.h"
#include "app/LiveHouse/Views/QVActorInfoSuspendView.h"
#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "app/LiveHouse/Views/QVTimeHandle.h"
#include "platform/base/Date.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "tests/anchorpanels/AnchorPanelsTesting.h"

namespace {

std::string signOf(const char* monthDay) {
    return QVTimeHandle::getConstellation(QVTimeHandle::dateForYears(monthDay, "MM-dd"));
}

} // namespace

TEST(AnchorPanelDates, SignsAgesAndBirthdays) {
    struct SignCase {
        const char* monthDay;
        const char* sign;
    };
    for (const SignCase& c : {SignCase{"01-19", "摩羯座"}, SignCase{"01-20", "水瓶座"}, SignCase{"11-21", "天蝎座"},
                              SignCase{"11-22", "射手座"}, SignCase{"12-20", "射手座"}, SignCase{"12-21", "摩羯座"},
                              SignCase{"03-07", "双鱼座"}})
        EXPECT_EQ(signOf(c.monthDay), c.sign) << c.monthDay;
    EXPECT_FALSE(QVTimeHandle::dateForYears("13-01", "MM-dd"));
    EXPECT_EQ(QVTimeHandle::getConstellation(nullptr), "");

    const double now = base::Date::now()->timeIntervalSince1970();
    struct AgeCase {
        double daysAgo;
        std::uint64_t age;
    };
    for (const AgeCase& c : {AgeCase{365, 1}, AgeCase{364, 0}, AgeCase{-30, 0}, AgeCase{365 * 30 + 10, 30}})
        EXPECT_EQ(QVTimeHandle::ageForDate(base::Date::make(now - c.daysAgo * 86400)), c.age) << c.daysAgo;

    struct BirthdayCase {
        const char* text;
        std::optional<std::pair<std::string, std::string>> monthDay;
    };
    for (const BirthdayCase& c :
         {BirthdayCase{"1990-03-07", std::pair<std::string, std::string>{"03", "07"}},
          BirthdayCase{"1990-3", std::nullopt}, BirthdayCase{"", std::nullopt}, BirthdayCase{"abcd-ef-gh", std::nullopt},
          BirthdayCase{"1990-13-07", std::nullopt}, BirthdayCase{"1990-03-07x", std::nullopt}}) {
        auto got = QVTimeHandle::birthdayMonthDay(c.text);
        ASSERT_EQ(got.has_value(), c.monthDay.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->month, c.monthDay->first);
            EXPECT_EQ(got->day, c.monthDay->second);
            // What the header parses comes back as the same sign in the clock's zone.
            EXPECT_EQ(signOf((got->month + "-" + got->day).c_str()), "双鱼座");
        }
    }
}

class AnchorPanelTabBar : public anchor_testing::WindowTest {};

TEST_F(AnchorPanelTabBar, TabsBadgeAndBlocks) {
    auto bar = QVActorInfoHeaderTabView::create();
    window_->addSubview(bar);
    EXPECT_EQ(bar->frame(), (gfx::Rect{0, -32, 375, 32}));
    EXPECT_TRUE(bar->leftButton()->selected());
    EXPECT_FALSE(bar->rightButton()->selected());
    EXPECT_TRUE(bar->newBadge()->hidden());
    EXPECT_FALSE(bar->isPictureMode());

    int owned = 0;
    bar->titleTapAction = [&] { ++owned; };
    bar->tapFollowAction = [&] { ++owned; };
    bar->tapCloseAction = [&] { ++owned; };
    // No block: the tap only selects.
    bar->rightButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(bar->isPictureMode());
    EXPECT_TRUE(bar->rightButton()->selected());
    EXPECT_FALSE(bar->leftButton()->selected());

    std::vector<int> taps;
    bar->tabTapAction = [&](int index) { taps.push_back(index); };
    bar->leftButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    bar->leftButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, (std::vector<int>{0, 0}));
    EXPECT_FALSE(bar->isPictureMode());
    EXPECT_TRUE(bar->leftButton()->selected());
    EXPECT_EQ(owned, 0);

    bar->setIsPictureMode(true);
    EXPECT_TRUE(bar->rightButton()->selected());
    EXPECT_FALSE(bar->leftButton()->selected());
    bar->setIsPictureModeNew(true);
    EXPECT_FALSE(bar->newBadge()->hidden());
    EXPECT_DOUBLE_EQ(bar->newBadge()->center().x, bar->rightButton()->center().x + 33);
    EXPECT_DOUBLE_EQ(bar->newBadge()->frame().origin.y, 3);
    bar->setIsPictureModeNew(false);
    EXPECT_TRUE(bar->newBadge()->hidden());
}

TEST(AnchorPanelPictureFlag, ReadOnceAndStoredAsSeen) {
    anchor_testing::SignedIn user(anchor_testing::kMe);
    auto& defaults = base::UserDefaults::standard();
    defaults.removeObjectForKey(QVActorInfoHeaderTabView::kPictureModeActivedKey);
    QVActorInfoHeaderTabView::resetSharedPictureModeNewForTesting();
    EXPECT_TRUE(QVActorInfoHeaderTabView::sharedPictureModeNew());
    QVActorInfoHeaderTabView::setSharedPictureModeNew(false);
    EXPECT_EQ(defaults.integerForKey(QVActorInfoHeaderTabView::kPictureModeActivedKey), 1);
    QVActorInfoHeaderTabView::resetSharedPictureModeNewForTesting();
    EXPECT_FALSE(QVActorInfoHeaderTabView::sharedPictureModeNew());
    QVActorInfoHeaderTabView::resetSharedPictureModeNewForTesting();
}

namespace {

std::shared_ptr<RoomObject> headerRoom(const std::string& roomId, const std::string& anchorId) {
    std::string notice;
    auto room = anchor_testing::room(&notice);
    room->roomInfoObject->roomID = base::String::make(roomId);
    room->anchorObject->anchorID = base::String::make(anchorId);
    room->anchorObject->birthday = base::String::make("1990-03-07");
    room->anchorObject->age = 36;
    room->anchorObject->gender = 0;
    room->userObject = std::make_shared<RoomUserObject>();
    return room;
}

void storeMedals(const std::vector<std::string>& ids) {
    auto table = base::MutableDictionary::make();
    for (const auto& id : ids) {
        auto entry = std::make_shared<QVCommunityMedalConfigObject>();
        entry->medalId = base::String::make(id);
        entry->url = base::String::make("http://127.0.0.1:9/medal" + id + ".png");
        table->setObjectForKey(entry, id);
    }
    UserGlobalSetting::setMedalConfig(table);
}

} // namespace

class AnchorPanelDataHeader : public anchor_testing::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        user_ = std::make_unique<anchor_testing::SignedIn>(anchor_testing::kMe);
        header_ = QVActorInfoPersonalDataView::create();
        window_->addSubview(header_);
    }
    void TearDown() override {
        header_ = nullptr;
        user_ = nullptr;
        WindowTest::TearDown();
    }
    std::unique_ptr<anchor_testing::SignedIn> user_;
    std::shared_ptr<QVActorInfoPersonalDataView> header_;
};

TEST_F(AnchorPanelDataHeader, BeansFillAgeNoticeAndBirthday) {
    struct BeanCase {
        std::int64_t had, need;
        const char* text;
        double fill;
    };
    for (const BeanCase& c : {BeanCase{0, 9999, "差9999星豆升级", 0}, BeanCase{0, 10000, "差1万星豆升级", 0},
                              BeanCase{0, 25999, "差2万星豆升级", 0}, BeanCase{0, 0, "差0星豆升级", 133},
                              BeanCase{30, 70, "差70星豆升级", 39.9}}) {
        auto room = headerRoom("30001", "10201");
        room->anchorObject->hadBeans = c.had;
        room->anchorObject->needBeans = c.need;
        header_->setLiveHouseObject(room);
        EXPECT_EQ(header_->upgradeDistanceLabel()->text(), c.text);
        EXPECT_NEAR(header_->progressFillView()->frame().width(), c.fill, 1e-9) << c.text;
        EXPECT_DOUBLE_EQ(header_->progressBgView()->frame().width(), 133);
    }
    // An empty notice reads as the welcome; the birthday gives its sign and date.
    EXPECT_EQ(header_->announcementLabel()->text(), "欢迎来到直播频道");
    EXPECT_EQ(header_->ageLabel()->text(), "36岁");
    EXPECT_EQ(header_->constellationLabel()->text(), "双鱼座");
    EXPECT_EQ(header_->birthdayLabel()->text(), "(03月07日)");
    EXPECT_DOUBLE_EQ(header_->ageLabel()->frame().origin.y, 119);

    struct BirthdayCase {
        const char* birthday;
        std::int64_t age;
        bool shown;
    };
    for (const BirthdayCase& c : {BirthdayCase{"1990-03-07", 0, true}, BirthdayCase{"1990-3", 36, false},
                                  BirthdayCase{"", 36, false}, BirthdayCase{"abcd-ef-gh", 36, false}}) {
        auto room = headerRoom("30001", "10201");
        room->anchorObject->birthday = base::String::make(c.birthday);
        room->anchorObject->age = c.age;
        header_->setLiveHouseObject(room);
        EXPECT_EQ(header_->ageLabel()->text(), "") << c.birthday;
        EXPECT_EQ(header_->ageLabel()->frame(), (gfx::Rect{20, 119, 0, 12})) << c.birthday;
        EXPECT_EQ(header_->constellationLabel()->text().empty(), !c.shown) << c.birthday;
        EXPECT_EQ(header_->birthdayLabel()->text().empty(), !c.shown) << c.birthday;
        // Without an age the sign starts at 20 with no gap.
        EXPECT_DOUBLE_EQ(header_->constellationLabel()->frame().origin.x, 20) << c.birthday;
    }
    auto room = headerRoom("30001", "10201");
    room->roomInfoObject->notice = base::String::make("周末现场欢迎你");
    header_->setLiveHouseObject(room);
    EXPECT_EQ(header_->announcementLabel()->text(), "周末现场欢迎你");
}

TEST_F(AnchorPanelDataHeader, LevelNoticeOnlyFromItsOwnRoomAndGenderBadge) {
    auto room = headerRoom("30001", "10201");
    room->anchorObject->needBeans = 30000;
    header_->setLiveHouseObject(room);
    ASSERT_EQ(header_->upgradeDistanceLabel()->text(), "差3万星豆升级");

    auto other = headerRoom("30002", "10202");
    other->anchorObject->needBeans = 500;
    base::NotificationCenter::defaultCenter().post({"RoomAnchorLevelChangedNotification", other, nullptr});
    EXPECT_EQ(header_->upgradeDistanceLabel()->text(), "差3万星豆升级");
    EXPECT_EQ(header_->liveHouseObject(), room);

    room->anchorObject->needBeans = 9000;
    room->anchorObject->hadBeans = 1000;
    base::NotificationCenter::defaultCenter().post({"RoomAnchorLevelChangedNotification", room, nullptr});
    EXPECT_EQ(header_->upgradeDistanceLabel()->text(), "差9000星豆升级");
    EXPECT_NEAR(header_->progressFillView()->frame().width(), 13.3, 1e-9);

    room->anchorObject->gender = -1;
    header_->setLiveHouseObject(room);
    EXPECT_TRUE(header_->genderIconBgView()->hidden());
    room->anchorObject->gender = 0;
    header_->setLiveHouseObject(room);
    EXPECT_FALSE(header_->genderIconBgView()->hidden());
    EXPECT_TRUE(header_->genderIconImageView()->image());
}

TEST_F(AnchorPanelDataHeader, FollowNoticesOnlyAboutTheShownAnchor) {
    auto room = headerRoom("30001", "10201");
    header_->setLiveHouseObject(room);
    ASSERT_FALSE(header_->isAttention());
    auto& center = base::NotificationCenter::defaultCenter();
    center.post({"AttentionActorNotification", base::String::make("10999"), nullptr});
    EXPECT_FALSE(header_->isAttention());
    EXPECT_FALSE(room->userObject->isAttention);
    center.post({"AttentionActorNotification", base::String::make("10201"), nullptr});
    EXPECT_TRUE(header_->isAttention());
    EXPECT_TRUE(room->userObject->isAttention);
    center.post({"CancelAttentionActorNotification", base::String::make("10999"), nullptr});
    EXPECT_TRUE(header_->isAttention());
    center.post({"CancelAttentionActorNotification", base::String::make("10201"), nullptr});
    EXPECT_FALSE(room->userObject->isAttention);
}

TEST_F(AnchorPanelDataHeader, MedalsStandInArrivalOrderAndFollowTheAnchor) {
    storeMedals({"1", "2", "3", "7"});
    auto room = headerRoom("30001", "10201");
    room->anchorObject->medals =
        base::Array::make({base::Number::make(1LL), base::String::make("2"), base::Number::make(3LL)});
    header_->setLiveHouseObject(room);
    ASSERT_EQ(header_->levelImageViewArr().size(), 3u);
    auto strip = header_->medalScrollView();
    EXPECT_DOUBLE_EQ(strip->frame().width(), 133);
    const std::vector<double> widths{26, 13, 39};
    for (std::size_t index : {2u, 0u, 1u})
        header_->medalImageArrived(index, ImageQVAdd::imageWithColor(gfx::Color::blackColor(), {widths[index] * 2, 26}));
    const auto& views = header_->levelImageViewArr();
    // Scaled to 13 high: 3 first (39 wide), then 1 (26), then 2 (13), each followed by a gap of 4.
    EXPECT_DOUBLE_EQ(views[2]->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(views[0]->frame().origin.x, 39 + 4);
    EXPECT_DOUBLE_EQ(views[1]->frame().origin.x, 39 + 4 + 26 + 4);
    EXPECT_DOUBLE_EQ(views[1]->frame().height(), 13);
    EXPECT_DOUBLE_EQ(strip->contentSize().width, 39 + 26 + 13 + 12);
    for (const auto& view : views) EXPECT_FALSE(view->hidden());

    // The same anchor keeps his strip; another anchor brings his own.
    header_->setLiveHouseObject(room);
    EXPECT_EQ(header_->levelImageViewArr().size(), 3u);
    auto next = headerRoom("30001", "10202");
    next->anchorObject->medals = base::Array::make({base::Number::make(7LL)});
    header_->setLiveHouseObject(next);
    ASSERT_EQ(header_->levelImageViewArr().size(), 1u);
    EXPECT_DOUBLE_EQ(strip->contentSize().width, 0);
    EXPECT_EQ(header_->levelImageViewArr()[0]->superview(), nullptr);
}

TEST(AnchorPanelBar, CheckedInLookComesAndGoesWhole) {
    auto bar = QVActorInfoSuspendView::create(375);
    EXPECT_DOUBLE_EQ(bar->frame().height(), 50);
    EXPECT_TRUE(bar->didRegisterBtn()->hidden());
    auto look = [&](bool registered) {
        EXPECT_EQ(bar->registerLabel()->text(), registered ? "今日已签" : "签到");
        EXPECT_EQ(bar->registerBgView()->backgroundColor(), anchor_look::hex(registered ? "393939" : "0BABD1"));
        EXPECT_EQ(bar->sepView()->backgroundColor(), anchor_look::hex(registered ? "676767" : "5EC7E1"));
        EXPECT_EQ(bar->didRegisterArrowImageView()->hidden(), !registered);
        EXPECT_EQ(bar->didRegisterBtn()->hidden(), !registered);
        EXPECT_DOUBLE_EQ(bar->offsetConstant(), registered ? -15 : 0);
    };
    bar->setIsRegister(true);
    look(true);
    bar->setIsRegister(false);
    look(false);
    bar->setFrame({0, 0, 320, 50});
    bar->layoutSubviews();
    EXPECT_DOUBLE_EQ(bar->ssView()->frame().width(), 0.5);
    EXPECT_DOUBLE_EQ(bar->ssView()->frame().origin.x + 0.25, bar->registerBgView()->frame().maxX());
    EXPECT_DOUBLE_EQ(bar->registerBgView()->frame().width(), 160);
}
