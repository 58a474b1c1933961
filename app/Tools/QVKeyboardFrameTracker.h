#pragma once

// The shared keyboard-frame tracker: follows the keyboard notifications and
// tells its delegates where the keyboard is going (its end frame, screen
// coordinates) and when it starts or ends showing or hiding. Delegates are
// held weakly and told in the order they were added. Main thread.

#include <memory>
#include <vector>

#include "platform/base/ObserverToken.h"
#include "platform/gfx/Rect.h"

namespace base {
struct Notification;
}
class QVKeyboardFrameTracker;

class QVKeyboardFrameTrackerDelegate {
public:
    virtual ~QVKeyboardFrameTrackerDelegate() = default;
    // The keyboard's frame changed (or is about to).
    virtual void keyboardTrackerDidUpdate(QVKeyboardFrameTracker& tracker) { (void)tracker; }
    virtual void keyboardTrackerDidChangeAppearanceState(QVKeyboardFrameTracker& tracker) { (void)tracker; }
};

class QVKeyboardFrameTracker {
public:
    enum class AppearanceState { Hidden, Showing, Shown, Hiding };

    static QVKeyboardFrameTracker& sharedTracker();

    // Starts following the notifications; again does nothing.
    void start();
    bool isTracking() const { return tracking_; }
    void addDelegate(const std::shared_ptr<QVKeyboardFrameTrackerDelegate>& delegate);
    void removeDelegate(const QVKeyboardFrameTrackerDelegate* delegate);

    // Where the keyboard is or is going; empty before the first notification.
    gfx::Rect keyboardFrame() const { return frame_; }
    AppearanceState appearanceState() const { return state_; }

private:
    QVKeyboardFrameTracker() = default;
    void received(const base::Notification& notification, AppearanceState state, bool changesState);
    template <class Tell>
    void tellDelegates(Tell tell);

    bool tracking_ = false;
    gfx::Rect frame_;
    AppearanceState state_ = AppearanceState::Hidden;
    std::vector<std::weak_ptr<QVKeyboardFrameTrackerDelegate>> delegates_;
    std::vector<base::ObserverToken> observers_;
};
