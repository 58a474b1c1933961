#include "app/Room/Audience/LoadMoreTableFooterView.h"

#include <numbers>

#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Bundle.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

std::string footerText(std::string_view key) {
    auto bundle = base::Bundle::main();
    return bundle ? bundle->localizedString(key, "") : std::string(key);
}

constexpr double kFooterFlipSeconds = 0.18;

} // namespace

std::shared_ptr<LoadMoreTableFooterView> LoadMoreTableFooterView::create(const gfx::Rect& frame) {
    auto footer = std::make_shared<LoadMoreTableFooterView>(frame);
    footer->addSubview(footer->statusLabel_);
    footer->addSubview(footer->arrowImage_);
    footer->addSubview(footer->activityView_);
    return footer;
}

LoadMoreTableFooterView::LoadMoreTableFooterView(const gfx::Rect& frame)
    : LoadMoreTableFooterView(frame, "blueArrowLoadMore.png", gfx::Color::fromRgb(0x576C89)) {}

LoadMoreTableFooterView::LoadMoreTableFooterView(const gfx::Rect& frame, const std::string& arrowImageName,
                                                 const gfx::Color& textColor)
    : ui::View(frame) {
    build(arrowImageName, textColor);
}

void LoadMoreTableFooterView::build(const std::string& arrowImageName, const gfx::Color& textColor) {
    setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    statusLabel_ = std::make_shared<ui::Label>(gfx::Rect{0, 17, frame().width(), 20});
    statusLabel_->setFont(typeset::Font::boldSystemFont(13));
    statusLabel_->setTextColor(textColor);
    statusLabel_->setShadowColor(gfx::Color::fromWhite(0.9, 1));
    statusLabel_->setShadowOffset({0, 1});
    statusLabel_->setBackgroundColor(gfx::Color::clearColor());
    statusLabel_->setTextAlignment(ui::TextAlignment::Center);

    arrowImage_ = std::make_shared<ui::View>(gfx::Rect{25, 0, 30, 55});
    arrowImage_->setContentMode(ui::ContentMode::ScaleAspectFit);
    std::string name = arrowImageName;
    if (name.size() > 4 && name.ends_with(".png")) name.resize(name.size() - 4);
    arrowImage_->setContents(ImageResource::imageForKey(name));

    activityView_ = std::make_shared<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::Gray);
    activityView_->setFrame({25, 17, 20, 20});
    setState(kNormal);
}

void LoadMoreTableFooterView::setState(int state) {
    statusLabel_->setHidden(false);
    switch (state) {
    case kPulling:
        statusLabel_->setText(footerText("上拉加载更多"));
        ui::View::animate(kFooterFlipSeconds, [arrow = arrowImage_] {
            arrow->setTransform(gfx::AffineTransform::rotation(std::numbers::pi));
        });
        break;
    case kNormal:
        if (state_ == kPulling) {
            ui::View::animate(kFooterFlipSeconds, [arrow = arrowImage_] { arrow->setTransform({}); });
        }
        statusLabel_->setText(footerText("上拉加载更多"));
        activityView_->stopAnimating();
        arrowImage_->setHidden(false);
        if (state_ != kPulling) arrowImage_->setTransform({});
        break;
    case kLoading:
        statusLabel_->setText(footerText("正在读取用户列表..."));
        arrowImage_->setHidden(true);
        break;
    case kFinished:
        statusLabel_->setText(footerText("已全部加载完毕"));
        activityView_->stopAnimating();
        arrowImage_->setHidden(true);
        break;
    default:
        break;
    }
    state_ = state;
}

bool LoadMoreTableFooterView::isBeyondEnd(const ui::ScrollView& scrollView) {
    return scrollView.contentOffset().y > scrollView.contentSize().height - scrollView.bounds().height() + kBeyondEnd;
}

bool LoadMoreTableFooterView::delegateIsLoading() {
    auto d = delegate();
    return d && d->loadMoreTableFooterDataSourceIsLoading(*this);
}

void LoadMoreTableFooterView::loadMoreScrollViewDidScroll(ui::ScrollView& scrollView) {
    if (state_ == kLoading || !scrollView.isDragging()) return;
    const bool loading = delegateIsLoading();
    const bool beyond = isBeyondEnd(scrollView);
    if (state_ == kPulling && !beyond && scrollView.contentOffset().y > 0 && !loading) {
        setState(kNormal);
    } else if (state_ == kNormal && beyond && !loading) {
        setState(kPulling);
    }
}

void LoadMoreTableFooterView::loadMoreScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    if (delegateIsLoading() || !isBeyondEnd(scrollView)) return;
    if (auto d = delegate()) d->loadMoreTableFooterDidTriggerLoadMore(*this);
    // The animation block runs before animate returns.
    ui::View::animate(0.2, [&scrollView] { scrollView.setContentInset({0, 0, 50, 0}); });
    if (delegateIsLoading()) {
        setState(kFinished);
        scrollView.setContentInset({0, 0, 0, 0});
    } else {
        setState(kLoading);
    }
}

void LoadMoreTableFooterView::loadMoreScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    ui::View::animate(0.3, [&scrollView] { scrollView.setContentInset({0, 0, 0, 0}); });
    setState(kNormal);
}

void LoadMoreTableFooterView::loadFinish(ui::ScrollView& /*scrollView*/) { setState(kFinished); }
