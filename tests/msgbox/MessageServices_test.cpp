// The message services against the stand-in and real SQLite files: pulls and
// read marks, history and deletions, dynamic messages, sessions and badges,
// bad replies and a damaged file. The user's stores are opened by the
// persistence root, which makes the three services as the app does.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/MessageBox/Services/QVDynamicMessageService.h"
#include "app/MessageBox/Services/QVMessageCenterSessionService.h"
#include "app/MessageBox/Services/QVRemindMessageService.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/NetWork/MQTT/QVMQTTEventItems.h"
#include "app/NetWork/MQTT/QVMQTTManager.h"
#include "platform/base/Array.h"
#include "platform/base/Class.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/MqttClient.h"
#include "platform/net/IoThread.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using Kind = QVAppPersistence::ServiceKind;
using Ids = std::vector<std::int64_t>;
constexpr const char* kUser = "10101";
constexpr auto kWait = 90s;

struct Posted {
    std::string name;
    base::ObjectPtr object;
    std::shared_ptr<const base::Dictionary> info;
};

std::int64_t numberIn(const std::shared_ptr<const base::Dictionary>& info, std::string_view key) {
    auto number = info ? base::as<base::Number>(info->objectForKey(key)) : nullptr;
    return number ? number->longLongValue() : -1;
}

std::string textIn(const std::shared_ptr<const base::Dictionary>& info, std::string_view key) {
    auto value = info ? info->objectForKey(key) : nullptr;
    if (auto text = base::as<base::String>(value)) return text->utf8();
    if (auto number = base::as<base::Number>(value)) return number->stringValue();
    return {};
}

std::shared_ptr<QVMessgePersistenceObject> message(std::uint64_t type, std::int64_t id, bool read = false,
                                                   std::int64_t time = 0) {
    auto made = std::dynamic_pointer_cast<QVMessgePersistenceObject>(
        QVMessgePersistenceObject::classForMsgType(type)->createInstance());
    made->messageId = id;
    made->timeStamp = time ? time : 1'700'000'000'000 + id;
    made->isReaded = read ? 1 : 0;
    made->messageDetail = base::String::make("消息" + std::to_string(id));
    made->content = base::String::make("{\"id\":" + std::to_string(id) + "}");
    return made;
}

// Newest first, as the server lists them.
QVRemindMessageService::Messages batch(std::uint64_t type, std::int64_t newest, std::int64_t oldest) {
    QVRemindMessageService::Messages list;
    for (std::int64_t id = newest; id >= oldest; --id) list.push_back(message(type, id));
    return list;
}

