#include "app/Tools/Views/QVBlockAlertView.h"

std::shared_ptr<QVBlockAlertView> QVBlockAlertView::create(std::string title, std::string message,
                                                           std::optional<std::string> cancelButtonTitle,
                                                           std::vector<std::string> otherButtonTitles) {
    return std::make_shared<QVBlockAlertView>(std::move(title), std::move(message), std::move(cancelButtonTitle),
                                              std::move(otherButtonTitles));
}

QVBlockAlertView::QVBlockAlertView(std::string title, std::string message,
                                   std::optional<std::string> cancelButtonTitle,
                                   std::vector<std::string> otherButtonTitles)
    : ui::AlertView(std::move(title), std::move(message), {}, std::move(cancelButtonTitle),
                    std::move(otherButtonTitles)) {}

void QVBlockAlertView::setClickedButtonBlock(ClickedButtonBlock block) {
    clickedButtonBlock_ = std::move(block);
    setDelegate(std::static_pointer_cast<QVBlockAlertView>(self()));
}

void QVBlockAlertView::clickedButtonAtIndex(ui::AlertView&, int index) {
    if (clickedButtonBlock_) {
        auto block = clickedButtonBlock_;
        block(index);
    }
}
