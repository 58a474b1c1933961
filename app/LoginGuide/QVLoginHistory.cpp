#include "app/LoginGuide/QVLoginHistory.h"

#include <algorithm>

#include "platform/base/Array.h"
#include "platform/base/Data.h"
#include "platform/base/MutableArray.h"
#include "platform/base/UserDefaults.h"

QVLoginHistory::QVLoginHistory() {
    historys_ = Items{};
    auto stored = base::UserDefaults::standard().arrayForKey(kQVLoginHistoryDataKey);
    if (!stored) return;
    for (std::size_t i = 0; i < stored->count(); ++i) {
        auto data = base::as<base::Data>(stored->objectAtIndex(i));
        if (!data) continue;
        if (auto item = QVLoginHistoryItem::fromArchivedBytes(data->view())) historys_->push_back(item);
    }
}

bool QVLoginHistory::insert(const std::shared_ptr<QVLoginHistoryItem>& item) {
    if (!historys_) historys_ = Items{};
    if (historys_->size() >= kMaxItems) historys_->erase(historys_->begin());
    historys_->push_back(item);
    std::stable_sort(historys_->begin(), historys_->end(),
                     [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    store();
    return true;
}

void QVLoginHistory::remove(const std::shared_ptr<QVLoginHistoryItem>& item) {
    if (historys_) std::erase(*historys_, item);
    store();
}

void QVLoginHistory::clean() {
    historys_.reset();
    auto& defaults = base::UserDefaults::standard();
    defaults.removeObjectForKey(kQVLoginHistoryDataKey);
    defaults.synchronize();
}

void QVLoginHistory::store() const {
    auto& defaults = base::UserDefaults::standard();
    if (historys_ && !historys_->empty()) {
        auto archives = base::MutableArray::make();
        for (const auto& item : *historys_) archives->addObject(base::Data::make(item->archivedBytes()));
        defaults.setObject(archives, kQVLoginHistoryDataKey);
    } else {
        defaults.removeObjectForKey(kQVLoginHistoryDataKey);
    }
    defaults.synchronize();
}
