#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertCenter.h"
#include "platform/ui/ViewController.h"

namespace ui {

class AlertAction : public base::Object {
public:
    using Handler = std::function<void(AlertAction&)>;
    AlertAction(std::string title, AlertActionStyle style, Handler handler)
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    static std::shared_ptr<AlertAction> create(std::string title, AlertActionStyle style, Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }
    const std::string& title() const { return title_; }
    AlertActionStyle style() const { return style_; }
    void run() {
        if (handler_) handler_(*this);
    }

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
};

enum class AlertControllerStyle { ActionSheet, Alert };

// The controller form of alerts and action sheets: actions with handlers.
// Presenting it (from any controller) shows it in the alert window; a tap
// dismisses it and then runs the action's handler. A cancel action of a
// sheet goes last.
class AlertController : public ViewController {
public:
    AlertController(std::string title, std::string message, AlertControllerStyle style);
    static std::shared_ptr<AlertController> create(std::string title, std::string message, AlertControllerStyle style);

    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    AlertControllerStyle preferredStyle() const { return style_; }
    const std::string& message() const { return message_; }

    // What presentViewController does for an alert controller.
    void showAlert(std::function<void()> completion);
    void dismissAlert(bool animated, std::function<void()> completion);
    bool isShowing() const { return entry_ != nullptr; }

private:
    std::string message_;
    AlertControllerStyle style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<AlertCenter::Entry> entry_;
    std::function<void()> dismissCompletion_;
};

} // namespace ui
