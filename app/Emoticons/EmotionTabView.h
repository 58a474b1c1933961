#pragma once

#include <memory>

#include "platform/ui/View.h"

// A tab of the emoticon keyboard's bar, with a separator at its right edge.
class EmotionTabView : public ui::View {
public:
    static std::shared_ptr<EmotionTabView> create(const gfx::Rect& frame = {});
    explicit EmotionTabView(const gfx::Rect& frame = {}) : ui::View(frame) {}

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    gfx::Color indicatorColor() const { return indicatorColor_; }
    void setIndicatorColor(const gfx::Color& color) { indicatorColor_ = color; }

    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    bool selected_ = false;
    gfx::Color indicatorColor_;
};
