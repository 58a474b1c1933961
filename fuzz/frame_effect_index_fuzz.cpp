// Fuzzes a pack's "_total_.json": the bytes are written into a scratch pack
// folder and loaded. Loading must not crash, and an effect that loads keeps
// to the actor limits and names frames inside its own folder only.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/Room/GiftEffect/QVFrameActor.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "platform/base/Log.h"
#include "platform/base/testing/TempFolder.h"

namespace {

const base::testing::TempFolder& indexFuzzRoot() {
    static const base::testing::TempFolder folder("qv-effect-index-fuzz");
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::off;
    quiet.console = false;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pack = indexFuzzRoot().path() / "7" / "5";
    std::filesystem::create_directories(pack);
    {
        std::ofstream out(pack / "_total_.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto effect = QVFrameEffect::initWithPath(pack);
    if (!effect) return 0;
    if (effect->actors().empty() || effect->actors().size() > QVFrameActor::kMaxActors) std::abort();
    for (const auto& actor : effect->actors()) {
        if (actor->framePaths().empty() || actor->framePaths().size() > QVFrameActor::kMaxFrames) std::abort();
        if (actor->totalTime() > effect->totalTime()) std::abort();
        const auto folder = pack / ("actor" + std::to_string(actor->folderNumber()));
        for (const auto& frame : actor->framePaths()) {
            if (frame.parent_path() != folder) std::abort();
        }
    }
    return 0;
}
