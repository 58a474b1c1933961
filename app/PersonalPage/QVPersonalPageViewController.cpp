#include "app/PersonalPage/QVPersonalPageViewController.h"

#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

QVPersonalPageViewController::QVPersonalPageViewController() = default;
QVPersonalPageViewController::~QVPersonalPageViewController() = default;

void QVPersonalPageViewController::setEnterInfo(std::shared_ptr<QVFGEnterInfo> info) {
    enterInfo_ = std::move(info);
    if (isViewLoaded()) showEnterInfo();
}

void QVPersonalPageViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(gfx::Color::whiteColor());
    const double width = root->bounds().size.width;
    avatarView_ = QVWebImageView::create({(width - 80) / 2, 90, 80, 80});
    avatarView_->setCornerRadius(40);
    avatarView_->setClipsToBounds(true);
    root->addSubview(avatarView_);
    nameLabel_ = ui::Label::create({16, 180, width - 32, 24});
    nameLabel_->setFont(typeset::Font::systemFont(17));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(nameLabel_);
    countsLabel_ = ui::Label::create({16, 210, width - 32, 20});
    countsLabel_->setFont(typeset::Font::systemFont(13));
    countsLabel_->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(countsLabel_);
    showEnterInfo();
}

void QVPersonalPageViewController::showEnterInfo() {
    if (!nameLabel_) return;
    const auto* info = enterInfo_.get();
    std::string name = info ? info->nickName.value_or("") : "";
    setTitle(name);
    nameLabel_->setText(name);
    countsLabel_->setText(info ? "关注 " + std::to_string(info->attrNum) + "  粉丝 " + std::to_string(info->fansNum)
                               : std::string());
    if (info && info->avatarURL) avatarView_->setImageWithURL(*info->avatarURL);
}
