#include "app/AppBox/Persistence/QVPersistenceContext.h"

#include <gtest/gtest.h>

#include <fstream>

#include "app/AppBox/Persistence/QVPersistenceError.h"
#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"
#include "app/AppBox/Persistence/QVPersistenceSequence.h"
#include "app/AppBox/Persistence/QVPersistenceTableUpgrader.h"
#include "app/AppBox/Persistence/testing/PersistenceTestModels.h"
#include "app/AppBox/Persistence/testing/StoreTestSupport.h"
#include "platform/base/testing/TempFolder.h"

namespace {

class QVPersistenceContextTest : public ::testing::Test {
protected:
    std::shared_ptr<QVPersistenceContext> open() { return QVPersistenceContext::initWithDbFilePath(path()); }
    std::filesystem::path path() const { return folder_ / "store.sqlit"; }

    base::testing::TempFolder folder_;
};

TEST_F(QVPersistenceContextTest, ANewFileGetsTheSequenceTable) {
    auto context = open();
    ASSERT_TRUE(context->isOpen());
    EXPECT_EQ(context->description(), "DBPath:" + path().string());
    EXPECT_EQ(columnTypes(*context, "SQLITESEQUENCE"),
              (std::map<std::string, std::string>{{"name", "TEXT"}, {"seq", "INTEGER"}, {"version", "INTEGER"}}));
}

TEST_F(QVPersistenceContextTest, RegisteringMakesTheTableAndItsBookkeepingRowOnce) {
    auto context = open();
    ASSERT_TRUE(context->registerClass(QVTestPublishItem::classObject()));
    ASSERT_TRUE(context->registerClass(QVTestPublishItem::classObject()));
    EXPECT_EQ(context->tableObjectProps().size(), 1u);
    EXPECT_EQ(queryRows(*context, "SELECT name, seq, version FROM SQLITESEQUENCE"),
              (std::vector<std::vector<db::Value>>{{"test_publish_item", 1, 0}}));
    EXPECT_EQ(columnTypes(*context, "test_publish_item"),
              (std::map<std::string, std::string>{{"pk", "INTEGER"}, {"timestamp", "INTEGER"}, {"status", "INTEGER"},
                                                  {"fail_count", "INTEGER"}, {"group_id", "TEXT"}, {"text", "TEXT"},
                                                  {"publish_id", "TEXT"}, {"images", "BLOB"}}));
}

TEST_F(QVPersistenceContextTest, MappingsAreFoundForExactlyTheirClass) {
    auto context = open();
    ASSERT_TRUE(context->registerClass(QVTestMessgePObject::classObject()));
    ASSERT_TRUE(context->registerClass(QVTestGiftRemindMessagePObject::classObject()));
    EXPECT_EQ(context->property4TableClass(QVTestGiftRemindMessagePObject::classObject())->tableName(),
              "test_gift_remind_message_p_object");
    EXPECT_EQ(context->property4TableClass(QVTestQuietMessage::classObject()), nullptr);
    EXPECT_EQ(queryRows(*context, "SELECT name FROM SQLITESEQUENCE ORDER BY name"),
              (std::vector<std::vector<db::Value>>{{"test_gift_remind_message_p_object"}, {"test_messge_p_object"}}));
}

TEST_F(QVPersistenceContextTest, DeclaredIndicesAreCreated) {
    auto context = open();
    ASSERT_TRUE(context->registerClass(QVTestGiftRemindMessagePObject::classObject()));
    auto index = queryRows(*context, "SELECT tbl_name, sql FROM sqlite_master WHERE type = 'index' AND name = ?",
                           {"test_gift_remind_message_p_object_message_id"});
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index[0][0], db::Value("test_gift_remind_message_p_object"));
    EXPECT_EQ(index[0][1], db::Value("CREATE INDEX test_gift_remind_message_p_object_message_id on "
                                     "test_gift_remind_message_p_object (message_id)"));
    QVPersistenceTableUpgrader upgrader(context, context->property4TableClass(
                                                     QVTestGiftRemindMessagePObject::classObject()));
    EXPECT_EQ(upgrader.indexSqls(), std::vector<std::string>{"create index if not exists "
                                                             "test_gift_remind_message_p_object_message_id on "
                                                             "test_gift_remind_message_p_object (message_id)"});
}

