#include "app/BaseUI/BaseCellTypeRegistry.h"

void BaseCellTypeRegistry::registClass(const base::Class* cls, std::int64_t type) {
    std::lock_guard lock(mutex_);
    if (cls) classes_[keyForType(type)] = cls;
    else classes_.erase(keyForType(type));
}

const base::Class* BaseCellTypeRegistry::classForType(std::int64_t type) const {
    std::lock_guard lock(mutex_);
    auto it = classes_.find(keyForType(type));
    return it == classes_.end() ? nullptr : it->second;
}

std::map<std::string, const base::Class*> BaseCellTypeRegistry::classDic() const {
    std::lock_guard lock(mutex_);
    return classes_;
}
