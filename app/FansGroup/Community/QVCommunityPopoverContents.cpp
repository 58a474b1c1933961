#include "app/FansGroup/Community/QVCommunityPopoverContents.h"

#include "app/FansGroup/Community/CommunityText.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/LineBreakMode.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kMargin = 20;
constexpr double kUnlimited = 1e7;

std::shared_ptr<ui::Label> popoverLabel(const std::string& text) {
    auto label = ui::Label::create({kMargin, kMargin, 0, 0});
    label->setFont(typeset::Font::systemFont(14));
    label->setTextColor(gfx::Color::fromRgb(0x2D2D2D));
    label->setNumberOfLines(0);
    auto size = sizeForFont(text, label->font(), {kUnlimited, kUnlimited}, typeset::LineBreakMode::TruncateTail);
    label->setFrame({kMargin, kMargin, size.width, size.height});
    label->setText(text);
    return label;
}

} // namespace

// ---- The message

std::shared_ptr<QVCommunityHotCirclePopoverContentView> QVCommunityHotCirclePopoverContentView::create() {
    return std::make_shared<QVCommunityHotCirclePopoverContentView>();
}

QVCommunityHotCirclePopoverContentView::QVCommunityHotCirclePopoverContentView() {
    label_ = popoverLabel("热情环没有了\n多积攒些吧");
    addSubview(label_);
    setFrame({0, 0, label_->frame().width() + 2 * kMargin, label_->frame().height() + 2 * kMargin});
}

void QVCommunityHotCirclePopoverContentView::setText(const std::string& text) {
    auto size = sizeForFont(text, label_->font(), {label_->frame().width(), kUnlimited}, typeset::LineBreakMode::WordWrap);
    label_->setFrame({kMargin, kMargin, size.width, size.height});
    label_->setText(text);
    auto frame = this->frame();
    frame.size = {size.width + 2 * kMargin, size.height + 2 * kMargin};
    setFrame(frame);
}

// ---- The message with a link

std::shared_ptr<QVCommunityLinkHotCirclePopContentView> QVCommunityLinkHotCirclePopContentView::create() {
    auto view = std::make_shared<QVCommunityLinkHotCirclePopContentView>();
    view->buildViews();
    return view;
}

QVCommunityLinkHotCirclePopContentView::QVCommunityLinkHotCirclePopContentView() = default;

void QVCommunityLinkHotCirclePopContentView::buildViews() {
    label_ = popoverLabel("余额不足");
    label_->setNumberOfLines(1);
    addSubview(label_);
    const auto labelFrame = label_->frame();
    btn_ = ui::Button::create(ui::ButtonType::Custom, {labelFrame.minX(), labelFrame.maxY(), labelFrame.width(), labelFrame.height()});
    btn_->setTitle(std::string("去充值>"));
    btn_->titleLabel()->setFont(typeset::Font::systemFont(14));
    btn_->setTitleColor(communityHexColor("ffd855"));
    std::weak_ptr<QVCommunityLinkHotCirclePopContentView> weak =
        std::static_pointer_cast<QVCommunityLinkHotCirclePopContentView>(shared_from_this());
    btn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto view = weak.lock();
        if (view && view->btnAction) view->btnAction();
    });
    addSubview(btn_);
    setFrame({0, 0, labelFrame.width() + 2 * kMargin, 2 * labelFrame.height() + 2 * kMargin});
}

void QVCommunityLinkHotCirclePopContentView::setStyle(std::uint64_t style) {
    style_ = style;
    if (style == 1) {
        label_->setText("请先登录");
        btn_->setTitle(std::string("去登录>"));
    } else if (style == 0) {
        label_->setText("余额不足");
        btn_->setTitle(std::string("去充值>"));
    }
}

// ---- The toast

std::shared_ptr<QVCommunityToastContentView> QVCommunityToastContentView::create(
    const gfx::Rect& frame, const std::shared_ptr<typeset::AttributedString>& title) {
    if (!title || title->length() == 0) return nullptr;
    auto toast = std::make_shared<QVCommunityToastContentView>(frame);
    toast->attributedTitle_ = std::static_pointer_cast<typeset::AttributedString>(title->copy());
    toast->initial();
    return toast;
}

std::shared_ptr<QVCommunityToastContentView> QVCommunityToastContentView::create(const gfx::Rect& frame) {
    auto toast = std::make_shared<QVCommunityToastContentView>(frame);
    toast->initial();
    return toast;
}

QVCommunityToastContentView::QVCommunityToastContentView(const gfx::Rect& frame) : ui::View(frame) {}

void QVCommunityToastContentView::initial() {
    if (contentLabel_) return;
    if (!attributedTitle_) attributedTitle_ = typeset::AttributedString::make("");
    const double width = widthForFont(attributedTitle_->string(), typeset::Font::systemFont(12));
    contentLabel_ = ui::Label::create({10, 0, width + 20, bounds().height()});
    contentLabel_->setBackgroundColor(gfx::Color::clearColor());
    contentLabel_->setFont(typeset::Font::systemFont(12));
    contentLabel_->setTextColor(gfx::Color::whiteColor());
    contentLabel_->setAttributedText(attributedTitle_);
    addSubview(contentLabel_);
    auto frame = this->frame();
    frame.size = contentLabel_->frame().size;
    setFrame(frame);
    setBackgroundColor(gfx::Color::clearColor());
}
