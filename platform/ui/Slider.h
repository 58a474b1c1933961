#pragma once

#include "platform/ui/Control.h"

namespace ui {

// Picks a value between a minimum and a maximum by dragging a thumb along a
// track. A drag that starts on the thumb moves it; value changed goes out
// with each move (continuous) or once when the drag ends. setValue() sends nothing.
class Slider : public Control {
public:
    static constexpr double kThumbSize = 28;
    static constexpr double kTrackHeight = 2;

    static std::shared_ptr<Slider> create(const gfx::Rect& frame = {});
    explicit Slider(const gfx::Rect& frame = {});

    double value() const { return value_; }
    // Clamped to the range.
    void setValue(double value, bool animated = false);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double maximum);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; }

    gfx::Color minimumTrackTintColor() const { return minimumTrack_; }
    void setMinimumTrackTintColor(const gfx::Color& color);
    gfx::Color maximumTrackTintColor() const { return maximumTrack_; }
    void setMaximumTrackTintColor(const gfx::Color& color);
    gfx::Color thumbTintColor() const { return thumb_; }
    void setThumbTintColor(const gfx::Color& color);

    // In bounds coordinates.
    gfx::Rect trackRect() const;
    gfx::Rect thumbRect() const;

    gfx::Size sizeThatFits(gfx::Size size) const override;
    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event* event) override;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    double valueAt(double x) const;

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool continuous_ = true;
    bool moved_ = false;
    double grabOffset_ = 0;  // where on the thumb the finger holds it
    gfx::Color minimumTrack_ = gfx::Color::fromRgb(0x007AFF);
    gfx::Color maximumTrack_ = gfx::Color::fromRgb(0xB7B7B7);
    gfx::Color thumb_ = gfx::Color::whiteColor();
};

} // namespace ui
