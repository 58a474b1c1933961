// The guardian list, the products, the purchase view model and the honor
// roll boards: against the stand-in and its chat server where they talk to
// it, on tables of cases where they only compute.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Guardian/HRHonorsViewModel.h"
#include "app/Room/Guardian/HRPatronusListViewModel.h"
#include "app/Room/Guardian/HRUserInfoObject.h"
#include "app/Room/Guardian/LoyalFansInfoObject.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Guardian/QVPatronusObj.h"
#include "app/Room/Guardian/QVPatronusProduct.h"
#include "app/Room/Guardian/RMPatronusViewModel.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageManager.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/VirtualClock.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "tests/guardian/GuardianTesting.h"

namespace {

using guardian_testing::GuardianTest;
using guardian_testing::post;

std::shared_ptr<QVPatronusDetailObj> guardian(const std::string& uid, std::int64_t days = 0, bool online = false) {
    auto made = std::make_shared<QVPatronusDetailObj>();
    made->userId = base::String::make(uid);
    made->leftDays = days;
    made->isOnline = online;
    return made;
}

base::JsonReadingOptions fragments() {
    base::JsonReadingOptions options;
    options.allowFragments = true;
    return options;
}

std::vector<std::string> idsOf(const HRPatronusListViewModel::List& list) {
    std::vector<std::string> ids;
    for (const auto& g : list) ids.push_back(g->userId ? g->userId->utf8() : "");
    return ids;
}

// ---- the list over the chat connection ----

TEST_F(GuardianTest, APushArrivesTwiceAndGivesTheSameListAndCounts) {
    enter("20001", "10232");
    auto model = HRPatronusListViewModel::create();
    std::vector<std::vector<std::string>> deliveries;
    model->setLoadDataBlock([&](const HRPatronusListViewModel::List& list) { deliveries.push_back(idsOf(list)); });
    EXPECT_TRUE(model->isDataLoaded());
    EXPECT_TRUE(model->patronusList().empty());
    ASSERT_TRUE(until([&] { return deliveries.size() >= 2; }));
    EXPECT_EQ(deliveries[0], deliveries[1]);
    EXPECT_EQ(deliveries[0], (std::vector<std::string>{"10101", "10231"}));
    EXPECT_EQ(model->totalCount(), 2);
    EXPECT_EQ(model->onlineCount(), 0);
    // A change pushed by the server: the whole list again, twice.
    post(*standIn_, "__test/guardian/set", R"({"rid":"20001","uid":10232,"days":40,"super":true})");
    ASSERT_TRUE(until([&] { return deliveries.size() >= 4; }));
    EXPECT_EQ(deliveries[2], deliveries[3]);
    EXPECT_EQ(deliveries[3], (std::vector<std::string>{"10101", "10231", "10232"}));
    EXPECT_EQ(model->onlineCount(), 1) << "the viewer's own socket is in the room";
    EXPECT_EQ(model->indexPatronusForCurrentUser(), 2);
}

TEST_F(GuardianTest, AFullRoomCountsThirtyTwoWithFiveOnline) {
    enter("20002", "10232");
    auto model = HRPatronusListViewModel::create();
    ASSERT_TRUE(until([&] { return model->totalCount() == 32; }));
    EXPECT_EQ(model->onlineCount(), 5);
    EXPECT_EQ(model->indexPatronusForCurrentUser(), HRPatronusListViewModel::kNotFound);
}

TEST_F(GuardianTest, APushForAnotherRoomOrWithoutAListNeverFillsIt) {
    enter("20001", "10232");
    auto model = HRPatronusListViewModel::create();
    int deliveries = 0;
    model->setLoadDataBlock([&](const HRPatronusListViewModel::List&) { ++deliveries; });
    ASSERT_TRUE(until([&] { return deliveries >= 2; }));
    // Sent into this room's sockets, but naming another room: dropped.
    post(*standIn_, "__test/chat/emit",
         R"({"roomId":"20001","event":"psUpdate","data":{"roomid":20002,"body":{"list":[{"u":"1"}]}}})");
    // Then one for this room whose "list" is no array: the list empties.
    post(*standIn_, "__test/chat/emit",
         R"({"roomId":"20001","event":"psUpdate","data":{"roomid":20001,"body":{"list":{"u":"1"}}}})");
    ASSERT_TRUE(until([&] { return deliveries >= 4; }));
    EXPECT_TRUE(model->patronusList().empty());
    EXPECT_EQ(model->totalCount(), 0);
    EXPECT_EQ(deliveries, 4) << "the other room's push never arrived";
}

TEST(GuardianList, TheCurrentUserListedTwiceGivesTheLaterIndex) {
    guardian_testing::SignedIn user("10101");
    struct Case {
        std::vector<std::string> ids;
        std::int64_t index;
    } cases[] = {
        {{"10231", "10101", "10232", "10101"}, 3},
        {{"10101"}, 0},
        {{"10231"}, HRPatronusListViewModel::kNotFound},
        {{}, HRPatronusListViewModel::kNotFound},
    };
    for (const auto& c : cases) {
        HRPatronusListViewModel::List list;
        for (const auto& id : c.ids) list.push_back(guardian(id));
        EXPECT_EQ(HRPatronusListViewModel::indexPatronusForCurrentInList(list), c.index);
    }
}

TEST(GuardianList, WrongKindsAndHugeListsEndInACleanList) {
    auto model = std::make_shared<HRPatronusListViewModel>();
    struct Case {
        std::string list;
        std::int64_t total;
    } cases[] = {
        {R"([{"u":5,"i":"yes","io":[1],"ld":"x","n":{"a":1}},7,"text",null])", 1},
        {R"({"u":"1"})", 0},
        {R"("list")", 0},
        {"null", 0},
    };
    for (const auto& c : cases) {
        auto json = base::Json::parse(c.list, fragments());
        ASSERT_TRUE(json);
        base::ObjectPtr list = modelArrayWithClassJson(&QVPatronusDetailObj::classObject(), *json);
        model->updatePatronusWithObject(list);
        EXPECT_EQ(model->totalCount(), c.total) << c.list;
    }
    // 10,000 entries with 1 MB names.
    std::string name(1 << 20, 'n');
    auto many = base::MutableArray::make();
    for (int i = 0; i < 10000; ++i) {
        auto entry = guardian(std::to_string(i), 1, i % 2 == 0);
        if (i < 3) entry->nickName = base::String::make(name);
        many->addObject(entry);
    }
    model->updatePatronusWithObject(many);
    EXPECT_EQ(model->totalCount(), 10000);
    EXPECT_EQ(model->onlineCount(), 5000);
}

TEST(GuardianList, TheOlderRecordReadsItsItems) {
    auto json = base::Json::parse(
        R"({"items":[{"userId":7,"nickName":"甲","endTime":99},"skip",{"userId":"8"}],"timestamp":"12","price":500})");
    auto record = QVPatronusObj::initWithDic(*json);
    ASSERT_EQ(record->patronusArray.size(), 2u);
    EXPECT_EQ(record->patronusArray[0]->userId->utf8(), "7");
    EXPECT_EQ(record->patronusArray[0]->endTime, 99);
    EXPECT_EQ(record->patronusArray[1]->endTime, 0);
    EXPECT_EQ(record->timeStamp, 12);
    EXPECT_EQ(record->price, 500);
}

// ---- products ----

TEST(GuardianProducts, PricesLengthsNamesAndTitles) {
    struct Case {
        std::string monthly, annual;
        std::vector<std::int64_t> prices;
    } cases[] = {
        {"1000", "10000", {1000, 3000, 6000, 10000}},
        {"500", "5000", {500, 1500, 3000, 5000}},
        {"", "10000", {0, 0, 0, 10000}},
        {"abc", "", {0, 0, 0, 0}},
        {"99999999999", "1", {2147483647, 6442450941, 12884901882, 1}},
    };
    for (const auto& c : cases) {
        auto products = QVPatronusProduct::patronusProductsWithMonthlyPrice(c.monthly, c.annual);
        ASSERT_EQ(products.size(), 4u);
        std::vector<std::int64_t> prices;
        for (const auto& p : products) prices.push_back(p->price);
        EXPECT_EQ(prices, c.prices) << c.monthly;
    }
    auto products = QVPatronusProduct::patronusProductsWithMonthlyPrice("1000", "10000");
    std::vector<std::string> names, titles;
    std::vector<std::uint64_t> months;
    for (const auto& p : products) {
        names.push_back(p->localizedName);
        titles.push_back(p->localizedTitle);
        months.push_back(p->validTimeInterval);
        EXPECT_EQ(p->localizedDescription, p->localizedName);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"一个月守护", "三个月守护", "半年守护", "一年守护"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"1个月", "3个月", "6个月", "尊享年费会员"}));
    EXPECT_EQ(months, (std::vector<std::uint64_t>{1, 3, 6, 12}));
    // Shared privilege lists: granted kinds 0-2 for every length, 3-4 for the year only.
    auto again = QVPatronusProduct::patronusProductsWithMonthlyPrice("1", "2");
    EXPECT_NE(again[0], products[0]);
    EXPECT_EQ(again[0]->functionArray[0], products[0]->functionArray[0]);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(products[0]->functionArray[i]->type, static_cast<std::int64_t>(i));
        EXPECT_EQ(products[2]->functionArray[i]->isAvailable(), i < 3);
        EXPECT_TRUE(products[3]->functionArray[i]->isAvailable());
    }
    auto plain = QVPatronusProductFunction::productFunctionWithName("x", "", "", nullptr, nullptr, 1);
    EXPECT_EQ(plain->highlightedImage, plain->normalImage);
    EXPECT_EQ(plain->locale, "zh_CN");
}

