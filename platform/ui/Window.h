#pragma once

#include <memory>
#include <vector>

#include <functional>

#include "platform/ui/GestureRouter.h"
#include "platform/ui/InterfaceOrientation.h"
#include "platform/ui/TouchTracker.h"
#include "platform/ui/View.h"

namespace ui {

struct PointerEvent;
class ViewController;

// The root of a view tree, the size of the screen. It collects the area that
// needs redrawing for the compositor, lays the tree out before each frame and
// delivers touches to the views they began in. One window is key: it gets
// keyboard input.
class Window : public View {
public:
    // Windows stack by level: higher levels show in front.
    static constexpr double kLevelNormal = 0;
    static constexpr double kLevelStatusBar = 1000;
    static constexpr double kLevelAlert = 2000;
    // The keyboard's window, in front of everything the app shows.
    static constexpr double kLevelKeyboard = 10000000;

    static std::shared_ptr<Window> create(const gfx::Rect& frame);
    explicit Window(const gfx::Rect& frame);
    ~Window() override;

    // The view that fills the window; replaces the previous one.
    const std::shared_ptr<View>& rootView() const { return rootView_; }
    void setRootView(std::shared_ptr<View> view);

    double windowLevel() const { return level_; }
    void setWindowLevel(double level);
    // Shows the window on the screen (in front of the others of its level) and
    // makes it the key window, which gets keyboard input.
    void makeKeyAndVisible();
    void makeKeyWindow();
    // Shows the window (in front of the others of its level) without making it key.
    void makeVisible();
    bool isKeyWindow() const;
    // The screen's key window, if any. When the key window is hidden or goes
    // away, the window that was key before it (and still shows) takes over.
    static std::shared_ptr<Window> keyWindow();
    // Called when the window gains or loses the key status.
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}
    // The windows made visible and not hidden, back to front (by level, then by
    // the order they were shown).
    static std::vector<std::shared_ptr<Window>> visibleWindows();
    // What a screen shows: the visible windows and `screenWindow` (the host's
    // own, shown even if never made visible) in its level's place, back to front.
    static std::vector<std::shared_ptr<Window>> windowsOnScreen(const std::shared_ptr<Window>& screenWindow);

    // ---- Controllers (WindowControllers.cpp)
    // The controller whose view fills the window; a change moves the
    // appearance calls from the old one to the new one while the window shows.
    const std::shared_ptr<ViewController>& rootViewController() const { return rootController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);
    // The root's deepest presented controller (or the root).
    std::shared_ptr<ViewController> topPresentedController() const;
    // The application's windows back to front (made visible once, hidden or
    // not; the keyboard's window is not among them) and the front-most of them.
    static std::vector<std::shared_ptr<Window>> applicationWindows();
    static std::shared_ptr<Window> lastWindow();
    bool servesKeyboard() const { return servesKeyboard_; }
    void setServesKeyboard(bool serves) { servesKeyboard_ = serves; }

    // Orientation: what the application delegate allows for a window (the
    // app shell sets the hook; portrait without one) intersected with what the
    // top controller allows. The device turning (a test hook, F6) turns every
    // window that allows the new orientation.
    using OrientationMaskHook = std::function<InterfaceOrientationMask(const Window&)>;
    static void setOrientationMaskHook(OrientationMaskHook hook);
    InterfaceOrientationMask supportedInterfaceOrientations() const;
    InterfaceOrientation interfaceOrientation() const { return orientation_; }
    static InterfaceOrientation deviceOrientation();
    static void setDeviceOrientation(InterfaceOrientation orientation);
    // The bounds controllers' views get: the window's, turned with the interface.
    gfx::Rect controllerBounds() const;
    // After presenting or dismissing: turns the window when its top controller
    // refuses the orientation (when `orientation`), and asks the status bar to update.
    void controllersChanged(bool orientation);

    // Hiding a window cancels its touches and passes its key status on.
    void setHidden(bool hidden) override;

    // Delivers the touches of the event to the gesture recognisers of their
    // views (and of the views above), then to the views they began in, the
    // touches of one view and phase together.
    virtual void sendEvent(const Event& event);
    // Mouse and finger input from a host (window points), turned into touches
    // and delivered. A pointer going down while the application ignores
    // interaction is dropped, with all it does until it lifts.
    void handlePointerEvent(const PointerEvent& pointer);
    // For gesture recognisers: their recognition cancels the views' touches;
    // their state changes may let held-back touches through.
    void cancelViewTouchesForGesture(const TouchSet& touches) { gestureRouter_.cancelViewTouches(touches); }
    void gestureStateChanged(const GestureRecognizer& recognizer) { gestureRouter_.stateChanged(recognizer); }
    // Ends every touch in progress as cancelled.
    void cancelAllTouches();
    // Cancels the touches of `view` and its subviews (it is leaving the window).
    void cancelTouchesInside(const View& view);
    TouchTracker& touchTracker() { return touchTracker_; }

    // ---- The first responder (FirstResponder.cpp): gets the keyboard's text
    // while this window is key.
    std::shared_ptr<Responder> firstResponder() const;
    // `view` is leaving the window: a first responder inside it resigns.
    void resignFirstResponderInside(const View& view);

    // What the compositor needs: the area to redraw (window coordinates) and
    // whether some view waits for layout.
    void addDirtyRect(const gfx::Rect& rect);
    gfx::Rect dirtyRect() const;
    // The separate areas to redraw; a long list is merged into its bounding box.
    std::vector<gfx::Rect> takeDirtyRegion();
    gfx::Rect takeDirtyRect();
    bool layoutPending() const { return layoutPending_; }
    bool needsRender() const { return layoutPending_ || !dirty_.empty(); }
    // Lays out every view that asked; layout that asks for more layout repeats, a bounded number of times.
    void layoutTree();

    void layoutSubviews() override;

protected:
    Window* asWindow() override { return this; }
    void subtreeNeedsLayout() override;

private:
    void deliver(const TouchDelivery& delivery);
    void layoutControllerViews();
    void turnTo(InterfaceOrientation orientation);
    // `notify`: call resignKeyWindow() (not while being destroyed).
    void resignKeyToPrevious(bool notify);

    friend class Responder;
    friend class View;
    // Ends the first responder's turn whatever it says (a view leaving, a forced end of editing).
    void dropFirstResponder();
    // The keyboard follows the first responder of the key window.
    static void keyWindowChanged();
    // The window is going away: the keyboard its first responder held up goes too.
    void firstResponderWindowGone();
    std::weak_ptr<Responder> firstResponder_;
    std::shared_ptr<View> rootView_;
    TouchTracker touchTracker_;
    GestureRouter gestureRouter_;
    std::vector<gfx::Rect> dirty_;
    bool layoutPending_ = true;
    double level_ = kLevelNormal;
    bool key_ = false;
    std::uint64_t shownOrder_ = 0;  // 0: never made visible
    std::shared_ptr<ViewController> rootController_;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    bool servesKeyboard_ = false;
    bool turnedViews_ = false;  // the controllers' views carry a turn made by the window
};

} // namespace ui
