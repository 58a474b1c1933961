#include "app/Discover/DCSearchResultCell.h"

#include "app/Discover/DCAnchorViewModel.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
// Level badges of anchors are the pack of kind 0.
constexpr std::int64_t kAnchorLevelKind = 0;
}

DCSearchResultCell::DCSearchResultCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableCell(style, std::move(reuseIdentifier)) {
    avatar_ = QVWebImageView::create();
    avatar_->setCornerRadius(22);
    avatar_->setClipsToBounds(true);
    avatar_->setBackgroundColor(gfx::Color::fromRgb(0xDDDDDD));
    contentView()->addSubview(avatar_);
    name_ = ui::Label::create();
    name_->setFont(typeset::Font::systemFont(15));
    name_->setTextColor(gfx::Color::fromRgb(0x333333));
    contentView()->addSubview(name_);
    level_ = ui::ImageView::create();
    level_->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(level_);
    fans_ = ui::Label::create();
    fans_->setFont(typeset::Font::systemFont(12));
    fans_->setTextColor(gfx::Color::fromRgb(0x999999));
    contentView()->addSubview(fans_);
    status_ = ui::Label::create();
    status_->setFont(typeset::Font::systemFont(12));
    status_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(status_);
}

void DCSearchResultCell::loadCell() {
    auto model = base::as<DCAnchorViewModel>(data());
    if (!model) return;
    avatar_->setImageWithURL(model->avatarURL());
    name_->setText(model->name());
    level_->setImage(LevelImageManager::getLevelImage(model->anchorLevel(), kAnchorLevelKind));
    fans_->setText(model->fansText());
    status_->setAttributedText(model->statusText());
    setNeedsLayout();
}

void DCSearchResultCell::layoutSubviews() {
    BaseTableCell::layoutSubviews();
    const double width = contentView()->bounds().width();
    avatar_->setFrame({12, 10, 44, 44});
    const double nameWidth = std::min(width - 220, name_->sizeThatFits({width - 220, 20}).width);
    name_->setFrame({66, 12, nameWidth, 20});
    level_->setFrame({66 + nameWidth + 4, 14, 32, 16});
    fans_->setFrame({66, 34, width - 200, 18});
    status_->setFrame({width - 132, 22, 120, 20});
}