TEST_F(QVPersistenceContextTest, TableStatementsListEveryColumnAndQuoteKeywords) {
    auto context = open();
    ASSERT_TRUE(context->registerClass(QVTestPublishItem::classObject()));
    ASSERT_TRUE(context->registerClass(QVTestAllKinds::classObject()));
    QVPersistenceTableUpgrader publish(context, context->property4TableClass(QVTestPublishItem::classObject()));
    EXPECT_EQ(publish.createTableSql(),
              "CREATE TABLE IF NOT EXISTS test_publish_item (pk INTEGER PRIMARY KEY,timestamp INTEGER,status INTEGER,"
              "fail_count INTEGER,group_id TEXT,text TEXT,publish_id TEXT,images blob)");
    QVPersistenceTableUpgrader kinds(context, context->property4TableClass(QVTestAllKinds::classObject()));
    EXPECT_NE(kinds.createTableSql().find(",\"when\" blob,"), std::string::npos);
    EXPECT_EQ(columnTypes(*context, "test_all_kinds").count("when"), 1u);
}

TEST_F(QVPersistenceContextTest, AnOlderSequenceTableGainsTheVersionColumn) {
    prepareFile(path(), {"CREATE TABLE SQLITESEQUENCE (name TEXT PRIMARY KEY, seq INTEGER)",
                         "INSERT INTO SQLITESEQUENCE VALUES ('old_table', 9)"});
    auto context = open();
    EXPECT_EQ(columnTypes(*context, "SQLITESEQUENCE").count("version"), 1u);
    EXPECT_EQ(queryRows(*context, "SELECT name, seq, version FROM SQLITESEQUENCE"),
              (std::vector<std::vector<db::Value>>{{"old_table", 9, 0}}));
}

TEST_F(QVPersistenceContextTest, AClassThatGainedAPropertyGainsAColumnAndKeepsItsRows) {
    // The table as an older class made it: no publish_id or images, plus a
    // column of a property since dropped.
    prepareFile(path(), {"CREATE TABLE SQLITESEQUENCE (name TEXT PRIMARY KEY, seq INTEGER,version INTEGER)",
                         "INSERT INTO SQLITESEQUENCE VALUES ('test_publish_item', 5, 0)",
                         "CREATE TABLE test_publish_item (pk INTEGER PRIMARY KEY,timestamp INTEGER,status TEXT,"
                         "fail_count INTEGER,group_id TEXT,text TEXT,old_flag INTEGER)",
                         "INSERT INTO test_publish_item (pk, timestamp, text, old_flag) VALUES (5, 77, 'kept', 1)"});
    auto context = open();
    ASSERT_TRUE(context->registerClass(QVTestPublishItem::classObject()));
    auto columns = columnTypes(*context, "test_publish_item");
    EXPECT_EQ(columns["publish_id"], "TEXT");
    EXPECT_EQ(columns["images"], "BLOB");
    EXPECT_EQ(columns["status"], "TEXT");       // a present column keeps its declared type
    EXPECT_EQ(columns.count("old_flag"), 1u);   // and a dropped property keeps its column
    EXPECT_EQ(queryRows(*context, "SELECT text, publish_id FROM test_publish_item"),
              (std::vector<std::vector<db::Value>>{{"kept", nullptr}}));
}

