#include "platform/typeset/FrameRegion.h"

#include <algorithm>
#include <cmath>

namespace typeset {
namespace {

using Intervals = std::vector<std::pair<double, double>>;

Intervals intersectRegionIntervals(const Intervals& a, const Intervals& b) {
    Intervals out;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        double lo = std::max(a[i].first, b[j].first);
        double hi = std::min(a[i].second, b[j].second);
        if (hi > lo) out.push_back({lo, hi});
        if (a[i].second < b[j].second)
            ++i;
        else
            ++j;
    }
    return out;
}

} // namespace

FrameRegion::FrameRegion(const gfx::Path& path, bool evenOdd, double pathWidth)
    : evenOdd_(evenOdd), halfWidth_(std::max(0.0, pathWidth) / 2) {
    for (const auto& polygon : path.flattened(0.1)) {
        if (polygon.size() < 2) continue;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const gfx::Point& p = polygon[i];
            const gfx::Point& q = polygon[(i + 1) % polygon.size()];
            vertexYs_.push_back(p.y);
            if (p.y == q.y) continue;
            edges_.push_back({p.x, p.y, q.x, q.y, q.y > p.y ? 1 : -1});
        }
    }
    std::sort(vertexYs_.begin(), vertexYs_.end());
    vertexYs_.erase(std::unique(vertexYs_.begin(), vertexYs_.end()), vertexYs_.end());
}

Intervals FrameRegion::scanline(double y) const {
    std::vector<std::pair<double, int>> crossings;
    for (const Edge& e : edges_) {
        double lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
        if (y < lo || y >= hi) continue;
        double t = (y - e.y0) / (e.y1 - e.y0);
        crossings.push_back({e.x0 + t * (e.x1 - e.x0), e.direction});
    }
    std::sort(crossings.begin(), crossings.end());
    Intervals out;
    int winding = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += evenOdd_ ? 1 : crossings[i].second;
        bool inside = evenOdd_ ? (winding % 2) != 0 : winding != 0;
        if (inside && crossings[i + 1].first > crossings[i].first) {
            if (!out.empty() && out.back().second >= crossings[i].first)
                out.back().second = crossings[i + 1].first;
            else
                out.push_back({crossings[i].first, crossings[i + 1].first});
        }
    }
    return out;
}

Intervals FrameRegion::fragments(double bottom, double top) const {
    double y0 = bottom - halfWidth_, y1 = top + halfWidth_;
    constexpr double kRegionEpsilon = 1e-6;
    std::vector<double> ys{y0 + kRegionEpsilon, y1 - kRegionEpsilon};
    for (double y : vertexYs_)
        if (y > y0 && y < y1) {
            ys.push_back(y - kRegionEpsilon);
            ys.push_back(y + kRegionEpsilon);
        }
    Intervals result;
    bool first = true;
    for (double y : ys) {
        Intervals line = scanline(y);
        result = first ? line : intersectRegionIntervals(result, line);
        first = false;
        if (result.empty()) return result;
    }
    Intervals out;
    for (auto [lo, hi] : result) {
        lo += halfWidth_;
        hi -= halfWidth_;
        if (hi - lo > 0) out.push_back({lo, hi});
    }
    return out;
}

} // namespace typeset
