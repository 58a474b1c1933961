#pragma once

// A user's or anchor's personal page. For now it shows what its enter info
// gives: the name, the avatar and the follow counts.

#include <memory>

#include "app/BaseUI/BaseViewController.h"

class QVFGEnterInfo;
class QVWebImageView;
namespace ui {
class Label;
}

class QVPersonalPageViewController : public BaseViewController {
public:
    QVPersonalPageViewController();
    ~QVPersonalPageViewController() override;

    const std::shared_ptr<QVFGEnterInfo>& enterInfo() const { return enterInfo_; }
    void setEnterInfo(std::shared_ptr<QVFGEnterInfo> info);

    void viewDidLoad() override;

    std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }
    std::shared_ptr<ui::Label> countsLabel() const { return countsLabel_; }
    std::shared_ptr<QVWebImageView> avatarView() const { return avatarView_; }

private:
    void showEnterInfo();

    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> countsLabel_;
    std::shared_ptr<QVWebImageView> avatarView_;
};