// ---- the purchase view model ----

class PurchaseModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_->setTimeZone("Asia/Shanghai");
        // 2026-03-01 12:00 in Shanghai.
        clock_->setWallTime(base::WallTime(std::chrono::seconds(1772337600)));
        model_ = std::make_shared<RMPatronusViewModel>();
        model_->setBuyStateObserver([this](std::uint64_t, std::uint64_t state) { observed_.push_back(state); });
    }
    void configure(std::size_t guardians, std::int64_t days, std::int64_t coins, const std::string& monthly = "500",
                   const std::string& annual = "5000") {
        user_.user()->setCoins(coins);
        model_->patronusList.clear();
        if (days > 0) model_->patronusList.push_back(guardian("10101", days));
        while (model_->patronusList.size() < guardians) model_->patronusList.push_back(guardian("1"));
        model_->applyConfig(*base::Json::parse(R"({"price":)" + monthly + R"(,"yearPrice":)" + annual + "}"));
    }
    base::ScopedVirtualClock clock_;
    guardian_testing::SignedIn user_{"10101"};
    std::shared_ptr<RMPatronusViewModel> model_;
    std::vector<std::uint64_t> observed_;
};

TEST_F(PurchaseModelTest, StatesFollowSeatsDaysAndBalance) {
    struct Case {
        std::size_t guardians;
        std::int64_t days, coins, months;
        std::uint64_t state;
    } cases[] = {
        {32, 0, 100000, 1, 2}, {32, 0, 0, 12, 2},  {32, 10, 100000, 1, 3}, {32, 10, 100, 3, 4},
        {3, 0, 1500, 3, 1},    {3, 0, 1499, 3, 4}, {3, 10, 1500, 3, 3},    {31, 0, 5000, 12, 1},
        {0, 0, 0, 1, 4},
    };
    for (const auto& c : cases) {
        model_ = std::make_shared<RMPatronusViewModel>();
        configure(c.guardians, c.days, c.coins);
        model_->setSelectedMonth(c.months);
        EXPECT_EQ(model_->buyState(), c.state) << c.guardians << " " << c.days << " " << c.coins << " " << c.months;
    }
}

