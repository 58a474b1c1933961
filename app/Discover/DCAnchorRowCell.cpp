#include "app/Discover/DCAnchorRowCell.h"

#include "app/Discover/DCAnchorCardView.h"
#include "app/Discover/DCAnchorViewModel.h"
#include "platform/gfx/Color.h"

DCAnchorRowCell::DCAnchorRowCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::clearColor());
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    left_ = DCAnchorCardView::create({});
    right_ = DCAnchorCardView::create({});
    contentView()->addSubview(left_);
    contentView()->addSubview(right_);
}

double DCAnchorRowCell::rowHeight(double tableWidth) {
    const double cardWidth = (tableWidth - 3 * kGap) / 2;
    return cardWidth + DCAnchorCardView::kTextHeight + kGap;
}

void DCAnchorRowCell::loadCell() {
    auto row = base::as<DCAnchorRow>(data());
    left_->setViewModel(row ? row->left : nullptr);
    right_->setViewModel(row ? row->right : nullptr);
}

void DCAnchorRowCell::layoutSubviews() {
    BaseTableCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    const double cardWidth = (width - 3 * kGap) / 2;
    const double height = cardWidth + DCAnchorCardView::kTextHeight;
    left_->setFrame({kGap, kGap, cardWidth, height});
    right_->setFrame({2 * kGap + cardWidth, kGap, cardWidth, height});
}

void DCAnchorRowCell::setTapped(std::function<void(const std::shared_ptr<DCAnchorViewModel>&)> tapped) {
    left_->setTapped(tapped);
    right_->setTapped(std::move(tapped));
}
