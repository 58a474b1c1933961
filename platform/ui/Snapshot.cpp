// Pictures of views as they show.
#include "platform/gfx/Image.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

std::shared_ptr<gfx::Image> View::snapshot(bool afterScreenUpdates) {
    if (afterScreenUpdates) {
        if (auto w = window())
            w->layoutTree();
        else
            layoutIfNeeded();
    }
    double scale = Screen::main().scale();
    LayerRenderer renderer(scale);
    gfx::Bitmap pixels = renderer.renderView(*this, !afterScreenUpdates);
    if (pixels.isEmpty()) return nullptr;
    return gfx::Image::withBitmap(std::move(pixels), scale);
}

} // namespace ui
