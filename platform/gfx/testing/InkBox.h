#pragma once

// The box of a picture's visible pixels, for tests that check where
// something was drawn.

#include <algorithm>
#include <optional>

#include "platform/gfx/Bitmap.h"

namespace gfx::testing {

struct InkBox {
    int left, top, right, bottom;  // inclusive pixel bounds
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    // Free pixels between the ink and each edge of a width × height picture.
    int marginRight(int pictureWidth) const { return pictureWidth - 1 - right; }
    int marginBottom(int pictureHeight) const { return pictureHeight - 1 - bottom; }
};

// Nothing when no pixel has more than `minAlpha`.
inline std::optional<InkBox> inkBox(const Bitmap& bitmap, double minAlpha = 0.1) {
    InkBox box{bitmap.width(), bitmap.height(), -1, -1};
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.pixel(x, y).alpha <= minAlpha) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    if (box.right < 0) return std::nullopt;
    return box;
}

} // namespace gfx::testing
