#pragma once

#include "app/Broadcast/QVLiveFilter.h"

// Hands the picture on unchanged (red, green, blue and alpha).
class QVPassThroughFilter : public QVLiveFilter {
public:
    std::shared_ptr<const gfx::Bitmap> processFrame(const std::shared_ptr<const gfx::Bitmap>& frame) override {
        return frame;
    }
};
