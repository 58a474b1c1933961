#pragma once

// One actor of a frame-effect pack: a looping sequence of frame images that
// moves through key points in a square coordinate space. Built from one
// element of the pack's "_total_.json"; immutable afterwards, so several
// plays of the same gift share it. Loading reads no file.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/Room/GiftEffect/QVFramePoint.h"
#include "platform/base/Object.h"
#include "platform/gfx/Rect.h"

class QVFrameActor {
public:
    // What one pack may ask of the player: more than these is refused with
    // a log line, so one pack cannot hold the effect queue or the memory.
    static constexpr double kMaxFrameSide = 4096;        // pixels of a frame image
    static constexpr double kMaxCoordinate = 100000;     // "m" and "w"
    static constexpr std::size_t kMaxPoints = 10000;
    static constexpr double kMaxTotalTime = 60;          // seconds
    static constexpr std::size_t kMaxFrames = 300;
    static constexpr std::size_t kMaxActors = 16;

    // `element` is one element of the index; `index` its position, used as the
    // actor folder's number unless the element names its folder ("actor").
    // Null when the element is unusable.
    static std::shared_ptr<const QVFrameActor> initWithDic(const base::ObjectPtr& element, std::size_t index,
                                                           const std::filesystem::path& packFolder);

    const std::vector<std::filesystem::path>& framePaths() const { return framePaths_; }
    const std::vector<QVFramePoint>& points() const { return points_; }
    double totalTime() const { return totalTime_; }
    double coordinateWidth() const { return coordinateWidth_; }
    gfx::Size actorCoordinateSize() const { return actorCoordinateSize_; }
    // The actor folder's number.
    std::size_t folderNumber() const { return folderNumber_; }

private:
    std::vector<std::filesystem::path> framePaths_;
    std::vector<QVFramePoint> points_;
    double totalTime_ = 0;
    double coordinateWidth_ = 0;
    gfx::Size actorCoordinateSize_;
    std::size_t folderNumber_ = 0;
};
