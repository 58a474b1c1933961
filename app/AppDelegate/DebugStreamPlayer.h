#pragma once
// A debug command until the room screen exists: plays a room's live stream
// (the stand-in's "live/room<ID>_2.flv" under the API base) in a 16:9 view
// at the top of the first screen. With a screenshot path it writes the
// screen once the stream has played a moment, then stops the run loop.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class View;
}
class QVFlvPlayer;

class DebugStreamPlayer {
public:
    // `done` gets the exit code once the screenshot is written (or playback failed).
    static std::shared_ptr<DebugStreamPlayer> start(const std::shared_ptr<ui::View>& screen, const std::string& apiBase,
                                                    const std::string& roomId,
                                                    std::optional<std::filesystem::path> screenshot,
                                                    std::function<void(int exitCode)> done);

private:
    std::shared_ptr<QVFlvPlayer> player_;
    std::shared_ptr<void> delegate_;
};
