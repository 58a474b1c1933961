#pragma once

#include <memory>
#include <string_view>

#include "platform/base/Object.h"

namespace base {

// The one hook key-value observing stands on: an object can carry one
// observer that every property write through the runtime (key-value setting,
// the property accessors, the model mapper) tells about, before and after
// the change. Hand-written setters of observable properties call
// notifyPropertyChange themselves.
class PropertyObserver {
public:
    virtual ~PropertyObserver();
    virtual void propertyWillChange(Object& object, std::string_view key, const ObjectPtr& oldValue);
    virtual void propertyDidChange(Object& object, std::string_view key, const ObjectPtr& oldValue,
                                   const ObjectPtr& newValue) = 0;
};

// Installs (or, with null, removes) the object's observer.
void setPropertyObserver(const Object& object, std::shared_ptr<PropertyObserver> observer);
std::shared_ptr<PropertyObserver> propertyObserver(const Object& object);
// Cheap test for the write paths (one load when the object has no side table).
bool hasPropertyObserver(const Object& object);

// For hand-written setters: tells the observer, if any.
void notifyPropertyWillChange(Object& object, std::string_view key, const ObjectPtr& oldValue);
void notifyPropertyChange(Object& object, std::string_view key, const ObjectPtr& oldValue, const ObjectPtr& newValue);

} // namespace base
