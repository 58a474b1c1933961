#include "platform/ui/View.h"

#include <algorithm>
#include <fmt/format.h>
#include <typeinfo>

#include "platform/gfx/Context.h"
#include "platform/ui/Window.h"

namespace ui {

std::shared_ptr<View> View::create(const gfx::Rect& frame) { return std::make_shared<View>(frame); }

View::View(const gfx::Rect& frame) {
    gfx::Rect r = frame.standardized();
    bounds_ = {0, 0, r.size.width, r.size.height};
    center_ = r.center();
}

View::~View() {
    // Subviews outlive us only if someone else holds them; they must not point back.
    for (auto& subview : subviews_) subview->superview_.reset();
}

// ---- Geometry

gfx::Rect View::frame() const {
    if (transform_.isIdentity())
        return {center_.x - bounds_.size.width / 2, center_.y - bounds_.size.height / 2, bounds_.size.width,
                bounds_.size.height};
    gfx::Rect local{-bounds_.size.width / 2, -bounds_.size.height / 2, bounds_.size.width, bounds_.size.height};
    return local.applying(transform_).offsetBy(center_.x, center_.y);
}

void View::setFrame(const gfx::Rect& frame) {
    gfx::Rect r = frame.standardized();
    invalidateExtent();
    bool resized = r.size != bounds_.size;
    center_ = r.center();
    bounds_.size = r.size;
    if (resized) setNeedsLayout();
    invalidateExtent();
}

void View::setBounds(const gfx::Rect& bounds) {
    gfx::Rect r = bounds.standardized();
    if (r == bounds_) return;
    invalidateExtent();
    bool resized = r.size != bounds_.size;
    bounds_ = r;
    if (resized) setNeedsLayout();
    invalidateExtent();
}

void View::setCenter(gfx::Point center) {
    if (center == center_) return;
    invalidateExtent();
    center_ = center;
    invalidateExtent();
}

void View::setTransform(const gfx::AffineTransform& transform) {
    if (transform == transform_) return;
    invalidateExtent();
    transform_ = transform;
    invalidateExtent();
}

gfx::AffineTransform View::transformToSuperview() const {
    return gfx::AffineTransform::translation(-bounds_.origin.x - bounds_.size.width / 2,
                                             -bounds_.origin.y - bounds_.size.height / 2)
        .concat(transform_)
        .concat(gfx::AffineTransform::translation(center_.x, center_.y));
}

// ---- Appearance

void View::setBackgroundColor(const gfx::Color& color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    setNeedsDisplay();
}

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    invalidateExtent();
    hidden_ = hidden;
    invalidateExtent();
}

void View::setAlpha(double alpha) {
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    alpha_ = alpha;
    invalidateExtent();
}

void View::setClipsToBounds(bool clips) {
    if (clips == clipsToBounds_) return;
    invalidateExtent();
    clipsToBounds_ = clips;
    invalidateExtent();
}

std::shared_ptr<View> View::viewWithTag(std::int64_t tag) {
    if (tag_ == tag) return sharedView();
    for (const auto& subview : subviews_)
        if (auto found = subview->viewWithTag(tag)) return found;
    return nullptr;
}

// ---- Hierarchy

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index) {
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;  // no cycles
    bool sameParent = view->superview_.lock().get() == this;
    std::shared_ptr<Window> oldWindow = sameParent ? nullptr : view->window();
    view->detachFromSuperview();
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = std::static_pointer_cast<View>(self());
    view->invalidateExtent();
    if (view->needsLayout_) view->subtreeNeedsLayout();
    if (!sameParent) {
        view->didMoveToSuperview();
        if (oldWindow != view->window()) view->notifyMovedToWindow();
    }
    didAddSubview(view);
}

void View::detachFromSuperview() {
    auto parent = superview_.lock();
    if (!parent) return;
    invalidateExtent();
    auto self = sharedView();
    parent->willRemoveSubview(self);
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    superview_.reset();
}

void View::removeFromSuperview() {
    if (!superview()) return;
    auto keepAlive = sharedView();
    bool wasInWindow = window() != nullptr;
    detachFromSuperview();
    didMoveToSuperview();
    if (wasInWindow) notifyMovedToWindow();
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    for (const auto& subview : std::vector(subviews_)) subview->notifyMovedToWindow();
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto found = std::find(subviews_.begin(), subviews_.end(), view);
    if (found == subviews_.end()) return;
    std::rotate(found, found + 1, subviews_.end());
    view->invalidateExtent();
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view) {
    auto found = std::find(subviews_.begin(), subviews_.end(), view);
    if (found == subviews_.end()) return;
    std::rotate(subviews_.begin(), found, found + 1);
    view->invalidateExtent();
}

