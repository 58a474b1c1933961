#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/Broadcast/QVLiveFilter.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Size.h"
#include "platform/media/capture/CaptureFilters.h"

// Skin smoothing and brightening: the picture mixed with a blurred copy of
// itself by local detail, then lifted. Parameters are kept as named uniforms
// like a shader's; only "excludeBlurSize" enters the result.
class QVBeautyFilter : public QVLiveFilter {
public:
    QVBeautyFilter();

    void setBlurRadiusInPixels(double radius);
    double blurRadiusInPixels() const;
    void setExcludeCircleRadius(double radius);
    double excludeCircleRadius() const;
    void setExcludeCirclePoint(gfx::Point point);
    gfx::Point excludeCirclePoint() const;
    void setExcludeBlurSize(double size);
    double excludeBlurSize() const;
    void setAspectRatio(double ratio);
    double aspectRatio() const;
    bool hasOverriddenAspectRatio() const;
    // The size of the pictures coming in; sets the aspect ratio unless it
    // was set by hand.
    void setInputSize(gfx::Size size, int index);

    // The value a uniform holds, if it was set.
    std::optional<double> floatUniform(const std::string& name) const;
    std::optional<gfx::Point> pointUniform(const std::string& name) const;

    std::shared_ptr<const gfx::Bitmap> processFrame(const std::shared_ptr<const gfx::Bitmap>& frame) override;

private:
    void setFloatUniformLocked(const std::string& name, double value) { floatUniforms_[name] = value; }

    mutable std::mutex mutex_;
    std::shared_ptr<const media::GaussianBlur> blurFilter_;
    bool hasOverriddenAspectRatio_ = false;
    double excludeCircleRadius_ = 0;
    gfx::Point excludeCirclePoint_;
    double excludeBlurSize_ = 0;
    double aspectRatio_ = 0;
    gfx::Size inputSize_;
    std::map<std::string, double> floatUniforms_;
    std::map<std::string, gfx::Point> pointUniforms_;
};
