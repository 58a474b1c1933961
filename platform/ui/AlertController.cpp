#include "platform/ui/AlertController.h"

namespace ui {

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : message_(std::move(message)), style_(style) {
    setTitle(std::move(title));
}

std::shared_ptr<AlertController> AlertController::create(std::string title, std::string message,
                                                         AlertControllerStyle style) {
    return std::make_shared<AlertController>(std::move(title), std::move(message), style);
}

void AlertController::addAction(std::shared_ptr<AlertAction> action) {
    if (action) actions_.push_back(std::move(action));
}

void AlertController::showAlert(std::function<void()> completion) {
    if (entry_) return;
    auto me = std::static_pointer_cast<AlertController>(sharedController());
    AlertContent content;
    content.title = title();
    content.message = message_;
    content.sheet = style_ == AlertControllerStyle::ActionSheet;
    std::vector<std::shared_ptr<AlertAction>> ordered;
    std::shared_ptr<AlertAction> cancel;
    for (const auto& a : actions_) {
        if (content.sheet && a->style() == AlertActionStyle::Cancel && !cancel) cancel = a;
        else ordered.push_back(a);
    }
    if (cancel) ordered.push_back(cancel);
    for (const auto& a : ordered) content.buttons.push_back({a->title(), a->style()});
    content.tapped = [me, ordered](int index) {
        auto action = index >= 0 && index < int(ordered.size()) ? ordered[std::size_t(index)] : nullptr;
        me->dismissAlert(true, [action] {
            if (action) action->run();
        });
    };
    content.didPresent = [completion = std::move(completion)] {
        if (completion) completion();
    };
    content.didDismiss = [me](int) {
        auto entry = std::move(me->entry_);
        auto completion = std::move(me->dismissCompletion_);
        if (entry) entry->content = {};
        if (completion) completion();
    };
    entry_ = AlertCenter::shared().show(std::move(content));
}

void AlertController::dismissAlert(bool animated, std::function<void()> completion) {
    if (!entry_) {
        if (completion) completion();
        return;
    }
    dismissCompletion_ = std::move(completion);
    AlertCenter::shared().dismiss(entry_, -1, animated);
}

} // namespace ui
