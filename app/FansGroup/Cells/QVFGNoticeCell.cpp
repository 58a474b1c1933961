#include "app/FansGroup/Cells/QVFGNoticeCell.h"

#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVFGNoticeCell)
QV_FG_CELL(QVFGNoticeCell, 10);

namespace {

constexpr double kNoticeCloseSide = 35;
constexpr double kNoticeCloseRight = 3;
constexpr double kNoticeCloseTop = 2;

} // namespace

void QVFGNoticeCell::buildViews() {
    QVFGCell::buildViews();
    auto weak = weakSelf<QVFGNoticeCell>();
    const double width = screenWidth();

    backView_ = ui::View::create(bounds());
    backView_->setBackgroundColor(gfx::Color::whiteColor());
    contentView()->addSubview(backView_);

    noticeLabel_ = ui::Label::create({15, 15, width - 24 - 50, 0});
    noticeLabel_->setBackgroundColor(gfx::Color::clearColor());
    noticeLabel_->setFont(typeset::Font::systemFont(13.5));
    noticeLabel_->setTextColor(gfx::Color::fromRgb(0x828282));
    noticeLabel_->setNumberOfLines(0);
    noticeLabel_->setLineBreakMode(typeset::LineBreakMode::WordWrap);
    backView_->addSubview(noticeLabel_);

    closeButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kNoticeCloseSide, kNoticeCloseSide});
    closeButton_->setExclusiveTouch(true);
    closeButton_->setImage(ImageResource::imageForKey("dynamic_notice_close"));
    closeButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto screen = cell->delegate()) screen->cellDidClickNotice(*cell);
    });
    backView_->addSubview(closeButton_);

    auto content = contentView()->frame();
    content.size.height = 10;
    contentView()->setFrame(content);
    separatorLine_ = ui::View::create({0, 0, width, 0.5});
    separatorLine_->setBackgroundColor(gfx::Color::fromWhite(0.859));
    contentView()->addSubview(separatorLine_);
    placeEdges();
}

void QVFGNoticeCell::placeEdges() {
    const auto back = backView_->bounds();
    closeButton_->setFrame({back.width() - kNoticeCloseRight - kNoticeCloseSide, kNoticeCloseTop, kNoticeCloseSide, kNoticeCloseSide});
    auto line = separatorLine_->frame();
    line.origin.y = contentView()->bounds().height() - line.height();
    separatorLine_->setFrame(line);
}

void QVFGNoticeCell::layoutSubviews() {
    QVFGCell::layoutSubviews();
    if (separatorLine_) {
        auto line = separatorLine_->frame();
        line.origin.y = contentView()->bounds().height() - line.height();
        separatorLine_->setFrame(line);
    }
}

void QVFGNoticeCell::setLayout(std::shared_ptr<QVFGLayout> layout) {
    QVFGCell::setLayout(layout);
    if (!layout) return;
    const double height = layout->height();
    auto content = contentView()->frame();
    content.size.height = height;
    contentView()->setFrame(content);
    auto back = backView_->frame();
    back.size.height = height;
    backView_->setFrame(back);
    placeEdges();
    auto label = noticeLabel_->frame();
    label.origin.y = 0;
    label.size.height = height;
    noticeLabel_->setFrame(label);
    auto notice = base::as<base::String>(layout->item());
    noticeLabel_->setText(notice ? notice->utf8() : std::string());
    closeButton_->setCenter({closeButton_->center().x, height / 2});
}
