#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/QualityOfService.h"

namespace base {

class Operation;
template <class T>
class NoDestructor;
namespace detail {
class OperationQueueCore;
}

// Runs operations on the shared threads (or, for main(), on the main run
// loop), at most maxConcurrentOperationCount at once, starting them in the
// order they were added.
class OperationQueue {
public:
    // No limit beyond the threads available.
    static constexpr int kDefaultMaxConcurrentOperationCount = -1;

    explicit OperationQueue(std::string name = {});
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Runs its operations one at a time on the main thread.
    static OperationQueue& main();

    // An operation belongs to one queue; adding it again is logged and ignored.
    void addOperation(const std::shared_ptr<Operation>& operation);
    std::shared_ptr<Operation> addOperation(std::function<void()> body);

    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;
    void setSuspended(bool suspended);
    bool isSuspended() const;
    void setQualityOfService(QualityOfService quality);
    const std::string& name() const { return name_; }

    // Waiting operations finish without running; running ones are asked to stop.
    void cancelAllOperations();
    // Operations added and not yet finished.
    std::size_t operationCount() const;
    // On the main thread for the main queue, runs the main loop meanwhile.
    void waitUntilAllOperationsAreFinished();

private:
    friend class NoDestructor<OperationQueue>;
    OperationQueue(std::string name, bool onMainThread);

    std::string name_;
    std::shared_ptr<detail::OperationQueueCore> core_;
};

} // namespace base
