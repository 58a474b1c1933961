#include "platform/typeset/TypesetFrame.h"

#include <algorithm>

namespace typeset {

TypesetFrame::TypesetFrame(std::vector<TypesetLinePtr> lines, std::vector<gfx::Point> origins, base::Range stringRange,
                           base::Range visibleRange, gfx::Path path, FrameAttributes attributes)
    : lines_(std::move(lines)), origins_(std::move(origins)), range_(stringRange), visible_(visibleRange),
      path_(std::move(path)), attributes_(attributes) {
    auto rect = path_.asRect();
    bounds_ = rect ? rect->standardized() : path_.bounds().standardized();
}

std::size_t TypesetFrame::getLineOrigins(base::Range range, gfx::Point* out) const {
    std::size_t start = std::min(range.location, origins_.size());
    std::size_t count = range.length == 0 ? origins_.size() - start : std::min(range.length, origins_.size() - start);
    std::copy_n(origins_.begin() + static_cast<std::ptrdiff_t>(start), count, out);
    return count;
}

base::Range TypesetFrame::lineStringRange(std::size_t line) const {
    if (line >= lines_.size()) return {};
    base::Range range = lines_[line]->stringRange();
    range.location += lineShift(line);
    return range;
}

void TypesetFrame::draw(gfx::Context& context) const {
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        gfx::Point origin{bounds_.minX() + origins_[i].x, -(bounds_.minY() + origins_[i].y)};
        lines_[i]->draw(context, origin);
    }
}

} // namespace typeset
