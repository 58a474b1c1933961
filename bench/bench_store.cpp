// The object store against raw SQLite: saving 100,000 message objects in one
// transaction, then finding them all again through an indexed criterion.
//
// The peer does the same work by hand with sqlite3 prepared statements: the
// same table, index and key bookkeeping, one transaction, values bound
// straight from the C++ members, and objects built from the rows with plain
// member stores. The store does it through its mapping and the object runtime.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVPersistence.h"
#include "app/AppBox/Persistence/QVPersistenceContext.h"
#include "app/AppBox/Persistence/QVPersistenceObjectMateInfo.h"
#include "app/AppBox/Persistence/QVPersistenceService.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

// A stored message, shaped like the message box's dynamic messages.
class QVBenchMessage : public base::Object {
    QV_CLASS(QVBenchMessage, base::Object)
public:
    std::shared_ptr<base::String> content;
    std::shared_ptr<base::String> fid;
    std::int64_t messageId = 0;
    bool isReaded = false;
    std::shared_ptr<base::String> uid;
    bool hasMore = false;
    static const base::Class* persistenceMateInfoClass();
};

class QVBenchMessageMateInfo : public QVPersistenceObjectMateInfo {
    QV_CLASS(QVBenchMessageMateInfo, QVPersistenceObjectMateInfo)
public:
    static std::shared_ptr<base::Array> indices() {
        return base::Array::make({base::Array::make({base::String::make("messageId")})});
    }
};

const base::Class* QVBenchMessage::persistenceMateInfoClass() { return &QVBenchMessageMateInfo::classObject(); }

QV_REGISTER_CLASS(QVBenchMessageMateInfo, QV_CLASS_METHOD(indices))
QV_REGISTER_CLASS(QVBenchMessage,
                  QV_PROPERTY(content, base::attr::copy),
                  QV_PROPERTY(fid, base::attr::copy),
                  QV_PROPERTY(messageId),
                  QV_PROPERTY(isReaded),
                  QV_PROPERTY(uid, base::attr::copy),
                  QV_PROPERTY(hasMore),
                  QV_CLASS_METHOD(persistenceMateInfoClass))

