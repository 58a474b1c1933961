#include "app/FansGroup/PhotoPicker/QVPhotoGroupCell.h"

#include <fmt/format.h>

#include "app/FansGroup/PhotoPicker/QVALAssetsGroup.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/media/PhotoAlbum.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVPhotoGroupCell)

namespace {
constexpr gfx::Color kPhotoGroupCellAccent = gfx::Color::fromRgb(0xFFA000);
constexpr gfx::Color kPhotoGroupCellText = gfx::Color::fromRgb(0x424448);
}  // namespace

QVPhotoGroupCell::QVPhotoGroupCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableViewCell(style, std::move(reuseIdentifier)) {}

double QVPhotoGroupCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return kRowHeight; }

void QVPhotoGroupCell::buildViews() {
    if (groupImageView_) return;
    setBackgroundColor(gfx::Color::whiteColor());
    groupImageView_ = ui::ImageView::create(nullptr);
    groupImageView_->setFrame({10, 6, 50, 50});
    groupImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    groupImageView_->setClipsToBounds(true);
    contentView()->addSubview(groupImageView_);
    groupTextLabel_ = ui::Label::create({70, 6, bounds().width() - 70, 50});
    contentView()->addSubview(groupTextLabel_);
}

void QVPhotoGroupCell::setObject(base::ObjectPtr object) {
    BaseTableViewCell::setObject(object);
    buildViews();
    auto group = std::dynamic_pointer_cast<QVALAssetsGroup>(object);
    groupImageView_->setImage(group && group->group() ? group->group()->posterImage() : nullptr);
    gfx::Rect label = groupTextLabel_->frame();
    label.size.width = std::max(0.0, bounds().width() - label.minX());
    groupTextLabel_->setFrame(label);
    applyText();
}

void QVPhotoGroupCell::setIsSelect(bool select) {
    isSelect_ = select;
    if (groupTextLabel_) applyText();
}

void QVPhotoGroupCell::applyText() {
    auto group = std::dynamic_pointer_cast<QVALAssetsGroup>(object());
    if (!group || !group->group()) {
        groupTextLabel_->setText("");
        return;
    }
    const std::string name = group->group()->name();
    const std::string count = fmt::format("{}", group->group()->numberOfAssets());
    const std::string whole = name + " " + count;
    auto text = typeset::AttributedString::make(std::string_view(whole));
    const std::size_t allLength = base::String::make(whole)->length();
    const std::size_t countLength = base::String::make(count)->length();
    const base::Range all{0, allLength};
    const base::Range number{allLength - countLength, countLength};
    QVTextSetFont(*text, typeset::Font::systemFont(16), all);
    QVTextSetColor(*text, isSelect_ ? kPhotoGroupCellAccent : kPhotoGroupCellText, all);
    QVTextSetFont(*text, typeset::Font::systemFont(12), number);
    QVTextSetColor(*text, kPhotoGroupCellAccent, number);
    groupTextLabel_->setAttributedText(text);
}
