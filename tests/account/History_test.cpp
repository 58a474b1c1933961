// The login history as the login manager and the login screen see it: three
// items at most, sorted by moment, the same through fresh store objects, and
// damaged stored elements skipped.

#include <gtest/gtest.h>

#include "app/LoginGuide/QVLoginHistory.h"
#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"

namespace {

std::shared_ptr<QVLoginAccounHistoryItem> historyItem(const std::string& account, double at) {
    auto item = std::make_shared<QVLoginAccounHistoryItem>();
    item->accountString = base::String::make(account);
    item->nickname = base::String::make("nick-" + account);
    item->avatarURL = base::URL::URLWithString("http://127.0.0.1/img/" + account + ".png");
    item->setRefreshDate(base::Date::make(at));
    return item;
}

std::vector<std::string> accounts(const QVLoginHistory& history) {
    std::vector<std::string> result;
    for (const auto& item : history.historysWithClass<QVLoginAccounHistoryItem>()) result.push_back(item->accountString->utf8());
    return result;
}

TEST(LoginHistory, KeepsThreeSortedAndReadsBackThroughFreshObjects) {
    base::testing::ScopedDataRoot root;
    {
        QVLoginHistory history;
        EXPECT_TRUE(history.historys()->empty());
        history.insert(historyItem("a", 100));
        history.insert(historyItem("b", 300));
        history.insert(historyItem("c", 200));
        EXPECT_EQ(accounts(history), (std::vector<std::string>{"a", "c", "b"}));
        // Full: the first (oldest) goes, even for an item older than all.
        history.insert(historyItem("d", 50));
        EXPECT_EQ(accounts(history), (std::vector<std::string>{"d", "c", "b"}));
        history.insert(historyItem("e", 400));
        EXPECT_EQ(accounts(history), (std::vector<std::string>{"c", "b", "e"}));
    }
    QVLoginHistory fresh;
    EXPECT_EQ(accounts(fresh), (std::vector<std::string>{"c", "b", "e"}));
    auto items = fresh.historysWithClass<QVLoginAccounHistoryItem>();
    EXPECT_EQ(items[2]->nickname->utf8(), "nick-e");
    EXPECT_EQ(items[2]->avatarURL->absoluteString(), "http://127.0.0.1/img/e.png");
    EXPECT_EQ(items[2]->refreshDate()->timeIntervalSince1970(), 400);

    fresh.clean();
    EXPECT_FALSE(fresh.historys());
    EXPECT_FALSE(base::UserDefaults::standard().objectForKey(kQVLoginHistoryDataKey));
    fresh.insert(historyItem("f", 1));
    EXPECT_EQ(QVLoginHistory().historys()->size(), 1u);
}

TEST(LoginHistory, SkipsADamagedElement) {
    base::testing::ScopedDataRoot root;
    {
        QVLoginHistory history;
        history.insert(historyItem("a", 1));
        history.insert(historyItem("b", 2));
    }
    auto& defaults = base::UserDefaults::standard();
    auto stored = defaults.arrayForKey(kQVLoginHistoryDataKey);
    ASSERT_TRUE(stored);
    auto damaged = base::MutableArray::make();
    damaged->addObject(base::Data::make(std::string_view("not an archive at all")));
    damaged->addObject(stored->objectAtIndex(1));
    damaged->addObject(base::String::make("not even data"));
    defaults.setObject(damaged, kQVLoginHistoryDataKey);
    QVLoginHistory reread;
    EXPECT_EQ(accounts(reread), (std::vector<std::string>{"b"}));
}

} // namespace
