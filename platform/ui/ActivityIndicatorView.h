#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace base {
class Timer;
}

namespace ui {

enum class ActivityIndicatorStyle {
    WhiteLarge,  // 37 points, white
    White,       // 20 points, white
    Gray,        // 20 points, grey
};

// The spinning wheel of twelve spokes, turning one spoke every twelfth of a
// second while animating (also while a scroll view tracks). With
// hidesWhenStopped (the default) it shows only while animating.
class ActivityIndicatorView : public View {
public:
    static std::shared_ptr<ActivityIndicatorView> create(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);
    ~ActivityIndicatorView() override;

    ActivityIndicatorStyle style() const { return style_; }
    // Keeps the centre; the size follows the style.
    void setStyle(ActivityIndicatorStyle style);
    gfx::Color color() const { return color_; }
    void setColor(const gfx::Color& color);
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool hides);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_ != nullptr; }
    // The spoke drawn brightest (0...11).
    int phase() const { return phase_; }

    static gfx::Size sizeForStyle(ActivityIndicatorStyle style);
    gfx::Size sizeThatFits(gfx::Size) const override { return sizeForStyle(style_); }
    gfx::Size intrinsicContentSize() const override { return sizeForStyle(style_); }
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    void didMoveToWindow() override;

private:
    ActivityIndicatorStyle style_;
    gfx::Color color_;
    bool hidesWhenStopped_ = true;
    int phase_ = 0;
    std::shared_ptr<base::Timer> timer_;
};

} // namespace ui
