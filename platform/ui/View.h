#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/AttachedAnimation.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/LayerState.h"
#include "platform/ui/Responder.h"

namespace gfx {
class Context;
class Image;
}  // namespace gfx

namespace ui {

class Animation;
class GestureRecognizer;
class ViewController;
class Window;
struct ViewRenderCache;

// A rectangle on screen that draws itself and holds subviews; it is its own
// layer (corner radius, border, shadow, mask, contents image, animations).
//
// Geometry: `bounds` is the view's own coordinate space (its origin scrolls the
// content), `center` (the layer's position) places the anchor point of the
// bounds in the superview, and `transform` turns the view about that point.
// `frame` is derived from them. Every change marks the area it affects for the
// compositor to redraw. Property changes inside View::animate() blocks animate.
// Changes of frame, center, bounds and transform are reported through the
// key-value hook (base::notifyPropertyChange) with boxed old and new values.
class View : public Responder {
public:
    static std::shared_ptr<View> create(const gfx::Rect& frame = {});
    explicit View(const gfx::Rect& frame = {});
    ~View() override;

    // ---- Geometry
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const { return layer_.bounds; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return layer_.position; }
    void setCenter(gfx::Point center);
    // The x-y part of the layer transform.
    gfx::AffineTransform transform() const { return layer_.transform.affine(); }
    void setTransform(const gfx::AffineTransform& transform);
    const Transform3D& transform3D() const { return layer_.transform; }
    void setTransform3D(const Transform3D& transform);
    // Applied to the subviews (about the centre of the bounds), e.g. a shared perspective.
    const Transform3D& sublayerTransform() const { return layer_.sublayerTransform; }
    void setSublayerTransform(const Transform3D& transform);
    gfx::Point anchorPoint() const { return layer_.anchorPoint; }
    // Keeps the center where it is, so the frame moves (as the phone does).
    void setAnchorPoint(gfx::Point anchor);
    // Subviews with a higher zPosition draw in front, whatever their order.
    double zPosition() const { return layer_.zPosition; }
    void setZPosition(double z);

    // ---- Appearance
    gfx::Color backgroundColor() const { return layer_.backgroundColor; }
    void setBackgroundColor(const gfx::Color& color);
    bool hidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    double alpha() const { return layer_.opacity; }
    void setAlpha(double alpha);  // clamped to 0...1
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    // Whether the view draws every pixel of its bounds (lets the compositor skip what is behind).
    bool opaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    double cornerRadius() const { return layer_.cornerRadius; }
    void setCornerRadius(double radius);
    // gfx::RectCorner bits of the corners the radius rounds.
    unsigned maskedCorners() const { return maskedCorners_; }
    void setMaskedCorners(unsigned corners);
    double borderWidth() const { return layer_.borderWidth; }
    void setBorderWidth(double width);
    gfx::Color borderColor() const { return layer_.borderColor; }
    void setBorderColor(const gfx::Color& color);

    gfx::Color shadowColor() const { return layer_.shadowColor; }
    void setShadowColor(const gfx::Color& color);
    gfx::Size shadowOffset() const { return layer_.shadowOffset; }
    void setShadowOffset(gfx::Size offset);
    double shadowRadius() const { return layer_.shadowRadius; }
    void setShadowRadius(double radius);
    double shadowOpacity() const { return layer_.shadowOpacity; }
    void setShadowOpacity(double opacity);
    // The shape that casts the shadow (bounds coordinates); none: the rounded bounds.
    const std::optional<gfx::Path>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<gfx::Path> path);

    // The alpha of this view (drawn in this view's bounds coordinates, through its
    // own frame and transform) masks this view and its subviews. A shape view makes a shape mask.
    const std::shared_ptr<View>& maskView() const { return mask_; }
    void setMaskView(std::shared_ptr<View> mask);

