#pragma once

#include <utility>
#include <vector>

#include "platform/gfx/Path.h"

namespace typeset {

// The inside of a closed path (y up) cut into horizontal bands: for a band,
// the x intervals that lie wholly inside over the band's full height, kept
// clear of a band of `pathWidth` around the outline, left to right.
class FrameRegion {
public:
    FrameRegion(const gfx::Path& path, bool evenOdd, double pathWidth);

    std::vector<std::pair<double, double>> fragments(double bottom, double top) const;

private:
    std::vector<std::pair<double, double>> scanline(double y) const;

    struct Edge {
        double x0, y0, x1, y1;
        int direction;  // +1 upwards, -1 downwards
    };
    std::vector<Edge> edges_;
    std::vector<double> vertexYs_;
    bool evenOdd_;
    double halfWidth_;
};

} // namespace typeset