namespace {

constexpr int kMessages = 100'000;
constexpr int kFindBatch = 100;  // rows per find

const std::vector<base::ObjectPtr>& messages() {
    static const std::vector<base::ObjectPtr> made = [] {
        std::vector<base::ObjectPtr> out;
        out.reserve(kMessages);
        for (int i = 0; i < kMessages; ++i) {
            auto message = std::make_shared<QVBenchMessage>();
            message->content =
                base::String::make("主播 " + std::to_string(i % 977) + " 发布了新动态，快来看看吧！");
            message->fid = base::String::make(std::to_string(880'000'000 + i));
            message->messageId = 1'000'000 + i;
            message->isReaded = i % 3 == 0;
            message->uid = base::String::make(std::to_string(10'000 + i % 5000));
            message->hasMore = i % 7 == 0;
            out.push_back(std::move(message));
        }
        return out;
    }();
    return made;
}

// ---- the store ------------------------------------------------------------

struct StoreFile {
    base::testing::TempFolder folder{"qv-bench-store"};
    std::shared_ptr<QVPersistenceContext> context;
    std::shared_ptr<QVPersistenceService> service;

    StoreFile() {
        context = QVPersistenceContext::initWithDbFilePath(folder / "dynamicMessage.sqlit");
        (void)context->registerClass(QVBenchMessage::classObject());
        service = std::make_shared<QVPersistenceService>(context);
    }
};

void BM_StoreSave(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& message : messages()) setPrimaryKey(*message, 0);
        auto file = std::make_unique<StoreFile>();
        state.ResumeTiming();
        auto saved = file->service->saveOrUpdateObjects(messages());
        if (!saved) state.SkipWithError("save failed");
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_StoreFind(benchmark::State& state) {
    for (const auto& message : messages()) setPrimaryKey(*message, 0);
    StoreFile file;
    (void)file.service->saveOrUpdateObjects(messages());
    for (auto _ : state) {
        std::size_t found = 0;
        for (int from = 1'000'000; from < 1'000'000 + kMessages; from += kFindBatch) {
            auto batch = file.service->findObjectsByClass<QVBenchMessage>(
                "where message_id >= ? and message_id < ?", {from, from + kFindBatch});
            if (batch) found += batch->size();
            benchmark::DoNotOptimize(batch);
        }
        if (found != kMessages) state.SkipWithError("not every message was found");
    }
}
BENCHMARK(BM_StoreFind)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// ---- raw SQLite -----------------------------------------------------------

struct RawFile {
    base::testing::TempFolder folder{"qv-bench-raw"};
    sqlite3* db = nullptr;

    RawFile() {
        sqlite3_open((folder / "dynamicMessage.sqlit").c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS SQLITESEQUENCE (name TEXT PRIMARY KEY, seq INTEGER,version INTEGER);"
                     "INSERT INTO SQLITESEQUENCE VALUES ('bench_message', 1, 0);"
                     "CREATE TABLE bench_message (pk INTEGER PRIMARY KEY,content TEXT,fid TEXT,message_id INTEGER,"
                     "is_readed INTEGER,uid TEXT,has_more INTEGER);"
                     "CREATE INDEX bench_message_message_id ON bench_message (message_id);",
                     nullptr, nullptr, nullptr);
    }
    ~RawFile() { sqlite3_close(db); }
};

void bindText(sqlite3_stmt* statement, int index, const std::shared_ptr<base::String>& text) {
    if (text)
        sqlite3_bind_text(statement, index, text->c_str(), static_cast<int>(text->byteLength()), SQLITE_STATIC);
    else
        sqlite3_bind_null(statement, index);
}

bool rawSave(sqlite3* db, const std::vector<base::ObjectPtr>& list) {
    sqlite3_exec(db, "BEGIN EXCLUSIVE TRANSACTION", nullptr, nullptr, nullptr);
    sqlite3_stmt* seq = nullptr;
    sqlite3_prepare_v2(db, "SELECT seq FROM SQLITESEQUENCE WHERE name = 'bench_message'", -1, &seq, nullptr);
    sqlite3_step(seq);
    std::int64_t key = sqlite3_column_int64(seq, 0) + 1;
    sqlite3_finalize(seq);

    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO bench_message(pk,content,fid,message_id,is_readed,uid,has_more) "
                       "VALUES(?,?,?,?,?,?,?)",
                       -1, &insert, nullptr);
    bool ok = true;
    for (const auto& object : list) {
        const auto& message = static_cast<const QVBenchMessage&>(*object);
        sqlite3_bind_int64(insert, 1, key++);
        bindText(insert, 2, message.content);
        bindText(insert, 3, message.fid);
        sqlite3_bind_int64(insert, 4, message.messageId);
        sqlite3_bind_int(insert, 5, message.isReaded);
        bindText(insert, 6, message.uid);
        sqlite3_bind_int(insert, 7, message.hasMore);
        ok = ok && sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);

    sqlite3_stmt* record = nullptr;
    sqlite3_prepare_v2(db, "UPDATE SQLITESEQUENCE SET seq = ? WHERE name = 'bench_message'", -1, &record, nullptr);
    sqlite3_bind_int64(record, 1, key - 1);
    sqlite3_step(record);
    sqlite3_finalize(record);
    sqlite3_exec(db, ok ? "COMMIT TRANSACTION" : "ROLLBACK TRANSACTION", nullptr, nullptr, nullptr);
    return ok;
}

std::shared_ptr<base::String> textColumn(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (!text) return nullptr;
    const auto length = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return base::String::make(std::string_view(text, length));
}

void BM_RawSave(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto file = std::make_unique<RawFile>();
        state.ResumeTiming();
        if (!rawSave(file->db, messages())) state.SkipWithError("save failed");
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RawSave)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

void BM_RawFind(benchmark::State& state) {
    RawFile file;
    rawSave(file.db, messages());
    // Prepared once, as the store keeps its statements prepared.
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(file.db, "SELECT * FROM bench_message where message_id >= ? and message_id < ?", -1, &query,
                       nullptr);
    for (auto _ : state) {
        std::size_t found = 0;
        for (int from = 1'000'000; from < 1'000'000 + kMessages; from += kFindBatch) {
            sqlite3_bind_int64(query, 1, from);
            sqlite3_bind_int64(query, 2, from + kFindBatch);
            std::vector<std::shared_ptr<QVBenchMessage>> batch;
            while (sqlite3_step(query) == SQLITE_ROW) {
                auto message = std::make_shared<QVBenchMessage>();
                message->content = textColumn(query, 1);
                message->fid = textColumn(query, 2);
                message->messageId = sqlite3_column_int64(query, 3);
                message->isReaded = sqlite3_column_int(query, 4) != 0;
                message->uid = textColumn(query, 5);
                message->hasMore = sqlite3_column_int(query, 6) != 0;
                setPrimaryKey(*message, sqlite3_column_int64(query, 0));
                batch.push_back(std::move(message));
            }
            sqlite3_reset(query);
            found += batch.size();
            benchmark::DoNotOptimize(batch);
        }
        if (found != kMessages) state.SkipWithError("not every message was found");
    }
    sqlite3_finalize(query);
}
BENCHMARK(BM_RawFind)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

// Console output as usual, plus the fastest repetition of each benchmark:
// the least disturbed by whatever else the machine is doing.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            const double time = run.real_accumulated_time / static_cast<double>(run.iterations);
            auto [entry, added] = seconds.emplace(run.run_name.function_name, time);
            if (!added) entry->second = std::min(entry->second, time);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("messages: %d, rows per find: %d\n", kMessages, kFindBatch);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ratio = [&](const char* ours, const char* peer) {
        auto a = reporter.seconds.find(ours);
        auto b = reporter.seconds.find(peer);
        if (a == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0) return -1.0;
        return a->second / b->second;
    };
    std::printf("RATIO store_save_vs_sqlite %.3f\n", ratio("BM_StoreSave", "BM_RawSave"));
    std::printf("RATIO store_find_vs_sqlite %.3f\n", ratio("BM_StoreFind", "BM_RawFind"));
    return 0;
}
