#include "app/Room/Views/PresentCollectionContentView.h"

#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/PresentCell.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "platform/base/Selector.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<PresentCollectionContentView> PresentCollectionContentView::create(
    const gfx::Rect& frame, std::shared_ptr<ui::CollectionViewLayout> layout) {
    auto page = std::make_shared<PresentCollectionContentView>(frame, std::move(layout));
    page->build();
    return page;
}

PresentCollectionContentView::PresentCollectionContentView(const gfx::Rect& frame,
                                                           std::shared_ptr<ui::CollectionViewLayout> layout)
    : ui::CollectionView(frame, std::move(layout)) {}

void PresentCollectionContentView::build() {
    panGestureRecognizer();
    auto self = std::static_pointer_cast<PresentCollectionContentView>(sharedView());
    setDataSource(self);
    setDelegate(self);
    setBackgroundColor(gfx::Color::clearColor());
    setPagingEnabled(false);
    setShowsVerticalScrollIndicator(true);
    setShowsHorizontalScrollIndicator(false);
    setAlwaysBounceVertical(true);
    registerCellClass<PresentCell>(PresentCell::kReuseIdentifier);
    isFirstInvoke_ = true;
}

void PresentCollectionContentView::setDataArray(std::vector<base::ObjectPtr> items) {
    dataArray_ = std::move(items);
    reloadData();
    if (!dataArray_.empty()) {
        if (type_ == kTypePacket && showEmptyTip_) setShowEmptyTip(false);
        return;
    }
    if (type_ == kTypePacket) {
        setupTipViews();
        setShowEmptyTip(true);
    } else if (type_ == kTypeAnchors && !showEmptyTip_) {
        setupMultiTipViewsEx();
    }
}

void PresentCollectionContentView::setupTipViews() {
    if (!emptyTipView_) {
        emptyTipView_ = ui::ImageView::create(gift_panel::skinImage("icon_coffee"));
        emptyTipView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        emptyTipView_->setUserInteractionEnabled(false);
        emptyTipView_->setHidden(true);
        addSubview(emptyTipView_);
    }
    if (!emptyTipLabel_) {
        emptyTipLabel_ = ui::Label::create();
        emptyTipLabel_->setFont(gift_panel::systemFont(12));
        emptyTipLabel_->setTextColor(gift_panel::hex(0x828282));
        emptyTipLabel_->setTextAlignment(ui::TextAlignment::Center);
        emptyTipLabel_->setNumberOfLines(0);
        emptyTipLabel_->setUserInteractionEnabled(false);
        emptyTipLabel_->setHidden(true);
        addSubview(emptyTipLabel_);
    }
}

void PresentCollectionContentView::setShowEmptyTip(bool show) {
    showEmptyTip_ = show;
    if (!emptyTipView_ || !emptyTipLabel_) return;
    emptyTipView_->setHidden(!show);
    emptyTipLabel_->setHidden(!show);
    emptyTipLabel_->setText(kPacketEmptyText);
    const double screenWidth = gift_panel::portraitScreenSize().width;
    emptyTipView_->setFrame({0, 0, 65, 65});
    emptyTipView_->setCenter({screenWidth / 2 + 2, bounds().height() / 2.7});
    emptyTipLabel_->setFrame({0, 0, 100, 40});
    emptyTipLabel_->setCenter({screenWidth / 2, emptyTipView_->frame().maxY() + 25 * gift_panel::layoutScale()});
}

void PresentCollectionContentView::setupMultiTipViewsEx() {
    if (!cribeLabel_) {
        cribeLabel_ = ui::Label::create({0, 0, 260, 20});
        cribeLabel_->setCenter({bounds().width() / 2, bounds().height() / 2.4});
        cribeLabel_->setFont(gift_panel::boldSystemFont(14));
        cribeLabel_->setTextColor(gift_panel::hex(0x2D2D2D));
        cribeLabel_->setTextAlignment(ui::TextAlignment::Center);
        cribeLabel_->setBackgroundColor(gfx::Color::clearColor());
        cribeLabel_->setText(kAnchorsEmptyText);
        addSubview(cribeLabel_);
    }
    showEmptyTip_ = true;
}

