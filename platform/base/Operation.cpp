#include "platform/base/Operation.h"

#include "platform/base/OperationQueueCore.h"

namespace base {

Operation::Operation() = default;
Operation::~Operation() = default;

std::shared_ptr<Operation> Operation::create(std::function<void(Operation&)> body) {
    auto operation = std::make_shared<Operation>();
    operation->body_ = std::move(body);
    return operation;
}

std::shared_ptr<Operation> Operation::create(std::function<void()> body) {
    return create([body = std::move(body)](Operation&) {
        if (body) body();
    });
}

void Operation::main() {
    if (body_) body_(*this);
}

void Operation::cancel() {
    if (cancelled_.exchange(true)) return;
    std::shared_ptr<detail::OperationQueueCore> queue;
    {
        std::lock_guard lock(mutex_);
        queue = queue_.lock();
    }
    // Lets the queue finish it at once if it is still waiting.
    if (queue && !executing_.load() && !finished_.load()) queue->schedule();
}

void Operation::setCompletionBlock(std::function<void()> completion) {
    std::lock_guard lock(mutex_);
    completion_ = std::move(completion);
}

void Operation::waitUntilFinished() {
    std::unique_lock lock(mutex_);
    finishedCondition_.wait(lock, [this] { return finished_.load(); });
}

void Operation::start() {
    if (finished_.load() || executing_.exchange(true)) return;
    if (!cancelled_.load()) main();
    finish();
}

void Operation::finish() {
    std::function<void()> completion;
    {
        std::lock_guard lock(mutex_);
        if (finished_.load()) return;
        executing_.store(false);
        finished_.store(true);
        completion = std::move(completion_);
        completion_ = nullptr;
        // A waiter may drop the operation once woken: nothing of it is
        // touched after the lock goes.
        finishedCondition_.notify_all();
    }
    if (completion) completion();
}

} // namespace base
