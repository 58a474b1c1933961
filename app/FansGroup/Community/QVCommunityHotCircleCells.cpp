#include "app/FansGroup/Community/QVCommunityHotCircleCells.h"

#include <algorithm>

#include "app/FansGroup/Community/CommunityText.h"
#include "app/FansGroup/Community/QVCommunityHotCricleObject.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

QV_REGISTER_CLASS(QVCommunityHotCricleCell)
QV_REGISTER_CLASS(QVCommunityHotCircleSendCell)

namespace {

std::shared_ptr<ui::Label> hotLabel(const gfx::Rect& frame, double size, const gfx::Color& colour) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clearColor());
    return label;
}

} // namespace

// ---- The claim row

QVCommunityHotCricleCell::QVCommunityHotCricleCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityHotCricleCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 160; }

std::string QVCommunityHotCricleCell::helpURL() {
    auto config = QVApp::sharedApp().config();
    const std::string host = config ? config->webHostName() : std::string();
    return "http://" + host + "/help/shequ-help/m#reqinghuan";
}

void QVCommunityHotCricleCell::buildViews() {
    if (panelView_) return;
    const double width = bounds().width() > 0 ? bounds().width() : 320;
    std::weak_ptr<QVCommunityHotCricleCell> weak = std::static_pointer_cast<QVCommunityHotCricleCell>(shared_from_this());
    setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
    contentView()->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
    panelView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, width, 150});
    panelView_->setBackgroundColor(gfx::Color::whiteColor());
    contentView()->addSubview(panelView_);

    titleLabel_ = hotLabel({15, 15, 100, 20}, 16, communityHexColor("424448"));
    titleLabel_->setBackgroundColor(gfx::Color::whiteColor());
    titleLabel_->setText(communityText("热情环"));
    panelView_->addSubview(titleLabel_);
    iconView_ = ui::ImageView::create(nullptr);
    iconView_->setFrame({30, 55, 44, 44});
    panelView_->addSubview(iconView_);

    getButton_ = ui::Button::create(ui::ButtonType::System, {width - 15 - 112, 0, 112, 30});
    getButton_->setCenter({getButton_->center().x, iconView_->center().y});
    getButton_->setCornerRadius(13);
    getButton_->setBorderWidth(1);
    getButton_->setBorderColor(communityHexColor("ffd855"));
    getButton_->titleLabel()->setFont(typeset::Font::systemFont(12));
    getButton_->setTitleEdgeInsets({0, 4, 0, 4});
    getButton_->setTitleColor(communityHexColor("000000"));
    getButton_->setTitleColor(gfx::Color::fromRgb(0xB6B6B6), ui::ControlState::Disabled);
    getButton_->setTitle(std::string("..."));
    getButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->_touchUpInside();
    });
    panelView_->addSubview(getButton_);

    floatLabel_ = hotLabel({0, 0, 80, 14}, 10, gfx::Color::fromRgb(0xF0717E));
    floatLabel_->setTextAlignment(ui::TextAlignment::Center);
    floatLabel_->setHidden(true);
    floatLabel_->setText(communityText("热情环"));
    panelView_->addSubview(floatLabel_);

    const auto icon = iconView_->frame();
    countLabel_ = hotLabel({icon.maxX() + 10, icon.minY() + 5, 100, 16}, 12, communityHexColor("424448"));
    countLabel_->setText(communityText("热情环"));
    panelView_->addSubview(countLabel_);
    tomorrowLabel_ = hotLabel({icon.maxX() + 10, icon.maxY() - 16 - 5, 100, 16}, 12, gfx::Color::fromRgb(0x828282));
    tomorrowLabel_->setText(communityText("明日可领取"));
    panelView_->addSubview(tomorrowLabel_);

    promptLabel_ = hotLabel({15, icon.maxY() + 20, width - 30, 16}, 12, communityHexColor("9d9e9f"));
    promptLabel_->setText("活跃等级越高，每日免费领取的热情环越多。");
    panelView_->addSubview(promptLabel_);
    // The whole "详细说明" is the link; the rest of the line takes no tap.
    auto linkFont = typeset::Font::systemFont(12);
    const double linkWidth = widthForFont("详细说明", linkFont);
    helpLink_ = ui::Button::create(ui::ButtonType::Custom, {width - 15 - linkWidth, icon.maxY() + 20, linkWidth, 16});
    helpLink_->setTitle(std::string("详细说明"));
    helpLink_->titleLabel()->setFont(linkFont);
    helpLink_->setTitleColor(communityHexColor("ffd855"));
    helpLink_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->helpLinkTapped();
    });
    panelView_->addSubview(helpLink_);
}

