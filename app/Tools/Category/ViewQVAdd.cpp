#include "app/Tools/Category/ViewQVAdd.h"

#include <algorithm>
#include <set>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/LayerQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GradientView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

// ---- Frame accessors

namespace {

// Writes back a copy of the view's frame with one change made.
template <class Change>
void changeFrame(ui::View& view, Change change) {
    gfx::Rect f = view.frame();
    change(f);
    view.setFrame(f);
}

} // namespace

double left(const ui::View& view) { return view.frame().minX(); }
void setLeft(ui::View& view, double x) { changeFrame(view, [x](gfx::Rect& f) { f.origin.x = x; }); }
double top(const ui::View& view) { return view.frame().minY(); }
void setTop(ui::View& view, double y) { changeFrame(view, [y](gfx::Rect& f) { f.origin.y = y; }); }
double right(const ui::View& view) { return view.frame().maxX(); }
void setRight(ui::View& view, double right) {
    changeFrame(view, [right](gfx::Rect& f) { f.origin.x = right - f.width(); });
}
double bottom(const ui::View& view) { return view.frame().maxY(); }
void setBottom(ui::View& view, double bottom) {
    changeFrame(view, [bottom](gfx::Rect& f) { f.origin.y = bottom - f.height(); });
}
double width(const ui::View& view) { return view.frame().width(); }
void setWidth(ui::View& view, double width) { changeFrame(view, [width](gfx::Rect& f) { f.size.width = width; }); }
double height(const ui::View& view) { return view.frame().height(); }
void setHeight(ui::View& view, double height) { changeFrame(view, [height](gfx::Rect& f) { f.size.height = height; }); }
double centerX(const ui::View& view) { return view.center().x; }
void setCenterX(ui::View& view, double x) { view.setCenter({x, view.center().y}); }
double centerY(const ui::View& view) { return view.center().y; }
void setCenterY(ui::View& view, double y) { view.setCenter({view.center().x, y}); }
gfx::Point origin(const ui::View& view) { return view.frame().origin; }
void setOrigin(ui::View& view, gfx::Point origin) { view.setFrame({origin, view.frame().size}); }
gfx::Size size(const ui::View& view) { return view.frame().size; }
void setSize(ui::View& view, gfx::Size size) { view.setFrame({view.frame().origin, size}); }

// ---- Snapshots and shadows

std::shared_ptr<gfx::Image> snapshotImage(ui::View& view) { return view.snapshot(true); }

std::optional<std::vector<std::uint8_t>> snapshotPDF(ui::View& view) { return LayerQVAdd::snapshotPDF(view); }

void setLayerShadow(ui::View& view, const gfx::Color& color, gfx::Size offset, double radius) {
    LayerQVAdd::setLayerShadow(view, color, offset, radius);
}

std::shared_ptr<ui::View> createShadowViewWithRadiusColorDirections(const ui::View& view, double radius,
                                                                    const gfx::Color& color,
                                                                    const std::vector<std::string>& directions) {
    gfx::Rect b = view.bounds();
    double w = b.width(), h = b.height();
    auto strips = ui::View::create({0, 0, w, h});
    strips->setBackgroundColor(gfx::Color::clearColor());
    std::set<std::string> seen;
    for (const auto& direction : directions) {
        if (!seen.insert(direction).second) continue;
        gfx::Rect frame;
        // The bottom and right strips start at the far edges, outside the view.
        if (direction == "top") frame = {0, 0, w, radius};
        else if (direction == "left") frame = {0, 0, radius, h};
        else if (direction == "bottom") frame = {0, h, w, radius};
        else if (direction == "right") frame = {w, 0, radius, h};
        else continue;
        auto strip = ui::GradientView::create(frame);
        strip->setColors({});
        strip->setBackgroundColor(color);
        strips->insertSubview(strip, 0);
    }
    return strips;
}

void makeInsetShadowWithRadiusColorDirections(ui::View& view, double radius, const gfx::Color& color,
                                              const std::vector<std::string>& directions) {
    auto strips = createShadowViewWithRadiusColorDirections(view, radius, color, directions);
    strips->setTag(kInsetShadowViewTag);
    view.addSubview(strips);
}

void makeInsetShadowWithRadiusAlpha(ui::View& view, double radius, double alpha) {
    makeInsetShadowWithRadiusColorDirections(view, radius, gfx::Color{0, 0, 0, alpha}, {"top", "bottom", "left", "right"});
}

void makeInsetShadow(ui::View& view) { makeInsetShadowWithRadiusAlpha(view, 3, 0.5); }

void removeAllSubviews(ui::View& view) {
    while (!view.subviews().empty()) view.subviews().back()->removeFromSuperview();
}

