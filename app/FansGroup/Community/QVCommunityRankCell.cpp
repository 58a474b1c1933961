#include "app/FansGroup/Community/QVCommunityRankCell.h"

#include "app/BaseUI/QVCircleProgressView.h"
#include "app/FansGroup/Community/CommunityText.h"
#include "app/FansGroup/Community/QVCommunityPopoverContents.h"
#include "app/FansGroup/Community/QVCommunityRankObject.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVCommunityRankCell)

// ---- The horizontal circle

std::shared_ptr<QVCommunityRankCircleView2> QVCommunityRankCircleView2::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVCommunityRankCircleView2>(frame);
    view->buildViews();
    return view;
}

QVCommunityRankCircleView2::QVCommunityRankCircleView2(const gfx::Rect& frame) : ui::View(frame) {}

void QVCommunityRankCircleView2::buildViews() {
    progressView_ = QVCircleProgressView::create({0, 0, 43, 43}, 0, 3, gfx::Color::fromRgb(0xCF8700),
                                                 gfx::Color::fromRgb(0xF6EBD0), gfx::Color::fromRgb(0xFDF9EE, 0.1));
    progressView_->setCustomViewInsets({0, 6, 0, 0});
    addSubview(progressView_);
    iconView_ = QVWebImageView::create({0, 0, 19, 15});
    progressView_->setCustomView(iconView_);
    const double left = progressView_->frame().maxX() + 8;
    textLabel_ = ui::Label::create({left, 5, 183, 16});
    textLabel_->setFont(typeset::Font::systemFont(12));
    textLabel_->setTextColor(communityHexColor("424448"));
    textLabel_->setText("...");
    addSubview(textLabel_);
    rankLabel_ = ui::Label::create({left, 22, 183, 16});
    rankLabel_->setFont(typeset::Font::systemFont(12));
    rankLabel_->setTextColor(communityHexColor("9d9e9f"));
    rankLabel_->setText("第...名");
    addSubview(rankLabel_);
}

void QVCommunityRankCircleView2::setRankObject(std::shared_ptr<QVComunityRankCircleObject> circle) {
    rankObject_ = std::move(circle);
    reloadCircleView();
}

void QVCommunityRankCircleView2::reloadCircleView() {
    // Without a circle: the empty state, never a failure.
    if (!rankObject_) {
        progressView_->setProgress(0, false);
        textLabel_->setText("...");
        rankLabel_->setText("第...名");
        return;
    }
    const auto& circle = *rankObject_;
    progressView_->setProgressStrokeColor(circle.progressStrokeColor());
    progressView_->setBackgroundStrokeColor(circle.backGroundStrokeColor());
    progressView_->setFillColor(circle.fillColor());
    progressView_->setProgress(circle.progress(), true);
    textLabel_->setText(circle.title());
    rankLabel_->setText(circle.rankText());
    if (auto url = circle.url()) iconView_->setImageWithURL(url->utf8());
}

// ---- The header

std::shared_ptr<QVCommunityLevelRankView> QVCommunityLevelRankView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVCommunityLevelRankView>(frame);
    view->buildViews();
    return view;
}

QVCommunityLevelRankView::QVCommunityLevelRankView(const gfx::Rect& frame) : ui::View(frame) {}

void QVCommunityLevelRankView::buildViews() {
    auto label = ui::Label::create({15, 15, 200, 20});
    label->setFont(typeset::Font::systemFont(16));
    label->setTextColor(communityHexColor("424448"));
    label->setText(communityText("我的社团等级"));
    addSubview(label);
    textLabel_ = label;
    auto button = ui::Button::create(ui::ButtonType::System, {bounds().width() - 60 - 15, 15, 60, 20});
    button->setTitle(std::string("等级排行 >"));
    button->setTitleColor(communityHexColor("9d9e9f"));
    button->titleLabel()->setFont(typeset::Font::systemFont(12));
    addSubview(button);
    rankingButton_ = button;
    setBackgroundColor(gfx::Color::whiteColor());
}

// ---- The row

QVCommunityRankCell::QVCommunityRankCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVCommunityCell(style, std::move(reuseIdentifier)) {}

double QVCommunityRankCell::tableViewRowHeightForObject(ui::TableView*, const base::ObjectPtr&) { return 113; }

void QVCommunityRankCell::buildViews() {
    if (levelRankView_) return;
    const double width = screenWidth();
    std::weak_ptr<QVCommunityRankCell> weak = std::static_pointer_cast<QVCommunityRankCell>(shared_from_this());
    levelRankView_ = QVCommunityLevelRankView::create({0, 0, width, 55});
    levelRankView_->rankingButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto cell = weak.lock()) cell->levelRankClicked();
    });
    contentView()->addSubview(levelRankView_);
    circleInnerView_ = std::make_shared<ui::View>(gfx::Rect{0, 55, width, 58});
    circleInnerView_->setBackgroundColor(gfx::Color::whiteColor());
    contentView()->addSubview(circleInnerView_);
    auto circle = [&](double x, bool consume) {
        auto view = QVCommunityRankCircleView2::create({x, 0, 43, 117});
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler([weak, consume](ui::GestureRecognizer&) {
            auto cell = weak.lock();
            if (!cell) return;
            if (consume) cell->consumeTapped();
            else cell->activeTapped();
        });
        view->addGestureRecognizer(tap);
        circleInnerView_->addSubview(view);
        return view;
    };
    consumeView_ = circle(30, true);
    activeView_ = circle(width - 117 - 30, false);
    lineView_ = std::make_shared<ui::View>(gfx::Rect{8, 57, width - 16, 1});
    lineView_->setBackgroundColor(gfx::Color::fromRgb(0xF6F6F6));
    circleInnerView_->addSubview(lineView_);
    setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
}

void QVCommunityRankCell::setObject(base::ObjectPtr object) {
    QVCommunityCell::setObject(object);
    buildViews();
    auto rank = std::dynamic_pointer_cast<QVCommunityRankObject>(object);
    if (!rank) return;
    consumeView_->setRankObject(rank->consumeObject);
    activeView_->setRankObject(rank->activeObject);
}

void QVCommunityRankCell::levelRankClicked() {
    if (auto panel = delegate()) panel->cellDidClickRank(*this);
}

void QVCommunityRankCell::consumeTapped() { showToast(consumeView_, "community_golden_medal"); }

void QVCommunityRankCell::activeTapped() { showToast(activeView_, "community_activelevel_medal"); }

void QVCommunityRankCell::showToast(const std::shared_ptr<QVCommunityRankCircleView2>& circle, const char* event) {
    QVAnalytics::shared().logEvent(event);
    if (!circle || !circle->rankObject()) return;
    auto toast = QVCommunityToastContentView::create({0, 0, 0, 30}, circle->rankObject()->toast());
    if (!toast) return;
    auto popover = QVPopoverView::initWithContentView(toast);
    popover->setPopoverColor(gfx::Color::blackColor().withAlpha(0.6));
    popover->popFromView(circle);
}