void QVCommunityHotCricleCell::layoutSubviews() {
    QVCommunityCell::layoutSubviews();
    if (!panelView_) return;
    const double width = bounds().width();
    const bool narrow = screenWidth() <= 320;
    auto panel = panelView_->frame();
    panel.size.width = width;
    panelView_->setFrame(panel);

    auto icon = iconView_->frame();
    icon.origin.x = narrow ? 20 : 30;
    iconView_->setFrame(icon);

    auto count = countLabel_->frame();
    if (!tomorrowLabel_->text().empty()) count.origin.y = icon.minY() + 5;
    else count.origin.y = icon.midY() - count.height() / 2;
    count.origin.x = icon.maxX() + 10;
    countLabel_->setFrame(count);
    auto tomorrow = tomorrowLabel_->frame();
    tomorrow.origin.x = icon.maxX() + 10;
    tomorrowLabel_->setFrame(tomorrow);

    auto button = getButton_->frame();
    const auto fitted = getButton_->sizeThatFits({1e6, button.height()});
    button.size.width = fitted.width + 8;
    button.origin.x = width - (narrow ? 8 : 15) - button.size.width;
    getButton_->setFrame(button);

    auto floating = floatLabel_->frame();
    floating.origin.y = button.minY() - floating.height();
    floating.origin.x = button.midX() - floating.width() / 2;
    floatLabel_->setFrame(floating);

    auto prompt = promptLabel_->frame();
    prompt.size.width = width - 30;
    promptLabel_->setFrame(prompt);
    auto link = helpLink_->frame();
    link.origin.x = width - 15 - link.width();
    helpLink_->setFrame(link);
}

void QVCommunityHotCricleCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    if (std::dynamic_pointer_cast<QVCommunityHotCricleObject>(object)) reload();
}

void QVCommunityHotCricleCell::reload() { _reloadWithObject(object()); }

void QVCommunityHotCricleCell::_reloadWithObject(const base::ObjectPtr& object) {
    auto hot = std::dynamic_pointer_cast<QVCommunityHotCricleObject>(object);
    if (!hot || !panelView_) return;
    countLabel_->setAttributedText(hot->myNumberText());
    tomorrowLabel_->setText(hot->tomorromText());
    getButton_->setTitle(hot->getButtonNomalTitle());
    getButton_->setTitle(hot->getButtonDesableTitle(), ui::ControlState::Disabled);
    getButton_->setBorderColor(hot->getButtonBorderColor());
    getButton_->setEnabled(hot->getButtonIsEnable());
    if (getButton_->enabled()) {
        getButton_->setBackgroundColor(communityHexColor("ffd855"));
        getButton_->setTitleColor(communityHexColor("000000"));
        getButton_->setBorderColor(communityHexColor("ffd855"));
    } else {
        getButton_->setBackgroundColor(gfx::Color::clearColor());
        getButton_->setTitleColor(gfx::Color::fromRgb(0xB6B6B6), ui::ControlState::Disabled);
    }
    iconView_->setImage(hot->hotCricleIcon());
    if (hot->showAnimation) {
        floatLabel_->setText(hot->animateText ? hot->animateText->utf8() : std::string());
        std::weak_ptr<QVCommunityHotCricleCell> weak = std::static_pointer_cast<QVCommunityHotCricleCell>(shared_from_this());
        _showGetHotCricleSuccessAnimationCompletion([weak] {
            if (auto cell = weak.lock()) cell->setNeedsLayout();
        });
    } else {
        setNeedsLayout();
    }
}

void QVCommunityHotCricleCell::_showGetHotCricleSuccessAnimationCompletion(std::function<void()> completion) {
    // Each float starts from rest, not from where the last one ended.
    floatLabel_->setTransform(gfx::AffineTransform::identity());
    floatLabel_->setAlpha(1);
    floatLabel_->setHidden(false);
    auto label = floatLabel_;
    ui::View::animate(
        1.25,
        [label] {
            label->setTransform(gfx::AffineTransform::translation(0, -20));
            label->setAlpha(0.8);
        },
        [label, completion = std::move(completion)](bool) {
            label->setHidden(true);
            if (completion) completion();
        });
}

void QVCommunityHotCricleCell::_touchUpInside() {
    if (auto panel = delegate()) panel->cellDidClickGetHotCircle(*this);
}

void QVCommunityHotCricleCell::helpLinkTapped() {
    if (auto panel = delegate()) panel->didSelectLinkWithURL(*this, helpURL());
}

