// The message box. (1) A home whose store holds 1000 notices of each of the
// six types and 1000 dynamic messages: from opening a fresh message tab to the
// first composited frame of its rows in a 375 × 667 offscreen window, median
// of 20, against 100 ms. (2) One pulled batch of 1000 notices stored into a
// fresh type table (mapping, compact JSON, rows, cap, read mark), median of
// 20, against the same 1000 rows written with the raw sqlite3 interface (one
// prepared statement in one transaction, values precomputed) into the same
// schema on the same disk.
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVTableView.h"
#include "app/MessageBox/QVMsgBoxViewController.h"
#include "app/MessageBox/Services/QVDynamicMessageService.h"
#include "app/MessageBox/Services/QVMessageCenterSessionService.h"
#include "app/MessageBox/Services/QVRemindMessageService.h"
#include "app/MessageBox/Store/QVMessgePersistenceObject.h"
#include "app/QVCore/AppConfig.h"
#include "bench/BenchTiming.h"
#include "platform/base/AppFolders.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using bench_timing::percentile;

constexpr int kRuns = 20;
constexpr int kBatch = 1000;
constexpr double kOpenBudgetMs = 100;
constexpr std::int64_t kBase = 1'700'000'000'000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A pulled page of `count` notices, newest first, as the server lists them.
std::string noticePage(int count, std::int64_t firstId) {
    std::string items = "[";
    for (int i = count - 1; i >= 0; --i) {
        const auto id = std::to_string(firstId + i);
        items += std::string(i == count - 1 ? "" : ",") + R"({"id":)" + id + R"(,"ct":)" + std::to_string(kBase + i) +
                 R"(,"template":2,"bid":22,"st":2,"tip":1,"content":{"tt":"通知标题)" + id + R"(","c":"第)" + id +
                 R"(条通知的正文，带一点长度","pu":"http://127.0.0.1:9/img/card.png","hu":"qv://activity/home","ht":"去看看","uid":"10001"}})";
    }
    return items + "]";
}

std::string dynamicPage(int count) {
    std::string items = "[";
    for (int i = count - 1; i >= 0; --i)
        items += std::string(i == count - 1 ? "" : ",") + R"({"id":")" + std::to_string(i + 1) +
                 R"(","bid":"3","btype":8,"tip":1,"status":1,"template":1,"content":{"uid":"10231","nn":"观众甲","body":"赞了你的动态","frame":"{\"desc\":\"动态\"}","eid":"1","etype":1,"tt":)" +
                 std::to_string(kBase + i) + "}}";
    return items + "]";
}

bool waitFor(const std::function<bool()>& done) { return base::RunLoop::main().runUntil(done, 120s); }

std::shared_ptr<QVRemindMessageService> remindService() {
    return QVAppPersistence::getInstance().serviceAs<QVRemindMessageService>(QVAppPersistence::ServiceKind::RemindMessage);
}

// Stores a page through the remind service as a pull does; false when it did
// not finish. The completion hops to the main queue, which wakes the waiting
// loop at once instead of at its next poll.
bool storePage(std::uint64_t type, const base::ObjectPtr& page) {
    auto remind = remindService();
    auto items = mapRemindMessages(*QVMessgePersistenceObject::classForMsgType(type), page);
    auto done = std::make_shared<std::atomic<bool>>(false);
    remind->saveNewRemindMessage(items, type, 0, [done] { base::DispatchQueue::main().async([done] { *done = true; }); });
    return waitFor([&] { return done->load(); });
}

// (1) The tab over a full store.
std::vector<double> openTab() {
    std::vector<double> figures;
    if (!QVAppPersistence::getInstance().switchToUser("4201")) return figures;
    auto page = base::Json::parse(noticePage(kBatch, 1));
    auto dynamicItems = base::Json::parse(dynamicPage(kBatch));
    if (!page || !dynamicItems) return figures;
    for (std::uint64_t type : {1, 2, 3, 4, 5, 7})
        if (!storePage(type, *page)) return figures;
    auto dynamic = QVAppPersistence::getInstance().serviceAs<QVDynamicMessageService>(
        QVAppPersistence::ServiceKind::DynamicMessage);
    auto stored = std::make_shared<std::atomic<bool>>(false);
    dynamic->saveNewDynamicMessages(mapDynamicMessages(*dynamicItems), [stored] { *stored = true; });
    if (!waitFor([&] { return stored->load(); })) return figures;
    auto sessions = QVAppPersistence::getInstance().serviceAs<QVMessageCenterSessionService>(
        QVAppPersistence::ServiceKind::MessageCenterSession);
    if (!waitFor([&] { return sessions->loadSessions().size() == 7; })) return figures;

    auto host = ui::OffscreenHost::create();
    auto window = ui::Window::create({0, 0, 375, 667});
    host->setWindow(window);
    window->makeKeyAndVisible();
    for (int run = 0; run < kRuns; ++run) {
        const auto start = Clock::now();
        auto tab = std::make_shared<QVMsgBoxViewController>();
        auto navigation = ui::NavigationController::create(tab);
        window->setRootViewController(navigation);
        window->layoutTree();
        host->renderFrame();
        if (tab->tableView()->visibleCells().size() != 7) {
            std::fprintf(stderr, "run %d: %zu rows on the first frame\n", run, tab->tableView()->visibleCells().size());
            return {};
        }
        figures.push_back(msSince(start));
        window->setRootViewController(nullptr);
        base::RunLoop::main().runPending();
    }
    window->setHidden(true);
    return figures;
}