class MessageServices : public ::testing::Test {
protected:
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        session_->signInAs(kUser);
        auto& center = base::NotificationCenter::defaultCenter();
        for (std::string_view name :
             {kMessageCenterNewMessagesNotification, kMessageCenterUnReadCountNotification,
              kMessageCenterSessionDeletedNotification, kDynamicNewMessagesRecieveNotification,
              kDynamicMesssageUnReadCountNotification, kMessageCenterTotalUnReadRemindNotification}) {
            center.addObserver(this, std::string(name), nullptr, [this](const base::Notification& n) {
                posted_.push_back({n.name, n.object, n.userInfo});
            });
        }
    }
    void TearDown() override {
        base::NotificationCenter::defaultCenter().removeObserver(this);
        root_.reset();
        session_.reset();
        standIn_.reset();
    }
    void open(const char* user = kUser) {
        root_ = std::make_unique<QVAppPersistence>(base::NotificationCenter::defaultCenter());
        ASSERT_TRUE(root_->switchToUser(user));
        ASSERT_TRUE(remind() && dynamic() && sessions());
        sessions()->setMessageServices(remind(), dynamic());
    }
    std::filesystem::path folder() const { return root_->userFolder(); }
    // Closes the user's stores and waits until no service is left: work queued
    // before the close may still be writing its file.
    void closeStores() {
        const std::vector<std::weak_ptr<void>> services{remind(), dynamic(), sessions()};
        root_.reset();
        ASSERT_TRUE(testing_support::runUntil(
            [&] { return std::all_of(services.begin(), services.end(), [](const auto& s) { return s.expired(); }); },
            kWait));
    }

    std::shared_ptr<QVRemindMessageService> remind() const {
        return root_->serviceAs<QVRemindMessageService>(Kind::RemindMessage);
    }
    std::shared_ptr<QVDynamicMessageService> dynamic() const {
        return root_->serviceAs<QVDynamicMessageService>(Kind::DynamicMessage);
    }
    std::shared_ptr<QVMessageCenterSessionService> sessions() const {
        return root_->serviceAs<QVMessageCenterSessionService>(Kind::MessageCenterSession);
    }

    std::string raw(const std::string& method, const std::string& path, const std::string& json = {}) const {
        static auto io = net::IoThread::create("msgbox-test-http");
        net::HttpExchangeRequest request;
        request.method = method;
        request.host = "127.0.0.1";
        request.port = static_cast<std::uint16_t>(standIn_->port());
        request.target = "/" + path;
        request.body = json;
        if (!json.empty()) request.headers.emplace_back("Content-Type", "application/json");
        request.timeout = std::chrono::seconds(60);
        std::promise<std::string> reply;
        auto future = reply.get_future();
        auto running = net::HttpExchange::start(io, std::move(request), [&reply](net::HttpExchangeResponse response) {
            reply.set_value(response.status == 200 ? response.body : std::string());
        });
        return future.get();
    }
    std::shared_ptr<base::Dictionary> data(const std::string& method, const std::string& path,
                                           const std::string& json = {}) const {
        auto parsed = base::Json::parse(raw(method, path, json));
        auto reply = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto response = reply ? reply->objectForKeyAs<base::Dictionary>("response") : nullptr;
        return response ? response->objectForKeyAs<base::Dictionary>("data") : nullptr;
    }
    void fault(const std::string& json) const { ASSERT_FALSE(raw("POST", "__test/fault", json).empty()); }
    Ids add(const std::string& kind, int count, const std::string& extra = {}) const {
        auto added = data("POST", "__test/msg/add",
                          "{\"uid\":" + std::string(kUser) + ",\"msgType\":" + kind + ",\"count\":" +
                              std::to_string(count) + extra + "}");
        Ids ids;
        if (auto list = added ? added->objectForKeyAs<base::Array>("ids") : nullptr)
            for (const auto& id : *list) ids.push_back(base::as<base::Number>(id)->longLongValue());
        return ids;
    }
    // The user's message requests on `path`, in order, with their queries.
    std::vector<std::shared_ptr<base::Dictionary>> actions(const std::string& path) const {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto state = data("GET", "__test/room/state");
        if (auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr)
            for (const auto& entry : *list)
                if (auto action = base::as<base::Dictionary>(entry); action && textIn(action, "action") == path)
                    out.push_back(action);
        return out;
    }
    static std::string query(const std::shared_ptr<base::Dictionary>& action, std::string_view key) {
        return textIn(action ? action->objectForKeyAs<base::Dictionary>("query") : nullptr, key);
    }
    // Requests the stand-in took on a path, faulted ones included.
    std::int64_t requests(const std::string& path) const {
        auto parsed = base::Json::parse(raw("GET", "__test/requests?path=" + path));
        auto reply = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
        auto number = reply ? base::as<base::Number>(reply->objectForKey("count")) : nullptr;
        return number ? number->longLongValue() : -1;
    }
    std::size_t requestsWith(const std::string& path, std::string_view key, const std::string& value) const {
        return std::ranges::count_if(actions(path), [&](const auto& a) { return query(a, key) == value; });
    }

    Ids stored(std::uint64_t type) const {
        Ids ids;
        auto found = remind()->findObjectsByClass(*QVMessgePersistenceObject::classForMsgType(type),
                                                  "order by message_id asc");
        if (found)
            for (const auto& object : *found)
                ids.push_back(std::static_pointer_cast<QVMessgePersistenceObject>(object)->messageId);
        return ids;
    }
    Ids storedDynamic() const {
        Ids ids;
        auto found = dynamic()->findObjectsByClass<QVDynamicMessagePersistenceObject>("order by message_id asc");
        if (found)
            for (const auto& object : *found) ids.push_back(object->messageId);
        return ids;
    }
    void store(std::uint64_t type, std::int64_t from, std::int64_t to, std::int64_t readUpTo = 0) const {
        std::vector<base::ObjectPtr> rows;
        for (std::int64_t id = from; id <= to; ++id) rows.push_back(message(type, id, id <= readUpTo));
        ASSERT_TRUE(remind()->saveOrUpdateObjects(rows));
    }
    void saveBatch(const QVRemindMessageService::Messages& items, std::uint64_t type, std::int64_t cursor) const {
        auto done = std::make_shared<std::atomic<bool>>(false);
        remind()->saveNewRemindMessage(items, type, cursor, [done] { *done = true; });
        ASSERT_TRUE(testing_support::runUntil([&] { return done->load(); }, kWait));
        testing_support::runMainQueueDry();
    }
    std::vector<Posted> posts(std::string_view name) const {
        std::vector<Posted> out;
        for (const auto& post : posted_)
            if (post.name == name) out.push_back(post);
        return out;
    }
    bool waitPost(std::string_view name, std::size_t count = 1) const {
        return testing_support::runUntil([&] { return posts(name).size() >= count; }, kWait);
    }
    static Ids announced(const Posted& post) {
        Ids ids;
        if (auto list = post.info ? post.info->objectForKeyAs<base::Array>("messages") : nullptr)
            for (const auto& object : *list)
                ids.push_back(base::as<QVMessgePersistenceObject>(object)->messageId);
        return ids;
    }
    static void postNow(std::string_view name, base::ObjectPtr object = nullptr,
                        std::shared_ptr<const base::Dictionary> info = nullptr) {
        base::NotificationCenter::defaultCenter().post(std::string(name), std::move(object), std::move(info));
    }
    // A request whose answer comes after everything sent before it.
    void sentinel(std::uint64_t type, std::int64_t cursor) const {
        remind()->setMessageReaded(cursor, type, true);
        ASSERT_TRUE(testing_support::runUntil(
            [&] { return requestsWith("v1/notify/msg/cursor/update", "cursor", std::to_string(cursor)) > 0; }, kWait));
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::unique_ptr<QVAppPersistence> root_;
    std::vector<Posted> posted_;
};

// ---- pulls -------------------------------------------------------------------

