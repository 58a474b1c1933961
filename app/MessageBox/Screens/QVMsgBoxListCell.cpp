#include "app/MessageBox/Screens/QVMsgBoxListCell.h"

#include "app/MessageBox/Screens/QVMsgBoxListItem.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVMsgBoxListCell)

namespace {
constexpr const char* kMsgListUnsupportedText = "本版本不支持此消息，请更新至最新版本。";

std::shared_ptr<ui::Label> msgListLabel(double size, std::uint32_t rgb, int lines) {
    auto label = ui::Label::create({});
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(QVColorFromHex(rgb));
    label->setNumberOfLines(lines);
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}
} // namespace

QVMsgBoxListCell::QVMsgBoxListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
    const double w = DeviceQVAdd::screenSize().width;
    setBackgroundColor(gfx::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(gfx::Color::clearColor());

    msgSelectButton_ = ui::Button::create(ui::ButtonType::Custom);
    msgSelectButton_->setFrame({5, 23, 40, 40});
    msgSelectButton_->setAlpha(0);
    msgSelectButton_->setExclusiveTouch(true);
    msgSelectButton_->setImage(ImageResource::imageForKey("sendPhoto_unselect"), ui::ControlState::Normal);
    msgSelectButton_->setImage(ImageResource::imageForKey("sendPhoto_select"), ui::ControlState::Selected);
    msgSelectButton_->addHandler(ui::ControlEvent::TouchUpInside, [this](ui::Control&) {
        if (item_) setEditSelected(!item_->isEditSelected, true);
    });
    contentView()->addSubview(msgSelectButton_);

    msgTimeLabel_ = msgListLabel(12, 0xb6b6b6, 1);
    msgTimeLabel_->setFrame({0, 0, w, 28});
    msgTimeLabel_->setTextAlignment(ui::TextAlignment::Center);
    msgTimeLabel_->setHidden(true);
    contentView()->addSubview(msgTimeLabel_);

    msgInnerView_ = ui::View::create({10, kTimeLineHeight, w - 20, 0});
    msgInnerView_->setBackgroundColor(gfx::Color::whiteColor());
    msgInnerView_->setClipsToBounds(true);
    msgInnerView_->setBorderWidth(0.5);
    msgInnerView_->setBorderColor(gfx::Color::fromWhite(0, 0.1));
    contentView()->addSubview(msgInnerView_);

    msgTitleLabel_ = msgListLabel(16, 0x2d2d2d, 0);
    msgDetailLabel_ = msgListLabel(14, 0x828282, 0);
    msgLinkLabel_ = msgListLabel(14, 0xb6b6b6, 1);
    msgImageView_ = QVWebImageView::create({});
    msgImageView_->setClipsToBounds(true);
    msgLineView_ = ui::View::create({10, 0, w - 40, 0.5});
    msgLineView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.09));
    msgLineView_->setHidden(true);
    auto arrow = ImageResource::imageForKey("comment_btn_more");
    msgLinkArrow_ = ui::ImageView::create(arrow);
    const gfx::Size arrowSize = arrow ? arrow->size() : gfx::Size{8, 14};
    msgLinkArrow_->setFrame({w - 30 - arrowSize.width, 0, arrowSize.width, arrowSize.height});
    msgLinkArrow_->setHidden(true);
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             msgImageView_, msgTitleLabel_, msgDetailLabel_, msgLineView_, msgLinkLabel_, msgLinkArrow_})
        msgInnerView_->addSubview(view);
}

QVMsgBoxListCell::~QVMsgBoxListCell() = default;

void QVMsgBoxListCell::setItem(std::shared_ptr<QVMsgBoxListItem> item) {
    item_ = std::move(item);
    if (!item_) return;
    const double w = DeviceQVAdd::screenSize().width;
    for (const auto& view : msgInnerView_->subviews()) view->setHidden(true);
    const double height = item_->height();
    const double cardHeight = height - 43;
    auto content = contentView()->frame();
    content.size.height = height;
    contentView()->setFrame(content);
    auto card = msgInnerView_->frame();
    card.size.height = cardHeight;
    msgInnerView_->setFrame(card);
    msgTimeLabel_->setText(item_->timeDesc());
    msgTitleLabel_->setText(item_->msgTitle);
    msgDetailLabel_->setText(item_->msgContent);
    msgLinkLabel_->setText(item_->linkText);
    msgImageView_->setBackgroundColor(gfx::Color::clearColor());
    msgTimeLabel_->setHidden(false);
    if (item_->displayType == QVMsgBoxListItem::kDisplayCard) {
        layoutCard(w, cardHeight);
    } else if (item_->displayType == QVMsgBoxListItem::kDisplayIconText) {
        layoutIconText(w, cardHeight);
    } else {
        msgDetailLabel_->setText(kMsgListUnsupportedText);
        msgDetailLabel_->setFrame({0, 0, w - 40, cardHeight});
        msgDetailLabel_->setHidden(false);
    }
    setEdit(item_->isEditing, false);
    setEditSelected(item_->isEditSelected, false);
}

