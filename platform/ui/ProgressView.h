#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {

enum class ProgressViewStyle { Default, Bar };

// A thin bar filled from the left by the progress (0...1).
class ProgressView : public View {
public:
    static std::shared_ptr<ProgressView> create(ProgressViewStyle style = ProgressViewStyle::Default);
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);

    ProgressViewStyle style() const { return style_; }
    double progress() const { return progress_; }
    // Clamped to 0...1.
    void setProgress(double progress, bool animated = false);
    gfx::Color progressTintColor() const { return tint_; }
    void setProgressTintColor(const gfx::Color& color);
    gfx::Color trackTintColor() const { return track_; }
    void setTrackTintColor(const gfx::Color& color);

    gfx::Size sizeThatFits(gfx::Size size) const override;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    ProgressViewStyle style_;
    double progress_ = 0;
    gfx::Color tint_ = gfx::Color::fromRgb(0x007AFF);
    gfx::Color track_;
};

} // namespace ui
