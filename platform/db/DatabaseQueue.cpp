#include "platform/db/DatabaseQueue.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include <spdlog/spdlog.h>

#include "platform/base/NoDestructor.h"
#include "platform/db/Connection.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"

namespace db {
namespace {

// The open queues by file, so a second open of a file shares the first
// connection instead of competing with it for the file's lock.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<DatabaseQueue>> queues;
};

Registry& registry() {
    static base::NoDestructor<Registry> instance;
    return *instance;
}

std::filesystem::path normalized(const std::filesystem::path& path) {
    std::error_code error;
    auto full = std::filesystem::weakly_canonical(path, error);
    if (error) full = std::filesystem::absolute(path, error).lexically_normal();
    return full;
}

std::string registryKey(const std::filesystem::path& path, const std::string& vfs) {
    return normalized(path).string() + '\n' + vfs;
}

// The queues whose work runs on this thread, innermost last.
thread_local std::vector<const DatabaseQueue*> runningQueues;

class RunningScope {
public:
    explicit RunningScope(const DatabaseQueue* queue) { runningQueues.push_back(queue); }
    ~RunningScope() { runningQueues.pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

const char* beginStatement(TransactionKind kind) {
    switch (kind) {
    case TransactionKind::Deferred: return "BEGIN DEFERRED TRANSACTION";
    case TransactionKind::Immediate: return "BEGIN IMMEDIATE TRANSACTION";
    case TransactionKind::Exclusive: return "BEGIN EXCLUSIVE TRANSACTION";
    }
    return "BEGIN";
}

base::Error reEntryError(const std::filesystem::path& path) {
    spdlog::error("database {}: call from inside its own queue refused", path.filename().string());
    return base::Error(std::string(kErrorDomain), static_cast<std::int64_t>(ErrorCode::ReEntry),
                       "call from inside the database's own queue");
}

} // namespace

base::Result<std::shared_ptr<DatabaseQueue>> DatabaseQueue::open(const std::filesystem::path& path) {
    return open(path, Options{});
}

base::Result<std::shared_ptr<DatabaseQueue>> DatabaseQueue::open(const std::filesystem::path& path,
                                                                  const Options& options) {
    const std::string key = registryKey(path, options.vfs);
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    if (auto found = shared.queues.find(key); found != shared.queues.end())
        if (auto queue = found->second.lock()) return queue;

    auto connection = detail::Connection::open(path, options.vfs, options.busyTimeoutMs);
    if (!connection) return connection.error();
    auto queue = std::make_shared<DatabaseQueue>(Key{}, key, std::move(*connection));
    shared.queues[key] = queue;
    return queue;
}

bool DatabaseQueue::isOpen(const std::filesystem::path& path) {
    const std::string prefix = normalized(path).string() + '\n';
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    for (auto it = shared.queues.lower_bound(prefix); it != shared.queues.end() && it->first.starts_with(prefix); ++it)
        if (!it->second.expired()) return true;
    return false;
}

DatabaseQueue::DatabaseQueue(Key, std::string registryKey, std::shared_ptr<detail::Connection> connection)
    : registryKey_(std::move(registryKey)), connection_(std::move(connection)) {}

DatabaseQueue::~DatabaseQueue() {
    auto& shared = registry();
    std::lock_guard lock(shared.mutex);
    // A queue opened for the same file after this one expired keeps its entry.
    if (auto found = shared.queues.find(registryKey_); found != shared.queues.end() && found->second.expired())
        shared.queues.erase(found);
}

const std::filesystem::path& DatabaseQueue::path() const { return connection_->path(); }

bool DatabaseQueue::isCurrent() const {
    return std::find(runningQueues.begin(), runningQueues.end(), this) != runningQueues.end();
}

base::Result<void> DatabaseQueue::inDatabase(const std::function<void(Database&)>& work) {
    if (!work) return {};
    // Waiting for the turn this thread already holds would never end.
    if (isCurrent()) return reEntryError(path());
    std::lock_guard turn(turn_);
    RunningScope running(this);
    Database database(connection_);
    work(database);
    return {};
}

base::Result<void> DatabaseQueue::inTransaction(TransactionKind kind, const TransactionWork& work) {
    base::Result<void> outcome;
    auto ran = inDatabase([&](Database& database) {
        if (auto begun = database.executeUpdate(beginStatement(kind)); !begun) {
            outcome = begun.error();
            return;
        }
        outcome = work ? work(database) : base::Result<void>();
        if (outcome) {
            if (auto committed = database.executeUpdate("COMMIT TRANSACTION"); !committed) outcome = committed.error();
        }
        // A failed commit may leave the transaction open; either way undo it.
        if (!outcome && database.isInTransaction()) (void)database.executeUpdate("ROLLBACK TRANSACTION");
    });
    if (!ran) return ran.error();
    return outcome;
}

} // namespace db
