#include "platform/media/capture/PatternClock.h"

#include <mutex>

#include "platform/base/Clock.h"

namespace media {

namespace {

base::TimePoint patternOrigin() {
    static std::once_flag once;
    static base::TimePoint origin;
    std::call_once(once, [] { origin = base::Clock::now(); });
    return origin;
}

}  // namespace

base::Duration patternTimeAt(base::TimePoint moment) { return moment - patternOrigin(); }

base::Duration patternTime() { return patternTimeAt(base::Clock::now()); }

}  // namespace media
