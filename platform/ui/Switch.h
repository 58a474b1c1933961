#pragma once

#include "platform/ui/Control.h"

namespace ui {

// An on/off control (51 × 31 points). A tap, or a drag that ends on the
// other side, flips it and sends value changed; setOn() sends nothing.
class Switch : public Control {
public:
    static constexpr gfx::Size kSize{51, 31};

    static std::shared_ptr<Switch> create(const gfx::Rect& frame = {});
    explicit Switch(const gfx::Rect& frame = {});

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);

    gfx::Color onTintColor() const { return onTint_; }
    void setOnTintColor(const gfx::Color& color);
    gfx::Color tintColor() const { return tint_; }
    void setTintColor(const gfx::Color& color);
    gfx::Color thumbTintColor() const { return thumbTint_; }
    void setThumbTintColor(const gfx::Color& color);

    gfx::Size sizeThatFits(gfx::Size) const override { return kSize; }
    gfx::Size intrinsicContentSize() const override { return kSize; }
    bool beginTracking(const Touch& touch, const Event& event) override;
    bool continueTracking(const Touch& touch, const Event& event) override;
    void endTracking(const Touch* touch, const Event* event) override;
    void cancelTracking(const Event* event) override;
    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    bool on_ = false;
    bool dragged_ = false;
    double thumbPosition_ = 0;  // 0 off ... 1 on, as drawn
    double startX_ = 0;
    gfx::Color onTint_ = gfx::Color::fromRgb(0x4CD964);
    gfx::Color tint_ = gfx::Color::fromWhite(0.9);
    gfx::Color thumbTint_ = gfx::Color::whiteColor();
};

} // namespace ui