TEST_F(PurchaseModelTest, AGuardianOnHisLastDayExtendsInAFullRoom) {
    // In the list with 0 whole days left, 31 others: extend (or recharge), never wait for a seat.
    struct Case {
        std::int64_t coins;
        std::uint64_t state;
    } cases[] = {{100000, RMPatronusViewModel::kExtend}, {100, RMPatronusViewModel::kRecharge}};
    for (const auto& c : cases) {
        model_ = std::make_shared<RMPatronusViewModel>();
        user_.user()->setCoins(c.coins);
        model_->patronusList.push_back(guardian("10101", 0));
        while (model_->patronusList.size() < 32) model_->patronusList.push_back(guardian("1"));
        model_->applyConfig(*base::Json::parse(R"({"price":500,"yearPrice":5000})"));
        model_->setSelectedMonth(1);
        EXPECT_TRUE(model_->isFull());
        EXPECT_EQ(model_->buyState(), c.state) << c.coins;
    }
}

TEST_F(PurchaseModelTest, PriceLinesInTenThousands) {
    struct Case {
        std::string price, balance, text;
        std::vector<std::string> accented;
    } cases[] = {
        {"15000", "20000", "金额:1.5万星币(余额:20000星币)", {"1.5", "20000"}},
        {"1500", "8800", "金额:0.15万星币(余额:8800星币)", {"0.15", "8800"}},
        {"200000", "100", "金额:20万星币(余额不足)", {"20", "(余额不足)"}},
        {"305000", "305000", "金额:30.5万星币(余额:305000星币)", {"30.5", "305000"}},
    };
    for (const auto& c : cases) {
        auto line = RMPatronusViewModel::priceTextWithPirce(c.price, c.balance);
        EXPECT_EQ(line->string(), c.text);
        std::vector<std::string> accented;
        for (const auto& run : line->runs()) {
            if (run.attributes.foregroundColor() == QVColorFromHex(0xFFA000))
                accented.push_back(line->attributedSubstring(run.range)->string());
        }
        EXPECT_EQ(accented, c.accented) << c.text;
    }
}