TEST_F(QVPersistenceContextTest, VersionHooksRunOnlyWhenTheVersionRose) {
    struct Case {
        const char* name;
        std::int64_t storedVersion;
        std::vector<std::string> calls;
        std::int64_t versionAfter;
        bool columnAdded;
    };
    const Case cases[] = {
        {"lower stored version", 1, {"begin 1 with context", "end 1 with context"}, 3, true},
        {"equal version", 3, {}, 3, true},
        {"higher stored version", 5, {}, 5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base::testing::TempFolder folder;
        const auto file = folder / "versioned.sqlit";
        prepareFile(file, {"CREATE TABLE SQLITESEQUENCE (name TEXT PRIMARY KEY, seq INTEGER,version INTEGER)",
                           "INSERT INTO SQLITESEQUENCE VALUES ('test_versioned_note', 1, " +
                               std::to_string(c.storedVersion) + ")",
                           "CREATE TABLE test_versioned_note (pk INTEGER PRIMARY KEY, body TEXT)"});
        QVTestVersion3::calls().clear();
        auto context = QVPersistenceContext::initWithDbFilePath(file);
        ASSERT_TRUE(context->registerClass(QVTestVersionedNote::classObject()));
        EXPECT_EQ(QVTestVersion3::calls(), c.calls);
        EXPECT_EQ(QVPersistenceSequence(context).versionCode4Table("test_versioned_note").valueOr(-1), c.versionAfter);
        EXPECT_EQ(columnTypes(*context, "test_versioned_note").count("stars"), c.columnAdded ? 1u : 0u);
    }
}

TEST_F(QVPersistenceContextTest, ANewTableStartsAtTheClassVersionWithoutHooks) {
    QVTestVersion3::calls().clear();
    auto context = open();
    ASSERT_TRUE(context->registerClass(QVTestVersionedNote::classObject()));
    EXPECT_TRUE(QVTestVersion3::calls().empty());
    EXPECT_EQ(queryRows(*context, "SELECT seq, version FROM SQLITESEQUENCE WHERE name = ?", {"test_versioned_note"}),
              (std::vector<std::vector<db::Value>>{{1, 3}}));
}

TEST_F(QVPersistenceContextTest, ATableWithoutABookkeepingRowIsTreatedAsNew) {
    prepareFile(path(), {"CREATE TABLE test_publish_item (pk INTEGER PRIMARY KEY, timestamp INTEGER)"});
    auto context = open();
    ASSERT_TRUE(context->registerClass(QVTestPublishItem::classObject()));
    EXPECT_EQ(queryRows(*context, "SELECT seq FROM SQLITESEQUENCE WHERE name = ?", {"test_publish_item"}),
              (std::vector<std::vector<db::Value>>{{1}}));
    // Its missing columns are added all the same, so saves into it work.
    EXPECT_EQ(columnTypes(*context, "test_publish_item").size(), 8u);
}

TEST_F(QVPersistenceContextTest, KeysRiseByOneAndCountBlocksAtOnce) {
    auto context = open();
    ASSERT_TRUE(context->registerClass(QVTestPublishItem::classObject()));
    std::vector<std::int64_t> keys;
    ASSERT_TRUE(context->executeInDatabase([&](db::Database& db) {
        keys.push_back(QVPersistenceSequence::makeNewSeq4Table("test_publish_item", db).valueOr(-1));
        keys.push_back(QVPersistenceSequence::makeNewSeq4Table("test_publish_item", db).valueOr(-1));
        keys.push_back(QVPersistenceSequence::makeNewSeqs4Table("test_publish_item", 10, db).valueOr(-1));
        keys.push_back(QVPersistenceSequence::makeNewSeq4Table("test_publish_item", db).valueOr(-1));
        // An unregistered table has no row: its first key is 1 and nothing is recorded.
        keys.push_back(QVPersistenceSequence::makeNewSeq4Table("unregistered", db).valueOr(-1));
    }));
    EXPECT_EQ(keys, (std::vector<std::int64_t>{2, 3, 4, 14, 1}));
}

TEST_F(QVPersistenceContextTest, AFileThatIsNotADatabaseGivesAContextWhoseCallsFail) {
    const std::string content = "not a database, but someone's notes\n";
    std::ofstream(path(), std::ios::binary) << content;
    auto context = open();
    EXPECT_FALSE(context->isOpen());
    auto registered = context->registerClass(QVTestPublishItem::classObject());
    ASSERT_FALSE(registered);
    EXPECT_TRUE(isQVPersistenceError(registered.error(), QVPersistenceErrorCode::NotOpen));
    EXPECT_FALSE(context->executeUpdateSql("DELETE FROM x"));
    EXPECT_FALSE(context->executeInTransaction([](db::Database&) -> base::Result<void> { return {}; }));
    std::ifstream in(path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content);
}

TEST_F(QVPersistenceContextTest, StatementListsRunInOneCallAndReportTheFirstFailure) {
    auto context = open();
    EXPECT_TRUE(context->executeUpdateSqls({}));
    auto result = context->executeUpdateSqls(
        {"CREATE TABLE a (x INTEGER)", "INSERT INTO missing VALUES (1)", "CREATE TABLE b (y INTEGER)"});
    EXPECT_FALSE(result);
    // The statements after the failing one still ran.
    EXPECT_EQ(queryRows(*context, "SELECT count(*) FROM sqlite_master WHERE name IN ('a', 'b')"),
              (std::vector<std::vector<db::Value>>{{2}}));
}

} // namespace
