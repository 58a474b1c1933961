#pragma once

// One tab of the portrait gift panel's tab row: white, with a separator at
// its right edge unless told not to draw it. The panel colours the title it
// puts inside and moves the indicator itself. Main thread.

#include <memory>

#include "platform/ui/View.h"

class PresentTabView : public ui::View {
public:
    static std::shared_ptr<PresentTabView> create(const gfx::Rect& frame = {});
    explicit PresentTabView(const gfx::Rect& frame = {});

    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    const gfx::Color& indicatorColor() const { return indicatorColor_; }
    void setIndicatorColor(const gfx::Color& color) { indicatorColor_ = color; }
    bool drawLine() const { return drawLine_; }
    void setDrawLine(bool draw);

    void draw(gfx::Context& context, const gfx::Rect& rect) override;
    std::string dumpClassName() const override { return "PresentTabView"; }

private:
    bool selected_ = false;
    bool drawLine_ = false;
    gfx::Color indicatorColor_;
};
