#pragma once

// A row of two anchor cards. Its data is a DCAnchorRow (one or two view
// models); a tapped card goes to the cell's handler.

#include <functional>
#include <memory>

#include "app/BaseUI/BaseTableCell.h"

class DCAnchorCardView;
class DCAnchorViewModel;

class DCAnchorRow : public base::Object {
public:
    std::shared_ptr<DCAnchorViewModel> left;
    std::shared_ptr<DCAnchorViewModel> right;
};

class DCAnchorRowCell : public BaseTableCell {
public:
    static constexpr const char* kReuseIdentifier = "DCAnchorRowCell";
    static constexpr double kGap = 8;

    explicit DCAnchorRowCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = kReuseIdentifier);
    // The row height for a table of this width.
    static double rowHeight(double tableWidth);

    void loadCell() override;
    void layoutSubviews() override;
    void setTapped(std::function<void(const std::shared_ptr<DCAnchorViewModel>&)> tapped);

    const std::shared_ptr<DCAnchorCardView>& leftCard() const { return left_; }
    const std::shared_ptr<DCAnchorCardView>& rightCard() const { return right_; }

private:
    std::shared_ptr<DCAnchorCardView> left_, right_;
};
