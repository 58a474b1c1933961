// The stored message rows, the type registry, the session's remind kinds and
// the dynamic message model, on real SQLite files.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/MessageBox/Services/QVMessageCenterSessionService.h"
#include "app/MessageBox/Services/QVRemindMessageService.h"
#include "app/MessageBox/Store/QVDynamicMessage.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/ResultSet.h"

namespace {

base::ObjectPtr parse(const std::string& json) {
    auto parsed = base::Json::parse(json);
    EXPECT_TRUE(parsed) << json;
    return parsed ? *parsed : nullptr;
}

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "<nil>"; }

struct MappingCase {
    const char* item;
    std::int64_t id;
    std::int64_t time;
    const char* detail;
};

TEST(MessageRows, AnItemBecomesAnUnreadRowWithItsWholeJsonAndItsPreview) {
    const MappingCase cases[] = {
        {R"({"id":7,"ct":1700000000123,"template":1,"content":{"c":"你收到了礼物","hu":"qv://activity/home"}})", 7,
         1700000000123, "你收到了礼物"},
        {R"({"id":8,"ct":5})", 8, 5, ""},                              // no "content"
        {R"({"id":9,"ct":6,"content":{"tt":"标题"}})", 9, 6, ""},      // no "c"
        {R"({"id":10,"content":{"c":"无时间"}})", 10, 0, "无时间"},    // no "ct"
        {R"({"id":"11","ct":"12","content":{"c":"文本的数"}})", 11, 12, "文本的数"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto items = base::Array::make({parse(c.item)});
        auto rows = mapRemindMessages(QVGiftRemindMessagePObject::classObject(), items);
        ASSERT_EQ(rows.size(), 1u);
        const auto& row = rows[0];
        EXPECT_EQ(&row->objectClass(), &QVGiftRemindMessagePObject::classObject());
        EXPECT_EQ(row->messageId, c.id);
        EXPECT_EQ(row->timeStamp, c.time);
        EXPECT_EQ(row->isReaded, 0);
        EXPECT_EQ(row->messageDetailText(), c.detail);
        // The whole item, compact, reads back as the item.
        EXPECT_EQ(row->contentText().find('\n'), std::string::npos);
        auto again = base::Json::parse(row->contentText());
        ASSERT_TRUE(again);
        EXPECT_TRUE((*again)->isEqual(*parse(c.item)));
    }
}

TEST(MessageRows, ItemsThatAreNotMessagesAreLeftOut) {
    auto items = parse(R"([{"id":1},"garbage",17,null,{"id":-4},{"id":0},{"ct":3},{"id":"1; drop"},{"id":2}])");
    auto rows = mapRemindMessages(QVSystemNotifyMessagePObject::classObject(), items);
    std::vector<std::int64_t> ids;
    for (const auto& row : rows) ids.push_back(row->messageId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{1, 2}));
    EXPECT_TRUE(mapRemindMessages(QVSystemNotifyMessagePObject::classObject(), parse(R"({"id":1})")).empty());
    EXPECT_TRUE(mapDynamicMessages(nullptr).empty());
}

