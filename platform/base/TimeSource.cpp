#include "platform/base/TimeSource.h"

#include <algorithm>
#include <mutex>

#include "platform/base/NoDestructor.h"

namespace base {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<TimeSource>> sources;
};

Registry& timeSourceRegistry() {
    static NoDestructor<Registry> instance;
    return *instance;
}

} // namespace

TimeSource::~TimeSource() = default;

void TimeSource::add(const std::shared_ptr<TimeSource>& source) {
    auto& r = timeSourceRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.sources, [](const auto& weak) { return weak.expired(); });
    r.sources.push_back(source);
}

void TimeSource::remove(const TimeSource* source) {
    auto& r = timeSourceRegistry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.sources, [source](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong.get() == source;
    });
}

std::vector<std::shared_ptr<TimeSource>> TimeSource::all() {
    auto& r = timeSourceRegistry();
    std::vector<std::shared_ptr<TimeSource>> live;
    std::lock_guard lock(r.mutex);
    live.reserve(r.sources.size());
    for (const auto& weak : r.sources)
        if (auto strong = weak.lock()) live.push_back(std::move(strong));
    return live;
}

void TimeSource::notifyTimeChanged() {
    for (const auto& source : all()) source->timeChanged();
}

} // namespace base
