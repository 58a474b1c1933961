// The recharge pieces that need no server: packages and prices, Base64 of
// receipts, the product order, Alipay result codes and the kept records.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Recharge/InAlipayPurchasesManager.h"
#include "app/Recharge/InAppPurchasesManager.h"
#include "app/Recharge/PurchasesRequestManager.h"
#include "app/Recharge/QVRechargeObject.h"
#include "app/Recharge/RechargeNotifications.h"
#include "app/Recharge/RechargeRecords.h"
#include "platform/base/Array.h"
#include "platform/base/Base64.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/outside/StoreKit.h"

namespace {

base::ObjectPtr json(const std::string& text) { return *base::Json::parse(text); }

TEST(RechargeObject, PackagesReadCoinsAndRmbWithDefaults) {
    struct Case {
        const char* json;
        std::int64_t coins;
        double price;
    };
    const Case cases[] = {
        {R"({"coins":6000,"rmb":6})", 6000, 6.0},
        {R"({"coins":1000})", 1000, 0.0},
        {R"({"rmb":30})", 0, 30.0},
        {R"({"coins":"98000","rmb":"98"})", 98000, 98.0},
        {R"({"coins":100,"rmb":0.1})", 100, static_cast<double>(0.1f)},
        {R"([1,2])", 0, 0.0},
    };
    for (const auto& c : cases) {
        QVRechargeObject package(json(c.json));
        EXPECT_EQ(package.coins, c.coins) << c.json;
        EXPECT_EQ(package.price, c.price) << c.json;
    }
}

TEST(RechargeObject, OrderPricesAreSentWithSixDecimals) {
    EXPECT_EQ(PurchasesRequestManager::priceText(6), "6.000000");
    EXPECT_EQ(PurchasesRequestManager::priceText(static_cast<double>(0.1f)), "0.100000");
    EXPECT_EQ(PurchasesRequestManager::priceText(588), "588.000000");
}

TEST(RechargeReceipt, Base64MatchesTheStandardAlphabetAndPadding) {
    auto encode = [](const std::string& text) {
        return InAppPurchasesManager::encode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    EXPECT_EQ(encode("abc"), "YWJj");
    EXPECT_EQ(encode("a"), "YQ==");
    EXPECT_EQ(encode("ab"), "YWI=");
    EXPECT_EQ(encode(""), "");
    // A large receipt: 4 * ceil(n / 3) characters, no line breaks, and it
    // decodes back (linear work: one pass over a megabyte).
    std::string big(1 << 20, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131 + 7) & 0xff);
    auto text = encode(big);
    EXPECT_EQ(text.size(), 4 * ((big.size() + 2) / 3));
    EXPECT_EQ(text.find('\n'), std::string::npos);
    auto back = base::base64Decode(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::string(back->begin(), back->end()), big);
}

TEST(RechargeProducts, ProductsArriveSortedByWholeUnitPrice) {
    std::vector<std::string> order;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        std::string(kProductsLoadedNotification), nullptr, [&](const base::Notification& note) {
            auto list = base::as<base::Array>(note.object);
            ASSERT_TRUE(list);
            for (const auto& item : *list) order.push_back(std::dynamic_pointer_cast<outside::Product>(item)->productIdentifier);
        });
    auto product = [](const char* id, const char* price) {
        auto p = std::make_shared<outside::Product>();
        p->productIdentifier = id;
        p->price = price;
        return p;
    };
    InAppPurchasesManager::shareInstance().productsRequestDidReceiveResponse(
        {product("twelve", "12"), product("six", "6"), product("ninety-eight", "98")}, {"gone"});
    EXPECT_EQ(order, (std::vector<std::string>{"six", "twelve", "ninety-eight"}));
    order.clear();
    InAppPurchasesManager::shareInstance().productsRequestDidReceiveResponse({}, {});
    EXPECT_TRUE(order.empty()) << "an empty list is posted too";
    EXPECT_EQ(InAppPurchasesManager::getProductPrice(*product("x", "6.00")), "6");
}

TEST(RechargeOrders, AlipayResultCodes) {
    using Action = InAlipayPurchasesManager::ResultAction;
    const std::pair<int, Action> cases[] = {{9000, Action::Poll}, {8000, Action::Poll}, {6004, Action::Poll},
                                            {1234, Action::Poll},  {4000, Action::Failed}, {6001, Action::Cancelled}};
    for (const auto& [code, action] : cases) EXPECT_EQ(InAlipayPurchasesManager::actionForResultStatus(code), action) << code;
}

class RechargeRecordsTest : public ::testing::Test {
protected:
    base::testing::ScopedDataRoot root_;
};

TEST_F(RechargeRecordsTest, RecordsRoundTripPrivatelyPerUser) {
    RechargeRecordSet set;
    set.store["1000000001"] = {"com.quenvar.coins.6", 1700000000000, "", ""};
    set.store["1000000002"] = {"com.quenvar.coins.30", 1700000000001, "RECEIPT_INVALID", ""};
    set.orders["700000001"] = {"alipay", 6, 1700000000002};
    ASSERT_TRUE(RechargeRecords::save("10101", set));
    auto back = RechargeRecords::load("10101");
    ASSERT_EQ(back.store.size(), 2u);
    EXPECT_EQ(back.store["1000000002"].setAside, "RECEIPT_INVALID");
    EXPECT_EQ(back.store["1000000001"].pid, "com.quenvar.coins.6");
    EXPECT_EQ(back.orders["700000001"].channel, "alipay");
    EXPECT_EQ(back.orders["700000001"].price, 6);
    EXPECT_TRUE(RechargeRecords::load("10102").store.empty()) << "another user's folder";
    auto perms = std::filesystem::status(RechargeRecords::fileFor("10101")).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(RechargeRecords::save("../10101", set)) << "only digits name a folder";
}

TEST_F(RechargeRecordsTest, DamagedOrForeignFilesAreSetAsideNotTrusted) {
    const std::vector<std::string> damaged = {
        R"({"version":1,"store":{"1":{"pid":"p","ti)",                // truncated
        R"({"version":9,"store":{},"orders":{}})",                      // a later format
        R"({"receipts":["x"]})",                                        // foreign
        R"({"version":1,"store":{"1":"x"},"orders":{}})",               // a record of the wrong kind
        std::string("\x89PNG\r\n\x1a\n", 8),
    };
    for (const auto& bytes : damaged) {
        const int before = RechargeRecords::damagedFilesSetAside();
        const std::filesystem::path file = RechargeRecords::fileFor("10101");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        EXPECT_TRUE(RechargeRecords::load("10101").store.empty());
        EXPECT_EQ(RechargeRecords::damagedFilesSetAside(), before + 1);
        EXPECT_FALSE(std::filesystem::exists(file)) << "moved aside, not overwritten";
    }
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(RechargeRecords::fileFor("10101")).parent_path()))
        aside += entry.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(aside, damaged.size());
}

} // namespace
