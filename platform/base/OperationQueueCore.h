#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/QualityOfService.h"

namespace base {
class Operation;
}

namespace base::detail {

// The state behind an OperationQueue; running operations keep it alive.
class OperationQueueCore final : public std::enable_shared_from_this<OperationQueueCore> {
public:
    explicit OperationQueueCore(bool onMainThread, int maxConcurrent);

    void add(const std::shared_ptr<Operation>& operation);
    // Starts what the limits allow and finishes waiting operations that were
    // cancelled.
    void schedule();
    void cancelAll();
    std::size_t count() const;
    void waitUntilAllFinished();

    void setMaxConcurrent(int count);
    int maxConcurrent() const;
    void setSuspended(bool suspended);
    bool isSuspended() const;
    void setQuality(QualityOfService quality);

private:
    void run(const std::shared_ptr<Operation>& operation);
    bool idleLocked() const { return pending_.empty() && executing_.empty(); }

    const bool onMainThread_;
    mutable std::mutex mutex_;
    std::condition_variable allFinished_;
    std::deque<std::shared_ptr<Operation>> pending_;
    std::vector<std::shared_ptr<Operation>> executing_;
    int maxConcurrent_;
    bool suspended_ = false;
    QualityOfService quality_ = QualityOfService::Default;
};

} // namespace base::detail