TEST_F(PurchaseModelTest, ValidUntilCountsDaysFromNowInTheDevicesZone) {
    struct Case {
        std::int64_t days, months;
        std::string date;
    } cases[] = {{0, 1, "2026-03-31"}, {10, 3, "2026-06-09"}, {45, 12, "2027-04-10"}};
    for (const auto& c : cases) {
        model_ = std::make_shared<RMPatronusViewModel>();
        configure(1, c.days, 100000);
        model_->setSelectedMonth(c.months);
        EXPECT_EQ(model_->validDateText()->string(), "有效期至:" + c.date);
    }
}

TEST_F(PurchaseModelTest, MonthTwoOrTheSameMonthChangesNothingAndEveryReplyRecomputes) {
    configure(3, 0, 8800);
    model_->setSelectedMonth(3);
    ASSERT_EQ(observed_, std::vector<std::uint64_t>{1});
    auto price = model_->priceText()->string();
    model_->setSelectedMonth(3);
    model_->setSelectedMonth(2);
    EXPECT_EQ(model_->selectedMonth(), 2);
    EXPECT_EQ(model_->selectedProduct()->validTimeInterval, 3u);
    EXPECT_EQ(model_->priceText()->string(), price);
    EXPECT_EQ(observed_.size(), 1u);
    model_->setSelectedMonth(3);
    // A later reply with less money and a full room: the selection is computed again.
    configure(32, 0, 100);
    EXPECT_EQ(model_->buyState(), 2u);
    configure(3, 0, 100);
    EXPECT_EQ(model_->buyState(), 4u);
    EXPECT_EQ(model_->priceText()->string(), "金额:0.15万星币(余额不足)");
}

// ---- the boards ----

TEST(HonorBoards, RepliesOfEveryShape) {
    struct Case {
        std::string data;
        bool parsed;
        std::vector<std::string> names;
    } cases[] = {
        {R"([{"rank":3,"nickName":"c"},{"rank":1,"un":"a"},{"nickName":"x"},{"rank":2,"nickName":"b"},{"nickName":"y"}])",
         true, {"a", "b", "c", "x", "y"}},
        {R"({"data":[{"rank":2,"nickName":"b"},{"rank":1,"nickName":"a"},5,"s"]})", true, {"a", "b"}},
        {R"({"data":{"rank":1}})", false, {}},
        {R"({"list":[]})", false, {}},
        {R"("text")", false, {}},
        {"12", false, {}},
        {"null", false, {}},
    };
    for (const auto& c : cases) {
        HRHonorsViewModel::List entries;
        auto json = base::Json::parse(c.data, fragments());
        ASSERT_TRUE(json) << c.data;
        EXPECT_EQ(HRHonorsViewModel::entriesOfReply(*json, entries), c.parsed) << c.data;
        std::vector<std::string> names;
        for (const auto& e : entries) names.push_back(e->nickName->utf8());
        if (c.parsed) {
            EXPECT_EQ(names, c.names) << c.data;
        }
    }
    auto active = HRUserInfoObject::modelWithDictionary(
        *base::Json::parse(R"({"exp":1200,"un":"老王","rank":"4","le":7,"as":"铁粉","medal":102})"));
    EXPECT_EQ(active->coins->utf8(), "1200");
    EXPECT_EQ(active->nickName->utf8(), "老王");
    EXPECT_EQ(active->indexUrl->utf8(), "4");
    EXPECT_EQ(active->userLevel, 7);
    EXPECT_EQ(active->medal->utf8(), "102");
    EXPECT_EQ(*active->rank, 4);
}

