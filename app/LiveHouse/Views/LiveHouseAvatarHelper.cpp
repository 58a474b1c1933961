#include "app/LiveHouse/Views/LiveHouseAvatarHelper.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/QVImageContext.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Gradient.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"

std::shared_ptr<gfx::Image> LiveHouseAvatarHelper::imageForGender(std::int64_t gender, double side) {
    QVImageContext canvas({side, side}, false, 0);
    auto& context = canvas.context();
    const bool male = gender == 0;
    const auto gradient = gfx::Gradient::withColors(
        {QVColorFromHex(male ? 0x2760A7 : 0xF11C2F), QVColorFromHex(male ? 0x26AA59 : 0x5E2372)}, {0, 1});
    gfx::Path ring = gfx::Path::withOvalInRect({0, 0, side - 0.5, side - 0.5});
    ring.addOvalInRect({0.6, 0.6, side - 0.5 - 1.2, side - 0.5 - 1.2});
    ring.usesEvenOddFillRule = true;
    context.clipToPath(ring);
    context.drawLinearGradient(gradient, {0, 0}, {side, 0});
    return canvas.image();
}
