#pragma once

// One grabber in the grab detail panel: the nickname on the left and the
// coins the grabber got on the right, 30 points high. Main thread.

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}
class RMRedPackUserModel;

class RMRedEnvelopeDispatchDetailCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "HongbaoDispatchDetailCell";
    static constexpr double kRowHeight = 30;

    RMRedEnvelopeDispatchDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier);

    void setObject(const std::shared_ptr<RMRedPackUserModel>& user);

    const std::shared_ptr<ui::Label>& userNameLabel();
    const std::shared_ptr<ui::Label>& coinsLabel();

    void layoutSubviews() override;
    std::string dumpClassName() const override { return "RMRedEnvelopeDispatchDetailCell"; }

private:
    std::shared_ptr<ui::Label> userNameLabel_;
    std::shared_ptr<ui::Label> coinsLabel_;
};
