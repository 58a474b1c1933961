#pragma once

#include <memory>

#include "platform/gfx/EdgeInsets.h"
#include "platform/ui/View.h"

namespace ui {
class ShapeView;
}

// A ring that fills clockwise from the top as the progress goes from 0 to 1,
// over a track ring, with an optional view (an avatar) in its middle.
class QVCircleProgressView : public ui::View {
public:
    // Seconds the animated progress takes for a whole ring.
    static constexpr double kSecondsPerRing = 3;

    // Clear colours, line width 5, progress 0.
    static std::shared_ptr<QVCircleProgressView> create(const gfx::Rect& frame);
    static std::shared_ptr<QVCircleProgressView> create(const gfx::Rect& frame, std::int64_t lineWidth,
                                                        const gfx::Color& strokeColor);
    static std::shared_ptr<QVCircleProgressView> create(const gfx::Rect& frame, double progress, double lineWidth,
                                                        const gfx::Color& progressStrokeColor,
                                                        const gfx::Color& backgroundStrokeColor,
                                                        const gfx::Color& fillColor);
    explicit QVCircleProgressView(const gfx::Rect& frame);

    double progress() const { return progress_; }
    // Clamped to 0...1.
    void setProgress(double progress);
    // Animated at a whole ring per kSecondsPerRing; a fall animates from 0.
    void setProgress(double progress, bool animated);
    void setProgressWithDuration(double progress, double duration);
    // The stroke end shown now, part way through an animation.
    double currentDisplayProgress() const;

    gfx::Color progressStrokeColor() const { return progressStrokeColor_; }
    void setProgressStrokeColor(const gfx::Color& color);
    gfx::Color backgroundStrokeColor() const { return backgroundStrokeColor_; }
    void setBackgroundStrokeColor(const gfx::Color& color);
    gfx::Color fillColor() const { return fillColor_; }
    void setFillColor(const gfx::Color& color);

    const std::shared_ptr<ui::View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<ui::View> view);
    gfx::EdgeInsets customViewInsets() const { return customViewInsets_; }
    // Takes effect at the next layout.
    void setCustomViewInsets(const gfx::EdgeInsets& insets) { customViewInsets_ = insets; }

    double lineWidth() const { return lineWidth_; }
    // Stored only: the rings keep the width they were built with.
    void setLineWidth(double width) { lineWidth_ = width; }

    const std::shared_ptr<ui::ShapeView>& backgroundLayer() const { return backgroundLayer_; }
    const std::shared_ptr<ui::ShapeView>& progressLayer() const { return progressLayer_; }

    void layoutSubviews() override;

private:
    void initial();
    void applyProgress(double progress, bool animated, double duration, bool useDuration);

    double progress_ = 0;
    gfx::Color progressStrokeColor_ = gfx::Color::clearColor();
    gfx::Color backgroundStrokeColor_ = gfx::Color::clearColor();
    gfx::Color fillColor_ = gfx::Color::clearColor();
    std::shared_ptr<ui::View> customView_;
    std::shared_ptr<ui::ShapeView> backgroundLayer_;
    std::shared_ptr<ui::ShapeView> progressLayer_;
    double lineWidth_ = 5;
    gfx::EdgeInsets customViewInsets_;
};