TEST_F(GuardianTest, BoardsLoadSortCutAndKeepTheirCache) {
    session_->signInAs("10101");
    auto room = guardian_testing::roomObject("20001", "10001");
    auto model = std::make_shared<HRHonorsViewModel>();
    model->room = room;
    auto load = [&](std::int64_t type) {
        auto outcome = std::make_shared<std::optional<bool>>();
        model->loadHonorsWithCategoryType(type, [outcome](const HRHonorsViewModel::List&) { *outcome = true; },
                                          [outcome](const base::Error&) { *outcome = false; });
        EXPECT_TRUE(until([&] { return outcome->has_value(); }));
        return outcome->value_or(false);
    };
    ASSERT_TRUE(load(1));
    const auto& week = model->weekHonors();
    ASSERT_EQ(week.size(), 30u);
    for (std::size_t i = 0; i < week.size(); ++i) EXPECT_EQ(*week[i]->rank, static_cast<double>(i + 1));
    EXPECT_EQ(week[0]->nickName->utf8(), "看客老王");
    EXPECT_EQ(week[0]->coins->utf8(), "1234567");
    ASSERT_TRUE(load(2));
    ASSERT_TRUE(load(5));
    for (const auto& e : model->activeHonors()) EXPECT_FALSE(e->nickName->utf8().empty());
    EXPECT_EQ(model->activeHonors()[0]->coins->utf8(), "1200");
    // The same board as a bare array and as {"data"}.
    for (const char* shape : {"array", "data"}) {
        post(*standIn_, "__test/honor/board",
             std::string(R"({"rid":"20001","board":"screen","shape":")") + shape +
                 R"(","entries":[{"rank":2,"nickName":"b","coins":5},{"rank":1,"nickName":"a","coins":9}]})");
        ASSERT_TRUE(load(2));
        ASSERT_EQ(model->currentRoomHonors().size(), 2u);
        EXPECT_EQ(model->currentRoomHonors()[0]->nickName->utf8(), "a");
    }
    // Garbage and a failed reload call the error block and keep the board.
    post(*standIn_, "__test/honor/board", R"({"rid":"20001","board":"screen","shape":"garbage","entries":[]})");
    EXPECT_FALSE(load(2));
    post(*standIn_, "__test/fault", R"({"path":"v2/show/20001/top/week","mode":"status","count":1})");
    EXPECT_FALSE(load(1));
    EXPECT_EQ(model->currentRoomHonors().size(), 2u);
    EXPECT_EQ(model->honorsWithCategoryType(1)->size(), 30u);
    EXPECT_EQ(model->honorsWithCategoryType(3), nullptr);
    // No board 3, and no request for a room id that is not decimal.
    int calls = 0;
    model->loadHonorsWithCategoryType(3, [&](const auto&) { ++calls; }, [&](const auto&) { ++calls; });
    EXPECT_EQ(calls, 0);
    for (const char* id : {"20001/../x", "", "99999999999999999999"}) {
        model->room = guardian_testing::roomObject("20001", "10001");
        model->room->roomInfoObject->roomID = base::String::make(id);
        std::optional<std::string> refused;
        model->loadHonorsWithCategoryType(1, [&](const auto&) {}, [&](const base::Error&) { refused = "refused"; });
        EXPECT_EQ(refused, "refused") << id;
    }
}

} // namespace
