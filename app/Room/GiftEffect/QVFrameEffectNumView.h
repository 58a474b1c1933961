#pragma once

// The count badge beside a frame effect: "num_back" behind a multiplication
// sign and the count's digits drawn from the skin's glyph images ("num_x",
// "num_0"..."num_9"), consecutive glyphs overlapping by a tenth of their
// width. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
}

class QVFrameEffectNumView : public ui::View {
public:
    // A zero width or height takes the size of the "num_back" image.
    static std::shared_ptr<QVFrameEffectNumView> create(const gfx::Rect& frame = {});
    explicit QVFrameEffectNumView(const gfx::Rect& frame);

    std::uint64_t num() const { return num_; }
    // Rebuilds the glyphs.
    void setNum(std::uint64_t num);
    // The glyph views in drawing order (the sign first).
    std::vector<std::shared_ptr<ui::ImageView>> glyphViews() const { return glyphs_; }

private:
    std::shared_ptr<ui::ImageView> backView_;
    std::vector<std::shared_ptr<ui::ImageView>> glyphs_;
    std::uint64_t num_ = 0;
};
