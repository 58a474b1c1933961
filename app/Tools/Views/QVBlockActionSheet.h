#pragma once
// The system action sheet, reporting each of its events to a block. It is
// always its own delegate: a delegate given to it is ignored.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ActionSheet.h"

class QVBlockActionSheet : public ui::ActionSheet, public ui::ActionSheetDelegate {
public:
    using SheetBlock = std::function<void(QVBlockActionSheet& sheet)>;
    using SheetIndexBlock = std::function<void(QVBlockActionSheet& sheet, std::int64_t index)>;

    static std::shared_ptr<QVBlockActionSheet> create(std::string title, std::weak_ptr<ui::ActionSheetDelegate> delegate,
                                                      std::optional<std::string> cancelButtonTitle,
                                                      std::optional<std::string> destructiveButtonTitle,
                                                      std::vector<std::string> otherButtonTitles = {});
    QVBlockActionSheet(std::string title, std::optional<std::string> cancelButtonTitle,
                       std::optional<std::string> destructiveButtonTitle,
                       std::vector<std::string> otherButtonTitles);  // use create()

    // Does nothing: the sheet reports to its blocks only.
    void setDelegate(std::weak_ptr<ui::ActionSheetDelegate> delegate) override;

    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void actionSheetCancel(ui::ActionSheet& sheet) override;
    void willPresentActionSheet(ui::ActionSheet& sheet) override;
    void didPresentActionSheet(ui::ActionSheet& sheet) override;
    void willDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;
    void didDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;

    SheetIndexBlock clickedButtonAtIndexBlock;
    SheetBlock cancelBlock;
    SheetBlock willPresentBlock;
    SheetBlock didPresentBlock;
    SheetIndexBlock willDismissBlock;
    SheetIndexBlock didDismissBlock;
};
