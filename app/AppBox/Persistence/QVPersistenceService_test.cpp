#include "app/AppBox/Persistence/QVPersistenceService.h"

#include <gtest/gtest.h>

#include <set>

#include "app/AppBox/Persistence/QVPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceError.h"
#include "app/AppBox/Persistence/QVPersistenceObjectProperty.h"
#include "app/AppBox/Persistence/testing/PersistenceTestModels.h"
#include "app/AppBox/Persistence/testing/StoreTestSupport.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Null.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/db/DatabaseError.h"

namespace {

std::shared_ptr<QVTestMessgePObject> message(std::int64_t id, bool read = false, const char* content = "hello") {
    auto made = std::make_shared<QVTestGiftRemindMessagePObject>();
    made->messageId = id;
    made->timeStamp = 1'700'000'000'000 + id;
    made->content = base::String::make(content);
    made->isReaded = read;
    return made;
}

std::vector<std::int64_t> idsOf(const std::vector<base::ObjectPtr>& objects) {
    std::vector<std::int64_t> ids;
    for (const auto& object : objects) ids.push_back(std::static_pointer_cast<QVTestMessgePObject>(object)->messageId);
    return ids;
}

class QVPersistenceServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        context_ = QVPersistenceContext::initWithDbFilePath(folder_ / "message.sqlit");
        ASSERT_TRUE(context_->registerClass(QVTestGiftRemindMessagePObject::classObject()));
        ASSERT_TRUE(context_->registerClass(QVTestAllKinds::classObject()));
        service_ = std::make_shared<QVPersistenceService>(context_);
    }

    const base::Class& messages() const { return QVTestGiftRemindMessagePObject::classObject(); }
    std::int64_t count() { return service_->countOfObject(messages()).valueOr(-1); }

    base::testing::TempFolder folder_;
    std::shared_ptr<QVPersistenceContext> context_;
    std::shared_ptr<QVPersistenceService> service_;
};

TEST_F(QVPersistenceServiceTest, KeysStartAtTwoAndAreNeverReused) {
    auto first = message(1);
    auto second = message(2);
    EXPECT_EQ(primaryKey(*first), 0);
    ASSERT_TRUE(service_->saveOrUpdateObject(*first));
    ASSERT_TRUE(service_->saveOrUpdateObject(*second));
    EXPECT_EQ(primaryKey(*first), 2);
    EXPECT_EQ(primaryKey(*second), 3);
    ASSERT_TRUE(service_->deleteObject(*first));
    ASSERT_TRUE(service_->deleteObject(*second));
    EXPECT_EQ(primaryKey(*first), 0);
    EXPECT_EQ(count(), 0);
    auto third = message(3);
    ASSERT_TRUE(service_->saveOrUpdateObject(*third));
    EXPECT_EQ(primaryKey(*third), 4);
}

TEST_F(QVPersistenceServiceTest, SavingAStoredObjectUpdatesItsRowAndAFreshCopyInsertsAnother) {
    ASSERT_TRUE(service_->saveOrUpdateObject(*message(10)));
    auto stored = service_->findObjectByPk<QVTestGiftRemindMessagePObject>(2);
    ASSERT_TRUE(stored && *stored);
    (*stored)->isReaded = true;
    (*stored)->content = base::String::make("edited");
    ASSERT_TRUE(service_->saveOrUpdateObject(**stored));
    EXPECT_EQ(count(), 1);
    auto again = service_->findObjectByPk<QVTestGiftRemindMessagePObject>(2);
    EXPECT_TRUE((*again)->isReaded);
    EXPECT_EQ((*again)->content->utf8(), "edited");

    auto copy = std::make_shared<QVTestGiftRemindMessagePObject>(**stored);
    setPrimaryKey(*copy, 0);
    ASSERT_TRUE(service_->saveOrUpdateObject(*copy));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(primaryKey(*copy), 3);
}

TEST_F(QVPersistenceServiceTest, AnUpdateOfADeletedRowChangesNothingAndSaysSo) {
    auto item = message(5);
    ASSERT_TRUE(service_->saveOrUpdateObject(*item));
    ASSERT_TRUE(service_->deleteObjectByPk(primaryKey(*item), messages()));
    item->content = base::String::make("edited after delete");
    auto saved = service_->saveOrUpdateObject(*item);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(isQVPersistenceError(saved.error(), QVPersistenceErrorCode::RowNotFound));
    EXPECT_EQ(count(), 0);
}

