#include "platform/ui/View.h"

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <fmt/format.h>
#include <initializer_list>
#include <spdlog/spdlog.h>
#include <string>
#include <typeinfo>

#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/LayerGeometry.h"
#include "platform/ui/ViewAnimationRecorder.h"
#include "platform/ui/ViewRenderCache.h"
#include "platform/ui/Window.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"

namespace ui {

namespace {

// A NaN or infinite coordinate would stay in the geometry for good and reach
// the renderer's pixel arithmetic (a cast of NaN to int is undefined): such a
// value is refused and logged, as scroll offsets are.
bool refusesGeometry(std::string_view what, std::initializer_list<double> values) {
    bool finite = true;
    for (double v : values) finite = finite && std::isfinite(v);
    if (finite) return false;
    std::string shown;
    for (double v : values) shown += (shown.empty() ? "" : ", ") + fmt::format("{}", v);
    spdlog::warn("view: refused the {} ({})", what, shown);
    return true;
}

bool refusesRect(std::string_view what, const gfx::Rect& r) {
    return refusesGeometry(what, {r.origin.x, r.origin.y, r.size.width, r.size.height});
}

} // namespace

std::shared_ptr<View> View::create(const gfx::Rect& frame) { return std::make_shared<View>(frame); }

View::View(const gfx::Rect& frame) {
    gfx::Rect r = refusesRect("frame", frame) ? gfx::Rect{} : frame.standardized();
    layer_.bounds = {0, 0, r.size.width, r.size.height};
    layer_.position = r.center();
}

View::~View() {
    // Subviews outlive us only if someone else holds them; they must not point back.
    for (auto& subview : subviews_) subview->superview_.reset();
    // Whoever waits for our animations learns they did not finish.
    auto attached = std::move(animations_);
    for (auto& a : attached) AnimationEngine::finish(a, false);
}

ViewRenderCache& View::renderCache() const {
    if (!renderCache_) renderCache_ = std::make_unique<ViewRenderCache>();
    return *renderCache_;
}

// ---- Animatable values

void View::changeLayerValue(std::string_view keyPath, const AnimationValue& value, bool redrawsContents) {
    AnimationValue old = layer_.value(keyPath);
    if (old == value || isEmptyValue(old)) return;
    gfx::Size oldSize = layer_.bounds.size;
    ViewAnimationRecorder::recordChange(*this, keyPath, old, value, implicitAnimations_);
    invalidateExtent();
    layer_.setValue(keyPath, value);
    invalidateExtent();
    if (redrawsContents) needsDisplay_ = true;
    if (layer_.bounds.size != oldSize) {
        setNeedsLayout();
        if (contentMode_ == ContentMode::Redraw) setNeedsDisplay();
    }
}

bool View::setValueForKeyPath(std::string_view keyPath, const AnimationValue& value) {
    LayerState probe = layer_;
    if (!probe.setValue(keyPath, value)) return false;
    changeLayerValue(keyPath, value);
    return true;
}

LayerState View::presentationState() const {
    LayerState state = layer_;
    double now = currentMediaTime();
    for (const auto& a : animations_) a.animation->applyAt(now - a.begin, state);
    return state;
}

AnimationValue View::presentationValue(std::string_view keyPath) const {
    return presentationState().value(keyPath);
}

// ---- Geometry

gfx::Rect View::frame() const {
    const gfx::Rect& b = layer_.bounds;
    gfx::Rect local{-layer_.anchorPoint.x * b.size.width, -layer_.anchorPoint.y * b.size.height, b.size.width,
                    b.size.height};
    if (layer_.transform.isIdentity()) return local.offsetBy(layer_.position.x, layer_.position.y);
    return local.applying(layer_.transform.affine()).offsetBy(layer_.position.x, layer_.position.y);
}

// Takes the observable geometry before a change and reports what differs after it.
class View::GeometryChange {
public:
    explicit GeometryChange(View& view) : view_(view), observed_(base::hasPropertyObserver(view)) {
        if (!observed_) return;
        frame_ = view.frame();
        bounds_ = view.bounds();
        center_ = view.center();
        transform_ = view.transform();
    }
    ~GeometryChange() {
        if (!observed_) return;
        report("frame", frame_, view_.frame());
        report("center", center_, view_.center());
        report("bounds", bounds_, view_.bounds());
        report("transform", transform_, view_.transform());
    }
    GeometryChange(const GeometryChange&) = delete;
    GeometryChange& operator=(const GeometryChange&) = delete;

private:
    template <class T>
    void report(std::string_view key, const T& before, const T& after) {
        if (before == after) return;
        base::notifyPropertyChange(view_, key, base::Value::make(before), base::Value::make(after));
    }

