#include "app/BaseUI/QVVUNRefreshTableHeaderView.h"

#include <algorithm>
#include <numbers>

#include "app/BaseUI/RefreshHeaderParts.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {
constexpr double kQvHeaderInsetChange = 0.2;
}  // namespace

std::shared_ptr<QVVUNRefreshTableHeaderView> QVVUNRefreshTableHeaderView::create(const gfx::Rect& frame) {
    return create(frame, "blueArrow.png", QVColorFromRGB(87, 108, 137));
}

std::shared_ptr<QVVUNRefreshTableHeaderView> QVVUNRefreshTableHeaderView::create(const gfx::Rect& frame,
                                                                                 const std::string& arrowImageName,
                                                                                 const gfx::Color& textColor) {
    auto header = std::make_shared<QVVUNRefreshTableHeaderView>(frame);
    header->buildSubviews(arrowImageName, textColor);
    return header;
}

QVVUNRefreshTableHeaderView::QVVUNRefreshTableHeaderView(const gfx::Rect& frame) : ui::View(frame) {}

void QVVUNRefreshTableHeaderView::buildSubviews(const std::string& arrowImageName, const gfx::Color& textColor) {
    auto parts = refresh_header::addParts(*this, textColor);
    lastUpdatedLabel_ = parts.lastUpdatedLabel;
    statusLabel_ = parts.statusLabel;
    activityView_ = parts.activityView;
    setBackgroundColor(ColorQVAdd::colorWithHexString("#f1f1f1").value_or(gfx::Color::whiteColor()));

    const double height = frame().height();
    arrowLayer_ = ui::View::create({25, height - 65, 30, 55});
    arrowLayer_->setContentMode(ui::ContentMode::ScaleAspectFit);
    arrowLayer_->setContents(ImageResource::imageNamed(arrowImageName));
    arrowLayer_->setContentsScale(ui::Screen::main().scale());
    arrowLayer_->setUserInteractionEnabled(false);
    // A free-standing layer: its changes animate unless a transaction says not.
    arrowLayer_->setImplicitAnimationsEnabled(true);
    addSubview(arrowLayer_);
    setState(VUNPullRefreshNormal);
}

void QVVUNRefreshTableHeaderView::refreshLastUpdatedDate() {
    refresh_header::refreshLastUpdatedDate(*this, delegate(), *lastUpdatedLabel_, "Last Updated: %@");
}

void QVVUNRefreshTableHeaderView::turnArrow(const gfx::Transform3D& transform, bool animated) {
    ui::Transaction::begin();
    if (animated)
        ui::Transaction::setAnimationDuration(kArrowTurnDuration);
    else
        ui::Transaction::setDisableActions(true);
    arrowLayer_->setTransform3D(transform);
    ui::Transaction::commit();
}

void QVVUNRefreshTableHeaderView::setState(int state) {
    switch (state) {
    case VUNPullRefreshPulling:
        statusLabel_->setText(refresh_header::localizedStatus(refresh_header::kPullingText));
        turnArrow(gfx::Transform3D::rotation(std::numbers::pi, 0, 0, 1), true);
        break;
    case VUNPullRefreshNormal:
        if (state_ == VUNPullRefreshPulling) turnArrow(gfx::Transform3D::identity(), true);
        statusLabel_->setText(refresh_header::localizedStatus(refresh_header::kNormalText));
        activityView_->stopAnimating();
        ui::Transaction::begin();
        ui::Transaction::setDisableActions(true);
        arrowLayer_->setHidden(false);
        // Already turning back when it came from pulling; otherwise straight at rest.
        if (state_ != VUNPullRefreshPulling) arrowLayer_->setTransform3D(gfx::Transform3D::identity());
        ui::Transaction::commit();
        refreshLastUpdatedDate();
        break;
    case VUNPullRefreshLoading:
        statusLabel_->setText(refresh_header::localizedStatus(refresh_header::kLoadingText));
        activityView_->startAnimating();
        ui::Transaction::begin();
        ui::Transaction::setDisableActions(true);
        arrowLayer_->setHidden(true);
        ui::Transaction::commit();
        break;
    default:
        break;
    }
    state_ = state;
}

bool QVVUNRefreshTableHeaderView::isLoading() { return refresh_header::delegateIsLoading(*this, delegate()); }

void QVVUNRefreshTableHeaderView::vunRefreshScrollViewDidScroll(ui::ScrollView& scrollView) {
    const double y = scrollView.contentOffset().y;
    if (state_ == VUNPullRefreshLoading) {
        const double top = std::min(std::max(-y, 0.0), kLoadingInset);
        scrollView.setContentInset({top, 0, 0, 0});
        return;
    }
    if (!scrollView.isDragging()) return;
    const bool loading = isLoading();
    if (state_ == VUNPullRefreshPulling && y > -kPullingDistance && y < 0 && !loading) {
        setState(VUNPullRefreshNormal);
    } else if (state_ == VUNPullRefreshNormal && y < -kPullingDistance && !loading) {
        setState(VUNPullRefreshPulling);
    }
    if (scrollView.contentInset().top != 0) scrollView.setContentInset({});
}

void QVVUNRefreshTableHeaderView::vunRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView) {
    if (isLoading() || scrollView.contentOffset().y > -kTriggerDistance) return;
    if (auto d = delegate()) d->vunRefreshTableHeaderDidTriggerRefresh(*this);
    setState(VUNPullRefreshLoading);
    ui::View::animate(kQvHeaderInsetChange, [&scrollView] { scrollView.setContentInset({kLoadingInset, 0, 0, 0}); });
}

void QVVUNRefreshTableHeaderView::vunRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView) {
    // The list glides back over the scroll view's own 0.3 s animation; the
    // state goes back at once, not when the list has come to rest.
    scrollView.setContentInset({});
    if (scrollView.contentOffset().y < 0) scrollView.setContentOffset({0, 0}, true);
    setState(VUNPullRefreshNormal);
}
