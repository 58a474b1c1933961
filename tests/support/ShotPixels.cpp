#include "tests/support/ShotPixels.h"

namespace testing_support {

int pixelsLike(const gfx::Bitmap& shot, gfx::Color color, gfx::Rect area, double tolerance) {
    int count = 0;
    for (int y = int(area.minY() * 2); y < int(area.maxY() * 2) && y < shot.height(); ++y)
        for (int x = int(area.minX() * 2); x < int(area.maxX() * 2) && x < shot.width(); ++x)
            count += shot.pixel(x, y).isClose(color, tolerance) ? 1 : 0;
    return count;
}

} // namespace testing_support
