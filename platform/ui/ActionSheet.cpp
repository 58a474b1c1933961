#include "platform/ui/ActionSheet.h"

namespace ui {

ActionSheetDelegate::~ActionSheetDelegate() = default;

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(std::move(delegate)) {
    if (destructiveButtonTitle) {
        destructiveIndex_ = 0;
        buttons_.push_back({*destructiveButtonTitle, AlertActionStyle::Destructive});
    }
    if (!otherButtonTitles.empty()) firstOther_ = int(buttons_.size());
    for (auto& t : otherButtonTitles) buttons_.push_back({std::move(t), AlertActionStyle::Default});
    if (cancelButtonTitle) {
        cancelIndex_ = int(buttons_.size());
        buttons_.push_back({*cancelButtonTitle, AlertActionStyle::Cancel});
    }
}

std::shared_ptr<ActionSheet> ActionSheet::create(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                                                 std::optional<std::string> cancelButtonTitle,
                                                 std::optional<std::string> destructiveButtonTitle,
                                                 std::vector<std::string> otherButtonTitles) {
    return std::make_shared<ActionSheet>(std::move(title), std::move(delegate), std::move(cancelButtonTitle),
                                         std::move(destructiveButtonTitle), std::move(otherButtonTitles));
}

std::string ActionSheet::buttonTitleAtIndex(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[std::size_t(index)].title : std::string();
}

bool ActionSheet::isVisible() const { return entry_ && AlertCenter::shared().current() == entry_; }

void ActionSheet::showInView(const std::shared_ptr<View>&) {
    if (entry_) return;
    auto me = std::static_pointer_cast<ActionSheet>(self());
    AlertContent content;
    content.title = title_;
    content.sheet = true;
    content.buttons = buttons_;
    content.tapped = [me](int index) {
        if (auto d = me->delegate()) d->clickedButtonAtIndex(*me, index);
        me->dismissWithClickedButtonIndex(index, true);
    };
    content.willPresent = [me] {
        if (auto d = me->delegate()) d->willPresentActionSheet(*me);
    };
    content.didPresent = [me] {
        if (auto d = me->delegate()) d->didPresentActionSheet(*me);
    };
    content.willDismiss = [me](int index) {
        if (auto d = me->delegate()) d->willDismissWithButtonIndex(*me, index);
    };
    content.didDismiss = [me](int index) {
        auto entry = std::move(me->entry_);
        if (auto d = me->delegate()) d->didDismissWithButtonIndex(*me, index);
        if (entry) entry->content = {};
    };
    entry_ = AlertCenter::shared().show(std::move(content));
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated) {
    if (entry_) AlertCenter::shared().dismiss(entry_, index, animated);
}

void ActionSheet::cancel() {
    if (!entry_) return;
    if (auto d = delegate()) d->actionSheetCancel(*this);
    dismissWithClickedButtonIndex(cancelIndex_, false);
}

} // namespace ui
