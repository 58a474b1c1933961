#include "platform/db/DatabaseQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/base/Dictionary.h"
#include "platform/base/Null.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/testing/FaultyVfs.h"

namespace db {
namespace {

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class DatabaseQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened = DatabaseQueue::open(folder_ / "test.sqlite");
        ASSERT_TRUE(opened);
        queue_ = *opened;
        ASSERT_TRUE(queue_->inDatabase([](Database& db) {
            ASSERT_TRUE(
                db.executeUpdate("CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT, score REAL, raw BLOB)"));
        }));
    }

    int countRows() {
        int count = -1;
        EXPECT_TRUE(queue_->inDatabase([&](Database& db) {
            auto rows = db.executeQuery("SELECT count(*) FROM item");
            ASSERT_TRUE(rows);
            ASSERT_TRUE(rows->next());
            count = rows->intForColumn(0);
        }));
        return count;
    }

    base::testing::TempFolder folder_;
    std::shared_ptr<DatabaseQueue> queue_;
};

TEST_F(DatabaseQueueTest, BoundValuesComeBackWithTheirTypes) {
    struct Case {
        const char* name;
        Value value;
        Value::Type type;
    };
    const Case cases[] = {
        {"null", Value(), Value::Type::Null},
        {"integer", Value(std::int64_t{9'007'199'254'740'993}), Value::Type::Integer},
        {"real", Value(3.25), Value::Type::Real},
        {"text with zero byte", Value(std::string("a\0b", 3)), Value::Type::Text},
        {"text", Value("中文 and emoji 🎉"), Value::Type::Text},
        {"blob", Value::blob(std::vector<std::uint8_t>{0, 1, 254, 255}), Value::Type::Blob},
        {"empty blob", Value::blob(std::vector<std::uint8_t>{}), Value::Type::Blob},
    };
    queue_->inDatabase([&](Database& db) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(db.executeUpdate("DELETE FROM item"));
            ASSERT_TRUE(db.executeUpdate("INSERT INTO item (id, raw) VALUES (?, ?)", {1, c.value}));
            auto rows = db.executeQuery("SELECT raw FROM item WHERE id = ?", {1});
            ASSERT_TRUE(rows);
            ASSERT_TRUE(rows->next());
            EXPECT_EQ(rows->columnType(0), c.type);
            EXPECT_EQ(rows->valueForColumn(0), c.value);
            EXPECT_EQ(Value::fromObject(rows->objectForColumn(0)), c.value);
        }
    });
}

TEST_F(DatabaseQueueTest, UpdatesReportTheRowsTheyChanged) {
    queue_->inDatabase([](Database& db) {
        for (int i = 1; i <= 3; ++i)
            ASSERT_EQ(db.executeUpdate("INSERT INTO item (id, name) VALUES (?, ?)", {i, "n"}).valueOr(-1), 1);
        EXPECT_EQ(db.executeUpdate("UPDATE item SET name = ? WHERE id >= ?", {"m", 2}).valueOr(-1), 2);
        EXPECT_EQ(db.executeUpdate("UPDATE item SET name = ? WHERE id = ?", {"m", 99}).valueOr(-1), 0);
        EXPECT_EQ(db.executeUpdate("CREATE INDEX item_name ON item (name)").valueOr(-1), 0);
        EXPECT_EQ(db.lastInsertRowId(), 3);
    });
}

TEST_F(DatabaseQueueTest, RowDictionaryMarksNullAndFindsColumnsByName) {
    queue_->inDatabase([](Database& db) {
        ASSERT_TRUE(db.executeUpdate("INSERT INTO item (id, name, score) VALUES (?, ?, ?)", {5, "five", nullptr}));
        auto rows = db.executeQuery("SELECT * FROM item");
        ASSERT_TRUE(rows);
        ASSERT_TRUE(rows->next());
        auto row = rows->rowDictionary();
        EXPECT_EQ(row->count(), 4u);
        EXPECT_TRUE(base::is<base::Null>(row->objectForKey("score")));
        EXPECT_EQ(row->objectForKeyAs<base::Number>("id")->longLongValue(), 5);
        EXPECT_EQ(row->objectForKeyAs<base::String>("name")->utf8(), "five");
        EXPECT_EQ(rows->columnIndex("NAME"), 1);
        EXPECT_EQ(rows->columnIndex("missing"), -1);
        EXPECT_EQ(rows->stringForColumn("name"), "five");
        EXPECT_EQ(rows->stringForColumn("score"), std::nullopt);
        EXPECT_FALSE(rows->next());
        EXPECT_FALSE(rows->error());
    });
}

TEST_F(DatabaseQueueTest, BadStatementsFailAsValues) {
    struct Case {
        const char* name;
        const char* sql;
        std::vector<Value> arguments;
        std::int64_t code;  // 0: any SQLite error
    };
    const Case cases[] = {
        {"syntax", "INSERT INTO item VALUES (", {}, 0},
        {"missing table", "SELECT * FROM nowhere", {}, 0},
        {"too few arguments", "INSERT INTO item (id, name) VALUES (?, ?)", {1}, -2},
        {"too many arguments", "DELETE FROM item WHERE id = ?", {1, 2}, -2},
        {"values spliced instead of bound", "DELETE FROM item WHERE id = 1; DROP TABLE item", {}, 0},
        {"empty", "  ", {}, 0},
    };
    queue_->inDatabase([&](Database& db) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            auto result = db.executeUpdate(c.sql, c.arguments);
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().domain, kErrorDomain);
            if (c.code) {
                EXPECT_EQ(result.error().code, c.code);
            }
            EXPECT_FALSE(db.executeQuery(c.sql, c.arguments));
        }
        // The table is still there: the second statement never ran.
        EXPECT_TRUE(db.executeQuery("SELECT * FROM item"));
    });
}