void PresentCollectionContentView::setupMultiTipViews() {
    if (!cribeLabel_) {
        cribeLabel_ = ui::Label::create({0, 0, 260, 20});
        cribeLabel_->setCenter({bounds().width() / 2, bounds().height() / 2.7});
        cribeLabel_->setFont(gift_panel::boldSystemFont(14));
        cribeLabel_->setTextColor(gfx::Color::redColor());
        cribeLabel_->setTextAlignment(ui::TextAlignment::Center);
        cribeLabel_->setBackgroundColor(gfx::Color::clearColor());
        addSubview(cribeLabel_);
    }
    if (!activity_) {
        activity_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
        activity_->setCenter({gift_panel::portraitScreenSize().width / 2, bounds().height() / 2});
        addSubview(activity_);
    }
    if (!refreshBtn_) {
        refreshBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, 120, 30});
        refreshBtn_->setCenter(activity_->center());
        refreshBtn_->setTitle("刷新");
        refreshBtn_->setTitleColor(gfx::Color::grayColor());
        refreshBtn_->titleLabel()->setFont(gift_panel::systemFont(15));
        refreshBtn_->setBackgroundImage(gift_panel::colorImage(gfx::Color::whiteColor()));
        refreshBtn_->setBackgroundImage(gift_panel::colorImage(gfx::Color::lightGrayColor()),
                                        ui::ControlState::Highlighted);
        refreshBtn_->setBorderWidth(0.5);
        refreshBtn_->setBorderColor(gfx::Color::grayColor());
        refreshBtn_->setCornerRadius(4);
        refreshBtn_->setClipsToBounds(true);
        refreshBtn_->setHidden(true);
        auto weak = std::weak_ptr<PresentCollectionContentView>(
            std::static_pointer_cast<PresentCollectionContentView>(sharedView()));
        refreshBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto page = weak.lock()) page->refreshAction();
        });
        addSubview(refreshBtn_);
    }
    showEmptyTip_ = true;
}

void PresentCollectionContentView::setMultipActiviting(std::int64_t state) {
    if (state < 1 || state > 3) return;
    static const char* const texts[] = {kLoadingText, kFailedText, kAnchorsEmptyText};
    if (cribeLabel_) cribeLabel_->setText(texts[state - 1]);
    if (activity_) {
        if (state == 1)
            activity_->startAnimating();
        else
            activity_->stopAnimating();
    }
    if (refreshBtn_) refreshBtn_->setHidden(state == 1);
}

void PresentCollectionContentView::refreshAction() {
    setMultipActiviting(1);
    auto delegate = myDelegate();
    if (!delegate) return;
    auto weak = std::weak_ptr<PresentCollectionContentView>(
        std::static_pointer_cast<PresentCollectionContentView>(sharedView()));
    delegate->refreshMultiActorsAction(
        [weak](const std::vector<base::ObjectPtr>& anchors) {
            auto page = weak.lock();
            if (!page) return;
            if (anchors.empty()) {
                page->setMultipActiviting(3);
                return;
            }
            page->clearMutiTipViews();
            page->dataArray_ = anchors;
            page->reloadData();
            if (auto d = page->myDelegate()) d->refreshMultiActorsCompleted();
        },
        [weak] {
            if (auto page = weak.lock()) page->setMultipActiviting(2);
        });
}

void PresentCollectionContentView::clearMutiTipViews() {
    if (cribeLabel_) cribeLabel_->removeFromSuperview();
    if (activity_) activity_->removeFromSuperview();
    if (refreshBtn_) refreshBtn_->removeFromSuperview();
    cribeLabel_ = nullptr;
    activity_ = nullptr;
    refreshBtn_ = nullptr;
    showEmptyTip_ = false;
}

int PresentCollectionContentView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(dataArray_.size());
}

std::shared_ptr<ui::CollectionViewCell> PresentCollectionContentView::cellForItemAtIndexPath(
    ui::CollectionView&, const ui::IndexPath& indexPath) {
    auto cell = std::static_pointer_cast<PresentCell>(dequeueReusableCell(PresentCell::kReuseIdentifier, indexPath));
    cell->setIsLiveHouse(isLiveHouse_);
    cell->setType(switchCollectionToCellType(type_));
    const auto row = static_cast<std::size_t>(indexPath.item());
    cell->setData(row < dataArray_.size() ? dataArray_[row] : nullptr);
    return cell;
}

void PresentCollectionContentView::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<PresentCell>(ui::CollectionView::cellForItemAtIndexPath(indexPath));
    if (!cell || !selectBlock_) return;
    auto block = selectBlock_;
    block(*this, *cell, indexPath, cell->data());
}

void PresentCollectionContentView::scrollViewWillBeginDragging(ui::ScrollView&) {
    currentContentOffset_ = static_cast<float>(contentOffset().y);
    isFirstInvoke_ = true;
}

void PresentCollectionContentView::scrollViewDidScroll(ui::ScrollView&) {
    lastContentOffset_ = currentContentOffset_;
    if (!isFirstInvoke_) return;
    const float now = static_cast<float>(contentOffset().y);
    auto delegate = myDelegate();
    if (now < currentContentOffset_) {
        if (delegate) delegate->scrollViewDraggingWithDirection("down");
    } else if (now > currentContentOffset_) {
        if (delegate) delegate->scrollViewDraggingWithDirection("up");
    }
    isFirstInvoke_ = false;
}