    View& view_;
    bool observed_;
    gfx::Rect frame_, bounds_;
    gfx::Point center_;
    gfx::AffineTransform transform_;
};

void View::setFrame(const gfx::Rect& frame) {
    if (refusesRect("frame", frame)) return;
    GeometryChange change(*this);
    gfx::Rect r = frame.standardized();
    changeLayerValue("position", gfx::Point{r.origin.x + layer_.anchorPoint.x * r.size.width,
                                            r.origin.y + layer_.anchorPoint.y * r.size.height});
    changeLayerValue("bounds", gfx::Rect{layer_.bounds.origin, r.size});
}

void View::setBounds(const gfx::Rect& bounds) {
    if (refusesRect("bounds", bounds)) return;
    GeometryChange change(*this);
    changeLayerValue("bounds", bounds.standardized());
}

void View::setCenter(gfx::Point center) {
    if (refusesGeometry("center", {center.x, center.y})) return;
    GeometryChange change(*this);
    changeLayerValue("position", center);
}

void View::setTransform(const gfx::AffineTransform& transform) {
    GeometryChange change(*this);
    changeLayerValue("transform", Transform3D::fromAffine(transform));
}

void View::setTransform3D(const Transform3D& transform) {
    GeometryChange change(*this);
    changeLayerValue("transform", transform);
}

void View::setSublayerTransform(const Transform3D& transform) { changeLayerValue("sublayerTransform", transform); }

void View::setAnchorPoint(gfx::Point anchor) {
    GeometryChange change(*this);
    invalidateExtent();
    layer_.anchorPoint = anchor;
    invalidateExtent();
}

void View::setZPosition(double z) {
    if (z == layer_.zPosition) return;
    invalidateExtent();
    layer_.zPosition = z;
    invalidateExtent();
}

gfx::AffineTransform View::transformToSuperview() const { return layerToSuperview(layer_).affine(); }

// ---- Appearance

void View::setBackgroundColor(const gfx::Color& color) { changeLayerValue("backgroundColor", color); }

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    invalidateExtent();
    hidden_ = hidden;
    invalidateExtent();
}

void View::setAlpha(double alpha) { changeLayerValue("opacity", std::clamp(alpha, 0.0, 1.0)); }

void View::setClipsToBounds(bool clips) {
    if (clips == clipsToBounds_) return;
    invalidateExtent();
    clipsToBounds_ = clips;
    invalidateExtent();
}

void View::setCornerRadius(double radius) { changeLayerValue("cornerRadius", std::max(0.0, radius)); }

void View::setMaskedCorners(unsigned corners) {
    maskedCorners_ = corners & 0xf;
    invalidateExtent();
}

void View::setBorderWidth(double width) { changeLayerValue("borderWidth", std::max(0.0, width)); }
void View::setBorderColor(const gfx::Color& color) { changeLayerValue("borderColor", color); }
void View::setShadowColor(const gfx::Color& color) { changeLayerValue("shadowColor", color); }
void View::setShadowOffset(gfx::Size offset) { changeLayerValue("shadowOffset", offset); }
void View::setShadowRadius(double radius) { changeLayerValue("shadowRadius", std::max(0.0, radius)); }
void View::setShadowOpacity(double opacity) { changeLayerValue("shadowOpacity", std::clamp(opacity, 0.0, 1.0)); }

void View::setShadowPath(std::optional<gfx::Path> path) {
    invalidateExtent();
    shadowPath_ = std::move(path);
    invalidateExtent();
}

void View::setMaskView(std::shared_ptr<View> mask) {
    if (mask.get() == this) return;
    invalidateExtent();
    mask_ = std::move(mask);
    invalidateExtent();
}

void View::setContents(std::shared_ptr<gfx::Image> image) { changeLayerValue("contents", std::move(image)); }

void View::setContentMode(ContentMode mode) {
    if (mode == contentMode_) return;
    invalidateExtent();
    contentMode_ = mode;
    invalidateExtent();
}

