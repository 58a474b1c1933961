#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"

namespace ui {

class View;
class Window;

enum class AlertActionStyle { Default, Cancel, Destructive };

// What an alert or action sheet shows and whom it tells.
struct AlertContent {
    struct Button {
        std::string title;
        AlertActionStyle style = AlertActionStyle::Default;
    };
    std::string title;
    std::string message;
    bool sheet = false;  // an action sheet from the bottom rather than a box in the middle
    std::vector<Button> buttons;
    std::function<void(int index)> tapped;  // the owner dismisses (or not)
    std::function<void()> willPresent;
    std::function<void()> didPresent;
    std::function<void(int index)> willDismiss;
    std::function<void(int index)> didDismiss;
};

// Shows alerts and action sheets one at a time in a window at the alert
// level over a dimmed screen; the rest wait in order. One taller than the
// screen stays on it: its texts and its buttons scroll where they do not fit.
// Main thread.
class AlertCenter {
public:
    static constexpr double kFadeDuration = 0.2;

    struct Entry : base::Object {
        AlertContent content;
        std::shared_ptr<View> box;
        bool presented = false;
        bool dismissing = false;
    };

    static AlertCenter& shared();

    std::shared_ptr<Entry> show(AlertContent content);
    // Takes the entry off the screen (or out of the queue) with the button index.
    void dismiss(const std::shared_ptr<Entry>& entry, int index, bool animated);

    const std::shared_ptr<Entry>& current() const { return current_; }
    std::size_t queuedCount() const { return queue_.size(); }
    const std::shared_ptr<Window>& window() const { return window_; }
    // Tests: drops everything without telling anyone.
    void reset();

private:
    AlertCenter() = default;
    void presentNext();
    std::shared_ptr<View> buildBox(const std::shared_ptr<Entry>& entry);

    std::shared_ptr<Window> window_;
    std::shared_ptr<View> dim_;
    std::shared_ptr<Entry> current_;
    std::deque<std::shared_ptr<Entry>> queue_;
};

} // namespace ui