TEST_F(MessageServices, AConnectionPullsTypesOneToFiveAskingTheCursorOnlyOfAnEmptyStore) {
    open();
    postNow(QVMQTTConnectedNotification);
    ASSERT_TRUE(testing_support::runUntil(
        [&] { return stored(1).size() == 2 && stored(3).size() == 1; }, kWait));
    for (const char* type : {"1", "2", "3", "4", "5"}) {
        EXPECT_EQ(requestsWith("v1/notify/msg/cursor/get", "msgType", type), 1u) << type;
        ASSERT_TRUE(testing_support::runUntil(
            [&] { return requestsWith("v1/notify/msg/get", "msgType", type) == 1; }, kWait)) << type;
    }
    // The gift pull asked from the read cursor the server gave (1).
    auto gets = actions("v1/notify/msg/get");
    auto gift = std::ranges::find_if(gets, [](const auto& a) { return query(a, "msgType") == "1"; });
    EXPECT_EQ(query(*gift, "cursor"), "1");
    EXPECT_EQ(requestsWith("v1/notify/msg/get", "msgType", "7"), 0u);
    // Type 5's only message is read, at the read cursor: nothing above it to pull.
    EXPECT_TRUE(stored(5).empty());
    ASSERT_TRUE(waitPost(kMessageCenterNewMessagesNotification, 2));
    auto gifts = std::ranges::find_if(posted_, [](const Posted& p) {
        return p.name == kMessageCenterNewMessagesNotification && numberIn(p.info, "msgType") == 1;
    });
    EXPECT_EQ(announced(*gifts), (Ids{2, 3}));  // 1 is the read cursor itself: not above it
    EXPECT_EQ(numberIn(gifts->info, "unReadCount"), 2);

    // Stored now: event 14 pulls from the newest stored id, without the cursor.
    add("1", 2);
    postNow(MQTTMessageCenterNewRemindMessageRecievedNotification, base::Number::make(1));
    ASSERT_TRUE(testing_support::runUntil([&] { return stored(1) == Ids{2, 3, 4, 5}; }, kWait));
    EXPECT_EQ(requestsWith("v1/notify/msg/get", "cursor", "3"), 1u);
    EXPECT_EQ(requestsWith("v1/notify/msg/cursor/get", "msgType", "1"), 1u);
    postNow(MQTTMessageCenterNewRemindMessageRecievedNotification, base::Number::make(7));
    ASSERT_TRUE(testing_support::runUntil(
        [&] { return requestsWith("v1/notify/msg/get", "msgType", "7") == 1; }, kWait));
}

TEST_F(MessageServices, ABatchOfAHundredReplacesTheStoredHistoryAndNinetyNineDoesNot) {
    open();
    struct Case {
        std::uint64_t type;
        std::int64_t size;
        bool wipes;
    };
    for (const Case c : {Case{2, 99, false}, Case{4, 100, true}}) {
        store(c.type, 1, 5);
        saveBatch(batch(c.type, 1000 + c.size, 1001), c.type, 0);
        auto ids = stored(c.type);
        EXPECT_EQ(static_cast<std::int64_t>(ids.size()), c.size + (c.wipes ? 0 : 5)) << c.size;
        EXPECT_EQ(ids.front(), c.wipes ? 1001 : 1) << c.size;
    }
}

TEST_F(MessageServices, OldAndDeletedIdsAreNeitherStoredNorAnnounced) {
    open();
    store(3, 1, 10);
    remind()->deleteMessagesFromLocal({"12"}, 3, nullptr);
    ASSERT_TRUE(waitPost(kMessageCenterNewMessagesNotification));
    posted_.clear();
    saveBatch({message(3, 13), message(3, 12), message(3, 11), message(3, 10), message(3, 9)}, 3, 0);
    EXPECT_EQ(stored(3).back(), 13);
    EXPECT_EQ(stored(3).size(), 12u);
    auto news = posts(kMessageCenterNewMessagesNotification);
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(announced(news[0]), (Ids{11, 13}));
    // Nothing new: nothing announced, the unread count still is.
    saveBatch({message(3, 13), message(3, 2)}, 3, 0);
    EXPECT_EQ(posts(kMessageCenterNewMessagesNotification).size(), 1u);
    EXPECT_EQ(posts(kMessageCenterUnReadCountNotification).size(), 2u);
}

TEST_F(MessageServices, OnlyTheNewestThousandStay) {
    open();
    saveBatch(batch(5, 1001, 1), 5, 0);
    auto ids = stored(5);
    ASSERT_EQ(ids.size(), 1000u);
    EXPECT_EQ(ids.front(), 2);
    EXPECT_EQ(ids.back(), 1001);
    // The stand-in's side of it: 1001 messages pull as their newest 1000.
    const Ids added = add("2", 1001);
    ASSERT_EQ(added.size(), 1001u);
    remind()->loadNewRemindMessage(2);
    ASSERT_TRUE(testing_support::runUntil([&] { return stored(2).size() == 1000u; }, kWait));
    EXPECT_EQ(stored(2).front(), added[1]);
    EXPECT_EQ(stored(2).back(), added.back());
}

TEST_F(MessageServices, TheReadPositionIsTheFurtherOfPhoneAndServer) {
    open();
    struct Case {
        std::uint64_t type;
        std::int64_t server;
        std::int64_t mark;
        bool sends;
    };
    for (const Case c : {Case{1, 40, 50, true}, Case{2, 60, 60, false}}) {
        SCOPED_TRACE(c.server);
        store(c.type, 1, 70, 50);
        const std::size_t sentBefore = requestsWith("v1/notify/msg/cursor/update", "cursor", "50");
        posted_.clear();
        saveBatch({}, c.type, c.server);
        auto counts = posts(kMessageCenterUnReadCountNotification);
        std::erase_if(counts, [&](const Posted& p) { return numberIn(p.info, "msgType") != static_cast<std::int64_t>(c.type); });
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_EQ(numberIn(counts[0].info, "unReadCount"), 70 - c.mark);
        EXPECT_EQ(remind()->findLastReadedRemindMessage(c.type)->messageId, c.mark);
        sentinel(c.type, 3);
        EXPECT_EQ(requestsWith("v1/notify/msg/cursor/update", "cursor", "50") - sentBefore, c.sends ? 1u : 0u);
        EXPECT_EQ(requestsWith("v1/notify/msg/cursor/update", "cursor", "60"), 0u);
    }
}

