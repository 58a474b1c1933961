#pragma once
// The system alert, reporting the tapped button to a block instead of a delegate.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/AlertView.h"

class QVBlockAlertView : public ui::AlertView, public ui::AlertViewDelegate {
public:
    using ClickedButtonBlock = std::function<void(std::int64_t index)>;

    static std::shared_ptr<QVBlockAlertView> create(std::string title, std::string message,
                                                    std::optional<std::string> cancelButtonTitle,
                                                    std::vector<std::string> otherButtonTitles = {});
    QVBlockAlertView(std::string title, std::string message, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles);  // use create()

    const ClickedButtonBlock& clickedButtonBlock() const { return clickedButtonBlock_; }
    // Stores the block and makes the alert its own delegate.
    void setClickedButtonBlock(ClickedButtonBlock block);

    void clickedButtonAtIndex(ui::AlertView& alertView, int index) override;

private:
    ClickedButtonBlock clickedButtonBlock_;
};
