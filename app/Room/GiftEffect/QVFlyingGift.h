#pragma once

// One falling item of the star rain: an image view bound to a body of the
// rain's physics world (the world keeps the body; the view only its id).
// Main thread only.

#include <cstdint>
#include <memory>

#include "platform/ui/ImageView.h"

class QVFlyingGift : public ui::ImageView {
public:
    static std::shared_ptr<QVFlyingGift> create(std::shared_ptr<gfx::Image> image = nullptr);
    explicit QVFlyingGift(const gfx::Rect& frame = {});

    // 10 s; 4 s on the oldest devices ("iPhone3" models).
    double maxTime() const { return maxTime_; }
    void setMaxTime(double seconds) { maxTime_ = seconds; }
    std::uint64_t option() const { return option_; }
    void setOption(std::uint64_t option) { option_ = option; }
    // The body's id in the rain's world; 0 before it entered.
    std::uint64_t bodyID() const { return bodyID_; }
    void setBodyID(std::uint64_t id) { bodyID_ = id; }

private:
    double maxTime_ = 10;
    std::uint64_t option_ = 0;
    std::uint64_t bodyID_ = 0;
};
