#pragma once

#include <memory>

#include "platform/ui/Label.h"

// A label whose text has an outline under its fill: the text is stroked in
// textBorderColor, textBorderWidth wide with round joins, then filled in the
// text colour over it.
class QVRMComboLabel : public ui::Label {
public:
    static std::shared_ptr<QVRMComboLabel> create(const gfx::Rect& frame = {});
    explicit QVRMComboLabel(const gfx::Rect& frame = {});

    gfx::Color textBorderColor() const { return textBorderColor_; }
    void setTextBorderColor(const gfx::Color& color);
    double textBorderWidth() const { return textBorderWidth_; }
    void setTextBorderWidth(double width);

protected:
    void drawTextInRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    gfx::Color textBorderColor_;
    double textBorderWidth_ = 3;
};
