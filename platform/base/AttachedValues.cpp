#include "platform/base/AttachedValues.h"

#include <algorithm>
#include <mutex>

#include "platform/base/ObjectSideTable.h"

namespace base {

void setAttachedValue(const Object& object, const void* key, ObjectPtr value, AttachPolicy policy) {
    detail::ObjectSideTable& table = object.sideTable();
    ObjectPtr replaced; // released after the lock: its destructor may touch this object
    std::lock_guard lock(table.mutex);
    auto& attachments = table.attachments;
    auto found = std::find_if(attachments.begin(), attachments.end(),
                              [key](const detail::ObjectSideTable::Attachment& a) { return a.key == key; });
    if (!value) {
        if (found != attachments.end()) {
            replaced = std::move(found->strong);
            attachments.erase(found);
        }
        return;
    }
    detail::ObjectSideTable::Attachment attachment{key, policy, nullptr, {}};
    if (policy == AttachPolicy::Retain) attachment.strong = std::move(value);
    else attachment.weak = value;
    if (found != attachments.end()) {
        replaced = std::move(found->strong);
        *found = std::move(attachment);
    } else {
        attachments.push_back(std::move(attachment));
    }
}

ObjectPtr attachedValue(const Object& object, const void* key) {
    detail::ObjectSideTable* table = object.sideTableIfExists();
    if (!table) return nullptr;
    std::lock_guard lock(table->mutex);
    for (const auto& attachment : table->attachments) {
        if (attachment.key != key) continue;
        return attachment.policy == AttachPolicy::Retain ? attachment.strong : attachment.weak.lock();
    }
    return nullptr;
}

void removeAttachedValues(const Object& object) {
    detail::ObjectSideTable* table = object.sideTableIfExists();
    if (!table) return;
    std::vector<detail::ObjectSideTable::Attachment> removed;
    {
        std::lock_guard lock(table->mutex);
        removed.swap(table->attachments);
    }
}

} // namespace base
