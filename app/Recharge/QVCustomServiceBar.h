#pragma once

// The strip at the foot of the recharge view: the customer-service QQ group
// (opened through the QQ app) and the hotline (dialled during service hours,
// 10:00 to 18:59 local time). The group number, its key and the hotline come
// from the device settings "service.qqGroup", "service.qqGroupKey" and
// "service.hotline". Main thread.

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}

class QVCustomServiceBar : public ui::View {
public:
    explicit QVCustomServiceBar(const gfx::Rect& frame = {});
    static std::shared_ptr<QVCustomServiceBar> create(const gfx::Rect& frame = {});

    // Opens the group's card in the QQ app; false (and a message over the
    // bar) without one. The arguments are not used: the link is made from
    // the configured group and key.
    bool joinGroup(const std::optional<std::string>& groupUin, const std::optional<std::string>& key);
    // The hotline button's action.
    void callHotline();
    // Whether `hour` (0-23) is within the service hours.
    static bool isServiceHour(int hour);

    static std::string groupNumber();
    static std::string groupKey();
    static std::string hotline();

    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& serviceDescLabel() const { return serviceDescLabel_; }
    const std::shared_ptr<ui::Label>& onlineDescLabel() const { return onlineDescLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Button>& serviceQQButton() const { return serviceQQButton_; }
    const std::shared_ptr<ui::Button>& onlinePhoneButton() const { return onlinePhoneButton_; }

private:
    void build();

    std::shared_ptr<ui::Label> serviceDescLabel_;
    std::shared_ptr<ui::Label> onlineDescLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> serviceQQButton_;
    std::shared_ptr<ui::Button> onlinePhoneButton_;
    bool built_ = false;
};
