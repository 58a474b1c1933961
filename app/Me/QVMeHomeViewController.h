#pragma once

// The Me tab's root: the signed-in user's name and follow count from the Me
// data; refreshAction asks for it again. Its tab item: "我".

#include <memory>

#include "app/BaseUI/BaseViewController.h"

class BaseRequest;
namespace ui {
class Label;
}

class QVMeHomeViewController : public BaseViewController {
public:
    QVMeHomeViewController();
    ~QVMeHomeViewController() override;

    void viewDidLoad() override;
    // Requests the Me data again and redraws with the answer.
    virtual void refreshAction();

    std::shared_ptr<ui::Label> nameLabel() const { return nameLabel_; }
    std::shared_ptr<ui::Label> followsLabel() const { return followsLabel_; }
    int refreshCount() const { return refreshCount_; }

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> followsLabel_;
    std::shared_ptr<BaseRequest> request_;
    int refreshCount_ = 0;
};
