#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/Path.h"
#include "platform/ui/View.h"

namespace ui {

// A view that paints a path: filled, stroked, or both; the stroke may show only
// the part between strokeStart and strokeEnd (fractions of the path's length),
// which animates ("strokeStart", "strokeEnd", "lineWidth", "strokeColor",
// "fillColor", "lineDashPhase"). As a mask it masks by the filled shape.
class ShapeView : public View {
public:
    static std::shared_ptr<ShapeView> create(const gfx::Rect& frame = {});
    using View::View;

    const gfx::Path& path() const { return path_; }
    void setPath(gfx::Path path);
    gfx::Color fillColor() const { return modelState().fillColor; }
    void setFillColor(const gfx::Color& color) { changeLayerValue("fillColor", color); }
    gfx::Color strokeColor() const { return modelState().strokeColor; }
    void setStrokeColor(const gfx::Color& color) { changeLayerValue("strokeColor", color); }
    double lineWidth() const { return modelState().lineWidth; }
    void setLineWidth(double width) { changeLayerValue("lineWidth", width); }
    double strokeStart() const { return modelState().strokeStart; }
    void setStrokeStart(double fraction) { changeLayerValue("strokeStart", fraction); }
    double strokeEnd() const { return modelState().strokeEnd; }
    void setStrokeEnd(double fraction) { changeLayerValue("strokeEnd", fraction); }
    const std::vector<double>& lineDashPattern() const { return dashes_; }
    void setLineDashPattern(std::vector<double> dashes);
    double lineDashPhase() const { return modelState().lineDashPhase; }
    void setLineDashPhase(double phase) { changeLayerValue("lineDashPhase", phase); }
    gfx::LineCap lineCap() const { return cap_; }
    void setLineCap(gfx::LineCap cap);
    gfx::LineJoin lineJoin() const { return join_; }
    void setLineJoin(gfx::LineJoin join);
    bool evenOddFill() const { return evenOdd_; }
    void setEvenOddFill(bool evenOdd);

    void drawPresentedContent(gfx::Context& context, const LayerState& state) override;
    bool presentedContentMayOverflow() const override { return true; }

private:
    gfx::Path path_;
    std::vector<double> dashes_;
    gfx::LineCap cap_ = gfx::LineCap::Butt;
    gfx::LineJoin join_ = gfx::LineJoin::Miter;
    bool evenOdd_ = false;
};

} // namespace ui
