#include "platform/gfx/Gradient.h"

namespace gfx {

Gradient Gradient::withColors(const std::vector<Color>& colors, const std::vector<double>& locations) {
    Gradient gradient;
    bool given = locations.size() == colors.size();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        double location = given ? locations[i] : colors.size() == 1 ? 0 : double(i) / double(colors.size() - 1);
        gradient.stops.push_back({location, colors[i]});
    }
    return gradient;
}

} // namespace gfx
