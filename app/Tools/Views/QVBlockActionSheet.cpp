#include "app/Tools/Views/QVBlockActionSheet.h"

namespace {

template <class Block, class... Args>
void runSheetBlock(const Block& block, Args&&... args) {
    if (!block) return;
    auto copy = block;  // the block may replace itself
    copy(std::forward<Args>(args)...);
}

} // namespace

std::shared_ptr<QVBlockActionSheet> QVBlockActionSheet::create(std::string title,
                                                               std::weak_ptr<ui::ActionSheetDelegate>,
                                                               std::optional<std::string> cancelButtonTitle,
                                                               std::optional<std::string> destructiveButtonTitle,
                                                               std::vector<std::string> otherButtonTitles) {
    auto sheet = std::make_shared<QVBlockActionSheet>(std::move(title), std::move(cancelButtonTitle),
                                                      std::move(destructiveButtonTitle), std::move(otherButtonTitles));
    sheet->setSheetDelegate(std::static_pointer_cast<ui::ActionSheetDelegate>(sheet));
    return sheet;
}

QVBlockActionSheet::QVBlockActionSheet(std::string title, std::optional<std::string> cancelButtonTitle,
                                       std::optional<std::string> destructiveButtonTitle,
                                       std::vector<std::string> otherButtonTitles)
    : ui::ActionSheet(std::move(title), {}, std::move(cancelButtonTitle), std::move(destructiveButtonTitle),
                      std::move(otherButtonTitles)) {}

void QVBlockActionSheet::setDelegate(std::weak_ptr<ui::ActionSheetDelegate>) {}

void QVBlockActionSheet::clickedButtonAtIndex(ui::ActionSheet&, int index) {
    runSheetBlock(clickedButtonAtIndexBlock, *this, std::int64_t(index));
}
void QVBlockActionSheet::actionSheetCancel(ui::ActionSheet&) { runSheetBlock(cancelBlock, *this); }
void QVBlockActionSheet::willPresentActionSheet(ui::ActionSheet&) { runSheetBlock(willPresentBlock, *this); }
void QVBlockActionSheet::didPresentActionSheet(ui::ActionSheet&) { runSheetBlock(didPresentBlock, *this); }
void QVBlockActionSheet::willDismissWithButtonIndex(ui::ActionSheet&, int index) {
    runSheetBlock(willDismissBlock, *this, std::int64_t(index));
}
void QVBlockActionSheet::didDismissWithButtonIndex(ui::ActionSheet&, int index) {
    runSheetBlock(didDismissBlock, *this, std::int64_t(index));
}
