#include "app/FansGroup/Cells/QVFGRetryCell.h"

#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/gfx/Image.h"
#include "platform/base/ClassRegistration.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVFGRetryCell)
QV_FG_CELL(QVFGRetryCell, 12);

void QVFGRetryCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGRetryCell>();
    contentView()->setBackgroundColor(gfx::Color::whiteColor());
    retryButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 110, 26});
    retryButton_->setCenter({screenWidth() / 2, retryButton_->center().y});
    retryButton_->setClipsToBounds(true);
    retryButton_->setCornerRadius(13);
    retryButton_->setExclusiveTouch(true);
    retryButton_->setTitle(std::string("内容发送失败"));
    retryButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    retryButton_->setTitleColor(gfx::Color::fromWhite(0.435));
    retryButton_->setBackgroundImage(ImageQVAdd::imageWithColor(gfx::Color::whiteColor()));
    retryButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto screen = cell->delegate()) screen->cellDidClickRetry(*cell);
    });
    innerView()->addSubview(retryButton_);
}

void QVFGRetryCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    const double height = layout->height();
    auto inner = innerView()->frame();
    inner.origin.y = 0;
    inner.size.height = height;
    innerView()->setFrame(inner);
    retryButton_->setCenter({retryButton_->center().x, height / 2});
    innerView()->setBackgroundColor(gfx::Color::clearColor());
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    setBackgroundColor(gfx::Color::clearColor());
}
