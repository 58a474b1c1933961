#include "app/FansGroup/Cells/QVFGLoadmoreCell.h"

#include "app/FansGroup/Feed/QVFGLayout.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Number.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVFGLoadmoreCell)
QV_FG_CELL(QVFGLoadmoreCell, 13);

void QVFGLoadmoreCell::buildViews() {
    QVFGCell::buildViews();
    const double width = screenWidth();
    indicator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    indicator_->setCenter({width / 2, 25});
    innerView()->addSubview(indicator_);
    label_ = ui::Label::create({0, 0, width, 50});
    label_->setFont(typeset::Font::systemFont(12));
    label_->setTextColor(gfx::Color::fromRgb(0x828282));
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setBackgroundColor(gfx::Color::clearColor());
    innerView()->addSubview(label_);
}

void QVFGLoadmoreCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    auto inner = innerView()->frame();
    inner.origin.y = 0;
    inner.size.height = layout->height();
    innerView()->setFrame(inner);
    innerView()->setBackgroundColor(gfx::Color::clearColor());
    auto number = base::as<base::Number>(layout->item());
    setState(number ? number->unsignedLongLongValue() : 0);
}

void QVFGLoadmoreCell::setState(std::uint64_t state) {
    state_ = state;
    switch (state) {
    case kStateNoMore: {
        indicator_->stopAnimating();
        indicator_->setHidden(true);
        const bool list = !layout() || layout()->style() == QVFGLayout::kStyleList;
        label_->setText(list ? "木有更多内容了" : "");
        break;
    }
    case kStateLoading:
        indicator_->setHidden(false);
        indicator_->startAnimating();
        label_->setText("正在加载中...");
        break;
    case kStateMore:
        indicator_->stopAnimating();
        indicator_->setHidden(true);
        label_->setText("上拉加载更多");
        break;
    default:
        break;
    }
}