TEST(MessageRows, ADynamicItemIsUnreadWithOlderMessagesBelowIt) {
    auto rows = mapDynamicMessages(parse(R"([{"id":31,"btype":8,"content":{"body":"赞了你的动态"}}])"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->messageId, 31);
    EXPECT_EQ(rows[0]->isReaded, 0);
    EXPECT_TRUE(rows[0]->hasMore);
    EXPECT_EQ(rows[0]->fid, nullptr);
    EXPECT_EQ(rows[0]->uid, nullptr);
    auto again = base::Json::parse(rows[0]->contentText());
    ASSERT_TRUE(again);
    EXPECT_TRUE((*again)->isEqual(*parse(R"({"id":31,"btype":8,"content":{"body":"赞了你的动态"}})")));
}

TEST(MessageTypeRegistry, TheSixTypesHaveTheirClassesAndNoOtherNumberHasOne) {
    const std::pair<std::uint64_t, const base::Class*> registered[] = {
        {1, &QVGiftRemindMessagePObject::classObject()},    {2, &QVAchievementRewardMessagePObject::classObject()},
        {3, &QVSystemNotifyMessagePObject::classObject()},  {4, &QVServiceRemindMessagePObject::classObject()},
        {5, &QVAnchorRelatedMessagePObject::classObject()}, {7, &QVDynamicReportPersistenceObject::classObject()},
    };
    for (const auto& [type, cls] : registered) EXPECT_EQ(QVMessgePersistenceObject::classForMsgType(type), cls) << type;
    for (std::uint64_t type : {0ull, 6ull, 8ull, 99999ull, 18446744073709551615ull})
        EXPECT_EQ(QVMessgePersistenceObject::classForMsgType(type), nullptr) << type;
    EXPECT_EQ(QVMessgePersistenceObject::classDic().size(), 6u);
    EXPECT_EQ(QVMessgePersistenceObject::classDic().at("7"), &QVDynamicReportPersistenceObject::classObject());
}

TEST(MessageSessions, TheNumberBadgeTypesAreOneFourAndTheDynamicSession) {
    const std::pair<std::uint64_t, std::uint64_t> cases[] = {{1, 1}, {4, 1}, {99999, 1}, {2, 2},
                                                             {3, 2}, {5, 2}, {7, 2},     {12345, 2}};
    for (const auto& [type, remind] : cases) {
        QVMessageSessionPersistenceObject session;
        session.setSessionType(type);
        EXPECT_EQ(session.sessionType, type);
        EXPECT_EQ(session.remindType, remind) << type;
    }
}

std::set<std::string> namesIn(QVPersistenceContext& context, const std::string& kind) {
    std::set<std::string> names;
    (void)context.executeInDatabase([&](db::Database& db) {
        auto rows = db.executeQuery("SELECT name, sql FROM sqlite_master WHERE type = ?", {kind});
        if (!rows) return;
        while (rows->next()) {
            auto sql = rows->stringForColumn("sql");
            if (kind == "index" && (!sql || sql->find("message_id") == std::string::npos)) continue;
            names.insert(rows->stringForColumn("name").value_or(""));
        }
    });
    return names;
}

std::set<std::string> tablesIndexedOnMessageId(QVPersistenceContext& context) {
    std::set<std::string> tables;
    (void)context.executeInDatabase([&](db::Database& db) {
        auto rows = db.executeQuery(
            "SELECT m.name FROM sqlite_master m, pragma_index_list(m.name) l, pragma_index_info(l.name) i "
            "WHERE m.type = 'table' AND i.name = 'message_id'");
        if (!rows) return;
        while (rows->next()) tables.insert(rows->stringForColumn("name").value_or(""));
    });
    return tables;
}

TEST(MessageFile, TheSevenTablesAndTheirIndicesExistOnceTheServicesAreMade) {
    base::testing::TempFolder folder;
    auto context = QVPersistenceContext::initWithDbFilePath(folder.path() / "message.sqlit");
    auto remind = QVRemindMessageService::initWithContext(context);
    auto sessions = QVMessageCenterSessionService::initWithContext(context);
    const std::set<std::string> typeTables = {"gift_remind_message_p_object",        "achievement_reward_message_p_object",
                                              "system_notify_message_p_object",      "service_remind_message_p_object",
                                              "anchor_related_message_p_object",     "dynamic_report_persistence_object"};
    auto tables = namesIn(*context, "table");
    for (const auto& table : typeTables) EXPECT_TRUE(tables.contains(table)) << table;
    EXPECT_TRUE(tables.contains("message_session_persistence_object"));
    EXPECT_EQ(tablesIndexedOnMessageId(*context), typeTables);
    // The columns, in the rows' order after the key.
    std::vector<std::string> columns;
    (void)context->executeInDatabase([&](db::Database& db) {
        auto rows = db.executeQuery("SELECT name FROM pragma_table_info('system_notify_message_p_object') ORDER BY cid");
        while (rows && rows->next()) columns.push_back(rows->stringForColumn("name").value_or(""));
    });
    EXPECT_EQ(columns, (std::vector<std::string>{"pk", "message_id", "time_stamp", "content", "is_readed", "message_detail"}));
    remind->close();
    sessions->close();
}

struct DynamicCase {
    const char* name;
    const char* record;
    std::uint64_t type;
    std::uint64_t templateType;
    bool thumbnail;
    const char* body;
    const char* detail;
    std::int64_t timestamp;
    const char* fid;
};

TEST(DynamicMessageModel, RecordsReadAsTheRowsShowThem) {
    const DynamicCase cases[] = {
        {"content as an object", R"({"id":"5","btype":9,"content":{"uid":"10231","nn":"观众甲","body":"赞助了你的动态","eid":"100300","etype":1,"tt":1700000000000}})",
         9, 0, false, "赞助了你的动态", "", 1700000000000, "100300"},
        {"content as JSON text", R"({"id":"6","btype":8,"content":"{\"body\":\"赞了你\",\"eid\":\"7\"}"})", 8, 0, false,
         "赞了你", "", 0, "7"},
        {"frame JSON with desc", R"({"template":1,"content":{"frame":"{\"desc\":\"原文\"}"}})", 5, 0, false, "", "原文", 0,
         nullptr},
        {"frame that is not JSON", R"({"template":3,"content":{"frame":"原文{"}})", 5, 0, false, "", "原文{", 0, nullptr},
        {"template 2: a picture", R"({"template":2,"content":{"frame":"http://p/1.jpg"}})", 5, 0, true, "",
         "http://p/1.jpg", 0, nullptr},
        {"template 4: a picture", R"({"template":4,"content":{"frame":"{\"desc\":\"x\"}"}})", 5, 0, true, "",
         "{\"desc\":\"x\"}", 0, nullptr},
        {"deleted live-house", R"({"status":0,"btype":10,"content":{"link":"qv://home"}})", 10, 2, false, "", "", 0,
         nullptr},
        {"live-house", R"({"btype":10,"content":{"link":"qv://home"}})", 10, 1, false, "", "", 0, nullptr},
        {"btype absent", R"({"content":{}})", 5, 0, false, "", "", 0, nullptr},
        {"tt 1000", R"({"content":{"tt":1000}})", 5, 0, false, "", "", 1000, nullptr},
        {"content undecodable", R"({"content":"{not json"})", 5, 0, false, "<nil>", "<nil>", 0, nullptr},
        {"no content", R"({"id":"9"})", 5, 0, false, "<nil>", "<nil>", 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = QVDynamicMessage::initWithDic(base::as<base::Dictionary>(parse(c.record)));
        EXPECT_EQ(model->type, c.type);
        EXPECT_EQ(model->templateType, c.templateType);
        EXPECT_EQ(model->isThumbnail, c.thumbnail);
        EXPECT_EQ(text(model->body), c.body);
        EXPECT_EQ(text(model->detail), c.detail);
        EXPECT_EQ(model->timestamp, c.timestamp);
        EXPECT_EQ(text(model->fid), c.fid ? c.fid : "<nil>");
    }
    auto deleted = QVDynamicMessage::initWithDic(base::as<base::Dictionary>(parse(R"({"status":0,"btype":10})")));
    EXPECT_TRUE(deleted->isDeleted);
    auto named = QVDynamicMessage::initWithDic(
        base::as<base::Dictionary>(parse(R"({"id":"5","content":{"uid":"1","nn":"名","tip":3}})")));
    EXPECT_EQ(text(named->userName), "名");
    EXPECT_EQ(text(named->messageId), "5");
    EXPECT_EQ(text(named->avatarUrl), "");
}

} // namespace
