#include "app/Tools/Category/QVImageContext.h"

#include "platform/ui/Screen.h"

QVImageContext::QVImageContext(gfx::Size size, bool opaque, double scale)
    : gfx::ImageContext(size, opaque, scale > 0 ? scale : ui::Screen::main().scale()) {}
