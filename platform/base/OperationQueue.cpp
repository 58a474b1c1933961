#include "platform/base/OperationQueue.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "platform/base/NoDestructor.h"
#include "platform/base/Operation.h"
#include "platform/base/OperationQueueCore.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ThreadPool.h"
#include "platform/base/TimePoint.h"

namespace base {
namespace detail {

OperationQueueCore::OperationQueueCore(bool onMainThread, int maxConcurrent)
    : onMainThread_(onMainThread), maxConcurrent_(maxConcurrent) {}

void OperationQueueCore::add(const std::shared_ptr<Operation>& operation) {
    if (!operation) return;
    if (operation->enqueued_.exchange(true)) {
        spdlog::error("OperationQueue::addOperation: the operation was already added to a queue");
        return;
    }
    {
        std::lock_guard lock(operation->mutex_);
        operation->queue_ = weak_from_this();
    }
    {
        std::lock_guard lock(mutex_);
        pending_.push_back(operation);
    }
    schedule();
}

void OperationQueueCore::schedule() {
    std::vector<std::shared_ptr<Operation>> toStart;
    std::vector<std::shared_ptr<Operation>> dropped;
    QualityOfService quality = QualityOfService::Default;
    {
        std::lock_guard lock(mutex_);
        quality = quality_;
        std::erase_if(pending_, [&dropped](const std::shared_ptr<Operation>& operation) {
            if (!operation->isCancelled()) return false;
            dropped.push_back(operation);
            return true;
        });
        while (!suspended_ && !pending_.empty() &&
               (maxConcurrent_ < 0 || executing_.size() < static_cast<std::size_t>(maxConcurrent_))) {
            toStart.push_back(pending_.front());
            executing_.push_back(pending_.front());
            pending_.pop_front();
        }
    }
    for (const auto& operation : dropped) operation->finish();
    for (const auto& operation : toStart) {
        auto job = [self = shared_from_this(), operation] { self->run(operation); };
        if (onMainThread_)
            RunLoop::main().post(std::move(job));
        else
            ThreadPool::shared().submit(quality, std::move(job));
    }
    if (!dropped.empty()) {
        std::lock_guard lock(mutex_);
        allFinished_.notify_all();
    }
}

void OperationQueueCore::run(const std::shared_ptr<Operation>& operation) {
    operation->start();
    {
        std::lock_guard lock(mutex_);
        std::erase(executing_, operation);
        allFinished_.notify_all();
    }
    schedule();
}

void OperationQueueCore::cancelAll() {
    std::vector<std::shared_ptr<Operation>> all;
    {
        std::lock_guard lock(mutex_);
        all.assign(pending_.begin(), pending_.end());
        all.insert(all.end(), executing_.begin(), executing_.end());
    }
    for (const auto& operation : all) operation->cancelled_.store(true);
    schedule();
}

std::size_t OperationQueueCore::count() const {
    std::lock_guard lock(mutex_);
    return pending_.size() + executing_.size();
}

void OperationQueueCore::waitUntilAllFinished() {
    if (onMainThread_ && RunLoop::isMainThread()) {
        RunLoop::main().runUntil([this] { return count() == 0; }, Duration::max());
        return;
    }
    std::unique_lock lock(mutex_);
    allFinished_.wait(lock, [this] { return idleLocked(); });
}

void OperationQueueCore::setMaxConcurrent(int count) {
    {
        std::lock_guard lock(mutex_);
        maxConcurrent_ = count < 0 ? OperationQueue::kDefaultMaxConcurrentOperationCount : count;
    }
    schedule();
}

int OperationQueueCore::maxConcurrent() const {
    std::lock_guard lock(mutex_);
    return maxConcurrent_;
}

void OperationQueueCore::setSuspended(bool suspended) {
    {
        std::lock_guard lock(mutex_);
        suspended_ = suspended;
    }
    schedule();
}

bool OperationQueueCore::isSuspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

void OperationQueueCore::setQuality(QualityOfService quality) {
    std::lock_guard lock(mutex_);
    quality_ = quality;
}

} // namespace detail

OperationQueue::OperationQueue(std::string name) : OperationQueue(std::move(name), false) {}

OperationQueue::OperationQueue(std::string name, bool onMainThread)
    : name_(std::move(name)),
      core_(std::make_shared<detail::OperationQueueCore>(onMainThread,
                                                         onMainThread ? 1 : kDefaultMaxConcurrentOperationCount)) {}

OperationQueue::~OperationQueue() = default;

OperationQueue& OperationQueue::main() {
    static NoDestructor<OperationQueue> queue(std::string("com.quenvar.main-operation-queue"), true);
    return *queue;
}

void OperationQueue::addOperation(const std::shared_ptr<Operation>& operation) {
    core_->add(operation);
}

std::shared_ptr<Operation> OperationQueue::addOperation(std::function<void()> body) {
    auto operation = Operation::create(std::move(body));
    core_->add(operation);
    return operation;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    core_->setMaxConcurrent(count);
}

int OperationQueue::maxConcurrentOperationCount() const {
    return core_->maxConcurrent();
}

void OperationQueue::setSuspended(bool suspended) {
    core_->setSuspended(suspended);
}

bool OperationQueue::isSuspended() const {
    return core_->isSuspended();
}

void OperationQueue::setQualityOfService(QualityOfService quality) {
    core_->setQuality(quality);
}

void OperationQueue::cancelAllOperations() {
    core_->cancelAll();
}

std::size_t OperationQueue::operationCount() const {
    return core_->count();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    core_->waitUntilAllFinished();
}

} // namespace base
