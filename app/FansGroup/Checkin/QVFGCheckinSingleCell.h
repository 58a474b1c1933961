#pragma once

// Feed row 11: the older wall's lone check-in button. Its item is a small
// dictionary: "isChecked" (checked in today) and "checkedCount" (the days
// checked in this month, shown as given). Main thread only.

#include <memory>
#include <string>

#include "app/FansGroup/Cells/QVFGCell.h"

class QVCheckinButton;

class QVFGCheckinSingleCell : public QVFGCell {
    QV_CLASS(QVFGCheckinSingleCell, QVFGCell)
public:
    using QVFGCell::QVFGCell;

    void setLayout(std::shared_ptr<QVFGLayout> layout) override;

    bool isChecked() const { return isChecked_; }
    void setIsChecked(bool checked);
    const std::shared_ptr<QVCheckinButton>& button() const { return button_; }

protected:
    void buildViews() override;

private:
    // The item's "checkedCount" as written ("" when it has none).
    std::string checkedCount() const;

    std::shared_ptr<QVCheckinButton> button_;
    bool isChecked_ = false;
};
