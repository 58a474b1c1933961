#include "platform/ui/AlertView.h"

namespace ui {

AlertViewDelegate::~AlertViewDelegate() = default;

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate)) {
    if (cancelButtonTitle) {
        cancelIndex_ = 0;
        buttons_.push_back({*cancelButtonTitle, AlertActionStyle::Cancel});
    }
    for (auto& t : otherButtonTitles) buttons_.push_back({std::move(t), AlertActionStyle::Default});
}

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles) {
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
                                       std::move(cancelButtonTitle), std::move(otherButtonTitles));
}

int AlertView::addButtonWithTitle(std::string title) {
    buttons_.push_back({std::move(title), AlertActionStyle::Default});
    return int(buttons_.size()) - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[std::size_t(index)].title : std::string();
}

int AlertView::firstOtherButtonIndex() const {
    int first = cancelIndex_ == 0 ? 1 : 0;
    return first < int(buttons_.size()) ? first : -1;
}

bool AlertView::isVisible() const { return entry_ && AlertCenter::shared().current() == entry_; }

void AlertView::show() {
    if (entry_) return;
    auto me = std::static_pointer_cast<AlertView>(self());
    AlertContent content;
    content.title = title_;
    content.message = message_;
    content.buttons = buttons_;
    // The alert keeps itself alive while it shows.
    content.tapped = [me](int index) {
        if (auto d = me->delegate()) d->clickedButtonAtIndex(*me, index);
        me->dismissWithClickedButtonIndex(index, true);
    };
    content.willPresent = [me] {
        if (auto d = me->delegate()) d->willPresentAlertView(*me);
    };
    content.didPresent = [me] {
        if (auto d = me->delegate()) d->didPresentAlertView(*me);
    };
    content.willDismiss = [me](int index) {
        if (auto d = me->delegate()) d->willDismissWithButtonIndex(*me, index);
    };
    content.didDismiss = [me](int index) {
        auto entry = std::move(me->entry_);
        if (auto d = me->delegate()) d->didDismissWithButtonIndex(*me, index);
        if (entry) entry->content = {};  // lets the alert go
    };
    entry_ = AlertCenter::shared().show(std::move(content));
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated) {
    if (entry_) AlertCenter::shared().dismiss(entry_, index, animated);
}

} // namespace ui
