#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/Responder.h"

namespace gfx {
class Context;
}

namespace ui {

class Window;

// A rectangle on screen that draws itself and holds subviews.
//
// Geometry: `bounds` is the view's own coordinate space (its origin scrolls the
// content), `center` places the middle of the bounds in the superview, and
// `transform` turns the view about its centre. `frame` is derived from them.
// Every change marks the area it affects for the compositor to redraw.
class View : public Responder {
public:
    static std::shared_ptr<View> create(const gfx::Rect& frame = {});
    explicit View(const gfx::Rect& frame = {});
    ~View() override;

    // Geometry
    gfx::Rect frame() const;
    void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const { return bounds_; }
    void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return center_; }
    void setCenter(gfx::Point center);
    const gfx::AffineTransform& transform() const { return transform_; }
    void setTransform(const gfx::AffineTransform& transform);

    // Appearance
    gfx::Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const gfx::Color& color);
    bool hidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);  // clamped to 0...1
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    // Whether the view draws every pixel of its bounds (lets the compositor skip what is behind).
    bool opaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    // This view or the first descendant, depth first, with the tag.
    std::shared_ptr<View> viewWithTag(std::int64_t tag);

    bool userInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }

    // Hierarchy
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds on top of the other subviews; a view already elsewhere moves here.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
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

    // Layout: setNeedsLayout asks for layoutSubviews before the next frame;
    // changing the bounds size asks for it too.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays this view and its subtree out now where asked.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}

    // Drawing: draw() paints the view's content over its background colour, in
    // bounds coordinates; `rect` is the part that needs it. Only the compositor calls it.
    virtual void draw(gfx::Context& context, const gfx::Rect& rect);
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const gfx::Rect& rect);
    bool needsDisplay() const { return needsDisplay_; }

    // Hit testing, with `point` in this view's coordinates: the deepest visible,
    // interactive descendant under the point (front-most first), or nothing.
    virtual std::shared_ptr<View> hitTest(gfx::Point point, const Event* event = nullptr);
    virtual bool pointInside(gfx::Point point, const Event* event = nullptr) const;

    // Coordinate conversion; a null view means the window (the root of the tree).
    gfx::Point convertPointToView(gfx::Point point, const View* view) const;
    gfx::Point convertPointFromView(gfx::Point point, const View* view) const;
    gfx::Rect convertRectToView(const gfx::Rect& rect, const View* view) const;
    gfx::Rect convertRectFromView(const gfx::Rect& rect, const View* view) const;
    // Maps bounds coordinates into the superview's bounds coordinates.
    gfx::AffineTransform transformToSuperview() const;

    std::shared_ptr<Responder> nextResponder() const override;
    std::string description() const override;

    // For the compositor.
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // The area the view and its visible descendants may paint, in its coordinates.
    gfx::Rect visibleExtent() const;

protected:
    // A window is the root of its own tree.
    virtual Window* asWindow() { return nullptr; }
    std::shared_ptr<View> sharedView() { return std::static_pointer_cast<View>(self()); }
    // Marks the whole visible extent (old place, before a change; new place, after).
    void invalidateExtent();
    // Hands a rectangle in this view's coordinates to the window as needing redraw.
    void invalidateRect(const gfx::Rect& rect);
    virtual void subtreeNeedsLayout();

private:
    void detachFromSuperview();
    void notifyMovedToWindow();
    gfx::AffineTransform transformToRoot() const;
    const View* root() const;

    gfx::Rect bounds_;
    gfx::Point center_;
    gfx::AffineTransform transform_;
    gfx::Color backgroundColor_ = gfx::Color::clearColor();
    double alpha_ = 1;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    bool opaque_ = false;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    std::int64_t tag_ = 0;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
};

} // namespace ui
