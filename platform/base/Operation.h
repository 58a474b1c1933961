#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace base {

namespace detail {
class OperationQueueCore;
}

// A unit of work for an OperationQueue: subclass and override main(), or make
// one from a function. Cancelling tells a running operation to stop early (it
// checks isCancelled()); a cancelled operation that has not started never runs
// main(). The completion runs once the operation is finished either way.
class Operation : public std::enable_shared_from_this<Operation> {
public:
    Operation();
    virtual ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    static std::shared_ptr<Operation> create(std::function<void(Operation&)> body);
    static std::shared_ptr<Operation> create(std::function<void()> body);

    void cancel();
    bool isCancelled() const { return cancelled_.load(); }
    bool isExecuting() const { return executing_.load(); }
    bool isFinished() const { return finished_.load(); }

    void setCompletionBlock(std::function<void()> completion);
    // Blocks until the operation has finished (never call it from the
    // operation itself).
    void waitUntilFinished();

    // Runs the operation on the calling thread, outside any queue.
    void start();

protected:
    virtual void main();

private:
    friend class detail::OperationQueueCore;
    void finish();

    std::function<void(Operation&)> body_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> enqueued_{false};

    mutable std::mutex mutex_;
    std::function<void()> completion_;
    std::condition_variable finishedCondition_;
    std::weak_ptr<detail::OperationQueueCore> queue_;
};

} // namespace base
