#include "app/Tools/Category/LayerQVAdd.h"

#include <variant>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/PdfWriter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/View.h"

double LayerQVAdd::centerX(const ui::View& layer) { return layer.frame().midX(); }
double LayerQVAdd::centerY(const ui::View& layer) { return layer.frame().midY(); }
gfx::Point LayerQVAdd::center(const ui::View& layer) { return {centerX(layer), centerY(layer)}; }

void LayerQVAdd::setCenterX(ui::View& layer, double x) {
    gfx::Rect f = layer.frame();
    f.origin.x = x - f.width() / 2;
    layer.setFrame(f);
}

void LayerQVAdd::setCenterY(ui::View& layer, double y) {
    gfx::Rect f = layer.frame();
    f.origin.y = y - f.height() / 2;
    layer.setFrame(f);
}

void LayerQVAdd::setCenter(ui::View& layer, gfx::Point center) {
    gfx::Rect f = layer.frame();
    f.origin = {center.x - f.width() / 2, center.y - f.height() / 2};
    layer.setFrame(f);
}

gfx::Size LayerQVAdd::frameSize(const ui::View& layer) { return layer.frame().size; }
void LayerQVAdd::setFrameSize(ui::View& layer, gfx::Size size) { layer.setFrame({layer.frame().origin, size}); }

double LayerQVAdd::transformValue(const ui::View& layer, std::string_view keyPath) {
    auto value = layer.modelValue(keyPath);
    auto* number = std::get_if<double>(&value);
    return number ? *number : 0;
}

void LayerQVAdd::setTransformValue(ui::View& layer, std::string_view keyPath, double value) {
    layer.setValueForKeyPath(keyPath, ui::AnimationValue(value));
}

double LayerQVAdd::transformDepth(const ui::View& layer) { return layer.transform3D().m34; }

void LayerQVAdd::setTransformDepth(ui::View& layer, double depth) {
    ui::Transform3D t = layer.transform3D();
    t.m34 = depth;
    layer.setTransform3D(t);
}

std::shared_ptr<gfx::Image> LayerQVAdd::snapshotImage(ui::View& layer) { return layer.snapshot(true); }

std::optional<std::vector<std::uint8_t>> LayerQVAdd::snapshotPDF(ui::View& layer) {
    gfx::Rect b = layer.bounds();
    if (b.isEmpty()) return std::nullopt;
    auto writer = gfx::PdfWriter::toData(b.size);
    if (!writer) return std::nullopt;
    writer->beginPage();
    // PDF pages here run top-down like the screen, so no flip is needed before drawing.
    ui::LayerRenderer renderer(1);
    layer.layoutIfNeeded();
    renderer.drawContents(layer, layer.modelState(), writer->context().cairo(), b, false);
    writer->endPage();
    auto bytes = writer->finish();
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

void LayerQVAdd::setLayerShadow(ui::View& layer, const gfx::Color& color, gfx::Size offset, double radius) {
    layer.setShadowColor(color);
    layer.setShadowOffset(offset);
    layer.setShadowRadius(radius);
    layer.setShadowOpacity(1);
    layer.setShouldRasterize(true);
    layer.setRasterizationScale(ui::Screen::main().scale());
}

void LayerQVAdd::removeAllSublayers(ui::View& layer) {
    while (!layer.subviews().empty()) layer.subviews().back()->removeFromSuperview();
}

void LayerQVAdd::addFadeAnimationWithDuration(ui::View& layer, double duration, int curve) {
    if (duration <= 0) return;
    auto fade = ui::Transition::create(ui::Transition::Type::Fade);
    fade->duration = duration;
    using Name = ui::TimingFunction::Name;
    Name name = curve == 0 ? Name::EaseInEaseOut : curve == 1 ? Name::EaseIn : curve == 2 ? Name::EaseOut : Name::Linear;
    fade->timingFunction = ui::TimingFunction::named(name);
    layer.addAnimation(*fade, kFadeAnimationKey);
}

void LayerQVAdd::removePreviousFadeAnimation(ui::View& layer) { layer.removeAnimationForKey(kFadeAnimationKey); }