void View::setContentsScale(double scale) {
    if (scale == contentsScale_) return;
    contentsScale_ = std::max(0.0, scale);
    setNeedsDisplay();
}

void View::setContentsRect(const gfx::Rect& rect) { changeLayerValue("contentsRect", rect); }

bool View::isTintDimmed() const {
    if (tintAdjustmentMode_ != TintAdjustmentMode::Automatic) return tintAdjustmentMode_ == TintAdjustmentMode::Dimmed;
    for (auto view = superview(); view; view = view->superview()) {
        if (view->tintAdjustmentMode_ != TintAdjustmentMode::Automatic)
            return view->tintAdjustmentMode_ == TintAdjustmentMode::Dimmed;
    }
    return false;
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
    // Touches do not follow a view into another window (cancelled while it still sits where they began).
    if (oldWindow && oldWindow != window()) oldWindow->cancelTouchesInside(*view);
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

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto found = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (found == subviews_.end()) return addSubview(view);
    std::size_t index = static_cast<std::size_t>(found - subviews_.begin()) + 1;
    // Taking the view out first would shift the sibling down.
    if (view && view->superview_.lock().get() == this) {
        auto current = std::find(subviews_.begin(), subviews_.end(), view);
        if (current < found) --index;
    }
    insertSubview(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling) {
    auto found = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (found == subviews_.end()) return insertSubview(view, 0);
    std::size_t index = static_cast<std::size_t>(found - subviews_.begin());
    if (view && view->superview_.lock().get() == this) {
        auto current = std::find(subviews_.begin(), subviews_.end(), view);
        if (current < found) --index;
    }
    insertSubview(view, index);
}

void View::exchangeSubviews(std::size_t index1, std::size_t index2) {
    if (index1 >= subviews_.size() || index2 >= subviews_.size() || index1 == index2) return;
    std::swap(subviews_[index1], subviews_[index2]);
    subviews_[index1]->invalidateExtent();
    subviews_[index2]->invalidateExtent();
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
    auto oldWindow = window();
    // A view taken out of its window mid-touch gets its touches cancelled.
    if (oldWindow) {
        oldWindow->cancelTouchesInside(*this);
        oldWindow->resignFirstResponderInside(*this);
    }
    detachFromSuperview();
    didMoveToSuperview();
    if (oldWindow) notifyMovedToWindow();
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

std::vector<std::shared_ptr<View>> View::subviewsInDrawingOrder() const {
    std::vector<std::shared_ptr<View>> ordered = subviews_;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->layer_.zPosition < b->layer_.zPosition; });
    return ordered;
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

std::shared_ptr<Responder> View::nextResponder() const {
    if (auto controller = controller_.lock()) return controller;
    return superview();
}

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
        auto controller = controller_.lock();
        if (controller) controller->viewWillLayoutSubviews();
        layoutSubviews();
        applyLayoutConstraints(*this);
        if (controller) controller->viewDidLayoutSubviews();
    }
    for (const auto& subview : std::vector(subviews_)) subview->layoutIfNeeded();
}

void View::sizeToFit() {
    gfx::Size size = sizeThatFits(bounds().size);
    gfx::Rect f = frame();
    setFrame({f.origin, size});
}

// ---- Drawing

void View::draw(gfx::Context&, const gfx::Rect&) { renderCache().drawsNothing = true; }

void View::setNeedsDisplay() { setNeedsDisplayInRect(layer_.bounds); }

void View::setNeedsDisplayInRect(const gfx::Rect& rect) {
    needsDisplay_ = true;
    // Asked to draw again: find out afresh whether draw() paints anything.
    if (renderCache_) renderCache_->drawsNothing = false;
    invalidateRect(rect);
    displayRequested();
}

gfx::Rect View::visibleExtent() const { return layerExtent(*this, layer_); }

void View::invalidateExtent() {
    if (hidden_) return;
    invalidateRect(visibleExtent());
}

void View::invalidatePresented() {
    if (hidden_) return;
    auto parent = superview_.lock();
    if (!parent) {
        if (Window* window = asWindow()) window->addDirtyRect(window->bounds());
        return;
    }
    parent->invalidateRect(layerRectInSuperview(presentationState(), layerExtent(*this, presentationState())));
}

