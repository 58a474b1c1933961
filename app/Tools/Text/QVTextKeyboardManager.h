#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/ObserverToken.h"
#include "platform/gfx/Rect.h"

namespace base {
struct Notification;
}
namespace ui {
class View;
class Window;
}

// One change of the keyboard's frame: before and after (screen coordinates),
// and the animation the keyboard moves with (all 0 for a move seen only by
// watching the keyboard's view, as an interactive dismissal makes).
struct QVTextKeyboardTransition {
    bool fromVisible = false;
    bool toVisible = false;
    gfx::Rect fromFrame;
    gfx::Rect toFrame;
    double animationDuration = 0;
    std::int64_t animationCurve = 0;
    std::uint64_t animationOption = 0;
};

class QVTextKeyboardObserver {
public:
    virtual ~QVTextKeyboardObserver() = default;
    virtual void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) = 0;
};

// The process-wide watcher of the keyboard: where it is, whether it shows, and
// one report per change of its frame to every observer. Main thread only.
class QVTextKeyboardManager {
public:
    static QVTextKeyboardManager& defaultManager();

    // Held weakly and once; null is ignored.
    void addObserver(const std::shared_ptr<QVTextKeyboardObserver>& observer);
    void removeObserver(const std::shared_ptr<QVTextKeyboardObserver>& observer);

    std::shared_ptr<ui::Window> keyboardWindow() const;
    std::shared_ptr<ui::View> keyboardView() const;
    bool isKeyboardVisible() const;
    // Screen coordinates; QVTextRectNull without a keyboard view.
    gfx::Rect keyboardFrame() const;
    // A rectangle in screen coordinates in a view's coordinates (the screen's for no view).
    gfx::Rect convertRect(const gfx::Rect& rect, const ui::View* view) const;

    // Test hook: moves the keyboard's view without a notification, as an
    // interactive dismissal does (makes the keyboard first if there is none yet).
    static void moveKeyboardViewForTesting(const gfx::Rect& frame);

    QVTextKeyboardManager(const QVTextKeyboardManager&) = delete;
    QVTextKeyboardManager& operator=(const QVTextKeyboardManager&) = delete;

private:
    class FrameObserver;
    QVTextKeyboardManager();
    ~QVTextKeyboardManager();

    void initFrameObserver();
    void keyboardFrameWillChangeNotification(const base::Notification& notification);
    void keyboardFrameChanged(const ui::View* view);
    void notifyAllObservers();
    void requestDeferredNotify();
    std::shared_ptr<ui::Window> referenceWindow() const;

    std::vector<std::weak_ptr<QVTextKeyboardObserver>> observers_;
    gfx::Rect fromFrame_;
    bool fromVisible_ = false;
    gfx::Rect notificationToFrame_;
    double notificationDuration_ = 0;
    std::int64_t notificationCurve_ = 0;
    gfx::Rect observedToFrame_;
    bool hasObservedChange_ = false;
    bool lastIsNotification_ = false;
    std::weak_ptr<ui::View> observedView_;
    std::vector<base::ObserverToken> tokens_;
};
