#include "app/BaseUI/QVEmptyView.h"

#include <algorithm>

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kEmptyViewSideMargin = 20;
constexpr double kEmptyViewImageSide = 50;
constexpr double kEmptyViewImageToTitle = 20;
}  // namespace

std::shared_ptr<QVEmptyView> QVEmptyView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVEmptyView>(frame);
    view->initializer();
    return view;
}

QVEmptyView::QVEmptyView(const gfx::Rect& frame) : ui::View(frame) {}

void QVEmptyView::initializer() {
    if (!containerView_) {
        containerView_ = ui::View::create();
        containerView_->setBackgroundColor(gfx::Color::clearColor());
        addSubview(containerView_);
    }
    if (!imageView_) {
        imageView_ = ui::ImageView::create(ImageResource::imageForKey("icon_coffee"));
        imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        imageView_->setFrame({0, 0, kEmptyViewImageSide, kEmptyViewImageSide});
        imageView_->setUserInteractionEnabled(false);
        containerView_->addSubview(imageView_);
    }
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create();
        titleLabel_->setBackgroundColor(gfx::Color::clearColor());
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setFont(typeset::Font::systemFont(12));
        titleLabel_->setTextColor(ColorQVAdd::colorWithHexString("828282").value_or(gfx::Color::blackColor()));
        titleLabel_->setUserInteractionEnabled(false);
        containerView_->addSubview(titleLabel_);
    }
}

void QVEmptyView::setEmptyTitle(std::string title) {
    emptyTitle_ = std::move(title);
    titleLabel_->setText(emptyTitle_);
    setNeedsLayout();
}

void QVEmptyView::layoutSubviews() {
    const double width = std::max(0.0, bounds().width() - 2 * kEmptyViewSideMargin);
    const double titleHeight = titleLabel_->sizeThatFits({width, 0}).height;
    const double imageHeight = imageView_->frame().height();
    const double containerHeight = imageHeight + kEmptyViewImageToTitle + titleHeight;
    containerView_->setFrame(
        {kEmptyViewSideMargin, (bounds().height() - containerHeight) / 2, width, containerHeight});
    gfx::Rect image = imageView_->frame();
    imageView_->setFrame({(width - image.width()) / 2, 0, image.width(), image.height()});
    titleLabel_->setFrame({0, containerHeight - titleHeight, width, titleHeight});
}