bool View::isDescendantOfView(const View* view) const {
    if (!view) return false;
    for (const View* v = this; v; v = v->superview_.lock().get())
        if (v == view) return true;
    return false;
}

const View* View::root() const {
    const View* v = this;
    while (auto parent = v->superview_.lock()) v = parent.get();
    return v;
}

std::shared_ptr<Window> View::window() const {
    auto top = const_cast<View*>(root());
    if (!top->asWindow()) return nullptr;
    return std::static_pointer_cast<Window>(top->self());
}

std::shared_ptr<Responder> View::nextResponder() const { return superview(); }

// ---- Layout

void View::setNeedsLayout() {
    needsLayout_ = true;
    subtreeNeedsLayout();
}

void View::subtreeNeedsLayout() {
    if (auto parent = superview()) parent->subtreeNeedsLayout();
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        needsLayout_ = false;
        layoutSubviews();
    }
    for (const auto& subview : std::vector(subviews_)) subview->layoutIfNeeded();
}

// ---- Drawing

void View::draw(gfx::Context&, const gfx::Rect&) {}

void View::setNeedsDisplay() { setNeedsDisplayInRect(bounds_); }

void View::setNeedsDisplayInRect(const gfx::Rect& rect) {
    needsDisplay_ = true;
    invalidateRect(rect);
}

gfx::Rect View::visibleExtent() const {
    gfx::Rect extent = bounds_;
    if (clipsToBounds_) return extent;
    for (const auto& subview : subviews_) {
        if (subview->hidden_) continue;
        extent = extent.unionWith(subview->visibleExtent().applying(subview->transformToSuperview()));
    }
    return extent;
}

void View::invalidateExtent() {
    if (hidden_) return;
    invalidateRect(visibleExtent());
}

void View::invalidateRect(const gfx::Rect& rect) {
    if (rect.isEmpty()) return;
    // Hidden ancestors paint nothing, so nothing below them needs redrawing.
    gfx::AffineTransform toRoot;
    View* v = this;
    for (;;) {
        if (v->hidden_) return;
        auto parent = v->superview_.lock();
        if (!parent) break;
        toRoot = toRoot.concat(v->transformToSuperview());
        v = parent.get();
    }
    if (Window* window = v->asWindow()) window->addDirtyRect(rect.applying(toRoot));
}

// ---- Hit testing and conversion

bool View::pointInside(gfx::Point point, const Event*) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(gfx::Point point, const Event* event) {
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto inverse = (*it)->transformToSuperview().inverted();
        if (!inverse) continue;
        // Copy the pointer: a hit test override may change the subviews.
        auto subview = *it;
        if (auto hit = subview->hitTest(inverse->apply(point), event)) return hit;
    }
    return sharedView();
}

gfx::AffineTransform View::transformToRoot() const {
    gfx::AffineTransform toRoot;
    const View* v = this;
    while (auto parent = v->superview_.lock()) {
        toRoot = toRoot.concat(v->transformToSuperview());
        v = parent.get();
    }
    return toRoot;
}

gfx::Point View::convertPointToView(gfx::Point point, const View* view) const {
    gfx::Point inRoot = transformToRoot().apply(point);
    if (!view) return inRoot;
    auto fromRoot = view->transformToRoot().inverted();
    return fromRoot ? fromRoot->apply(inRoot) : inRoot;
}

gfx::Point View::convertPointFromView(gfx::Point point, const View* view) const {
    gfx::Point inRoot = view ? view->transformToRoot().apply(point) : point;
    auto fromRoot = transformToRoot().inverted();
    return fromRoot ? fromRoot->apply(inRoot) : inRoot;
}

gfx::Rect View::convertRectToView(const gfx::Rect& rect, const View* view) const {
    gfx::AffineTransform map = transformToRoot();
    if (view)
        if (auto fromRoot = view->transformToRoot().inverted()) map = map.concat(*fromRoot);
    return rect.applying(map);
}

gfx::Rect View::convertRectFromView(const gfx::Rect& rect, const View* view) const {
    gfx::AffineTransform map = view ? view->transformToRoot() : gfx::AffineTransform();
    if (auto fromRoot = transformToRoot().inverted()) map = map.concat(*fromRoot);
    return rect.applying(map);
}

std::string View::description() const {
    gfx::Rect f = frame();
    return fmt::format("<{} frame = ({} {}; {} {})>", typeid(*this).name(), f.origin.x, f.origin.y, f.size.width,
                       f.size.height);
}

} // namespace ui
