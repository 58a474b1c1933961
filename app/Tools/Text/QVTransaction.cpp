#include "app/Tools/Text/QVTransaction.h"

#include <typeinfo>
#include <unordered_set>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/base/Class.h"
#include "platform/base/Method.h"
#include "platform/base/RunLoop.h"

namespace {

struct QVTransactionPtrHash {
    std::size_t operator()(const std::shared_ptr<QVTransaction>& t) const { return t->hash(); }
};
struct QVTransactionPtrEqual {
    bool operator()(const std::shared_ptr<QVTransaction>& a, const std::shared_ptr<QVTransaction>& b) const {
        return a->isEqual(*b);
    }
};
using QVTransactionSet = std::unordered_set<std::shared_ptr<QVTransaction>, QVTransactionPtrHash, QVTransactionPtrEqual>;

// Touched only on the main thread, so no lock.
QVTransactionSet* qvTransactionPending = nullptr;

void qvTransactionRunLoopFired() {
    if (!qvTransactionPending || qvTransactionPending->empty()) return;
    QVTransactionSet current;
    current.swap(*qvTransactionPending);
    for (const auto& transaction : current) transaction->perform();
}

void qvTransactionSetup() {
    if (qvTransactionPending) return;
    qvTransactionPending = new QVTransactionSet();  // lives for the process, as the observer does
    base::RunLoop::main().addObserver({base::RunLoopActivity::BeforeWaiting, base::RunLoopActivity::Exit},
                                      base::RunLoopMode::Common,
                                      [](base::RunLoopActivity) { qvTransactionRunLoopFired(); },
                                      QVTransaction::kObserverOrder);
}

} // namespace

std::shared_ptr<QVTransaction> QVTransaction::transactionWithTarget(std::shared_ptr<base::Object> target,
                                                                    base::Selector selector) {
    if (!target || !selector) return nullptr;
    auto transaction = std::make_shared<QVTransaction>();
    transaction->target_ = std::move(target);
    transaction->selector_ = selector;
    return transaction;
}

void QVTransaction::commit() {
    if (!target_ || !selector_) return;
    qvTransactionSetup();
    qvTransactionPending->insert(shared_from_this());
}

bool QVTransaction::isEqual(const QVTransaction& other) const {
    if (this == &other) return true;
    return typeid(*this) == typeid(other) && selector_ == other.selector_ && target_.get() == other.target_.get();
}

std::size_t QVTransaction::hash() const {
    return std::hash<base::Selector>{}(selector_) ^ std::hash<const void*>{}(target_.get());
}

void QVTransaction::perform() const {
    if (!target_ || !selector_) return;
    const base::Method* method = target_->objectClass().instanceMethod(selector_);
    if (!method) {
        spdlog::warn("QVTransaction: {} does not respond to {}", target_->className(), selector_.name());
        return;
    }
    (void)method->invoke(*target_, {});
}
