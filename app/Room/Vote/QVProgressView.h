#pragma once
// A bar: a track, a progress part as wide as the fraction, and a start
// marker. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

class QVProgressView : public ui::View {
public:
    // The bar with its parts added (the constructor only makes them).
    static std::shared_ptr<QVProgressView> create(const gfx::Rect& frame);
    explicit QVProgressView(const gfx::Rect& frame = {});
    void setProgress(float progress);
    void setProgressTintColor(const gfx::Color& color);
    void setTrackTintColor(const gfx::Color& color);
    void setBarCornerRadius(std::int64_t radius);
    void layoutSubviews() override;

    const std::shared_ptr<ui::View>& trackView() const { return trackView_; }
    const std::shared_ptr<ui::View>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::ImageView>& progressImageView() const { return progressImageView_; }

private:
    std::shared_ptr<ui::View> trackView_;
    std::shared_ptr<ui::View> progressView_;
    std::shared_ptr<ui::ImageView> progressImageView_;
    float progress_ = 0;
};
