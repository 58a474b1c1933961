#include "platform/webimage/ImageLoadRegistry.h"

#include <map>
#include <mutex>
#include <string>

#include "platform/base/AttachedValues.h"
#include "platform/webimage/ImageLoad.h"

namespace webimage {
namespace {

// The loads of one object by key.
class RunningImageLoads : public base::Object {
public:
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<ImageLoad>, std::less<>> loads;
};

const char kRunningImageLoadsKey = 0;

std::shared_ptr<RunningImageLoads> runningLoadsOf(const base::Object& owner, bool create) {
    static std::mutex attachMutex;
    std::lock_guard lock(attachMutex);
    auto table = base::attachedValueAs<RunningImageLoads>(owner, &kRunningImageLoadsKey);
    if (!table && create) {
        table = std::make_shared<RunningImageLoads>();
        base::setAttachedValue(owner, &kRunningImageLoadsKey, table);
    }
    return table;
}

std::shared_ptr<ImageLoad> takeImageLoad(const base::Object& owner, std::string_view key) {
    auto table = runningLoadsOf(owner, false);
    if (!table) return nullptr;
    std::lock_guard lock(table->mutex);
    auto found = table->loads.find(key);
    if (found == table->loads.end()) return nullptr;
    auto load = std::move(found->second);
    table->loads.erase(found);
    return load;
}

} // namespace

void setImageLoad(const base::Object& owner, std::string_view key, std::shared_ptr<ImageLoad> load) {
    auto table = runningLoadsOf(owner, true);
    std::shared_ptr<ImageLoad> previous;
    {
        std::lock_guard lock(table->mutex);
        auto& slot = table->loads[std::string(key)];
        previous = std::move(slot);
        slot = std::move(load);
    }
    if (previous) previous->cancel();
}

void cancelImageLoad(const base::Object& owner, std::string_view key) {
    if (auto load = takeImageLoad(owner, key)) load->cancel();
}

void removeImageLoad(const base::Object& owner, std::string_view key) { takeImageLoad(owner, key); }

std::shared_ptr<ImageLoad> imageLoad(const base::Object& owner, std::string_view key) {
    auto table = runningLoadsOf(owner, false);
    if (!table) return nullptr;
    std::lock_guard lock(table->mutex);
    auto found = table->loads.find(key);
    return found == table->loads.end() ? nullptr : found->second;
}

} // namespace webimage
