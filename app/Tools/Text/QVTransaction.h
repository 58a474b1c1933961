#pragma once

#include <cstddef>
#include <memory>

#include "platform/base/Object.h"
#include "platform/base/Selector.h"

// A target and a selector performed once, on the main thread, just before the
// main run loop next waits (or when it exits), however often it was committed
// in that turn. Batches view updates into one call per loop turn.
class QVTransaction : public std::enable_shared_from_this<QVTransaction> {
public:
    // Null for a missing target or an empty selector.
    static std::shared_ptr<QVTransaction> transactionWithTarget(std::shared_ptr<base::Object> target,
                                                                base::Selector selector);

    // Adds the transaction to the pending set (an equal one pending already is
    // kept instead); ignored while target or selector is missing. Main thread.
    void commit();

    const std::shared_ptr<base::Object>& target() const { return target_; }
    void setTarget(std::shared_ptr<base::Object> target) { target_ = std::move(target); }
    base::Selector selector() const { return selector_; }
    void setSelector(base::Selector selector) { selector_ = selector; }

    // Same class (exactly), same selector and the identical target.
    bool isEqual(const QVTransaction& other) const;
    std::size_t hash() const;

    // Sends the selector to the target (no arguments).
    void perform() const;

    // The order of the main-loop observer: after every other observer.
    static constexpr std::int64_t kObserverOrder = 0xFFFFFF;

    virtual ~QVTransaction() = default;

private:
    std::shared_ptr<base::Object> target_;
    base::Selector selector_;
};
