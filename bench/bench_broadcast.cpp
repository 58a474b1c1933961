// Audio and video in step through the whole broadcast: 20 s from the
// synthetic camera and microphone through capture, filters, encoders and the
// publisher into the stand-in's receiver; the recorded file's white frames
// and beeps (each whole second of the sources' shared pattern clock) are
// found with ffprobe, and the largest distance between a flash and its beep
// is held against 100 ms.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Broadcast/QVLiveStream.h"
#include "app/Broadcast/QVLiveStreamingSession.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/AppConfig.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Clock.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/ui/View.h"
#include "tests/broadcast/AvSyncProbe.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kBroadcastBenchLength = 20s;

std::string broadcastBenchRecordedFile(const testing_support::StandInSession& session, const std::string& room) {
    auto state = base::as<base::Dictionary>(session.hook("__test/upload/state"));
    auto rooms = state ? base::as<base::Dictionary>(state->objectForKey("rooms")) : nullptr;
    auto record = rooms ? rooms->objectForKey(room) : nullptr;
    if (!record) return {};
    auto file = base::valueForKeyPath(*record, "file");
    auto text = file ? base::as<base::String>(*file) : nullptr;
    return text ? text->utf8() : std::string();
}

}  // namespace

int main() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing_support::StandIn standIn;
    if (!standIn.ok()) {
        std::fprintf(stderr, "stand-in: %s\n", standIn.failure().c_str());
        return 1;
    }
    testing_support::StandInSession session(standIn);
    session.signInAs("10101");
    auto stats = session.hook("__test/stats");
    if (auto url = stringForKey(stats, "url")) AppConfig::setStatisticsHostOverride(url->utf8());
    session.hook("__test/upload/control?clear=1", kQVRequestTypePost);

    std::shared_ptr<QVLiveStream> stream;
    bool failed = false;
    HomeRequestManager::sendLivePreView("1", "0", "24", [&](const std::shared_ptr<QVLiveStream>& s) { stream = s; },
                                        [&](const HomeRequestManager::PreviewFailure&) { failed = true; });
    base::RunLoop::main().runUntil([&] { return stream || failed; }, 10s);
    if (!stream || !stream->roomId) {
        std::fprintf(stderr, "no preview stream from the stand-in\n");
        return 1;
    }
    const std::string room = stream->roomId->utf8();

    auto broadcast = QVLiveStreamingSession::create();
    broadcast->setErrorBlock([] {});
    broadcast->setIsRunning(true);
    auto screen = std::make_shared<ui::View>(gfx::Rect(0, 0, 375, 667));
    broadcast->setPreView(screen);
    broadcast->setStream(stream);
    broadcast->setUpLoading(true);
    if (!base::RunLoop::main().runUntil([&] { return broadcast->publisher()->isReadly(); }, 10s)) {
        std::fprintf(stderr, "the publisher never got ready\n");
        return 1;
    }
    std::printf("publishing %lld s from the synthetic camera and microphone...\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(kBroadcastBenchLength).count()));
    std::fflush(stdout);
    const auto readyAt = base::Clock::now();
    base::RunLoop::main().runUntil([&] { return base::Clock::now() - readyAt >= kBroadcastBenchLength; },
                                   kBroadcastBenchLength + 10s);
    broadcast->setUpLoading(false);
    broadcast->setIsRunning(false);
    base::RunLoop::main().runUntil([] { return false; }, 500ms);

    const auto file = broadcastBenchRecordedFile(session, room);
    if (file.empty()) {
        std::fprintf(stderr, "the receiver recorded no file\n");
        return 1;
    }
    const auto sync = broadcast_testing::measureAvSync(file);
    std::printf("%zu flashes, %zu beeps in %s\n", sync.flashes.size(), sync.beeps.size(), file.c_str());
    if (sync.worst < 0) {
        std::fprintf(stderr, "no marks found:\n%s\n%s\n", sync.lumaHead.c_str(), sync.loudnessHead.c_str());
        return 1;
    }
    std::printf("beep minus flash, ms:");
    for (double flash : sync.flashes) {
        double nearest = 1e9;
        for (double beep : sync.beeps)
            if (std::abs(beep - flash) < std::abs(nearest)) nearest = beep - flash;
        std::printf(" %.0f", nearest * 1e3);
    }
    std::printf("\nlargest distance between a flash and its beep: %.1f ms\n", sync.worst * 1e3);
    std::printf("RATIO av_sync_vs_100ms %.3f\n", sync.worst / 0.1);
    AppConfig::setStatisticsHostOverride("");
    return 0;
}