TEST_F(MessageServices, MarkingAllReadWithNothingUnreadSendsNothingAndAPushedMarkNeverSends) {
    open();
    store(4, 1, 5, 5);
    remind()->setMessageReaded(kQVMessageCursorAll, 4, true);
    ASSERT_TRUE(waitPost(kMessageCenterUnReadCountNotification));
    EXPECT_EQ(numberIn(posts(kMessageCenterUnReadCountNotification)[0].info, "unReadCount"), 0);
    store(3, 1, 5);
    auto pushed = std::make_shared<QVMQTTEventMessageCenterReadedItem>();
    pushed->cursor = 3;
    pushed->type = 3;
    postNow(MQTTEventMessageCenterReadedNotification, pushed);
    ASSERT_TRUE(waitPost(kMessageCenterUnReadCountNotification, 2));
    EXPECT_EQ(numberIn(posts(kMessageCenterUnReadCountNotification)[1].info, "unReadCount"), 2);
    // Everything read on the phone: the newest unread goes to the server.
    remind()->setMessageReaded(kQVMessageCursorAll, 3, true);
    ASSERT_TRUE(testing_support::runUntil(
        [&] { return requestsWith("v1/notify/msg/cursor/update", "cursor", "5") == 1; }, kWait));
    EXPECT_EQ(actions("v1/notify/msg/cursor/update").size(), 1u);
    EXPECT_EQ(remind()->unReadMsgCount(3), 0);
}

// ---- history and deletion -------------------------------------------------------

TEST_F(MessageServices, HistoryComesFromTheStoreUnlessExactlyFortyOrNoneLieBelow) {
    open();
    struct Case {
        std::uint64_t type;
        std::int64_t stored;
        std::size_t delivered;
        bool asks;
    };
    for (const Case c : {Case{1, 39, 39, false}, Case{2, 40, 0, true}, Case{3, 41, 20, false}, Case{4, 0, 0, true}}) {
        SCOPED_TRACE(c.stored);
        if (c.stored) store(c.type, 1, c.stored);
        std::optional<std::size_t> page;
        remind()->loadHistoryRemindMessage(
            1000, c.type, [&](const QVRemindMessageService::Messages& list) { page = list.size(); },
            [&](const base::Error&) { page = 999; });
        ASSERT_TRUE(testing_support::runUntil([&] { return page.has_value(); }, kWait));
        EXPECT_EQ(*page, c.delivered);
        EXPECT_EQ(requestsWith("v1/notify/msg/history", "msgType", std::to_string(c.type)), c.asks ? 1u : 0u);
    }
}

TEST_F(MessageServices, APageIntoAnEmptyStoreIsStoredReadAndAnnounced) {
    open();
    const Ids added = add("4", 30);
    std::optional<std::size_t> page;
    remind()->loadHistoryRemindMessage(added[25], 4, [&](const auto& list) { page = list.size(); },
                                       [&](const base::Error&) { page = 999; });
    ASSERT_TRUE(testing_support::runUntil([&] { return page.has_value(); }, kWait));
    EXPECT_EQ(*page, 20u);
    EXPECT_EQ(stored(4), Ids(added.begin() + 5, added.begin() + 25));
    EXPECT_EQ(remind()->unReadMsgCount(4), 0);
    ASSERT_TRUE(waitPost(kMessageCenterNewMessagesNotification));
    auto news = posts(kMessageCenterNewMessagesNotification);
    EXPECT_EQ(announced(news[0]), (Ids{added[24]}));
    EXPECT_EQ(numberIn(news[0].info, "unReadCount"), 0);
}

TEST_F(MessageServices, EmptyDeletionsSucceedAtOnceWithoutARequest) {
    open();
    bool some = false;
    bool all = false;
    remind()->deleteMessages({}, 1, [&] { some = true; }, nullptr);
    remind()->deleteMessages({"1; drop", "", "-3"}, 1, [&] { some = some && true; }, nullptr);
    remind()->deleteAllMessage(2, [&] { all = true; }, nullptr);
    EXPECT_TRUE(some);
    EXPECT_TRUE(all);
    bool dynamicDone = false;
    dynamic()->deleteAllDynamicMessage([&] { dynamicDone = true; }, nullptr);
    EXPECT_TRUE(dynamicDone);
    sentinel(1, 1);
    EXPECT_TRUE(actions("v1/notify/msg/deleteBatch").empty());
    EXPECT_TRUE(actions("v1/notify/msg/deleteHistory").empty());
    EXPECT_TRUE(actions("v1/fw/msg/delete").empty());
}

TEST_F(MessageServices, DeletingTheOnlyMessageReannouncesAnEmptyPreview) {
    open();
    store(3, 1, 1);  // the stand-in's seeded system notice
    const std::int64_t only = 1;
    bool done = false;
    remind()->deleteMessages({std::to_string(only), "x1"}, 3, [&] { done = true; }, nullptr);
    ASSERT_TRUE(testing_support::runUntil([&] { return done; }, kWait));
    EXPECT_TRUE(stored(3).empty());
    auto batches = actions("v1/notify/msg/deleteBatch");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(textIn(batches[0], "taken"), "1");
    auto news = posts(kMessageCenterNewMessagesNotification);
    std::erase_if(news, [](const Posted& p) { return numberIn(p.info, "msgType") != 3; });
    ASSERT_EQ(news.size(), 1u);
    EXPECT_EQ(announced(news[0]), (Ids{0}));
    auto empty = base::as<base::Array>(news[0].info->objectForKey("messages"))->objectAtIndex(0);
    EXPECT_EQ(base::as<QVMessgePersistenceObject>(empty)->timeStamp, 0);
    EXPECT_EQ(base::as<QVMessgePersistenceObject>(empty)->messageDetailText(), "");
    EXPECT_EQ(numberIn(news[0].info, "unReadCount"), 0);
    auto state = data("GET", "__test/msg/state?uid=" + std::string(kUser));
    auto kinds = state->objectForKeyAs<base::Dictionary>("kinds");
    EXPECT_EQ(base::as<base::Array>(kinds->objectForKeyAs<base::Dictionary>("3")->objectForKey("ids"))->count(), 0u);
}

