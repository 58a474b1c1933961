#include "app/Room/Guardian/Views/HRTitleTableCell.h"

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Text/QVLabel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"

QV_REGISTER_CLASS(HRTitleTableCell)

HRTitleTableCell::HRTitleTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    separator_ = std::make_shared<ui::View>();
    separator_->setBackgroundColor(QVColorFromRGBA(157, 158, 159, 0.6));
}

gfx::EdgeInsets HRTitleTableCell::padding() {
    if (padding_.top == 0 && padding_.left == 0 && padding_.bottom == 0 && padding_.right == 0) padding_ = {0, 15, 0, 10};
    return padding_;
}

const std::shared_ptr<QVLabel>& HRTitleTableCell::titleLabel() {
    if (!titleLabel_) {
        titleLabel_ = QVLabel::create();
        contentView()->addSubview(titleLabel_);
    }
    return titleLabel_;
}

void HRTitleTableCell::updateContent(const std::string& content, const std::string& detail) {
    auto text = typeset::AttributedString::make(content + " " + detail);
    const std::size_t head = typeset::AttributedString::make(content)->length();
    text->setForegroundColor(base::Range{0, head}, QVColorFromHex(0x424448));
    text->setFont(base::Range{0, head}, typeset::Font::systemFont(16));
    text->setForegroundColor(base::Range{head, text->length() - head}, QVColorFromHex(0x9D9E9F));
    text->setFont(base::Range{head, text->length() - head}, typeset::Font::systemFont(10));
    titleLabel()->setAttributedText(text);
}

void HRTitleTableCell::layoutSubviews() {
    BaseTableCell::layoutSubviews();
    const gfx::Rect row = bounds();
    const auto inset = padding();
    titleLabel()->setFrame({inset.left, inset.top, row.width() - inset.left - inset.right,
                            row.height() - inset.top - inset.bottom});
    separator_->setFrame({0, row.height() - 1, row.width(), 1});
    addSubview(separator_);
}
