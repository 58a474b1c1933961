#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/AttachedValues.h"
#include "platform/base/Object.h"

namespace base {
class PropertyObserver;
}

namespace base::detail {

// What the runtime keeps beside an object once asked to: attached values
// and the property observer. Allocated on first use, freed with the object.
class ObjectSideTable {
public:
    struct Attachment {
        const void* key;
        AttachPolicy policy;
        ObjectPtr strong;
        std::weak_ptr<Object> weak;
    };

    std::mutex mutex;
    std::vector<Attachment> attachments;           // few per object: a flat list
    std::shared_ptr<PropertyObserver> observer;    // guarded by mutex
    std::atomic<bool> hasObserver{false};
};

} // namespace base::detail
