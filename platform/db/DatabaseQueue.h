#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Result.h"

namespace db {

class Database;
namespace detail {
class Connection;
}

enum class TransactionKind { Deferred, Immediate, Exclusive };

// One SQLite connection per database file, used through a serial queue:
// calls run one at a time, in turn, and each returns once its work has run.
// As a synchronous dispatch may, the work runs on the calling thread while
// it holds the queue, which saves a thread hand-off per call. Opening a file
// that is already open gives the same queue, so a file never has two
// writers in the process. A call made from inside the queue's own work is
// refused (it would wait for itself); work that needs more statements takes
// them from the Database it was given.
class DatabaseQueue {
public:
    struct Options {
        std::string vfs;          // SQLite's default when empty
        int busyTimeoutMs = 2000; // how long to wait for another process's lock
    };

    // Creates the file when it is missing. Fails (logged) when the file cannot
    // be opened, is not a database or is damaged (cut short, overwritten);
    // such a file is left as it was.
    static base::Result<std::shared_ptr<DatabaseQueue>> open(const std::filesystem::path& path);
    static base::Result<std::shared_ptr<DatabaseQueue>> open(const std::filesystem::path& path, const Options& options);
    // Whether some queue of this process has the file open.
    static bool isOpen(const std::filesystem::path& path);

    struct Key {
    private:
        Key() = default;
        friend class DatabaseQueue;
    };
    DatabaseQueue(Key, std::string registryKey, std::shared_ptr<detail::Connection> connection);
    ~DatabaseQueue();
    DatabaseQueue(const DatabaseQueue&) = delete;
    DatabaseQueue& operator=(const DatabaseQueue&) = delete;

    const std::filesystem::path& path() const;
    // True while running inside this queue's work.
    bool isCurrent() const;

    // Runs `work` with the open database and returns once it has run; fails
    // without running it on re-entry.
    base::Result<void> inDatabase(const std::function<void(Database&)>& work);

    // Runs `work` inside a transaction. It commits when `work` succeeds and
    // rolls back when `work` returns an error (which is then returned) or
    // when the commit itself fails.
    using TransactionWork = std::function<base::Result<void>(Database&)>;
    base::Result<void> inTransaction(TransactionKind kind, const TransactionWork& work);
    base::Result<void> inExclusiveTransaction(const TransactionWork& work) {
        return inTransaction(TransactionKind::Exclusive, work);
    }
    base::Result<void> inDeferredTransaction(const TransactionWork& work) {
        return inTransaction(TransactionKind::Deferred, work);
    }

private:
    std::string registryKey_;
    std::shared_ptr<detail::Connection> connection_;
    std::mutex turn_;
};

} // namespace db
