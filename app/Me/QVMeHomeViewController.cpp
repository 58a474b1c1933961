#include "app/Me/QVMeHomeViewController.h"

#include "app/Me/MeHomeModel.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

QVMeHomeViewController::QVMeHomeViewController() {
    const auto& item = tabBarItem();
    item->setTitle("我");
    item->setImage(ImageResource::QVImageNamed("TabBar_mine"));
    item->setSelectedImage(ImageResource::QVImageNamed("TabBar_mine_selected"));
}

QVMeHomeViewController::~QVMeHomeViewController() {
    if (request_) request_->cancel();
}

void QVMeHomeViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(gfx::Color::whiteColor());
    const double width = root->bounds().size.width;
    nameLabel_ = ui::Label::create({16, 100, width - 32, 24});
    nameLabel_->setFont(typeset::Font::systemFont(17));
    root->addSubview(nameLabel_);
    followsLabel_ = ui::Label::create({16, 130, width - 32, 20});
    followsLabel_->setFont(typeset::Font::systemFont(13));
    root->addSubview(followsLabel_);
    refreshAction();
}

void QVMeHomeViewController::refreshAction() {
    ++refreshCount_;
    if (request_) request_->cancel();
    std::weak_ptr<QVMeHomeViewController> weakSelf =
        std::static_pointer_cast<QVMeHomeViewController>(shared_from_this());
    request_ = QVMeRequestManager::getMeParam(
        nullptr,
        [weakSelf](const std::shared_ptr<MeHomeModel>& model) {
            auto self = weakSelf.lock();
            if (!self || !self->nameLabel_ || !model) return;
            self->nameLabel_->setText(model->name ? model->name->utf8() : std::string());
            self->followsLabel_->setText("关注 " + std::to_string(model->follows));
        },
        [weakSelf](const base::Error& error) {
            if (auto self = weakSelf.lock()) self->dealWithError(&error);
        });
}