TEST_F(QVPersistenceServiceTest, FindsAndCountsWithBoundCriteria) {
    for (int id = 1; id <= 6; ++id) ASSERT_TRUE(service_->saveOrUpdateObject(*message(id, id % 2 == 0)));
    EXPECT_EQ(service_->countOfObject(messages(), "where is_readed = ?", {0}).valueOr(-1), 3);
    EXPECT_EQ(idsOf(service_->findObjectsByClass(messages(), "where message_id <= ? order by message_id desc", {4})
                        .valueOr({})),
              (std::vector<std::int64_t>{4, 3, 2, 1}));
    EXPECT_EQ(idsOf(service_->findObjectsByClass(messages(), "").valueOr({})),
              idsOf(service_->allObjectsOfClass(messages()).valueOr({})));
    EXPECT_EQ(service_->allObjectsOfClass(messages()).valueOr({}).size(), 6u);

    auto last = service_->findFirstObjectByClass<QVTestGiftRemindMessagePObject>("order by message_id desc limit 1");
    ASSERT_TRUE(last && *last);
    EXPECT_EQ((*last)->messageId, 6);
    EXPECT_EQ(primaryKey(**last), 7);
    EXPECT_EQ(service_->findFirstObjectByClass(messages(), "where message_id = ?", {99}).valueOr(nullptr), nullptr);
    EXPECT_EQ(service_->findObjectByPk(99, messages()).valueOr(nullptr), nullptr);

    // A value that looks like SQL stays a value.
    EXPECT_EQ(service_->countOfObject(messages(), "where content = ?", {"x' OR '1'='1"}).valueOr(-1), 0);
    EXPECT_EQ(service_->deleteObjectsByByClass(messages(), "where is_readed = ?", {1}).valueOr(-1), 3);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(service_->deleteAllObject(messages()).valueOr(-1), 3);
    EXPECT_EQ(count(), 0);
}

TEST_F(QVPersistenceServiceTest, BadCriteriaFailWithoutTouchingTheRows) {
    ASSERT_TRUE(service_->saveOrUpdateObject(*message(1)));
    struct Case {
        const char* criteria;
        std::vector<db::Value> arguments;
    };
    const Case cases[] = {
        {"where no_such_column = ?", {1}},
        {"where message_id = ?", {}},
        {"where message_id = 1; DELETE FROM test_gift_remind_message_p_object", {}},
        {"order by", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.criteria);
        EXPECT_FALSE(service_->findObjectsByClass(messages(), c.criteria, c.arguments));
        EXPECT_FALSE(service_->countOfObject(messages(), c.criteria, c.arguments));
        EXPECT_FALSE(service_->deleteObjectsByByClass(messages(), c.criteria, c.arguments));
    }
    EXPECT_EQ(count(), 1);
}

TEST_F(QVPersistenceServiceTest, AFailedInsertIsRetriedAsAnInsert) {
    // A file where content may not be NULL.
    base::testing::TempFolder folder;
    prepareFile(folder / "strict.sqlit",
                {"CREATE TABLE test_gift_remind_message_p_object (pk INTEGER PRIMARY KEY, message_id INTEGER, "
                 "time_stamp INTEGER, content TEXT NOT NULL, is_readed INTEGER, message_detail TEXT)"});
    auto context = QVPersistenceContext::initWithDbFilePath(folder / "strict.sqlit");
    QVPersistenceService service(context);
    auto item = message(1);
    item->content = nullptr;
    EXPECT_FALSE(service.saveOrUpdateObject(*item));
    EXPECT_EQ(primaryKey(*item), 0);
    item->content = base::String::make("now valid");
    ASSERT_TRUE(service.saveOrUpdateObject(*item));
    EXPECT_EQ(primaryKey(*item), 2);
    EXPECT_EQ(service.countOfObject(messages()).valueOr(-1), 1);
}

