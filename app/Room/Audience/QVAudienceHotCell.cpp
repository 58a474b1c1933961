#include "app/Room/Audience/QVAudienceHotCell.h"

#include "app/Room/Audience/QVAudienceBaseModel.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVAudienceHotCell)

QV_AUDIENCE_CELL(QVAudienceHotCell, 4);

namespace {

std::shared_ptr<ui::Label> hotRowLabel(const std::string& text) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(typeset::Font::systemFont(14));
    label->setTextColor(gfx::Color::fromRgb(0x828282));
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setText(text);
    return label;
}

// "(value)" of a hotness model; nothing for anything else.
std::optional<std::string> hotText(const base::ObjectPtr& models) {
    auto model = base::as<QVAudienceHotModel>(models);
    if (!model) return std::nullopt;
    return "(" + (model->titleStr ? model->titleStr->utf8() : std::string()) + ")";
}

} // namespace

QVAudienceHotCell::QVAudienceHotCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseAudienceCell(style, std::move(reuseIdentifier)) {
    contentView()->setBackgroundColor(gfx::Color::whiteColor());
    titleLabel_ = hotRowLabel("本场热度");
    hotLabel_ = hotRowLabel("");
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(hotLabel_);
}

void QVAudienceHotCell::setModels(base::ObjectPtr models) {
    auto text = hotText(models);
    if (!text) return;
    QVBaseAudienceCell::setModels(models);
    hotLabel_->setText(*text);
    hotLabel_->setFrame({});
    hotLabel_->sizeToFit();
    setNeedsLayout();
    layoutIfNeeded();
}

void QVAudienceHotCell::layoutSubviews() {
    QVBaseAudienceCell::layoutSubviews();
    const gfx::Rect content = contentView()->bounds();
    titleLabel_->setFrame({});
    titleLabel_->sizeToFit();
    const gfx::Size title = titleLabel_->frame().size;
    titleLabel_->setFrame({10, (content.height() - title.height) / 2, title.width, title.height});
    hotLabel_->setFrame({});
    hotLabel_->sizeToFit();
    const gfx::Size hot = hotLabel_->frame().size;
    hotLabel_->setFrame({titleLabel_->frame().maxX() + 2, titleLabel_->frame().maxY() - hot.height, hot.width, hot.height});
}

QVAudienceHotView::QVAudienceHotView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    titleLabel_ = hotRowLabel("本场热度");
    hotLabel_ = hotRowLabel("");
}

std::shared_ptr<QVAudienceHotView> QVAudienceHotView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVAudienceHotView>(frame);
    view->addSubview(view->titleLabel_);
    view->addSubview(view->hotLabel_);
    return view;
}

void QVAudienceHotView::setModels(const base::ObjectPtr& models) {
    auto text = hotText(models);
    if (!text) return;
    hotLabel_->setText(*text);
    hotLabel_->setFrame({});
    hotLabel_->sizeToFit();
    setNeedsLayout();
    layoutIfNeeded();
}

void QVAudienceHotView::layoutSubviews() {
    ui::View::layoutSubviews();
    titleLabel_->setFrame({});
    titleLabel_->sizeToFit();
    const gfx::Size title = titleLabel_->frame().size;
    titleLabel_->setFrame({10, (bounds().height() - title.height) / 2, title.width, title.height});
    hotLabel_->setFrame({});
    hotLabel_->sizeToFit();
    const gfx::Size hot = hotLabel_->frame().size;
    hotLabel_->setFrame({titleLabel_->frame().maxX() + 2, titleLabel_->frame().minY(), hot.width, hot.height});
}