TEST_F(DatabaseQueueTest, CallsFromInsideTheQueueAreRefused) {
    std::optional<base::Result<void>> nested;
    std::optional<base::Result<void>> nestedTransaction;
    ASSERT_TRUE(queue_->inDatabase([&](Database&) {
        EXPECT_TRUE(queue_->isCurrent());
        nested = queue_->inDatabase([](Database&) { ADD_FAILURE() << "re-entered"; });
        nestedTransaction = queue_->inExclusiveTransaction([](Database&) -> base::Result<void> {
            ADD_FAILURE() << "re-entered";
            return {};
        });
    }));
    EXPECT_FALSE(queue_->isCurrent());
    ASSERT_TRUE(nested && nestedTransaction);
    EXPECT_EQ(nested->error().code, static_cast<std::int64_t>(ErrorCode::ReEntry));
    EXPECT_EQ(nestedTransaction->error().code, static_cast<std::int64_t>(ErrorCode::ReEntry));
}

TEST_F(DatabaseQueueTest, TransactionsCommitOrRollBackWhole) {
    for (auto kind : {TransactionKind::Exclusive, TransactionKind::Deferred, TransactionKind::Immediate}) {
        const int before = countRows();
        auto committed = queue_->inTransaction(kind, [&](Database& db) -> base::Result<void> {
            EXPECT_TRUE(db.isInTransaction());
            for (int i = 0; i < 3; ++i)
                if (auto r = db.executeUpdate("INSERT INTO item (name) VALUES (?)", {"kept"}); !r) return r.error();
            return {};
        });
        EXPECT_TRUE(committed);
        EXPECT_EQ(countRows(), before + 3);

        auto rolledBack = queue_->inTransaction(kind, [&](Database& db) -> base::Result<void> {
            (void)db.executeUpdate("INSERT INTO item (name) VALUES (?)", {"lost"});
            auto failing = db.executeUpdate("INSERT INTO item (id) VALUES (?)", {1});  // id 1 exists
            if (!failing) return failing.error();
            return {};
        });
        EXPECT_FALSE(rolledBack);
        EXPECT_EQ(countRows(), before + 3);
    }
    queue_->inDatabase([](Database& db) { EXPECT_FALSE(db.isInTransaction()); });
}

