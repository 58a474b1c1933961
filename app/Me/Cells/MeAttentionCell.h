#pragma once

// A user row of the follow, fans and browse lists (belongType 1: status line)
// and of the earnings rankings (belongType 0: the coins given): avatar, name,
// the line under it and the follow button, whose tap asks the delegate to
// follow (relation "0") or to unfollow.

#include <cstdint>
#include <memory>

#include "app/Me/Cells/QVMeBaseCell.h"

namespace ui {
class Label;
}
class QVAttentBtn;
class QVAttentionLabel;
class QVWebImageView;

class MeAttentionCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    static double cellHeight() { return 73; }
    double rowHeight() const override { return cellHeight(); }
    void loadCell() override;
    void layoutSubviews() override;
    // The follow button's action.
    void attent();
    // The row's relation text ("" without data).
    std::string relation() const;

    std::int64_t belongType() const { return belongType_; }
    void setBelongType(std::int64_t type) { belongType_ = type; }
    const std::shared_ptr<QVWebImageView>& avatar() const { return avatar_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& signText() const { return signText_; }
    const std::shared_ptr<QVAttentionLabel>& signLabel() const { return signLabel_; }
    const std::shared_ptr<QVAttentBtn>& attentButton() const { return attent_; }

protected:
    void setUpViews() override;

private:
    std::shared_ptr<QVWebImageView> avatar_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> signText_;
    std::shared_ptr<QVAttentionLabel> signLabel_;
    std::shared_ptr<QVAttentBtn> attent_;
    std::int64_t belongType_ = 0;
};