    // A picture shown over the background and under draw()'s output, fitted by the content mode.
    const std::shared_ptr<gfx::Image>& contents() const { return layer_.contents; }
    void setContents(std::shared_ptr<gfx::Image> image);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // Pixels per point of what draw() paints (0: the screen's scale).
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale);
    // The unit rectangle of the contents image that is shown.
    gfx::Rect contentsRect() const { return layer_.contentsRect; }
    void setContentsRect(const gfx::Rect& rect);

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }

    // Whether tinted parts draw dimmed: Automatic follows the superview, so a
    // presenter that dims its view dims everything in it.
    enum class TintAdjustmentMode { Automatic, Normal, Dimmed };
    TintAdjustmentMode tintAdjustmentMode() const { return tintAdjustmentMode_; }
    void setTintAdjustmentMode(TintAdjustmentMode mode) { tintAdjustmentMode_ = mode; }
    // The mode in force here: the nearest one up the tree that is not Automatic.
    bool isTintDimmed() const;
    // This view or the first descendant, depth first, with the tag.
    std::shared_ptr<View> viewWithTag(std::int64_t tag);

    bool userInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // While this view tracks a touch no other view in the window gets one, and
    // it gets none while another view tracks one.
    bool exclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    bool multipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    // ---- Hierarchy
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds on top of the other subviews; a view already elsewhere moves here.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void exchangeSubviews(std::size_t index1, std::size_t index2);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    bool isDescendantOfView(const View* view) const;
    // The window at the root of this view's tree, if it is in one.
    std::shared_ptr<Window> window() const;

    // Called after the view moved to a new superview or window (possibly none).
    virtual void didMoveToSuperview() {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>&) {}
    virtual void willRemoveSubview(const std::shared_ptr<View>&) {}

    // ---- Layout: setNeedsLayout asks for layoutSubviews before the next frame;
    // changing the bounds size asks for it too.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays this view and its subtree out now where asked.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    virtual gfx::Size sizeThatFits(gfx::Size size) const { return size.isEmpty() ? bounds().size : size; }
    void sizeToFit();
    // The size the content wants; negative for "no preference".
    virtual gfx::Size intrinsicContentSize() const { return {-1, -1}; }

    // ---- Drawing: draw() paints the view's content over its background colour, in
    // bounds coordinates, into a picture the compositor keeps until setNeedsDisplay().
    virtual void draw(gfx::Context& context, const gfx::Rect& rect);
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const gfx::Rect& rect);
    // Content drawn afresh every frame from the presented (possibly animating)
    // values, above draw()'s picture: what shape and gradient views paint.
    virtual void drawPresentedContent(gfx::Context&, const LayerState&) {}
    // Whether that content may reach outside the bounds (particles, a path).
    virtual bool presentedContentMayOverflow() const { return false; }
    bool needsDisplay() const { return needsDisplay_; }

    // ---- Snapshots: the view and its subviews as shown (bounds coordinates, the
    // screen's scale). afterScreenUpdates lays the tree out and brings pending
    // drawing up to date first.
    std::shared_ptr<gfx::Image> snapshot(bool afterScreenUpdates = true);

    // ---- Hit testing, with `point` in this view's coordinates: the deepest visible,
    // interactive descendant under the point (front-most first), or nothing.
    virtual std::shared_ptr<View> hitTest(gfx::Point point, const Event* event = nullptr);
    virtual bool pointInside(gfx::Point point, const Event* event = nullptr) const;

    // ---- Gesture recognisers see the touches of this view and of the views inside it.
    // Adding one that belongs to another view moves it here.
    void addGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    // Asked before one of this view's recognisers leaves Possible; false makes it fail.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    // Asked of the views between a touch and a recogniser of a view above
    // them; false keeps the touch from that gesture (controls keep their taps).
    virtual bool letsSuperviewGestureBegin(const GestureRecognizer&) const { return true; }

    // ---- The text the view shows (scripts find and check views by it); empty for none.
    virtual std::string displayedText() const { return {}; }
    // The view's class as a scripted session's dump names it.
    virtual std::string dumpClassName() const;

    // Coordinate conversion; a null view means the window (the root of the tree).
    gfx::Point convertPointToView(gfx::Point point, const View* view) const;
    gfx::Point convertPointFromView(gfx::Point point, const View* view) const;
    gfx::Rect convertRectToView(const gfx::Rect& rect, const View* view) const;
    gfx::Rect convertRectFromView(const gfx::Rect& rect, const View* view) const;
    // Maps bounds coordinates into the superview's bounds coordinates (the model's geometry).
    gfx::AffineTransform transformToSuperview() const;

    // ---- Animation
    // Property changes made by `animations` animate from their old values. The
    // completion runs once every animation it made has ended (finished) or was
    // removed or replaced (not finished); at once, finished, when nothing changed.
    static void animate(double duration, double delay, AnimationOptions options, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, const std::function<void()>& animations,
                        std::function<void(bool finished)> completion = {});
    // A spring: dampingRatio 1 settles without overshoot, lower values bounce;
    // initialVelocity in whole changes per second.
    static void animateWithSpring(double duration, double delay, double dampingRatio, double initialVelocity,
                                  AnimationOptions options, const std::function<void()>& animations,
                                  std::function<void(bool finished)> completion = {});
    // Inside `animations`, addKeyframe() blocks set values at relative times (0...1).
    static void animateKeyframes(double duration, double delay, AnimationOptions options,
                                 const std::function<void()>& animations,
                                 std::function<void(bool finished)> completion = {});
    static void addKeyframe(double relativeStartTime, double relativeDuration, const std::function<void()>& animations);
    // Animates `view`'s change of look (TransitionFlipFromLeft/Right/Top/Bottom, CrossDissolve, or none).
    static void transition(const std::shared_ptr<View>& view, double duration, AnimationOptions options,
                           const std::function<void()>& animations, std::function<void(bool finished)> completion = {});
    // Replaces `from` with `to` in its superview with a transition.
    static void transitionFromView(const std::shared_ptr<View>& from, const std::shared_ptr<View>& to,
                                   double duration, AnimationOptions options,
                                   std::function<void(bool finished)> completion = {});
    // Changes made by `changes` take effect at once, even inside an animation block.
    static void performWithoutAnimation(const std::function<void()>& changes);
    // Whether an animation block is collecting changes on this thread.
    static bool areAnimationsEnabledHere();

    // Layer animations: the view keeps a copy; a key in use replaces its animation.
    void addAnimation(const Animation& animation, std::string key = {});
    std::shared_ptr<const Animation> animationForKey(const std::string& key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    bool hasAnimations() const { return !animations_.empty(); }
    // Changes of animatable properties outside animation blocks animate by
    // themselves (as a free-standing layer's do), unless a Transaction disables actions.
    void setImplicitAnimationsEnabled(bool enabled) { implicitAnimations_ = enabled; }

    // The model values (what was set) and the presentation (what shows now).
    const LayerState& modelState() const { return layer_; }
    LayerState presentationState() const;
    AnimationValue presentationValue(std::string_view keyPath) const;
    AnimationValue modelValue(std::string_view keyPath) const { return layer_.value(keyPath); }
    // Sets an animatable property by key path (as the setters do); false if unknown.
    bool setValueForKeyPath(std::string_view keyPath, const AnimationValue& value);

    // The controller whose root view this is: the next responder, told of layout.
    std::shared_ptr<ViewController> ownerController() const { return controller_.lock(); }
    void setOwnerController(std::weak_ptr<ViewController> controller) { controller_ = std::move(controller); }
    // A rasterized layer is drawn once into a bitmap of rasterizationScale
    // pixels per point (0: the screen's) and reused while it is unchanged.
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool rasterize) { shouldRasterize_ = rasterize; }
    double rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(double scale) { rasterizationScale_ = scale; }

    std::shared_ptr<Responder> nextResponder() const override;
    std::string description() const override;

    // ---- Editing (FirstResponder.cpp): ends editing of the first responder when it
    // is this view or inside it; `force` ends it even when it would refuse.
    // True when nothing inside edits any more.
    bool endEditing(bool force);
    std::shared_ptr<Window> responderWindow() const override { return window(); }

    // ---- For the compositor and the animation engine.
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // The area the view and its visible descendants may paint, in its coordinates.
    gfx::Rect visibleExtent() const;
    // The presented area in window coordinates (shadows and subviews included).
    gfx::Rect presentedExtentInWindow() const;
    ViewRenderCache& renderCache() const;
    std::vector<AttachedAnimation>& attachedAnimations() { return animations_; }
    // Marks the whole visible extent (old place, before a change; new place, after).
    void invalidateExtent();
    // Hands a rectangle in this view's coordinates to the window as needing
    // redraw, unless a view in front hides all of it.
    void invalidateRect(const gfx::Rect& rect);
    // Whether the view as it stands paints every point of `rect` (its own
    // coordinates) opaquely, by its background, its picture or, `depth` levels
    // down, a subview's. Faded, animated, turned, rounded or masked views say no.
    bool hidesBehind(const gfx::Rect& rect, int depth = 1) const;
    // The same for `rect` in the superview's coordinates (a turned or scaled view says no).
    bool hidesInSuperviewRect(const gfx::Rect& rect, int depth = 1) const;
    // How many front subviews one occlusion question looks at on each level: a
    // cover is among the front few, and a long list's cells should not be walked.
    static constexpr int kOccluderCandidates = 3;
    // Subviews in drawing order (by zPosition, then order).
    std::vector<std::shared_ptr<View>> subviewsInDrawingOrder() const;

