#pragma once

// A black-list row: avatar, name and the "移出" button, which asks the
// delegate to take the user off the list.

#include <cstdint>
#include <memory>

#include "app/Me/Cells/QVMeBaseCell.h"

namespace ui {
class Button;
class Label;
}
class QVWebImageView;

class SetBlackListCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 73; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override;
    void layoutSubviews() override;
    // The "移出" button's action.
    void removeOut();

    std::int64_t belongType() const { return belongType_; }
    void setBelongType(std::int64_t type) { belongType_ = type; }
    const std::shared_ptr<QVWebImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Button>& attentButton() const { return attent_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<QVWebImageView> avatar_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Button> attent_;
    std::int64_t belongType_ = 0;
};