// A file whose table has rows but whose bookkeeping lost the table's row
// (or never had one): new keys go on after the largest one there.
TEST_F(QVPersistenceServiceTest, ATableWithRowsButNoBookkeepingRowGoesOnAfterItsLargestKey) {
    const std::string table =
        "CREATE TABLE test_gift_remind_message_p_object (pk INTEGER PRIMARY KEY, message_id INTEGER, "
        "time_stamp INTEGER, content TEXT, is_readed INTEGER, message_detail TEXT)";
    const std::string rows = "INSERT INTO test_gift_remind_message_p_object (pk, message_id, content) VALUES "
                             "(2, 1, 'a'), (3, 2, 'b'), (9, 3, 'c')";
    struct Case {
        const char* name;
        std::vector<std::string> sqls;
    };
    const Case cases[] = {
        {"no bookkeeping table", {table, rows}},
        {"bookkeeping without the table's row",
         {"CREATE TABLE SQLITESEQUENCE (name TEXT PRIMARY KEY, seq INTEGER, version INTEGER)",
          "INSERT INTO SQLITESEQUENCE VALUES ('other_table', 40, 0)", table, rows}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        base::testing::TempFolder folder;
        prepareFile(folder / "old.sqlit", c.sqls);
        auto context = QVPersistenceContext::initWithDbFilePath(folder / "old.sqlit");
        QVPersistenceService service(context);
        auto first = message(10);
        ASSERT_TRUE(service.saveOrUpdateObject(*first));
        EXPECT_EQ(primaryKey(*first), 10);
        std::vector<base::ObjectPtr> batch = {message(11), message(12)};
        ASSERT_TRUE(service.saveOrUpdateObjects(batch));
        EXPECT_EQ(primaryKey(*batch[0]), 11);
        EXPECT_EQ(primaryKey(*batch[1]), 12);
        EXPECT_EQ(service.countOfObject(messages()).valueOr(-1), 6);
        EXPECT_EQ(service.findObjectByPk<QVTestGiftRemindMessagePObject>(9).valueOr(nullptr)->content->utf8(), "c");
        EXPECT_EQ(queryRows(*context, "SELECT seq FROM SQLITESEQUENCE WHERE name = 'test_gift_remind_message_p_object'"),
                  (std::vector<std::vector<db::Value>>{{12}}));
    }
}

TEST_F(QVPersistenceServiceTest, ABatchIsWrittenWholeOrNotAtAllAndTakesItsKeysBack) {
    base::testing::TempFolder folder;
    prepareFile(folder / "strict.sqlit",
                {"CREATE TABLE test_gift_remind_message_p_object (pk INTEGER PRIMARY KEY, message_id INTEGER, "
                 "time_stamp INTEGER, content TEXT NOT NULL, is_readed INTEGER, message_detail TEXT)"});
    auto context = QVPersistenceContext::initWithDbFilePath(folder / "strict.sqlit");
    QVPersistenceService service(context);
    auto stored = message(1);
    ASSERT_TRUE(service.saveOrUpdateObject(*stored));
    stored->content = base::String::make("changed in the failing batch");

    std::vector<base::ObjectPtr> batch = {message(2), stored, message(3), message(4)};
    std::static_pointer_cast<QVTestMessgePObject>(batch[2])->content = nullptr;
    EXPECT_FALSE(service.saveOrUpdateObjects(batch));
    EXPECT_EQ(primaryKey(*batch[0]), 0);
    EXPECT_EQ(primaryKey(*batch[2]), 0);
    EXPECT_EQ(primaryKey(*stored), 2);
    EXPECT_EQ(service.countOfObject(messages()).valueOr(-1), 1);
    EXPECT_EQ(service.findObjectByPk<QVTestGiftRemindMessagePObject>(2).valueOr(nullptr)->content->utf8(), "hello");

    std::static_pointer_cast<QVTestMessgePObject>(batch[2])->content = base::String::make("fixed");
    ASSERT_TRUE(service.saveOrUpdateObjects(batch));
    EXPECT_EQ(service.countOfObject(messages()).valueOr(-1), 4);
    std::set<std::int64_t> keys;
    for (const auto& object : batch) keys.insert(primaryKey(*object));
    EXPECT_EQ(keys, (std::set<std::int64_t>{2, 3, 4, 5}));
}

TEST_F(QVPersistenceServiceTest, EveryKindOfPropertyComesBack) {
    auto stored = std::make_shared<QVTestAllKinds>();
    stored->tiny = -7;
    stored->small = -30000;
    stored->medium = 2'000'000'000;
    stored->large = -(1LL << 60);
    stored->utiny = 250;
    stored->umedium = 4'000'000'000U;
    stored->ularge = UINT64_MAX - 1;
    stored->flag = true;
    stored->ratio = 0.5f;
    stored->precise = 3.141592653589793;
    stored->boxed = base::Number::make(5);
    stored->name = base::String::make("名前 🎉");
    stored->draft = base::MutableString::make("draft");
    stored->raw = base::Data::make(std::string_view("\x00\x01\xff", 3));
    stored->list = base::Array::make({base::String::make("a.jpg"), base::Number::make(2)});
    stored->info = base::Dictionary::make({{"k", base::String::make("v")}});
    stored->when = base::Date::make(1'700'000'000.25);
    stored->item = std::make_shared<QVTestPublishItem>();
    stored->item->text = base::String::make("nested");
    stored->span = base::Range{3, 4};
    ASSERT_TRUE(service_->saveOrUpdateObject(*stored));

    auto read = service_->findObjectByPk<QVTestAllKinds>(primaryKey(*stored));
    ASSERT_TRUE(read && *read);
    const QVTestAllKinds& back = **read;
    EXPECT_EQ(back.tiny, -7);
    EXPECT_EQ(back.small, -30000);
    EXPECT_EQ(back.medium, 2'000'000'000);
    EXPECT_EQ(back.large, -(1LL << 60));
    EXPECT_EQ(back.utiny, 250);
    EXPECT_EQ(back.umedium, 4'000'000'000U);
    EXPECT_EQ(back.ularge, UINT64_MAX - 1);
    EXPECT_TRUE(back.flag);
    EXPECT_EQ(back.ratio, 0.5f);
    EXPECT_EQ(back.precise, 3.141592653589793);
    ASSERT_TRUE(back.boxed);
    EXPECT_TRUE(back.boxed->isFloatingPoint());  // a boxed number lives in a REAL column
    EXPECT_EQ(back.boxed->doubleValue(), 5.0);
    EXPECT_EQ(back.name->utf8(), "名前 🎉");
    ASSERT_TRUE(back.draft);
    EXPECT_EQ(back.draft->utf8(), "draft");
    EXPECT_TRUE(back.raw->isEqual(*stored->raw));
    EXPECT_TRUE(back.list->isEqual(*stored->list));
    EXPECT_TRUE(back.info->isEqual(*stored->info));
    EXPECT_TRUE(back.when->isEqual(*stored->when));
    ASSERT_TRUE(back.item);
    EXPECT_EQ(back.item->text->utf8(), "nested");
    EXPECT_EQ(back.span.location, 0u);  // structures are not stored

    // A mutable string is an archived blob, not TEXT.
    EXPECT_EQ(queryRows(*context_, "SELECT typeof(draft), typeof(name) FROM test_all_kinds"),
              (std::vector<std::vector<db::Value>>{{"blob", "text"}}));
}

TEST_F(QVPersistenceServiceTest, MissingObjectsReadBackAsMissing) {
    auto empty = std::make_shared<QVTestAllKinds>();
    ASSERT_TRUE(service_->saveOrUpdateObject(*empty));
    auto back = service_->findObjectByPk<QVTestAllKinds>(primaryKey(*empty)).valueOr(nullptr);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->name);
    EXPECT_FALSE(back->raw);
    EXPECT_FALSE(back->list);
    EXPECT_FALSE(back->item);
    EXPECT_FALSE(back->boxed);
    // Archived columns hold the archive of nothing, never NULL; plain data stays NULL.
    EXPECT_EQ(queryRows(*context_, "SELECT typeof(list), typeof(raw), typeof(name) FROM test_all_kinds"),
              (std::vector<std::vector<db::Value>>{{"blob", "null", "null"}}));
}

TEST_F(QVPersistenceServiceTest, DamagedOrMismatchedColumnsLeaveThePropertyAlone) {
    ASSERT_TRUE(service_->saveOrUpdateObject(*std::make_shared<QVTestAllKinds>()));
    ASSERT_TRUE(context_->executeUpdateSql(
        "UPDATE test_all_kinds SET list = ?, item = ?, medium = ?, name = ?, draft = NULL",
        {db::Value::blob(std::vector<std::uint8_t>{0xde, 0xad, 0xbe, 0xef}),
         db::Value::blob(std::vector<std::uint8_t>{}),
         "not a number", db::Value::blob(std::vector<std::uint8_t>{1, 2})}));
    auto back = service_->allObjectsOfClass(QVTestAllKinds::classObject());
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1u);
    auto kinds = std::static_pointer_cast<QVTestAllKinds>(back->front());
    EXPECT_FALSE(kinds->list);
    EXPECT_FALSE(kinds->item);
    EXPECT_EQ(kinds->medium, 0);
    EXPECT_FALSE(kinds->name);
    EXPECT_FALSE(kinds->draft);
}

TEST_F(QVPersistenceServiceTest, RowDictionariesBecomeObjects) {
    auto mapping = context_->property4TableClass(messages());
    auto row = base::Dictionary::make({{"pk", base::Number::make(9)},
                                       {"message_id", base::Number::make(static_cast<long long>(1LL << 40))},
                                       {"content", base::Null::null()},
                                       {"is_readed", base::Number::make(1)},
                                       {"unknown_column", base::String::make("ignored")}});
    auto object = std::dynamic_pointer_cast<QVTestGiftRemindMessagePObject>(
        QVPersistenceService::instanceOfClassFromProp(mapping.get(), row));
    ASSERT_TRUE(object);
    EXPECT_EQ(primaryKey(*object), 9);
    EXPECT_EQ(object->messageId, 1LL << 40);
    EXPECT_TRUE(object->isReaded);
    EXPECT_FALSE(object->content);  // NULL leaves the initial value
    EXPECT_EQ(object->timeStamp, 0);  // so does a missing column
    EXPECT_EQ(QVPersistenceService::instanceOfClassFromProp(nullptr, row), nullptr);
    EXPECT_EQ(QVPersistenceService::instanceOfClassFromProp(mapping.get(), nullptr), nullptr);
}

TEST_F(QVPersistenceServiceTest, AClassNotYetRegisteredIsRegisteredOnFirstUse) {
    ASSERT_TRUE(service_->saveOrUpdateObject(*std::make_shared<PlainItem>()));
    EXPECT_NE(context_->property4TableClass(PlainItem::classObject()), nullptr);
    EXPECT_EQ(service_->countOfObject(PlainItem::classObject()).valueOr(-1), 1);
}

TEST_F(QVPersistenceServiceTest, CallsFromInsideTheDatabaseQueueAreRefused) {
    std::optional<base::Result<std::int64_t>> nested;
    ASSERT_TRUE(context_->executeInDatabase([&](db::Database&) { nested = service_->countOfObject(messages()); }));
    ASSERT_TRUE(nested);
    ASSERT_FALSE(*nested);
    EXPECT_EQ(nested->error().code, static_cast<std::int64_t>(db::ErrorCode::ReEntry));

    std::optional<base::Result<void>> registered;
    ASSERT_TRUE(context_->executeInDatabase(
        [&](db::Database&) { registered = context_->registerClass(PlainItem::classObject()); }));
    ASSERT_TRUE(registered);
    ASSERT_FALSE(*registered);
    EXPECT_EQ(registered->error().code, static_cast<std::int64_t>(db::ErrorCode::ReEntry));
}

TEST_F(QVPersistenceServiceTest, AFullFileLosesNoEarlierData) {
    std::vector<base::ObjectPtr> first;
    for (int id = 1; id <= 20; ++id) first.push_back(message(id));
    ASSERT_TRUE(service_->saveOrUpdateObjects(first));
    // Cap the file at its current size, then try to grow it.
    auto pages = queryRows(*context_, "PRAGMA page_count");
    ASSERT_EQ(pages.size(), 1u);
    (void)queryRows(*context_, "PRAGMA max_page_count = " + std::to_string(pages[0][0].integer()));

    std::vector<base::ObjectPtr> more;
    for (int id = 100; id < 400; ++id) more.push_back(message(id, false, "a long enough text to fill pages quickly"));
    EXPECT_FALSE(service_->saveOrUpdateObjects(more));
    for (const auto& object : more) EXPECT_EQ(primaryKey(*object), 0);
    auto single = message(1000, false, std::string(8000, 'x').c_str());
    EXPECT_FALSE(service_->saveOrUpdateObject(*single));
    EXPECT_EQ(primaryKey(*single), 0);

    EXPECT_EQ(count(), 20);
    EXPECT_EQ(idsOf(service_->findObjectsByClass(messages(), "order by message_id limit ?", {3}).valueOr({})),
              (std::vector<std::int64_t>{1, 2, 3}));
    auto check = queryRows(*context_, "PRAGMA integrity_check");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0][0], db::Value("ok"));
}

} // namespace
