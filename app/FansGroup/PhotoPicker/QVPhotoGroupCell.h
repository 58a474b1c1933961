#pragma once

#include <memory>

#include "app/BaseUI/BaseTableViewCell.h"

namespace ui {
class ImageView;
class Label;
}

// An album row of the drop-down: poster, then name and count.
class QVPhotoGroupCell : public BaseTableViewCell {
    QV_CLASS(QVPhotoGroupCell, BaseTableViewCell)
public:
    static constexpr double kRowHeight = 62;

    explicit QVPhotoGroupCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              std::string reuseIdentifier = {});

    static double tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object);
    void setObject(base::ObjectPtr object) override;

    bool isSelect() const { return isSelect_; }
    void setIsSelect(bool select);
    const std::shared_ptr<ui::ImageView>& groupImageView() const { return groupImageView_; }
    const std::shared_ptr<ui::Label>& groupTextLabel() const { return groupTextLabel_; }

private:
    void buildViews();
    void applyText();

    std::shared_ptr<ui::ImageView> groupImageView_;
    std::shared_ptr<ui::Label> groupTextLabel_;
    bool isSelect_ = false;
};
