#pragma once

// A round red badge with a white count ("99+" from 100 on); hidden for 0 or less.

#include <cstdint>
#include <memory>

#include "platform/ui/ImageView.h"

namespace ui {
class Label;
}

class QVBadgeView : public ui::ImageView {
public:
    QVBadgeView();
    ~QVBadgeView() override;
    static std::shared_ptr<QVBadgeView> create();

    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    void setBadgeNumber(std::int64_t number);
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> countLabel_;
};
