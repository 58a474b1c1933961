#pragma once

#include <memory>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

// A view filled with a colour gradient along the line from startPoint to
// endPoint (unit coordinates of the bounds; "startPoint" and "endPoint"
// animate), or radiating from startPoint to the ellipse through endPoint.
class GradientView : public View {
public:
    enum class Type { Axial, Radial };

    static std::shared_ptr<GradientView> create(const gfx::Rect& frame = {});
    using View::View;

    const std::vector<gfx::Color>& colors() const { return colors_; }
    void setColors(std::vector<gfx::Color> colors);
    // Where each colour sits (0...1), one per colour; even spacing when empty.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    gfx::Point startPoint() const { return modelState().startPoint; }
    void setStartPoint(gfx::Point point) { changeLayerValue("startPoint", point); }
    gfx::Point endPoint() const { return modelState().endPoint; }
    void setEndPoint(gfx::Point point) { changeLayerValue("endPoint", point); }
    Type type() const { return type_; }
    void setType(Type type);

    void drawPresentedContent(gfx::Context& context, const LayerState& state) override;

private:
    std::vector<gfx::Color> colors_;
    std::vector<double> locations_;
    Type type_ = Type::Axial;
};

} // namespace ui