// ---- One send button

std::shared_ptr<QVHotCircleSendView> QVHotCircleSendView::create() {
    auto view = std::make_shared<QVHotCircleSendView>();
    view->buildViews();
    return view;
}

QVHotCircleSendView::QVHotCircleSendView() : ui::View(gfx::Rect{0, 0, 60, 105}) {}

// Added once the view has its shared owner, so that the subviews know their superview.
void QVHotCircleSendView::buildViews() {
    hotCircelBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 60, 60});
    hotCircelBtn_->setImage(ImageResource::imageForKey("hot_circle_large_hl"));
    hotCircelBtn_->setImage(ImageResource::imageForKey("hot_circle_large"), ui::ControlState::Disabled);
    addSubview(hotCircelBtn_);
    title_ = hotLabel({0, 65, 60, 20}, 13, communityHexColor("424448"));
    title_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(title_);
    bottomLabel_ = hotLabel({0, 85, 60, 20}, 11, communityHexColor("9d9e9f"));
    bottomLabel_->setTextAlignment(ui::TextAlignment::Center);
    bottomLabel_->setText("热情度＋1");
    addSubview(bottomLabel_);
}

void QVHotCircleSendView::showBadge(std::uint64_t number) {
    if (!badge_) {
        badge_ = hotLabel({}, 11, gfx::Color::whiteColor());
        badge_->setBackgroundColor(gfx::Color(1.0, 0.328, 0.311, 1));
        badge_->setTextAlignment(ui::TextAlignment::Center);
        badge_->setClipsToBounds(true);
        badge_->setUserInteractionEnabled(false);
    }
    const std::string text = std::to_string(number);
    badge_->setText(text);
    const double height = 16;
    const double width = std::max(height, widthForFont(text, badge_->font()) + 8);
    badge_->setCornerRadius(height / 2);
    badge_->setFrame({hotCircelBtn_->bounds().width() - width, 0, width, height});
    if (badge_->superview() != hotCircelBtn_) hotCircelBtn_->addSubview(badge_);
}

void QVHotCircleSendView::clearBadge() {
    if (badge_ && badge_->superview()) badge_->removeFromSuperview();
    badge_.reset();
}

// ---- The send row

QVCommunityHotCircleSendCell::QVCommunityHotCircleSendCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityHotCircleSendCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 125; }

void QVCommunityHotCircleSendCell::buildViews() {
    if (freeHotCircle_) return;
    const double width = screenWidth();
    const double gap = (width - 30 - 120) / 3;
    std::weak_ptr<QVCommunityHotCircleSendCell> weak =
        std::static_pointer_cast<QVCommunityHotCircleSendCell>(shared_from_this());
    freeHotCircle_ = QVHotCircleSendView::create();
    freeHotCircle_->title()->setText("热情环");
    freeHotCircle_->setFrame({gap + 15, 0, 60, 105});
    freeHotCircle_->hotCircelBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto panel = cell->delegate()) panel->cellDidClickFreeHotCircle(*cell);
    });
    contentView()->addSubview(freeHotCircle_);
    nonfreeHotCircle_ = QVHotCircleSendView::create();
    nonfreeHotCircle_->title()->setText("500星币");
    nonfreeHotCircle_->setFrame({freeHotCircle_->frame().maxX() + gap, 0, 60, 105});
    nonfreeHotCircle_->hotCircelBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto cell = weak.lock();
        if (!cell) return;
        if (auto panel = cell->delegate()) panel->cellDidClickNonfreeHotCircle(*cell);
    });
    contentView()->addSubview(nonfreeHotCircle_);
    line_ = std::make_shared<ui::View>(gfx::Rect{15, 124, width - 15, 1});
    line_->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
    contentView()->addSubview(line_);
}

void QVCommunityHotCircleSendCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto send = std::dynamic_pointer_cast<QVCommunityHotCircleSendObject>(object);
    if (!send) return;
    const bool open = send->isTaskOpened;
    freeHotCircle_->hotCircelBtn()->setEnabled(open);
    nonfreeHotCircle_->hotCircelBtn()->setEnabled(open);
    if (open && send->hotCircleObject) {
        freeHotCircle_->showBadge(send->hotCircleObject->myNumber);
        nonfreeHotCircle_->showBadge(send->hotCircleObject->todayResidueNumber);
    } else {
        freeHotCircle_->clearBadge();
        nonfreeHotCircle_->clearBadge();
    }
}

void QVCommunityHotCircleSendCell::reload() { setObject(object()); }
