#pragma once

// A polygon through given points, filled with a horizontal colour gradient;
// once performAnimation runs, the colours rotate one step every 0.8 s for the
// life of the view. No points: an empty view. Main thread.

#include <memory>
#include <vector>

#include "platform/gfx/Path.h"
#include "platform/ui/GradientView.h"

namespace base {
class Timer;
}
namespace ui {
class ShapeView;
}

class QVBrokenLineView : public ui::GradientView {
public:
    static constexpr double kStepSeconds = 0.8;

    static std::shared_ptr<QVBrokenLineView> initWithPoints(const std::vector<gfx::Point>& points);
    using ui::GradientView::GradientView;
    ~QVBrokenLineView() override;

    // Moves to the first point, a line to each next, and closes.
    static gfx::Path pathFromPoints(const std::vector<gfx::Point>& points);
    // The path moved into the view's own coordinates.
    std::shared_ptr<ui::ShapeView> produceShapeLayerWithPoints(const std::vector<gfx::Point>& points, const gfx::Path& path);
    void setupMulticolor();
    // Rotates the colours by one (the last to the front) and schedules the next step.
    void performAnimation();
    std::string dumpClassName() const override { return "QVBrokenLineView"; }

private:
    std::shared_ptr<base::Timer> stepTimer_;
};
