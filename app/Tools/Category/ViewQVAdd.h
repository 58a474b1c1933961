#pragma once

// The view and layer vocabulary of every screen: frame accessors by edge,
// snapshots, shadows and edge strips, the controller lookup along the
// responder chain, conversion across windows, the standard transient
// messages (timed text HUD, spinner HUD) and the on-screen test. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Rect.h"

namespace gfx {
class Image;
}
namespace ui {
class ProgressHUD;
class Responder;
class View;
class ViewController;
}

// ---- Frame accessors: each reads the frame (or center) and writes a changed copy back.
double left(const ui::View& view);
void setLeft(ui::View& view, double x);
double top(const ui::View& view);
void setTop(ui::View& view, double y);
double right(const ui::View& view);
void setRight(ui::View& view, double right);
double bottom(const ui::View& view);
void setBottom(ui::View& view, double bottom);
double width(const ui::View& view);
void setWidth(ui::View& view, double width);
double height(const ui::View& view);
void setHeight(ui::View& view, double height);
double centerX(const ui::View& view);
void setCenterX(ui::View& view, double x);
double centerY(const ui::View& view);
void setCenterY(ui::View& view, double y);
gfx::Point origin(const ui::View& view);
void setOrigin(ui::View& view, gfx::Point origin);
gfx::Size size(const ui::View& view);
void setSize(ui::View& view, gfx::Size size);

// ---- Snapshots
// The view as it shows, at the screen's scale; none when nothing can be drawn.
std::shared_ptr<gfx::Image> snapshotImage(ui::View& view);
// One PDF page the size of the bounds with the view drawn into it; none when no PDF can be made.
std::optional<std::vector<std::uint8_t>> snapshotPDF(ui::View& view);

// ---- Shadows and edge strips
// Shadow colour, offset and radius, opacity 1, rasterized at the screen's scale.
void setLayerShadow(ui::View& view, const gfx::Color& color, gfx::Size offset, double radius);
inline constexpr std::int64_t kInsetShadowViewTag = 2132;
// Strips on all four sides, black at alpha 0.5, 3 points thick.
void makeInsetShadow(ui::View& view);
void makeInsetShadowWithRadiusAlpha(ui::View& view, double radius, double alpha);
void makeInsetShadowWithRadiusColorDirections(ui::View& view, double radius, const gfx::Color& color,
                                              const std::vector<std::string>& directions);
// The strip view (bounds-sized, clear, tag 2132 when added) without adding it.
std::shared_ptr<ui::View> createShadowViewWithRadiusColorDirections(const ui::View& view, double radius,
                                                                    const gfx::Color& color,
                                                                    const std::vector<std::string>& directions);

void removeAllSubviews(ui::View& view);

// ---- Controllers
// The first controller among this view's next responders and its superviews', nearest first.
std::shared_ptr<ui::ViewController> viewController(const ui::View& view);
// The first responder above this view that `matches` (a view controller when
// none is given); else the root controller of the key window, or of the
// first normal-level window when the key window is not at the normal level.
std::shared_ptr<ui::Responder> viewControllerWithNeedViewOrViewController(
    const ui::View& view, const std::function<bool(const ui::Responder&)>& matches = {});
template <class T>
std::shared_ptr<ui::Responder> viewControllerWithNeedViewOrViewController(const ui::View& view) {
    return viewControllerWithNeedViewOrViewController(
        view, [](const ui::Responder& r) { return dynamic_cast<const T*>(&r) != nullptr; });
}

// ---- Geometry on screen
// x and y summed over the view and its superviews less every scroll view's content offset; the view's size.
gfx::Rect screenFrame(const ui::View& view);
// The product of the alphas up to the window; 0 when any is hidden or there is no window.
double visibleAlpha(const ui::View& view);
// Conversions that also work between two windows (a null target: the window, or the screen for a window).
gfx::Point convertPointToViewOrWindow(const ui::View& view, gfx::Point point, const ui::View* target);
gfx::Point convertPointFromViewOrWindow(const ui::View& view, gfx::Point point, const ui::View* source);
gfx::Rect convertRectToViewOrWindow(const ui::View& view, const gfx::Rect& rect, const ui::View* target);
gfx::Rect convertRectFromViewOrWindow(const ui::View& view, const gfx::Rect& rect, const ui::View* source);
bool isDisplayedInScreen(const ui::View& view);

// ---- Transient messages
inline constexpr double kTimedHUDSeconds = 1.2;
// The standard text HUD: replaces the view's HUDs; an empty text only removes them.
void showTimedHUD(const std::shared_ptr<ui::View>& view, bool animated, const std::string& message,
                  double hideAfter = kTimedHUDSeconds);
// The boxed text HUD (80 points up on a screen 480 tall or less); none for an empty text.
std::shared_ptr<ui::ProgressHUD> showTimedHUDAndHideAfter(const std::shared_ptr<ui::View>& view, bool animated,
                                                          const std::string& message, double hideAfter);
// A spinner over the view, or in a band of it; stays until removed.
void showChrysanthemumHUD(const std::shared_ptr<ui::View>& view, bool animated);
void showChrysanthemumHUD(const std::shared_ptr<ui::View>& view, bool animated, double yOffset, double height);
// Hides every HUD that is a direct subview.
void removeAllHUDViews(ui::View& view, bool animated);

// ---- Teardown helpers
void clearScrollViewDelegate(ui::View& view);
void removeAllGestures(ui::View& view);
void removeAllGesturesWithSubViews(ui::View& view);
// Runs the block with implicit layer actions off, then restores the setting.
void disableAnimationWithBlock(const std::function<void()>& block);
