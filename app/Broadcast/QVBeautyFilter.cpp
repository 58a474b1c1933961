#include "app/Broadcast/QVBeautyFilter.h"

#include "platform/gfx/Bitmap.h"

namespace {
constexpr double kBeautyTexelSpacing = 0.55;
constexpr double kBeautyDefaultRadius = 13;
}  // namespace

QVBeautyFilter::QVBeautyFilter() {
    setBlurRadiusInPixels(kBeautyDefaultRadius);
    setExcludeCircleRadius(kBeautyDefaultRadius);
    setExcludeCirclePoint({0.5, 0.5});
    setExcludeBlurSize(kBeautyDefaultRadius);
}

void QVBeautyFilter::setBlurRadiusInPixels(double radius) {
    auto blur = std::make_shared<const media::GaussianBlur>(radius, kBeautyTexelSpacing);
    std::lock_guard lock(mutex_);
    blurFilter_ = std::move(blur);
    excludeCircleRadius_ = radius;
    setFloatUniformLocked("excludeCircleRadius", radius);
    excludeBlurSize_ = radius;
    setFloatUniformLocked("excludeBlurSize", radius);
}

double QVBeautyFilter::blurRadiusInPixels() const {
    std::lock_guard lock(mutex_);
    return blurFilter_->radiusInPixels();
}

void QVBeautyFilter::setExcludeCircleRadius(double radius) {
    std::lock_guard lock(mutex_);
    excludeCircleRadius_ = radius;
    setFloatUniformLocked("excludeCircleRadius", radius);
}

double QVBeautyFilter::excludeCircleRadius() const {
    std::lock_guard lock(mutex_);
    return excludeCircleRadius_;
}

void QVBeautyFilter::setExcludeCirclePoint(gfx::Point point) {
    std::lock_guard lock(mutex_);
    excludeCirclePoint_ = point;
    pointUniforms_["excludeCirclePoint"] = point;
}

gfx::Point QVBeautyFilter::excludeCirclePoint() const {
    std::lock_guard lock(mutex_);
    return excludeCirclePoint_;
}

void QVBeautyFilter::setExcludeBlurSize(double size) {
    std::lock_guard lock(mutex_);
    excludeBlurSize_ = size;
    setFloatUniformLocked("excludeBlurSize", size);
}

double QVBeautyFilter::excludeBlurSize() const {
    std::lock_guard lock(mutex_);
    return excludeBlurSize_;
}

void QVBeautyFilter::setAspectRatio(double ratio) {
    std::lock_guard lock(mutex_);
    hasOverriddenAspectRatio_ = true;
    aspectRatio_ = ratio;
    setFloatUniformLocked("aspectRatio", ratio);
}

double QVBeautyFilter::aspectRatio() const {
    std::lock_guard lock(mutex_);
    return aspectRatio_;
}

bool QVBeautyFilter::hasOverriddenAspectRatio() const {
    std::lock_guard lock(mutex_);
    return hasOverriddenAspectRatio_;
}

void QVBeautyFilter::setInputSize(gfx::Size size, int index) {
    (void)index;  // both inputs see the same picture
    std::lock_guard lock(mutex_);
    const bool changed = size != inputSize_;
    inputSize_ = size;
    if (changed && !hasOverriddenAspectRatio_ && !size.isEmpty()) {
        aspectRatio_ = size.width / size.height;
        setFloatUniformLocked("aspectRatio", aspectRatio_);
    }
}

std::optional<double> QVBeautyFilter::floatUniform(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = floatUniforms_.find(name);
    if (found == floatUniforms_.end()) return std::nullopt;
    return found->second;
}

std::optional<gfx::Point> QVBeautyFilter::pointUniform(const std::string& name) const {
    std::lock_guard lock(mutex_);
    auto found = pointUniforms_.find(name);
    if (found == pointUniforms_.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<const gfx::Bitmap> QVBeautyFilter::processFrame(const std::shared_ptr<const gfx::Bitmap>& frame) {
    if (!frame || frame->width() <= 0 || frame->height() <= 0) return frame;
    setInputSize(gfx::Size(frame->width(), frame->height()), 0);
    std::shared_ptr<const media::GaussianBlur> blur;
    float strength = 0;
    {
        std::lock_guard lock(mutex_);
        blur = blurFilter_;
        strength = static_cast<float>(excludeBlurSize_);
    }
    const gfx::Bitmap blurred = blur->apply(*frame);
    return std::make_shared<const gfx::Bitmap>(media::applyBeauty(*frame, blurred, strength));
}
