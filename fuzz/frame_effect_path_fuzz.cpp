// Fuzzes an actor's "path.json": the bytes are the file, loaded as the index
// would carry it. Loading must not crash, and an actor that loads keeps to
// the limits on coordinates, points and playing time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Room/GiftEffect/QVFrameActor.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Number.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::off;
    quiet.console = false;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto path = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!path) return 0;
    auto element = base::Dictionary::make({{"count", base::Number::make(3)},
                                           {"width", base::Number::make(120)},
                                           {"height", base::Number::make(80)},
                                           {"path", path.value()}});
    auto actor = QVFrameActor::initWithDic(element, 0, "/nonexistent/pack");
    if (!actor) return 0;
    if (actor->points().empty() || actor->points().size() > QVFrameActor::kMaxPoints) std::abort();
    if (!(actor->totalTime() >= 0) || actor->totalTime() > QVFrameActor::kMaxTotalTime) std::abort();
    if (!(actor->coordinateWidth() >= 1) || actor->coordinateWidth() > QVFrameActor::kMaxCoordinate) std::abort();
    if (actor->framePaths().size() != 3) std::abort();
    return 0;
}