// ---- Controllers

std::shared_ptr<ui::ViewController> viewController(const ui::View& view) {
    for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder())
        if (auto controller = std::dynamic_pointer_cast<ui::ViewController>(responder)) return controller;
    return nullptr;
}

std::shared_ptr<ui::Responder> viewControllerWithNeedViewOrViewController(
    const ui::View& view, const std::function<bool(const ui::Responder&)>& matches) {
    auto window = ui::Window::keyWindow();
    if (window && window->windowLevel() != ui::Window::kLevelNormal) {
        for (const auto& candidate : ui::Window::applicationWindows())
            if (candidate->windowLevel() == ui::Window::kLevelNormal) {
                window = candidate;
                break;
            }
    }
    for (auto responder = view.nextResponder(); responder; responder = responder->nextResponder()) {
        bool hit = matches ? matches(*responder) : dynamic_cast<const ui::ViewController*>(responder.get()) != nullptr;
        if (hit) return responder;
    }
    return window ? window->rootViewController() : nullptr;
}

// ---- Geometry on screen

gfx::Rect screenFrame(const ui::View& view) {
    double x = 0, y = 0;
    for (const ui::View* v = &view; v; v = v->superview().get()) {
        x += v->frame().minX();
        y += v->frame().minY();
        if (auto scroll = dynamic_cast<const ui::ScrollView*>(v)) {
            x -= scroll->contentOffset().x;
            y -= scroll->contentOffset().y;
        }
    }
    return {x, y, view.frame().width(), view.frame().height()};
}

double visibleAlpha(const ui::View& view) {
    if (auto window = dynamic_cast<const ui::Window*>(&view)) return window->hidden() ? 0 : window->alpha();
    if (!view.window()) return 0;
    double alpha = 1;
    for (const ui::View* v = &view; v; v = v->superview().get()) {
        if (v->hidden()) return 0;
        alpha *= v->alpha();
    }
    return alpha;
}

namespace {

const ui::View* viewQVAddWindowOf(const ui::View* view) {
    if (!view) return nullptr;
    if (dynamic_cast<const ui::Window*>(view)) return view;
    return view->window().get();
}

// A window's points on the screen: its frame's origin.
gfx::Point viewQVAddWindowToScreen(const ui::View& window, gfx::Point p) {
    return {p.x + window.frame().minX(), p.y + window.frame().minY()};
}
gfx::Point viewQVAddScreenToWindow(const ui::View& window, gfx::Point p) {
    return {p.x - window.frame().minX(), p.y - window.frame().minY()};
}

} // namespace

gfx::Point convertPointToViewOrWindow(const ui::View& view, gfx::Point point, const ui::View* target) {
    if (!target) {
        if (dynamic_cast<const ui::Window*>(&view)) return viewQVAddWindowToScreen(view, point);
        return view.convertPointToView(point, nullptr);
    }
    const ui::View* from = viewQVAddWindowOf(&view);
    const ui::View* to = viewQVAddWindowOf(target);
    if (!from || !to || from == to) return view.convertPointToView(point, target);
    gfx::Point inFrom = view.convertPointToView(point, nullptr);
    gfx::Point inTo = viewQVAddScreenToWindow(*to, viewQVAddWindowToScreen(*from, inFrom));
    return target->convertPointFromView(inTo, nullptr);
}

gfx::Point convertPointFromViewOrWindow(const ui::View& view, gfx::Point point, const ui::View* source) {
    if (!source) {
        if (dynamic_cast<const ui::Window*>(&view)) return viewQVAddScreenToWindow(view, point);
        return view.convertPointFromView(point, nullptr);
    }
    const ui::View* from = viewQVAddWindowOf(source);
    const ui::View* to = viewQVAddWindowOf(&view);
    if (!from || !to || from == to) return view.convertPointFromView(point, source);
    gfx::Point inFrom = source->convertPointToView(point, nullptr);
    gfx::Point inTo = viewQVAddScreenToWindow(*to, viewQVAddWindowToScreen(*from, inFrom));
    return view.convertPointFromView(inTo, nullptr);
}