TEST_F(MessageServices, PushedDeletionsByIdsAndUpToAnIdApplyLocally) {
    open();
    store(1, 1, 10, 2);
    auto byIds = std::make_shared<QVMQTTEventMessageCenterDeleteItem>();
    byIds->type = 1;
    byIds->deletedMsgs = base::Array::make({base::Number::make(2), base::String::make("3"),
                                            base::String::make("4 or 1=1"), base::Number::make(-5)});
    postNow(MQTTMessageCenterMessagesDeletedNotification, byIds);
    ASSERT_TRUE(waitPost(kMessageCenterNewMessagesNotification));
    EXPECT_EQ(stored(1), (Ids{1, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(announced(posts(kMessageCenterNewMessagesNotification)[0]), (Ids{10}));

    auto upTo = std::make_shared<QVMQTTEventMessageCenterDeleteItem>();
    upTo->type = 1;
    upTo->deleteToMsgId = 6;
    postNow(MQTTMessageCenterMessagesDeletedNotification, upTo);
    ASSERT_TRUE(waitPost(kMessageCenterUnReadCountNotification));
    EXPECT_EQ(stored(1), (Ids{7, 8, 9, 10}));
    EXPECT_EQ(numberIn(posts(kMessageCenterUnReadCountNotification)[0].info, "unReadCount"), 4);
    upTo->deleteToMsgId = 10;
    postNow(MQTTMessageCenterMessagesDeletedNotification, upTo);
    ASSERT_TRUE(waitPost(kMessageCenterSessionDeletedNotification));
    EXPECT_TRUE(stored(1).empty());
    EXPECT_EQ(numberIn(posts(kMessageCenterSessionDeletedNotification)[0].info, "msgType"), 1);
    // Deleted up to 500 in this run: a pull bringing them back stores none.
    remind()->deleteAllMessageFromLocal(500, 1, nullptr);
    saveBatch(batch(1, 505, 495), 1, 0);
    EXPECT_EQ(stored(1), (Ids{501, 502, 503, 504, 505}));
}

// ---- bad replies and a damaged file -----------------------------------------------

TEST_F(MessageServices, GarbageAndTruncatedRepliesStoreNothingAndTheNextPullRecovers) {
    open();
    for (const char* mode : {"garbage", "truncate"}) {
        SCOPED_TRACE(mode);
        fault(std::string(R"({"path":"v1/notify/msg/get","mode":")") + mode + R"(","count":1})");
        const std::int64_t before = requests("v1/notify/msg/get");
        remind()->loadNewRemindMessage(1);
        ASSERT_TRUE(testing_support::runUntil([&] { return requests("v1/notify/msg/get") > before; }, kWait));
        sentinel(1, 1);
        EXPECT_TRUE(stored(1).empty());
    }
    remind()->loadNewRemindMessage(1);
    ASSERT_TRUE(testing_support::runUntil([&] { return stored(1).size() == 2; }, kWait));
}

TEST_F(MessageServices, ADamagedMessageFileIsSetAsideAndThePullsRefillIt) {
    const auto file = [](const std::filesystem::path& folder) { return folder / "message.sqlit"; };
    for (const char* damage : {"random", "cut"}) {
        SCOPED_TRACE(damage);
        open();
        const std::filesystem::path folder = this->folder();
        postNow(QVMQTTConnectedNotification);
        // A pull brings what is above the read cursor; the file the first
        // round refilled still holds the read gift too.
        const std::size_t gifts = std::string(damage) == "random" ? 2 : 3;
        ASSERT_TRUE(testing_support::runUntil([&] { return stored(1).size() == gifts && stored(3).size() == 1; }, kWait));
        closeStores();
        std::string bytes;
        if (std::string(damage) == "random") {
            std::mt19937 random(7);
            bytes.resize(4096);
            for (auto& byte : bytes) byte = static_cast<char>(random());
        } else {
            std::ifstream in(file(folder), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            bytes.resize(bytes.size() / 2);
        }
        std::ofstream(file(folder), std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        const auto dynamicBefore = std::filesystem::file_size(folder / "dynamicMessage.sqlit");

        open();
        EXPECT_TRUE(remind()->context()->isOpen());
        std::ifstream kept(folder / "message.sqlit.damaged", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), bytes);
        EXPECT_EQ(std::filesystem::file_size(folder / "dynamicMessage.sqlit"), dynamicBefore);
        postNow(QVMQTTConnectedNotification);
        // The refill asks from the start: the read gift and the read anchor
        // message come back too, read up to the server's cursors.
        ASSERT_TRUE(testing_support::runUntil(
            [&] { return stored(1).size() == 3 && stored(3).size() == 1 && stored(5).size() == 1; }, kWait));
        EXPECT_EQ(remind()->unReadMsgCount(1), 2);
        EXPECT_EQ(remind()->unReadMsgCount(5), 0);
        closeStores();
    }
}

// ---- dynamic messages ---------------------------------------------------------------

TEST_F(MessageServices, DynamicPullsCapsAndHistoryPages) {
    open();
    postNow(MQTTEventNewDynamicMessageReceivedNotification);
    // The two unread above the server's read cursor.
    ASSERT_TRUE(testing_support::runUntil([&] { return storedDynamic() == Ids{3, 4}; }, kWait));
    EXPECT_EQ(actions("v1/fw/msg/cursor").size(), 1u);
    ASSERT_TRUE(waitPost(kDynamicNewMessagesRecieveNotification));
    EXPECT_EQ(numberIn(posts(kDynamicNewMessagesRecieveNotification)[0].info, "unReadCount"), 2);

    // A second pull cancels the one still waiting.
    fault(R"({"path":"v1/fw/msg/news","mode":"delay","ms":2000,"count":1})");
    dynamic()->requestNewDynamicMessage(0);
    auto first = dynamic()->loadNewDynamicMessageRequest();
    dynamic()->requestNewDynamicMessage(0);
    EXPECT_TRUE(first->isCancelled());
    EXPECT_FALSE(dynamic()->loadNewDynamicMessageRequest()->isCancelled());

    // The generator's 1052 items, ids 1051 down to 0, leave 52 to 1051.
    QVDynamicMessageService::Messages items;
    for (std::int64_t id = 1051; id >= 0; --id) {
        auto item = std::make_shared<QVDynamicMessagePersistenceObject>();
        item->messageId = id;
        item->content = base::String::make("{\"btype\":2}");
        items.push_back(item);
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    dynamic()->saveNewDynamicMessages(items, [done] { *done = true; });
    ASSERT_TRUE(testing_support::runUntil([&] { return done->load(); }, kWait));
    auto ids = storedDynamic();
    ASSERT_EQ(ids.size(), 1000u);
    EXPECT_EQ(ids.front(), 52);
    EXPECT_EQ(ids.back(), 1051);
}

TEST_F(MessageServices, DynamicHistoryMarksWhetherMoreLieBelow) {
    open();
    const Ids added = add("\"dynamic\"", 30);
    // From the newest down: a full page with more below, then the seeds' last page.
    std::optional<std::size_t> page;
    auto ask = [&](std::int64_t lastId) {
        page.reset();
        dynamic()->requestHistoryDynamicMsg(lastId, [&](const auto& list) { page = list.size(); },
                                            [&](const base::Error&) { page = 999; });
        ASSERT_TRUE(testing_support::runUntil([&] { return page.has_value(); }, kWait));
    };
    ask(added.back());
    EXPECT_EQ(*page, 20u);
    auto oldest = dynamic()->findFirstDynamicMessage();
    EXPECT_TRUE(oldest->hasMore);
    EXPECT_EQ(oldest->isReaded, 1);
    ask(oldest->messageId);
    oldest = dynamic()->findFirstDynamicMessage();
    EXPECT_EQ(oldest->messageId, 1);
    EXPECT_FALSE(oldest->hasMore);
    // The 39 / 40 / 41 rule of the list opened from the tab.
    std::optional<std::size_t> local;
    dynamic()->loadHistoryDynamicMessageFromCenter(
        added.back(), [&](const auto& list) { local = list.size(); }, nullptr);
    ASSERT_TRUE(testing_support::runUntil([&] { return local.has_value(); }, kWait));
    EXPECT_EQ(*local, storedDynamic().size() - (storedDynamic().size() >= 41 ? storedDynamic().size() - 20 : 0));
}

// ---- sessions ---------------------------------------------------------------------

std::shared_ptr<base::Dictionary> newMessages(std::uint64_t type, std::int64_t unread,
                                              std::shared_ptr<QVMessgePersistenceObject> newest) {
    return base::Dictionary::make({{"messages", base::Array::make({std::move(newest)})},
                                   {"msgType", base::Number::make(static_cast<unsigned long long>(type))},
                                   {"unReadCount", base::Number::make(static_cast<long long>(unread))}});
}

TEST_F(MessageServices, SessionsFollowTheAnnouncementsAndSumIntoTheBadge) {
    open();
    postNow(kMessageCenterNewMessagesNotification, nullptr, newMessages(3, 2, message(3, 9, false, 1234)));
    ASSERT_TRUE(waitPost(kMessageCenterTotalUnReadRemindNotification));
    auto three = sessions()->findMessageSession(3);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->unReadCount, 2);
    EXPECT_EQ(three->contentDetailText(), "消息9");
    EXPECT_EQ(three->timestamp, 1234);
    EXPECT_EQ(three->remindType, 2u);
    auto total = posts(kMessageCenterTotalUnReadRemindNotification).back();
    EXPECT_EQ(numberIn(total.info, "remindCount"), 0);
    EXPECT_EQ(numberIn(total.info, "hasLightRemind"), 1);

    // A later message without a time keeps the session's.
    postNow(kMessageCenterNewMessagesNotification, nullptr, newMessages(3, 3, message(3, 10, false, -1)));
    ASSERT_TRUE(waitPost(kMessageCenterTotalUnReadRemindNotification, 2));
    auto noTime = message(3, 11);
    noTime->timeStamp = 0;
    postNow(kMessageCenterNewMessagesNotification, nullptr, newMessages(3, 4, noTime));
    ASSERT_TRUE(waitPost(kMessageCenterTotalUnReadRemindNotification, 3));
    EXPECT_EQ(sessions()->findMessageSession(3)->timestamp, 1234);
    EXPECT_EQ(sessions()->findMessageSession(3)->unReadCount, 4);

    // The number counts 1, 4 and 99999; the others only light the dot.
    postNow(kMessageCenterNewMessagesNotification, nullptr, newMessages(1, 5, message(1, 1)));
    postNow(kMessageCenterNewMessagesNotification, nullptr, newMessages(4, 7, message(4, 1)));
    postNow(kMessageCenterNewMessagesNotification, nullptr, newMessages(7, 1, message(7, 1)));
    ASSERT_TRUE(waitPost(kMessageCenterTotalUnReadRemindNotification, 6));
    postNow(kDynamicNewMessagesRecieveNotification, nullptr,
            base::Dictionary::make({{"messages", base::Array::make({mapDynamicMessages(*base::Json::parse(
                                                    R"([{"id":"3","content":{"body":"赞了你","tt":99}}])"))[0]})},
                                    {"unReadCount", base::Number::make(2)}}));
    ASSERT_TRUE(waitPost(kMessageCenterTotalUnReadRemindNotification, 7));
    total = posts(kMessageCenterTotalUnReadRemindNotification).back();
    EXPECT_EQ(numberIn(total.info, "remindCount"), 5 + 7 + 2);
    EXPECT_EQ(numberIn(total.info, "hasLightRemind"), 1);
    EXPECT_EQ(sessions()->findMessageSession(99999)->contentDetailText(), "赞了你");
    EXPECT_EQ(sessions()->findMessageSession(99999)->timestamp, 99);
    // Newest time first.
    auto all = sessions()->loadSessions();
    ASSERT_EQ(all.size(), 5u);
    EXPECT_TRUE(std::ranges::is_sorted(all, std::ranges::greater{}, [](const auto& s) { return s->timestamp; }));

    // Reading every unread of the dot's sessions leaves the number only.
    for (std::uint64_t type : {3, 7})
        postNow(kMessageCenterUnReadCountNotification, nullptr,
                base::Dictionary::make({{"unReadCount", base::Number::make(0)},
                                        {"msgType", base::Number::make(static_cast<unsigned long long>(type))}}));
    ASSERT_TRUE(waitPost(kMessageCenterTotalUnReadRemindNotification, 9));
    total = posts(kMessageCenterTotalUnReadRemindNotification).back();
    EXPECT_EQ(numberIn(total.info, "remindCount"), 14);
    EXPECT_EQ(numberIn(total.info, "hasLightRemind"), 0);

    // A count for a type without a session makes none and posts nothing.
    const std::size_t totals = posts(kMessageCenterTotalUnReadRemindNotification).size();
    postNow(kMessageCenterUnReadCountNotification, nullptr,
            base::Dictionary::make({{"unReadCount", base::Number::make(3)}, {"msgType", base::Number::make(5)}}));
    sessions()->updateSessions();
    ASSERT_TRUE(waitPost(kMessageCenterTotalUnReadRemindNotification, totals + 1));
    testing_support::runMainQueueDry();
    EXPECT_EQ(sessions()->findMessageSession(5), nullptr);
}

TEST_F(MessageServices, DeletingASessionGoesToTheServerThenTheStoreThenTheRow) {
    open();
    remind()->loadNewRemindMessage(1);
    ASSERT_TRUE(testing_support::runUntil([&] { return sessions()->findMessageSession(1) != nullptr; }, kWait));
    ASSERT_EQ(stored(1).size(), 2u);
    bool done = false;
    sessions()->deleteSession(1, [&] { done = true; }, [&](const base::Error&) { ADD_FAILURE() << "refused"; });
    ASSERT_TRUE(testing_support::runUntil([&] { return done; }, kWait));
    auto histories = actions("v1/notify/msg/deleteHistory");
    ASSERT_EQ(histories.size(), 1u);
    EXPECT_EQ(query(histories[0], "id"), std::to_string(3));
    EXPECT_TRUE(stored(1).empty());
    EXPECT_EQ(sessions()->findMessageSession(1), nullptr);
    testing_support::runMainQueueDry();
    auto total = posts(kMessageCenterTotalUnReadRemindNotification).back();
    EXPECT_EQ(numberIn(total.info, "remindCount"), 0);

    // The dynamic session with nothing stored goes at once.
    postNow(kDynamicNewMessagesRecieveNotification, nullptr,
            base::Dictionary::make({{"messages", base::Array::make({mapDynamicMessages(*base::Json::parse(
                                                    R"([{"id":"8","content":"{\"body\":\"x\"}"}])"))[0]})},
                                    {"unReadCount", base::Number::make(1)}}));
    ASSERT_TRUE(testing_support::runUntil([&] { return sessions()->findMessageSession(99999) != nullptr; }, kWait));
    ASSERT_TRUE(storedDynamic().empty());
    bool dynamicDone = false;
    sessions()->deleteSession(99999, [&] { dynamicDone = true; }, nullptr);
    ASSERT_TRUE(testing_support::runUntil([&] { return dynamicDone; }, kWait));
    EXPECT_EQ(sessions()->findMessageSession(99999), nullptr);
    EXPECT_TRUE(actions("v1/fw/msg/delete").empty());
}

// A burst of pushed notices, each announced by its own event 14: every notice
// is stored and announced once and the pulls are at most one per event, so
// the work grows with the burst and not with its square.
TEST_F(MessageServices, ABurstOfPushesCostsInProportionToIt) {
    open();
    add("4", 1);
    postNow(MQTTMessageCenterNewRemindMessageRecievedNotification, base::Number::make(4));
    ASSERT_TRUE(testing_support::runUntil([&] { return stored(4).size() == 1; }, kWait));
    ASSERT_TRUE(waitPost(kMessageCenterNewMessagesNotification));
    for (int burst : {20, 40}) {
        posted_.clear();
        const auto pullsBefore = requestsWith("v1/notify/msg/get", "msgType", "4");
        const auto before = stored(4);
        Ids added;
        for (int i = 0; i < burst; ++i) {
            const auto one = add("4", 1);
            added.insert(added.end(), one.begin(), one.end());
            postNow(MQTTMessageCenterNewRemindMessageRecievedNotification, base::Number::make(4));
        }
        ASSERT_TRUE(testing_support::runUntil([&] { return stored(4).size() == before.size() + added.size(); }, kWait));
        sentinel(4, added.back());
        testing_support::runMainQueueDry();
        Ids announcedIds;
        for (const auto& post : posts(kMessageCenterNewMessagesNotification))
            if (numberIn(post.info, "msgType") == 4)
                for (auto id : announced(post)) announcedIds.push_back(id);
        std::ranges::sort(announcedIds);
        EXPECT_EQ(announcedIds, added) << "each notice announced once";
        const auto all = stored(4);
        EXPECT_EQ(std::set<std::int64_t>(all.begin(), all.end()).size(), all.size()) << "each stored once";
        EXPECT_LE(requestsWith("v1/notify/msg/get", "msgType", "4") - pullsBefore, static_cast<std::size_t>(burst));
    }
}

// Notices stored by a process that ended before writing their session: the
// next listing of the sessions gives the type its session back.
TEST_F(MessageServices, StoredNoticesWithoutTheirSessionGetItBack) {
    open();
    store(2, 1, 5, 3);
    // A dynamic message kept in its own file while the sessions' file was made afresh.
    auto activity = std::make_shared<QVDynamicMessagePersistenceObject>();
    activity->messageId = 7;
    activity->content = base::String::make(
        R"({"id":"7","btype":8,"status":1,"template":1,"content":{"nn":"观众甲","body":"赞了你的动态","tt":1700000000007}})");
    ASSERT_TRUE(dynamic()->saveOrUpdateObject(*activity));
    ASSERT_FALSE(sessions()->findMessageSession(2));
    sessions()->updateSessions();
    const auto dynamicType = QVMessageSessionPersistenceObject::kDynamicSessionType;
    ASSERT_TRUE(testing_support::runUntil(
        [&] { return sessions()->findMessageSession(2) && sessions()->findMessageSession(dynamicType); }, kWait));
    auto session = sessions()->findMessageSession(2);
    EXPECT_EQ(session->unReadCount, 2);
    EXPECT_EQ(session->contentDetailText(), "消息5");
    EXPECT_EQ(session->timestamp, 1'700'000'000'000 + 5);
    auto dynamicSession = sessions()->findMessageSession(dynamicType);
    EXPECT_EQ(dynamicSession->unReadCount, 1);
    EXPECT_EQ(dynamicSession->contentDetailText(), "赞了你的动态");
    EXPECT_EQ(dynamicSession->timestamp, 1'700'000'000'007);
    EXPECT_FALSE(sessions()->findMessageSession(4)) << "no notices, no session";
}

TEST_F(MessageServices, AfterCloseNothingIsPostedNorCalledAlsoFromQueuedWork) {
    open();
    int calls = 0;
    sessions()->setUpdateBlock([&](const auto&) { ++calls; });
    sessions()->updateSessions();
    ASSERT_TRUE(testing_support::runUntil([&] { return calls == 1; }, kWait));
    posted_.clear();
    // Held past the close, so their queued work still runs.
    auto remindService = remind();
    auto dynamicService = dynamic();
    auto sessionService = sessions();
    sessionService->updateSessions();
    dynamicService->requestAndNotifyUnReadDynamicMessageFromLocal();
    remindService->setMessageReaded(5, 1, false);
    root_->close();
    auto flushed = std::make_shared<std::atomic<int>>(0);
    remindService->saveNewRemindMessage({}, 1, 0, [flushed] { ++*flushed; });
    dynamicService->saveNewDynamicMessages({}, [flushed] { ++*flushed; });
    ASSERT_TRUE(testing_support::runUntil([&] { return flushed->load() == 2; }, kWait));
    testing_support::runMainQueueDry();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(posted_.empty());
}

// ---- the real broker ----------------------------------------------------------------

TEST_F(MessageServices, PushedNoticesArriveThroughTheBrokerOnceEachAlsoAcrossARestart) {
    QVMQTTManager::setReconnectPolicyForTesting(net::MqttReconnectPolicy{100ms, 200ms, 1000ms});
    int connections = 0;
    auto counting = base::NotificationCenter::defaultCenter().addObserver(
        std::string(QVMQTTConnectedNotification), nullptr, [&](const base::Notification&) { ++connections; });
    open();
    auto manager = QVMQTTManager::shareInstance();
    manager->startUp();
    ASSERT_TRUE(testing_support::runUntil([&] { return stored(1).size() == 2 && stored(3).size() == 1; }, kWait))
        << standIn_->log();

    // 120 service notices with a push: one pull, stored and announced once each.
    posted_.clear();
    Ids expected = add("4", 120, ",\"push\":true");
    ASSERT_EQ(expected.size(), 120u);
    ASSERT_TRUE(testing_support::runUntil([&] { return stored(4) == expected; }, kWait));
    auto news = [&] {
        auto list = posts(kMessageCenterNewMessagesNotification);
        std::erase_if(list, [](const Posted& p) { return numberIn(p.info, "msgType") != 4; });
        return list;
    };
    ASSERT_TRUE(testing_support::runUntil([&] { return !news().empty(); }, kWait));
    testing_support::runMainQueueDry();
    ASSERT_EQ(news().size(), 1u);
    EXPECT_EQ(announced(news()[0]), expected);

    // The broker restarts while a pull waits: the next connection pulls the rest, no id twice.
    fault(R"({"path":"v1/notify/msg/get","mode":"delay","ms":1500,"count":1})");
    const Ids more = add("4", 5, ",\"push\":true");
    const int before = connections;
    ASSERT_FALSE(raw("POST", "__test/broker/restart", "{}").empty());
    const Ids later = add("4", 3);
    expected.insert(expected.end(), more.begin(), more.end());
    expected.insert(expected.end(), later.begin(), later.end());
    ASSERT_TRUE(testing_support::runUntil([&] { return connections > before && stored(4) == expected; }, kWait))
        << stored(4).size();
    manager->forceClose();
    QVMQTTManager::setReconnectPolicyForTesting(std::nullopt);
}

}  // namespace
