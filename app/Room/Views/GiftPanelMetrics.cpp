#include "app/Room/Views/GiftPanelMetrics.h"

#include <algorithm>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/DeviceSettings.h"
#include "platform/typeset/Font.h"

namespace gift_panel {

gfx::Size portraitScreenSize() {
    const auto& settings = base::DeviceSettings::shared();
    double width = settings.screenWidth();
    double height = settings.screenHeight();
    return {std::min(width, height), std::max(width, height)};
}

double layoutScale() {
    double scale = portraitScreenSize().width / 320.0;
    return DeviceQVAdd::isPad() ? std::min(scale, 1.5) : scale;
}

std::shared_ptr<const typeset::Font> systemFont(double size) { return typeset::Font::systemFont(size); }
std::shared_ptr<const typeset::Font> boldSystemFont(double size) { return typeset::Font::boldSystemFont(size); }
std::shared_ptr<const typeset::Font> namedFont(const char* family, double size) {
    return typeset::Font::create(family, size);
}
std::shared_ptr<gfx::Image> skinImage(const char* key) { return ImageResource::imageForKey(key); }
std::shared_ptr<gfx::Image> colorImage(const gfx::Color& color) { return ImageQVAdd::imageWithColor(color); }

} // namespace gift_panel
