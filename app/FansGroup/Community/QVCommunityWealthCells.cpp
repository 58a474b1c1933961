#include "app/FansGroup/Community/QVCommunityWealthCells.h"

#include <algorithm>

#include "app/FansGroup/Community/CommunityText.h"
#include "app/FansGroup/Community/QVCommunityNoticeObject.h"
#include "app/FansGroup/Community/QVCommunityWealthObject.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/LineBreakMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVCommunityWealthCell)
QV_REGISTER_CLASS(QVCommunityNoticeCell)

namespace {

bool wealthSignedIn() {
    auto user = QVApp::sharedApp().currentUser();
    return user && user->isLogined();
}

double noticeHeight(const std::shared_ptr<base::String>& content, double width) {
    const std::string text = content ? content->utf8() : std::string();
    return sizeForFont(text, typeset::Font::systemFont(12), {width - 64, 64}, typeset::LineBreakMode::WordWrap).height;
}

gfx::Size noticeSize(const std::shared_ptr<base::String>& content, double width) {
    const std::string text = content ? content->utf8() : std::string();
    return sizeForFont(text, typeset::Font::systemFont(12), {width - 64, 64}, typeset::LineBreakMode::WordWrap);
}

} // namespace

// ---- Treasury

QVCommunityWealthCell::QVCommunityWealthCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityWealthCell::_wealthDescriptionHeightWithView(const ui::View* view) {
    const double width = view ? view->bounds().width() : screenWidth();
    return sizeForFont(kExplanation, typeset::Font::systemFont(12), {width - 30, 30}, typeset::LineBreakMode::CharWrap)
        .height;
}

double QVCommunityWealthCell::tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr&) {
    return _wealthDescriptionHeightWithView(tableView) + (wealthSignedIn() ? 137 : 91);
}

void QVCommunityWealthCell::buildViews() {
    if (titleLabel_) return;
    const double width = screenWidth();
    const auto dark = gfx::Color::fromRgb(0x2D2D2D);
    setBackgroundColor(gfx::Color::whiteColor());
    const gfx::Color orange(243 / 255.0, 151 / 255.0, 0, 1);
    sendButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 15 - 52, 4, 52, 26});
    sendButton_->setClipsToBounds(true);
    sendButton_->setCornerRadius(12);
    sendButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    sendButton_->setTitle(std::string("发红包"));
    sendButton_->setBackgroundImage(ImageQVAdd::imageWithColor(orange));
    sendButton_->setBackgroundImage(ImageQVAdd::imageWithColor(orange.withAlpha(0.6)), ui::ControlState::Disabled);
    std::weak_ptr<QVCommunityWealthCell> weak = std::static_pointer_cast<QVCommunityWealthCell>(shared_from_this());
    sendButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->sendButtonClicked();
    });
    contentView()->addSubview(sendButton_);
    auto label = [&](const gfx::Rect& frame, const gfx::Color& colour) {
        auto made = ui::Label::create(frame);
        made->setBackgroundColor(gfx::Color::clearColor());
        made->setFont(typeset::Font::systemFont(12));
        made->setTextColor(colour);
        contentView()->addSubview(made);
        return made;
    };
    titleLabel_ = label({15, 15, width - 30 - 52, 20}, dark);
    titleLabel_->setFont(typeset::Font::systemFont(16));
    titleLabel_->setText(communityText("社团小金库"));
    wealthLabel_ = label({15, titleLabel_->frame().maxY() + 14.5, width - 40 - 52, 16}, dark);
    wealthDescLabel_ = label({15, wealthLabel_->frame().maxY() + 10, width - 30, _wealthDescriptionHeightWithView(this)},
                             gfx::Color::fromRgb(0x828282));
    wealthDescLabel_->setNumberOfLines(2);
    wealthDescLabel_->setText(kExplanation);
    lineView_ = std::make_shared<ui::View>(gfx::Rect{8, wealthDescLabel_->frame().maxY() + 15, width - 16, 1});
    lineView_->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
    contentView()->addSubview(lineView_);
    paperDescLabel_ = label({15, lineView_->frame().maxY() + 15, width - 40, 16}, dark);
    paperDescLabel_->setNumberOfLines(2);
}