// (2) One batch into a fresh table, ours and the raw interface's.
struct StoreFigures {
    std::vector<double> ours;
    std::vector<double> raw;
};

// The schema the service made for type 2 in the signed-in user's file.
bool readSchema(std::string& tableSql, std::string& indexSql) {
    sqlite3* db = nullptr;
    const fs::path file = QVAppPersistence::getInstance().userFolder() / "message.sqlit";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT type, sql FROM sqlite_master WHERE tbl_name = "
                           "'achievement_reward_message_p_object' AND sql IS NOT NULL",
                           -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const std::string kind = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            (kind == "table" ? tableSql : indexSql) = sql;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return !tableSql.empty();
}

// The peer's rows: the values made beforehand.
struct Row {
    std::int64_t id, time;
    std::string content, detail;
};

// One raw batch into a fresh file of the same schema: one statement in one transaction.
std::optional<double> rawBatch(const fs::path& file, const std::string& tableSql, const std::string& indexSql,
                               const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return std::nullopt;
    }
    sqlite3_exec(db, tableSql.c_str(), nullptr, nullptr, nullptr);
    if (!indexSql.empty()) sqlite3_exec(db, indexSql.c_str(), nullptr, nullptr, nullptr);
    const auto start = Clock::now();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO achievement_reward_message_p_object (pk, message_id, time_stamp, content, "
                       "is_readed, message_detail) VALUES (?, ?, ?, ?, 0, ?)",
                       -1, &insert, nullptr);
    std::int64_t key = 1;
    for (const auto& row : rows) {
        sqlite3_bind_int64(insert, 1, key++);
        sqlite3_bind_int64(insert, 2, row.id);
        sqlite3_bind_int64(insert, 3, row.time);
        sqlite3_bind_text(insert, 4, row.content.c_str(), static_cast<int>(row.content.size()), SQLITE_STATIC);
        sqlite3_bind_text(insert, 5, row.detail.c_str(), static_cast<int>(row.detail.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = msSince(start);
    sqlite3_close(db);
    return ms;
}

// (2) One batch into a fresh table, ours and the raw interface's in turns, so
// both meet the disk as it is at that moment (other work on the machine
// makes its syncs slow and fast by turns).
StoreFigures storeBatches(const fs::path& folder) {
    StoreFigures out;
    auto page = base::Json::parse(noticePage(kBatch, 1));
    if (!page) return out;
    std::vector<Row> rows;
    for (const auto& item : mapRemindMessages(*QVMessgePersistenceObject::classForMsgType(2), *page))
        rows.push_back({item->messageId, item->timeStamp, item->contentText(), item->messageDetailText()});
    std::string tableSql;
    std::string indexSql;
    for (int run = 0; run < kRuns; ++run) {
        // A user of its own each run: a fresh file and table.
        if (!QVAppPersistence::getInstance().switchToUser(std::to_string(5000 + run))) return {};
        const auto start = Clock::now();
        if (!storePage(2, *page)) return {};
        out.ours.push_back(msSince(start));
        // The batch's session is written after it; let that end before the next batch.
        auto sessions = QVAppPersistence::getInstance().serviceAs<QVMessageCenterSessionService>(
            QVAppPersistence::ServiceKind::MessageCenterSession);
        if (!sessions || !waitFor([&] { return sessions->findMessageSession(2) != nullptr; })) return {};
        if (tableSql.empty() && !readSchema(tableSql, indexSql)) return {};
        auto raw = rawBatch(folder / ("raw-" + std::to_string(run) + ".sqlite"), tableSql, indexSql, rows);
        if (!raw) return {};
        out.raw.push_back(*raw);
    }
    QVAppPersistence::getInstance().close();
    return out;
}

} // namespace

int main() {
    base::testing::TempFolder home("qv-bench-msgbox");
    base::AppFolders::setDataRoot(home.path() / "home");
    base::DeviceSettings::shared().setScreenSize(375, 667);
    // Nothing answers there: no pull reaches a server.
    AppConfig::setApiUrlOverride("http://127.0.0.1:9/");

    const auto open = openTab();
    if (open.empty()) {
        std::fprintf(stderr, "the tab did not open on its rows\n");
        return 1;
    }
    QVAppPersistence::getInstance().close();
    const auto store = storeBatches(home.path());
    if (store.ours.empty() || store.raw.empty()) {
        std::fprintf(stderr, "the batches were not stored\n");
        return 1;
    }
    const double openMedian = percentile(open, 0.5);
    const double oursMedian = percentile(store.ours, 0.5);
    const double rawMedian = percentile(store.raw, 0.5);
    std::printf("tab over 6 x 1000 notices and 1000 dynamic messages, open to first frame: median %.2f ms\n", openMedian);
    std::printf("a pulled batch of 1000 stored: ours median %.2f ms, raw sqlite3 median %.2f ms\n", oursMedian, rawMedian);
    std::printf("RATIO msgbox_open_6x1000_vs_100ms %.3f\n", openMedian / kOpenBudgetMs);
    std::printf("RATIO msgbox_pull_1000_vs_raw_sqlite %.3f\n", oursMedian / rawMedian);
    return 0;
}
