#include "app/Room/GiftEffect/QVFrameActor.h"

#include <cmath>
#include <numbers>
#include <string>

#include <spdlog/spdlog.h>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Number.h"

namespace {

// A point value: a number (or numeric text) read at single precision, else
// the default.
double framePointValue(const base::Dictionary& point, const char* key, double fallback) {
    if (!point.objectForKey(key)) return fallback;
    const float value = floatForKey(point, key, static_cast<float>(fallback));
    return std::isfinite(value) ? static_cast<double>(value) : fallback;
}

bool frameKeyPresent(const base::Dictionary& dictionary, const char* key) {
    auto value = dictionary.objectForKey(key);
    return value && value->valueKind() != base::ValueKind::Null;
}

} // namespace

std::shared_ptr<const QVFrameActor> QVFrameActor::initWithDic(const base::ObjectPtr& element, std::size_t index,
                                                              const std::filesystem::path& packFolder) {
    auto dic = base::as<base::Dictionary>(element);
    if (!dic || dic->empty() || packFolder.empty()) return nullptr;
    const std::int64_t count = integerForKey(*dic, "count", 0);
    if (count < 1) return nullptr;
    if (static_cast<std::uint64_t>(count) > kMaxFrames) {
        spdlog::warn("frame effect: an actor of {} frames refused", count);
        return nullptr;
    }
    const double width = floatForKey(*dic, "width", 0);
    const double height = floatForKey(*dic, "height", 0);
    if (!(width >= 1) || !(height >= 1)) return nullptr;
    if (width > kMaxFrameSide || height > kMaxFrameSide) {
        spdlog::warn("frame effect: a frame of {} x {} pixels refused", width, height);
        return nullptr;
    }
    // The folder the element describes: its own record when it has one (a
    // skipped folder then shifts nothing), else its position.
    std::size_t folder = index;
    if (frameKeyPresent(*dic, "actor")) {
        const std::int64_t named = integerForKey(*dic, "actor", -1);
        if (named < 0 || static_cast<std::uint64_t>(named) >= kMaxActors) return nullptr;
        folder = static_cast<std::size_t>(named);
    }

    auto path = dic->objectForKeyAs<base::Dictionary>("path");
    if (!path) return nullptr;
    auto base = path->objectForKeyAs<base::Dictionary>("base");
    auto points = path->objectForKeyAs<base::Array>("points");
    if (!points || points->empty()) return nullptr;
    if (points->count() > kMaxPoints) {
        spdlog::warn("frame effect: an actor of {} key points refused", points->count());
        return nullptr;
    }
    const double m = base ? floatForKey(*base, "m", 0) : 0;
    const double w = base ? floatForKey(*base, "w", 0) : 0;
    if (!(m >= 1) || !(w >= 1)) return nullptr;
    if (m > kMaxCoordinate || w > kMaxCoordinate) {
        spdlog::warn("frame effect: coordinates of {} and {} refused", m, w);
        return nullptr;
    }

    auto actor = std::make_shared<QVFrameActor>();
    actor->folderNumber_ = folder;
    const auto actorFolder = packFolder / ("actor" + std::to_string(folder));
    actor->framePaths_.reserve(static_cast<std::size_t>(count));
    for (std::int64_t j = 0; j < count; ++j) {
        actor->framePaths_.push_back(actorFolder / ("frame" + std::to_string(j) + ".png"));
    }
    actor->coordinateWidth_ = m;
    actor->actorCoordinateSize_ = width > height ? gfx::Size{w, height * w / width} : gfx::Size{width * w / height, w};

    actor->points_.reserve(points->count());
    double total = 0;
    for (const auto& item : *points) {
        auto p = base::as<base::Dictionary>(item);
        QVFramePoint point;
        if (p) {
            point.position = {framePointValue(*p, "x", 0), framePointValue(*p, "y", 0)};
            if (frameKeyPresent(*p, "al")) {
                point.alpha = framePointValue(*p, "al", 255) / 255;
            } else if (frameKeyPresent(*p, "a")) {
                point.alpha = framePointValue(*p, "a", 255) / 255;
            }
            point.scale = framePointValue(*p, "s", 1);
            point.rotate = framePointValue(*p, "ag", 0) * std::numbers::pi / 180;
            point.time = framePointValue(*p, "n", 40) / 1000;
        }
        if (point.time < 0) point.time = 0;
        total += point.time;
        actor->points_.push_back(point);
    }
    if (total > kMaxTotalTime) {
        spdlog::warn("frame effect: an actor of {} s refused", total);
        return nullptr;
    }
    actor->totalTime_ = total;
    return actor;
}
