#pragma once

#include "platform/ui/View.h"

// The framed background of one rank tab: top, bottom and right edge lines.
class QVComunityTabContentView : public ui::View {
public:
    explicit QVComunityTabContentView(const gfx::Rect& frame = {});
    void draw(gfx::Context& context, const gfx::Rect& rect) override;
};