gfx::Rect convertRectToViewOrWindow(const ui::View& view, const gfx::Rect& rect, const ui::View* target) {
    gfx::Point a = convertPointToViewOrWindow(view, rect.origin, target);
    gfx::Point b = convertPointToViewOrWindow(view, {rect.maxX(), rect.maxY()}, target);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

gfx::Rect convertRectFromViewOrWindow(const ui::View& view, const gfx::Rect& rect, const ui::View* source) {
    gfx::Point a = convertPointFromViewOrWindow(view, rect.origin, source);
    gfx::Point b = convertPointFromViewOrWindow(view, {rect.maxX(), rect.maxY()}, source);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool isDisplayedInScreen(const ui::View& view) {
    gfx::Rect r = view.convertRectFromView(view.frame(), nullptr);
    if (r.isEmpty() || view.hidden() || !view.superview()) return false;
    if (r.width() == 0 || r.height() == 0) return false;
    gfx::Rect overlap = r.intersection(ui::Screen::main().bounds());
    return !overlap.isEmpty();
}

// ---- Transient messages

void removeAllHUDViews(ui::View& view, bool animated) {
    for (const auto& hud : ui::ProgressHUD::allHUDsForView(view)) hud->hide(animated);
}

namespace {

std::shared_ptr<ui::Label> viewQVAddHudLabel(const std::string& message, double fontSize, int lines, gfx::Size box) {
    auto label = ui::Label::create();
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setFont(typeset::Font::boldSystemFont(fontSize));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::whiteColor());
    label->setLineBreakMode(typeset::LineBreakMode::CharWrap);
    label->setNumberOfLines(lines);
    label->setText(message);
    gfx::Size measured = sizeForFont(message, label->font(), box, typeset::LineBreakMode::CharWrap);
    label->setFrame({0, 0, measured.width + 1, measured.height + 1});
    return label;
}

} // namespace

void showTimedHUD(const std::shared_ptr<ui::View>& view, bool animated, const std::string& message, double hideAfter) {
    if (!view) return;
    removeAllHUDViews(*view, animated);
    if (message.empty()) return;
    gfx::Rect b = view->bounds();
    auto label = viewQVAddHudLabel(message, 15, 20, {b.width() - 40, b.height() - 40});
    auto hud = ui::ProgressHUD::create(view);
    view->addSubview(hud);
    hud->setCustomView(label);
    hud->setMode(ui::ProgressHUDMode::CustomView);
    hud->setMargin(10);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
    hud->hide(animated, hideAfter);
}

std::shared_ptr<ui::ProgressHUD> showTimedHUDAndHideAfter(const std::shared_ptr<ui::View>& view, bool animated,
                                                          const std::string& message, double hideAfter) {
    if (!view) return nullptr;
    removeAllHUDViews(*view, animated);
    if (message.empty()) return nullptr;
    gfx::Size screen = DeviceQVAdd::screenSize();
    auto label = viewQVAddHudLabel(message, 14, 18, {screen.width - 60, screen.height - 40});
    gfx::Size labelSize = label->bounds().size;
    auto container = ui::View::create({0, 0, labelSize.width + 15, labelSize.height + 15});
    label->setCenter({container->bounds().width() / 2, container->bounds().height() / 2});
    container->addSubview(label);
    auto hud = ui::ProgressHUD::create(view);
    view->addSubview(hud);
    hud->setCustomView(container);
    hud->setMode(ui::ProgressHUDMode::CustomView);
    hud->setMargin(10);
    hud->setYOffset(screen.height > 480 ? 0 : -80);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
    hud->hide(animated, hideAfter);
    return hud;
}

void showChrysanthemumHUD(const std::shared_ptr<ui::View>& view, bool animated, double yOffset, double height) {
    if (!view) return;
    removeAllHUDViews(*view, animated);
    gfx::Rect b = view->bounds();
    auto hud = std::make_shared<ui::ProgressHUD>(gfx::Rect{b.minX(), b.minY() + yOffset, b.width(), height});
    view->addSubview(hud);
    hud->setMode(ui::ProgressHUDMode::Indeterminate);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->show(animated);
}

void showChrysanthemumHUD(const std::shared_ptr<ui::View>& view, bool animated) {
    if (view) showChrysanthemumHUD(view, animated, 0, view->bounds().height());
}

// ---- Teardown helpers

void clearScrollViewDelegate(ui::View& view) {
    if (auto scroll = dynamic_cast<ui::ScrollView*>(&view)) scroll->setDelegate({});
    for (const auto& subview : std::vector(view.subviews())) clearScrollViewDelegate(*subview);
}

void removeAllGestures(ui::View& view) {
    for (const auto& recognizer : std::vector(view.gestureRecognizers())) view.removeGestureRecognizer(recognizer);
}

void removeAllGesturesWithSubViews(ui::View& view) {
    removeAllGestures(view);
    for (const auto& subview : std::vector(view.subviews())) removeAllGesturesWithSubViews(*subview);
}

void disableAnimationWithBlock(const std::function<void()>& block) {
    if (!block) return;
    bool before = ui::Transaction::disableActions();
    ui::Transaction::setDisableActions(true);
    block();
    ui::Transaction::setDisableActions(before);
}
