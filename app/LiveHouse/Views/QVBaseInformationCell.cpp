#include "app/LiveHouse/Views/QVBaseInformationCell.h"

#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/LiveHouse/Views/QVInformationDetailCell.h"
#include "app/LiveHouse/Views/QVInformationLayout.h"
#include "app/LiveHouse/Views/QVInformationNormalCell.h"
#include "app/LiveHouse/Views/QVInformationPatronusCell.h"
#include "app/LiveHouse/Views/QVInformationRankCell.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Text/AttributedStringQVText.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Pasteboard.h"

QVBaseInformationCell::QVBaseInformationCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    const double width = DeviceQVAdd::screenSize().width;
    setBackgroundColor(gfx::Color::clearColor());
    setFrame({0, 0, width, 10});
    contentView()->setBackgroundColor(QVColorFromRGB(237, 237, 237));
    contentView()->setFrame({0, 0, width, 10});
    innerView_ = ui::View::create({0, 10, width, 0});
    innerView_->setBackgroundColor(gfx::Color::whiteColor());
    innerView_->setClipsToBounds(true);
    contentView()->addSubview(innerView_);
}

void QVBaseInformationCell::dropTopBand() {
    auto frame = innerView_->frame();
    frame.origin.y = 0;
    innerView_->setFrame(frame);
    auto content = contentView()->frame();
    content.size.height = 0;
    contentView()->setFrame(content);
}

void QVBaseInformationCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The card fills the row below its band, as the table sizes the row.
    const auto bounds = contentView()->bounds();
    auto frame = innerView_->frame();
    frame.size.width = bounds.size.width;
    frame.size.height = std::max(0.0, bounds.size.height - frame.origin.y);
    if (innerView_->frame() != frame) innerView_->setFrame(frame);
}

std::string QVBaseInformationCell::classForType(std::uint64_t type) {
    switch (type) {
    case QVInformationLayout::Detail: return "QVInformationDetailCell";
    case QVInformationLayout::Patronus: return "QVInformationPatronusCell";
    case QVInformationLayout::Rank: return "QVInformationRankCell";
    case QVInformationLayout::Normal: return "QVInformationNormalCell";
    default: return "QVBaseInformationCell";
    }
}

std::shared_ptr<QVBaseInformationCell> QVBaseInformationCell::cellWithLayout(
    const std::shared_ptr<QVInformationLayout>& layout, std::weak_ptr<QVInformationCellDelegate> delegate) {
    if (!layout) return nullptr;
    const auto style = ui::TableViewCellStyle::Default;
    const std::string identifier = std::to_string(layout->type());
    std::shared_ptr<QVBaseInformationCell> cell;
    switch (layout->type()) {
    case QVInformationLayout::Detail: cell = std::make_shared<QVInformationDetailCell>(style, identifier); break;
    case QVInformationLayout::Patronus: cell = std::make_shared<QVInformationPatronusCell>(style, identifier); break;
    case QVInformationLayout::Rank: cell = std::make_shared<QVInformationRankCell>(style, identifier); break;
    case QVInformationLayout::Normal: cell = std::make_shared<QVInformationNormalCell>(style, identifier); break;
    default: cell = std::make_shared<QVBaseInformationCell>(style, identifier); break;
    }
    cell->setDelegate(std::move(delegate));
    cell->setLayout(layout);
    return cell;
}

void QVBaseInformationCell::doShowMenu(const std::shared_ptr<ui::GestureRecognizer>& recognizer) {
    if (!recognizer || recognizer->state() != ui::GestureRecognizerState::Began) return;
    auto view = recognizer->view();
    if (!view) return;
    sender_ = view;
    auto rect = view->bounds();
    rect.size.height *= 0.7;
    showMenuAt(rect, view);
}

void QVBaseInformationCell::doShowMenu(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    sender_ = view;
    const auto bounds = view->bounds();
    showMenuAt({bounds.origin.x + 5, bounds.origin.y + 5, bounds.size.width - 10, bounds.size.height - 10}, view);
}

void QVBaseInformationCell::showMenuAt(const gfx::Rect& rect, const std::shared_ptr<ui::View>& view) {
    becomeFirstResponder();
    auto& menu = ui::EditMenu::shared();
    menu.setMenuItems({{"复制文字", kCopyAction}});
    menu.setTargetRect(rect, view);
    menu.setMenuVisible(true, true);
}

void QVBaseInformationCell::doCopy() {
    auto label = std::dynamic_pointer_cast<QVRichTextLabel>(sender_);
    if (!label || !label->layout() || !label->layout()->text()) return;
    const auto& text = *label->layout()->text();
    ui::Pasteboard::general().setString(QVTextPlainTextForRange(text, QVTextRangeOfAll(text)).value_or(text.string()));
}

void QVBaseInformationCell::performMenuAction(std::string_view action) {
    if (action == kCopyAction) doCopy();
}