void QVCommunityWealthCell::layoutSubviews() {
    QVCommunityCell::layoutSubviews();
    if (!titleLabel_) return;
    const double width = bounds().width();
    titleLabel_->setFrame({15, 15, sendButton_->frame().minX(), 16});
    wealthLabel_->setFrame({15, titleLabel_->frame().maxY() + 15, titleLabel_->frame().width(), 16});
    wealthDescLabel_->setFrame({15, wealthLabel_->frame().maxY() + 10, width - 30, _wealthDescriptionHeightWithView(this)});
    lineView_->setFrame({15, wealthDescLabel_->frame().maxY() + 15, width - 30, 0.5});
    paperDescLabel_->setFrame({15, lineView_->frame().maxY() + 14, width - 40, 16});
}

void QVCommunityWealthCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto wealth = std::dynamic_pointer_cast<QVCommunityWealthObject>(object);
    if (!wealth) return;
    wealthLabel_->setAttributedText(wealth->wealthDescription());
    paperDescLabel_->setAttributedText(wealth->bottomDesc());
    paperDescLabel_->setHidden(!wealthSignedIn());
    lineView_->setHidden(paperDescLabel_->hidden());
    sendButton_->setHidden(!wealth->isSendRole);
    // Faded and deaf while the pond cannot send.
    sendButton_->setEnabled(!wealth->isSendingPaper);
}

void QVCommunityWealthCell::sendButtonClicked() {
    if (auto panel = delegate()) panel->cellDidClickWealth(*this);
}

// ---- Notice

QVCommunityNoticeCell::QVCommunityNoticeCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityNoticeCell::tableViewRowHeightForObject(ui::TableView* tableView, const base::ObjectPtr& object) {
    auto notice = std::dynamic_pointer_cast<QVCommunityNoticeObject>(object);
    if (!notice) return 59;
    const double width = tableView ? tableView->bounds().width() : screenWidth();
    return std::max(noticeHeight(notice->content, width) + (wealthSignedIn() ? 30 : 25), 54.0);
}

void QVCommunityNoticeCell::buildViews() {
    if (innerView_) return;
    const double width = screenWidth();
    setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
    contentView()->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
    innerView_ = std::make_shared<ui::View>(gfx::Rect{0, 5, width, 54});
    innerView_->setBackgroundColor(gfx::Color::whiteColor());
    contentView()->addSubview(innerView_);
    editButton_ = ui::Button::create(ui::ButtonType::Custom, {width - 44, 5, 44, 44});
    editButton_->setBackgroundColor(gfx::Color::clearColor());
    std::weak_ptr<QVCommunityNoticeCell> weak = std::static_pointer_cast<QVCommunityNoticeCell>(shared_from_this());
    editButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->editButtonClicked();
    });
    innerView_->addSubview(editButton_);
    titleLabel_ = ui::Label::create({10, 10, width - 64, 34});
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleLabel_->setNumberOfLines(2);
    titleLabel_->setTextAlignment(ui::TextAlignment::Left);
    titleLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    titleLabel_->setFont(typeset::Font::systemFont(12));
    titleLabel_->setTextColor(communityHexColor("9d9e9f"));
    innerView_->addSubview(titleLabel_);
}

void QVCommunityNoticeCell::layoutSubviews() {
    QVCommunityCell::layoutSubviews();
    if (!innerView_) return;
    auto notice = std::dynamic_pointer_cast<QVCommunityNoticeObject>(object());
    const auto size = noticeSize(notice ? notice->content : nullptr, bounds().width());
    auto label = titleLabel_->frame();
    label.size = size;
    auto box = innerView_->frame();
    box.size.height = std::max(size.height + 20, 44.0);
    innerView_->setFrame(box);
    label.origin.y = box.height() / 2 - label.height() / 2;
    titleLabel_->setFrame(label);
    auto button = editButton_->frame();
    button.origin.y = box.height() / 2 - button.height() / 2;
    editButton_->setFrame(button);
}

void QVCommunityNoticeCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto notice = std::dynamic_pointer_cast<QVCommunityNoticeObject>(object);
    titleLabel_->setText(notice && notice->content ? notice->content->utf8() : std::string());
    editButton_->setImage(ImageResource::imageForKey(notice && notice->isEdit ? "notice_editor" : "notice_delete"));
    setNeedsLayout();
}

void QVCommunityNoticeCell::prepareForReuse() {
    QVCommunityCell::prepareForReuse();
    setObject(nullptr);
}

void QVCommunityNoticeCell::editButtonClicked() {
    if (auto panel = delegate()) panel->cellDidClickNotice(*this);
}
