#include "app/PersonalPage/Profile/QVUserInfoCell.h"

#include <algorithm>

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"

namespace {

gfx::Color hex(std::string_view text) { return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::blackColor()); }

std::shared_ptr<ui::Label> rowLabel(const gfx::Rect& frame, std::string_view color) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(16));
    label->setTextColor(hex(color));
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

} // namespace

QVUserInfoCell::QVUserInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = screenWidth();
    setBackgroundColor(gfx::Color::whiteColor());
    // The touch feedback: white 0.95 while held.
    auto held = ui::View::create();
    held->setBackgroundColor(gfx::Color::fromWhite(0.95));
    setSelectedBackgroundView(held);
    descLabel_ = rowLabel({18, 10, 97, 24}, "9D9E9F");
    rLabel_ = rowLabel({115, 10, 140, 24}, "424448");
    next_ = ui::ImageView::create(ImageResource::imageForKey("list_arrows"));
    next_->sizeToFit();
    gfx::Size arrow = next_->frame().size;
    next_->setFrame({width - 18 - arrow.width, 22 - arrow.height / 2, arrow.width, arrow.height});
    topLine_ = ui::View::create({0, 0, width, 0.5});
    topLine_->setBackgroundColor(hex("DDDDDD"));
    topLine_->setHidden(true);
    bottomLine_ = ui::View::create({0, 43.5, width, 0.5});
    bottomLine_->setBackgroundColor(hex("E8E8E8"));
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>{next_, descLabel_, rLabel_, bottomLine_, topLine_})
        contentView()->addSubview(view);
}

std::shared_ptr<QVUserInfoCell> QVUserInfoCell::create(std::string reuseIdentifier) {
    return std::make_shared<QVUserInfoCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
}

double QVUserInfoCell::screenWidth() const { return DeviceQVAdd::screenSize().width; }

const base::ObjectPtr* QVUserInfoCell::valueAt(const ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || indexPath.row < 0) return nullptr;
    auto section = static_cast<std::size_t>(indexPath.section);
    auto row = static_cast<std::size_t>(indexPath.row);
    if (section >= dataArray.size() || row >= dataArray[section].size()) return nullptr;
    return &dataArray[section][row];
}

std::string QVUserInfoCell::textOf(const base::ObjectPtr& value) {
    if (auto text = std::dynamic_pointer_cast<base::String>(value)) return text->utf8();
    if (auto url = std::dynamic_pointer_cast<base::URL>(value)) return url->absoluteString();
    if (auto number = std::dynamic_pointer_cast<base::Number>(value)) return number->stringValue();
    return {};
}

std::optional<std::string> QVUserInfoCell::genderText(const base::ObjectPtr& value) {
    auto number = std::dynamic_pointer_cast<base::Number>(value);
    if (!number || number->isBool()) return std::nullopt;
    double gender = number->doubleValue();
    if (gender == 0) return std::string("男");
    if (gender == 1) return std::string("女");
    return std::nullopt;
}

std::string QVUserInfoCell::maskedPhone(const std::string& phone) {
    if (phone.empty()) return "绑定手机号";
    if (phone == "暂未绑定") return phone;
    std::u16string units = base::String::make(phone)->utf16();
    // Positions 3 to 6, only those the number has.
    for (std::size_t i = 3; i < std::min<std::size_t>(7, units.size()); ++i) units[i] = u'*';
    return base::String::fromUtf16(units)->utf8();
}