TEST_F(DatabaseQueueTest, OpeningAFileTwiceSharesItsQueue) {
    auto again = DatabaseQueue::open(folder_ / "." / "test.sqlite");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->get(), queue_.get());
    EXPECT_TRUE(DatabaseQueue::isOpen(folder_ / "test.sqlite"));
    again->reset();
    queue_.reset();
    EXPECT_FALSE(DatabaseQueue::isOpen(folder_ / "test.sqlite"));
}

TEST_F(DatabaseQueueTest, CallsFromManyThreadsRunOneAtATime) {
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                queue_->inDatabase([&](Database& db) {
                    if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
                    auto rows = db.executeQuery("SELECT count(*) FROM item");
                    if (rows && rows->next()) calls.fetch_add(1);
                    inside.fetch_sub(1);
                });
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(calls.load(), 100);
}

TEST(DatabaseQueueOpenTest, AFileThatIsNotADatabaseIsRefusedAndLeftAlone) {
    base::testing::TempFolder folder;
    const auto path = folder / "notes.sqlite";
    const std::string content(4096, 'x');
    std::ofstream(path, std::ios::binary) << content;
    auto opened = DatabaseQueue::open(path);
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().domain, kErrorDomain);
    EXPECT_FALSE(DatabaseQueue::isOpen(path));
    EXPECT_EQ(readFile(path), content);
}

TEST(DatabaseQueueOpenTest, AFileInAMissingFolderIsRefused) {
    base::testing::TempFolder folder;
    EXPECT_FALSE(DatabaseQueue::open(folder / "missing" / "db.sqlite"));
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(DatabaseQueueOpenTest, AFullDiskLosesNoEarlierData) {
    base::testing::TempFolder folder;
    const auto path = folder / "full.sqlite";
    DatabaseQueue::Options options;
    options.vfs = testing::FaultyVfs::name();
    {
        auto queue = DatabaseQueue::open(path, options);
        ASSERT_TRUE(queue);
        ASSERT_TRUE((*queue)->inExclusiveTransaction([](Database& db) -> base::Result<void> {
            if (auto r = db.executeUpdate("CREATE TABLE t (v TEXT)"); !r) return r.error();
            for (int i = 0; i < 50; ++i)
                if (auto r = db.executeUpdate("INSERT INTO t VALUES (?)", {std::string(200, 'a')}); !r)
                    return r.error();
            return {};
        }));
        testing::ScopedFullDisk full;
        auto failed = (*queue)->inExclusiveTransaction([](Database& db) -> base::Result<void> {
            for (int i = 0; i < 500; ++i)
                if (auto r = db.executeUpdate("INSERT INTO t VALUES (?)", {std::string(500, 'b')}); !r)
                    return r.error();
            return {};
        });
        EXPECT_FALSE(failed);
        bool single = true;
        (*queue)->inDatabase([&](Database& db) {
            single = static_cast<bool>(db.executeUpdate("INSERT INTO t VALUES (?)", {std::string(5000, 'c')}));
        });
        EXPECT_FALSE(single);
    }
    auto reopened = DatabaseQueue::open(path);
    ASSERT_TRUE(reopened);
    (*reopened)->inDatabase([](Database& db) {
        auto rows = db.executeQuery("SELECT count(*), min(v) = max(v) FROM t");
        ASSERT_TRUE(rows && rows->next());
        EXPECT_EQ(rows->intForColumn(0), 50);
        EXPECT_EQ(rows->intForColumn(1), 1);
        auto check = db.executeQuery("PRAGMA integrity_check");
        ASSERT_TRUE(check && check->next());
        EXPECT_EQ(check->textForColumn(0), "ok");
    });
}

} // namespace
} // namespace db
