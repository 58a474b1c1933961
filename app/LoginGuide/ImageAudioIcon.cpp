#include "app/LoginGuide/ImageAudioIcon.h"

#include <cmath>
#include <numbers>

#include "app/Tools/Category/QVImageContext.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Rect.h"

namespace {
constexpr double kAudioIconRingRadius = 15;
constexpr double kAudioIconRingWidth = 2;
constexpr double kAudioIconTriangleSide = 10;
}  // namespace

void drawPolygonWithRect(const gfx::Rect& rect, int edge, int offset, gfx::Context& context) {
    if (edge <= 0) return;
    context.setLineWidth(1);
    const double step = 2 * std::numbers::pi * offset / edge;
    const double distance = rect.width() - 0.5;
    const gfx::Point centre{rect.midX(), rect.midY()};
    gfx::Path path;
    for (int i = 0; i <= edge; ++i) {
        const double angle = step * i;
        const gfx::Point point{centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle)};
        if (i == 0) path.moveTo(point);
        else path.lineTo(point);
    }
    context.fillPath(path);
}

std::shared_ptr<gfx::Image> bringAutoIconImage(const gfx::Image& image) {
    const gfx::Size size = image.size();
    QVImageContext canvas(size, false, 1);
    if (!canvas.isValid()) return nullptr;
    auto& context = canvas.context();
    context.drawImage(image, {{0, 0}, size});
    const gfx::Point centre{size.width / 2, size.height / 2};
    context.setStrokeColor(gfx::Color::lightGrayColor());
    context.setFillColor(gfx::Color::lightGrayColor());
    context.setLineWidth(kAudioIconRingWidth);
    context.strokeEllipse({centre.x - kAudioIconRingRadius, centre.y - kAudioIconRingRadius, 2 * kAudioIconRingRadius,
                           2 * kAudioIconRingRadius});
    drawPolygonWithRect({centre.x - kAudioIconTriangleSide / 2, centre.y - kAudioIconTriangleSide / 2,
                         kAudioIconTriangleSide, kAudioIconTriangleSide},
                        3, 1, context);
    return canvas.image();
}