void QVMsgBoxListCell::layoutCard(double w, double cardHeight) {
    double y = 12;
    const double title = item_->titleTextHeight();
    if (title > 0) {
        msgTitleLabel_->setFrame({10, 12, w - 40, title + 1});
        msgTitleLabel_->setHidden(false);
        y = 12 + title + 7;
    }
    // A faint fill stays while the picture loads, and when it cannot.
    auto blank = ImageQVAdd::imageWithColor(gfx::Color::fromWhite(0, 0.03));
    msgImageView_->setImageWithURL("", blank, blank);
    if (!item_->picURL.empty()) {
        const double picture = QVMsgBoxListItem::pictureHeight(w);
        msgImageView_->setFrame({0, y, w - 20, picture});
        msgImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
        msgImageView_->setBackgroundColor(gfx::Color::fromWhite(0, 0.04));
        msgImageView_->setHidden(false);
        msgImageView_->setImageWithURL(item_->picURL, blank, blank);
        y += picture + 7;
    }
    if (item_->contentTextHeight() > 0) {
        msgDetailLabel_->setFrame({10, y, w - 40, item_->contentTextHeight() + 1});
        msgDetailLabel_->setHidden(false);
    }
    if (!item_->linkURL.empty() && !item_->linkText.empty()) {
        msgLinkLabel_->setFrame({10, cardHeight - 40, w - 40, 40});
        msgLinkLabel_->setHidden(false);
        auto line = msgLineView_->frame();
        line.origin.y = cardHeight - 40 - line.height();
        msgLineView_->setFrame(line);
        msgLineView_->setHidden(false);
        auto arrow = msgLinkArrow_->frame();
        arrow.origin.y = cardHeight - 20 - arrow.height() / 2;
        msgLinkArrow_->setFrame(arrow);
        msgLinkArrow_->setHidden(false);
    }
}

void QVMsgBoxListCell::layoutIconText(double w, double cardHeight) {
    auto icon = ImageResource::imageForKey("gift_btn");
    msgImageView_->setFrame({5, 0, 50, cardHeight});
    msgImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    msgImageView_->setImageWithURL("", icon, icon);
    msgImageView_->setImage(icon);
    if (!item_->picURL.empty()) msgImageView_->setImageWithURL(item_->picURL, icon, icon);
    msgImageView_->setHidden(false);
    const bool titleShown = !item_->msgTitle.empty();
    if (titleShown) {
        msgTitleLabel_->setFrame({60, 12, w - 90, item_->titleTextHeight() + 1});
        msgTitleLabel_->setHidden(false);
    }
    if (!item_->msgContent.empty()) {
        const double top = titleShown ? msgTitleLabel_->frame().maxY() + 7 : 12;
        msgDetailLabel_->setFrame({60, top, w - 90, item_->contentTextHeight()});
        msgDetailLabel_->setHidden(false);
    }
}

void QVMsgBoxListCell::setEdit(bool editing, bool animated) {
    auto apply = [this, editing] {
        msgSelectButton_->setAlpha(editing ? 1 : 0);
        auto card = msgInnerView_->frame();
        card.origin.x = editing ? 10 + 40 : 10;
        msgInnerView_->setFrame(card);
    };
    if (animated) ui::View::animate(0.3, apply);
    else apply();
    if (item_) item_->isEditing = editing;
}

void QVMsgBoxListCell::setEditSelected(bool selected, bool animated) {
    auto apply = [this, selected] { msgSelectButton_->setSelected(selected); };
    if (animated) ui::View::animate(0.3, apply);
    else apply();
    if (item_) item_->isEditSelected = selected;
}

void QVMsgBoxListCell::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::TableViewCell::touchesBegan(touches, event);
    if (isHighlighted()) showHighlight(true);
}

void QVMsgBoxListCell::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::TableViewCell::touchesEnded(touches, event);
    showHighlight(false);
}

void QVMsgBoxListCell::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::TableViewCell::touchesCancelled(touches, event);
    showHighlight(false);
}

void QVMsgBoxListCell::showHighlight(bool highlighted) {
    if (highlighted) {
        msgInnerView_->setBackgroundColor(QVColorFromHex(0xE6E6E6));
        return;
    }
    ui::View::animate(0.2, 0,
                      ui::AnimationOptions::AllowUserInteraction | ui::AnimationOptions::BeginFromCurrentState |
                          ui::AnimationOptions::CurveEaseIn,
                      [inner = msgInnerView_] { inner->setBackgroundColor(gfx::Color::whiteColor()); });
}