gfx::Rect View::presentedExtentInWindow() const {
    LayerState state = presentationState();
    gfx::Rect local = layerExtent(*this, state);
    auto parent = superview_.lock();
    if (!parent) return local;
    return parent->convertRectToView(layerRectInSuperview(state, local), nullptr);
}

void View::invalidateRect(const gfx::Rect& rect) {
    if (rect.isEmpty()) return;
    // Hidden ancestors paint nothing, so nothing below them needs redrawing;
    // nor does an area a sibling in front hides (a cover over a screen still
    // loading). Whatever later uncovers it marks that area itself.
    gfx::AffineTransform toRoot;
    View* v = this;
    for (;;) {
        if (v->hidden_) return;
        auto parent = v->superview_.lock();
        if (!parent) break;
        toRoot = toRoot.concat(v->transformToSuperview());
        if (parent->hidesInFrontOf(*v, rect.applying(toRoot))) return;
        v = parent.get();
    }
    if (Window* window = v->asWindow()) window->addDirtyRect(rect.applying(toRoot));
}

bool View::hidesInSuperviewRect(const gfx::Rect& rect, int depth) const {
    // Only a view that is moved, not turned or scaled, maps the area exactly.
    if (hidden_ || !layer_.transform.isIdentity()) return false;
    auto inverse = transformToSuperview().inverted();
    return inverse && hidesBehind(rect.applying(*inverse), depth);
}

bool View::hidesInFrontOf(const View& child, const gfx::Rect& rect) const {
    int looked = 0;
    for (auto it = subviews_.rbegin(); it != subviews_.rend() && looked < kOccluderCandidates; ++it) {
        const View& sibling = **it;
        if (&sibling == &child) return false;
        // A higher zPosition draws in front whatever the order: only look at equals.
        if (sibling.layer_.zPosition != child.layer_.zPosition || sibling.hidden_) continue;
        ++looked;
        if (sibling.hidesInSuperviewRect(rect)) return true;
    }
    return false;
}

bool View::hidesBehind(const gfx::Rect& rect, int depth) const {
    if (hidden_ || layer_.opacity < 1 || hasAnimations() || mask_ || layer_.cornerRadius > 0) return false;
    if (layer_.bounds.contains(rect)) {
        if (layer_.backgroundColor.alpha >= 1) return true;
        const auto& picture = layer_.contents;
        if (picture && picture->isOpaque() && !picture->isEmpty() &&
            !layer_.contentsRect.intersection({0, 0, 1, 1}).isEmpty() &&
            contentModeRect(contentMode_, picture->size(), layer_.bounds).contains(rect))
            return true;
    }
    if (depth == 0 || (clipsToBounds_ && !layer_.bounds.contains(rect))) return false;
    if (!layer_.sublayerTransform.isIdentity()) return false;
    // Painting over an opaque area leaves it opaque, so the order of the
    // subviews does not matter here.
    int looked = 0;
    for (auto it = subviews_.rbegin(); it != subviews_.rend() && looked < kOccluderCandidates; ++it) {
        if ((*it)->hidden_) continue;
        ++looked;
        if ((*it)->hidesInSuperviewRect(rect, depth - 1)) return true;
    }
    return false;
}

// ---- Gesture recognisers

void View::addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (auto owner = recognizer->view()) {
        if (owner.get() == this) return;
        owner->removeGestureRecognizer(recognizer);
    }
    recognizers_.push_back(recognizer);
    recognizer->attachToView(sharedView());
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto found = std::find(recognizers_.begin(), recognizers_.end(), recognizer);
    if (found == recognizers_.end()) return;
    auto kept = *found;
    recognizers_.erase(found);
    kept->detachFromView();
}

std::string View::dumpClassName() const {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : typeid(*this).name();
    if (name.starts_with("ui::")) name.erase(0, 4);
    return name;
}

// ---- Hit testing and conversion

bool View::pointInside(gfx::Point point, const Event*) const { return layer_.bounds.contains(point); }

std::shared_ptr<View> View::hitTest(gfx::Point point, const Event* event) {
    if (hidden_ || !userInteractionEnabled_ || layer_.opacity < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    auto ordered = subviewsInDrawingOrder();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        auto inverse = (*it)->transformToSuperview().inverted();
        if (!inverse) continue;
        if (auto hit = (*it)->hitTest(inverse->apply(point), event)) return hit;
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