protected:
    // A window is the root of its own tree.
    virtual Window* asWindow() { return nullptr; }
    // Whether subviews in front of `child` hide all of `rect` (this view's coordinates).
    bool hidesInFrontOf(const View& child, const gfx::Rect& rect) const;
    std::shared_ptr<View> sharedView() { return std::static_pointer_cast<View>(self()); }
    virtual void subtreeNeedsLayout();
    // Called after each setNeedsDisplay(), for views that make their picture elsewhere.
    virtual void displayRequested() {}
    // Sets an animatable value: records it for an animation block or an
    // implicit animation, and marks what needs redrawing.
    void changeLayerValue(std::string_view keyPath, const AnimationValue& value, bool redrawsContents = false);
    // The raw model state, for subclasses that add animatable properties.
    LayerState& mutableLayerState() { return layer_; }

private:
    friend class AnimationEngine;
    void detachFromSuperview();
    void notifyMovedToWindow();
    gfx::AffineTransform transformToRoot() const;
    const View* root() const;
    void addAttached(AttachedAnimation attached);
    void invalidatePresented();

    // Tells key-value observers of frame, center, bounds and transform what changed.
    class GeometryChange;

    LayerState layer_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    bool opaque_ = false;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouchEnabled_ = false;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool implicitAnimations_ = false;
    unsigned maskedCorners_ = 0xf;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    double contentsScale_ = 0;
    std::optional<gfx::Path> shadowPath_;
    std::shared_ptr<View> mask_;
    std::int64_t tag_ = 0;
    TintAdjustmentMode tintAdjustmentMode_ = TintAdjustmentMode::Automatic;
    bool shouldRasterize_ = false;
    double rasterizationScale_ = 1;
    std::weak_ptr<ViewController> controller_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<AttachedAnimation> animations_;
    mutable std::unique_ptr<ViewRenderCache> renderCache_;
};

} // namespace ui
