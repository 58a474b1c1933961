#include "platform/ui/Screen.h"

#include <cmath>

#include "platform/base/DeviceSettings.h"

namespace ui {

Screen& Screen::main() {
    static Screen screen;
    return screen;
}

gfx::Rect Screen::bounds() const {
    auto& settings = base::DeviceSettings::shared();
    return {0, 0, settings.screenWidth(), settings.screenHeight()};
}

double Screen::scale() const { return base::DeviceSettings::shared().scale(); }

int Screen::pixelWidth() const { return static_cast<int>(std::ceil(bounds().size.width * scale())); }

int Screen::pixelHeight() const { return static_cast<int>(std::ceil(bounds().size.height * scale())); }

} // namespace ui