void QVUserInfoCell::setUpCellWithIndex(const ui::IndexPath& indexPath) {
    if (dataArray.empty()) return;
    const int section = indexPath.section;
    const int row = indexPath.row;
    if (section >= 0 && row >= 0 && static_cast<std::size_t>(section) < titleArray.size() &&
        static_cast<std::size_t>(row) < titleArray[static_cast<std::size_t>(section)].size())
        descLabel_->setText(titleArray[static_cast<std::size_t>(section)][static_cast<std::size_t>(row)]);
    if (const base::ObjectPtr* value = valueAt(indexPath)) {
        if (section == 1 && row == 2) {
            if (auto gender = genderText(*value)) rLabel_->setText(*gender);
        } else if (section == 2 && type == 0) {
            rLabel_->setText(maskedPhone(textOf(*value)));
        } else {
            rLabel_->setText(textOf(*value));
        }
    }
    const double cap = screenWidth() - 150;
    gfx::Size fit = rLabel_->sizeThatFits({1e6, 1000});
    double labelWidth = std::min(fit.width, cap);
    rLabel_->setFrame({rLabel_->frame().origin.x, 22 - fit.height / 2, labelWidth, fit.height});
    topLine_->setHidden(row != 0);
    if (section == 1) {
        bottomLine_->setBackgroundColor(hex(row == 6 ? "DDDDDD" : "E8E8E8"));
    } else if (section == 2 || section == 3) {
        bottomLine_->setBackgroundColor(hex("DDDDDD"));
    }
    next_->setHidden(type != 0 || section == 3);
}

void QVUserInfoCell::doShowMenu(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({{"复制UID", kCopyAction}});
    menu.setTargetRect(view->bounds().insetBy(5, 5), view);
    menu.setMenuVisible(true, true);
}

void QVUserInfoCell::doShowMenu(ui::GestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizerState::Began) return;
    auto view = recognizer.view();
    if (!view) return;
    becomeFirstResponder();
    gfx::Rect target = view->bounds();
    target.size.height *= 0.7;
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({{"复制UID", kCopyAction}});
    menu.setTargetRect(target, view);
    menu.setMenuVisible(true, true);
}

void QVUserInfoCell::doCopy() {
    const std::string& text = rLabel_->text();
    if (!text.empty()) ui::Pasteboard::general().setString(text);
}

void QVUserInfoCell::performMenuAction(std::string_view action) {
    if (action == kCopyAction) doCopy();
}

QVUserinfoHeadCell::QVUserinfoHeadCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVUserInfoCell(style, std::move(reuseIdentifier)) {
    avatar_ = QVWebImageView::create({0, 0, 57, 57});
    avatar_->setImage(ImageResource::imageForKey("portrait120"));
    contentView()->addSubview(avatar_);
}

std::shared_ptr<QVUserinfoHeadCell> QVUserinfoHeadCell::create(std::string reuseIdentifier) {
    return std::make_shared<QVUserinfoHeadCell>(ui::TableViewCellStyle::Default, std::move(reuseIdentifier));
}

void QVUserinfoHeadCell::setUpCellWithIndex(const ui::IndexPath& indexPath) {
    if (dataArray.empty()) return;
    auto placeholder = ImageResource::imageForKey("portrait120");
    const base::ObjectPtr* value = valueAt(indexPath);
    std::string url = value ? textOf(*value) : std::string();
    if (url.empty()) {
        avatar_->setImage(placeholder);
    } else {
        avatar_->setImageWithURL(url, placeholder, placeholder);
    }
    topLine_->setHidden(false);
    bottomLine_->setFrame({0, kRowHeight - 0.5, screenWidth(), 0.5});
    bottomLine_->setBackgroundColor(hex("DDDDDD"));
    setNeedsLayout();
}

void QVUserinfoHeadCell::layoutSubviews() {
    QVUserInfoCell::layoutSubviews();
    const double width = screenWidth();
    const double height = kRowHeight;
    descLabel_->setText(type == 0 ? "编辑头像" : "查看头像");
    gfx::Size title = descLabel_->sizeThatFits({width, height});
    descLabel_->setFrame({18, (height - title.height) / 2, title.width, title.height});
    gfx::Size arrow = next_->frame().size;
    next_->setFrame({width - 18 - arrow.width, (height - arrow.height) / 2, arrow.width, arrow.height});
    next_->setHidden(false);
    avatar_->setFrame({next_->frame().origin.x - 10 - 57, (height - 57) / 2, 57, 57});
    avatar_->setCornerRadius(57.0 / 2);
    avatar_->setClipsToBounds(true);
}
