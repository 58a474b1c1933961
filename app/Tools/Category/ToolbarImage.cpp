#include "app/Tools/Category/ToolbarImage.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Toolbar.h"

void ToolbarImage::setToolBarWithImageKey(ui::Toolbar& toolbar, std::string_view key) {
    setToolBarWithImage(toolbar, ImageResource::imageForKey(key));
}

void ToolbarImage::setToolBarWithImage(ui::Toolbar& toolbar, std::shared_ptr<gfx::Image> image) {
    toolbar.setBackgroundImage(std::move(image), ui::BarPosition::Bottom, ui::BarMetrics::Default);
}

void ToolbarImage::clearToolBarImage(ui::Toolbar& toolbar) {
    toolbar.setBackgroundImage(nullptr, ui::BarPosition::Bottom, ui::BarMetrics::Default);
}
