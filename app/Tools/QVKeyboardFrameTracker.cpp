#include "app/Tools/QVKeyboardFrameTracker.h"

#include <algorithm>

#include "platform/base/Dictionary.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/ui/Keyboard.h"

QVKeyboardFrameTracker& QVKeyboardFrameTracker::sharedTracker() {
    static QVKeyboardFrameTracker tracker;
    return tracker;
}

void QVKeyboardFrameTracker::start() {
    if (tracking_) return;
    tracking_ = true;
    auto& center = base::NotificationCenter::defaultCenter();
    struct Watched {
        const char* name;
        AppearanceState state;
        bool changesState;
    };
    const Watched watched[] = {
        {ui::kKeyboardWillShowNotification, AppearanceState::Showing, true},
        {ui::kKeyboardDidShowNotification, AppearanceState::Shown, true},
        {ui::kKeyboardWillHideNotification, AppearanceState::Hiding, true},
        {ui::kKeyboardDidHideNotification, AppearanceState::Hidden, true},
        {ui::kKeyboardWillChangeFrameNotification, AppearanceState::Hidden, false},
        {ui::kKeyboardDidChangeFrameNotification, AppearanceState::Hidden, false},
    };
    for (const auto& entry : watched) {
        observers_.push_back(center.addObserver(entry.name, nullptr, [this, entry](const base::Notification& n) {
            received(n, entry.state, entry.changesState);
        }));
    }
}

void QVKeyboardFrameTracker::addDelegate(const std::shared_ptr<QVKeyboardFrameTrackerDelegate>& delegate) {
    if (!delegate) return;
    removeDelegate(delegate.get());
    delegates_.push_back(delegate);
}

void QVKeyboardFrameTracker::removeDelegate(const QVKeyboardFrameTrackerDelegate* delegate) {
    std::erase_if(delegates_, [delegate](const std::weak_ptr<QVKeyboardFrameTrackerDelegate>& entry) {
        auto strong = entry.lock();
        return !strong || strong.get() == delegate;
    });
}

template <class Tell>
void QVKeyboardFrameTracker::tellDelegates(Tell tell) {
    // A delegate may add or remove delegates while it is told.
    const auto delegates = delegates_;
    for (const auto& entry : delegates) {
        if (auto delegate = entry.lock()) tell(*delegate);
    }
}

void QVKeyboardFrameTracker::received(const base::Notification& notification, AppearanceState state, bool changesState) {
    const auto& info = notification.userInfo;
    auto end = info ? info->objectForKeyAs<base::Value>(ui::kKeyboardFrameEndUserInfoKey) : nullptr;
    if (end) {
        if (auto frame = end->get<gfx::Rect>()) frame_ = *frame;
    }
    if (changesState && state != state_) {
        state_ = state;
        tellDelegates([this](QVKeyboardFrameTrackerDelegate& delegate) { delegate.keyboardTrackerDidChangeAppearanceState(*this); });
    }
    tellDelegates([this](QVKeyboardFrameTrackerDelegate& delegate) { delegate.keyboardTrackerDidUpdate(*this); });
}
