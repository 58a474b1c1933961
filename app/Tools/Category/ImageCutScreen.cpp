#include "app/Tools/Category/ImageCutScreen.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Window.h"

std::shared_ptr<gfx::Image> ImageCutScreen::cutScreen() { return cutFromView(ui::Window::keyWindow()); }

std::shared_ptr<gfx::Image> ImageCutScreen::cutFromView(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    return view->snapshot(true);
}
