#include "platform/base/PropertyObserver.h"

#include <mutex>

#include "platform/base/ObjectSideTable.h"

namespace base {

PropertyObserver::~PropertyObserver() = default;

void PropertyObserver::propertyWillChange(Object&, std::string_view, const ObjectPtr&) {}

void setPropertyObserver(const Object& object, std::shared_ptr<PropertyObserver> observer) {
    detail::ObjectSideTable& table = object.sideTable();
    std::shared_ptr<PropertyObserver> previous;
    {
        std::lock_guard lock(table.mutex);
        previous = std::move(table.observer);
        table.observer = std::move(observer);
        table.hasObserver.store(table.observer != nullptr, std::memory_order_release);
    }
}

std::shared_ptr<PropertyObserver> propertyObserver(const Object& object) {
    detail::ObjectSideTable* table = object.sideTableIfExists();
    if (!table || !table->hasObserver.load(std::memory_order_acquire)) return nullptr;
    std::lock_guard lock(table->mutex);
    return table->observer;
}

bool hasPropertyObserver(const Object& object) {
    detail::ObjectSideTable* table = object.sideTableIfExists();
    return table && table->hasObserver.load(std::memory_order_acquire);
}

void notifyPropertyWillChange(Object& object, std::string_view key, const ObjectPtr& oldValue) {
    if (auto observer = propertyObserver(object)) observer->propertyWillChange(object, key, oldValue);
}

void notifyPropertyChange(Object& object, std::string_view key, const ObjectPtr& oldValue, const ObjectPtr& newValue) {
    if (auto observer = propertyObserver(object)) observer->propertyDidChange(object, key, oldValue, newValue);
}

} // namespace base
