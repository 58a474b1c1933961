#include "app/Room/Views/QVLandscapeGiftContainerView.h"

#include "app/BaseUI/QVScrollView.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftsSectionObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVLandscapeGiftCells.h"
#include "app/Room/Views/QVLandscapeGiftHeaderView.h"
#include "app/Room/Views/QVLandscapeGiftPages.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/ui/CollectionView.h"

namespace {

std::vector<base::ObjectPtr> itemsOf(const GiftsSectionObject& section) {
    std::vector<base::ObjectPtr> items;
    for (std::size_t i = 0; section.giftsArray && i < section.giftsArray->count(); ++i)
        items.push_back(section.giftsArray->objectAtIndex(i));
    return items;
}

std::shared_ptr<base::MutableArray> arrayOf(const std::vector<std::shared_ptr<QVUserPackObject>>& packs) {
    auto array = base::MutableArray::make();
    for (const auto& pack : packs) array->addObject(pack);
    return array;
}

} // namespace

std::shared_ptr<QVLandscapeGiftContainerView> QVLandscapeGiftContainerView::initWithFrame(
    const gfx::Rect& frame, const std::string& categoryId, bool isLiveHouse,
    std::vector<std::shared_ptr<QVUserPackObject>> packets) {
    auto container = std::make_shared<QVLandscapeGiftContainerView>(frame);
    container->catalogId_ = categoryId;
    container->isLiveHouse_ = isLiveHouse;
    container->packs_ = std::move(packets);
    container->build();
    container->reloadData();
    return container;
}

QVLandscapeGiftContainerView::QVLandscapeGiftContainerView(const gfx::Rect& frame) : ui::View(frame) {}

QVLandscapeGiftContainerView::~QVLandscapeGiftContainerView() {
    if (containerCollectionView_) containerCollectionView_->setDelegate({});
}

void QVLandscapeGiftContainerView::build() {
    containerCollectionView_ = QVScrollView::create(bounds());
    containerCollectionView_->setPagingEnabled(true);
    containerCollectionView_->setShowsHorizontalScrollIndicator(false);
    containerCollectionView_->setShowsVerticalScrollIndicator(false);
    containerCollectionView_->setAlwaysBounceHorizontal(false);
    containerCollectionView_->setAlwaysBounceVertical(true);
    containerCollectionView_->setBackgroundColor(gfx::Color::clearColor());
    containerCollectionView_->setDelegate(std::static_pointer_cast<QVLandscapeGiftContainerView>(sharedView()));
    addSubview(containerCollectionView_);
}

bool QVLandscapeGiftContainerView::isPacketSection(const GiftsSectionObject& section) {
    return section.sectionId == kPacketSectionId && section.sectionName &&
           section.sectionName->utf8() == kPacketSectionName;
}

void QVLandscapeGiftContainerView::reloadData() {
    if (catalogId_.empty()) return;
    if (headerView_) headerView_->removeFromSuperview();
    headerView_ = nullptr;
    for (const auto& page : pages_) page->removeFromSuperview();
    pages_.clear();
    initialDatas();
    initialViews();
    containerCollectionView_->setContentOffset({0, 0});
    const gfx::Rect pager = containerCollectionView_->frame();
    containerCollectionView_->setContentSize(
        {pager.width(), pager.height() * static_cast<double>(sectionDataArray_.size())});
    currentPage_ = 0;
}

void QVLandscapeGiftContainerView::initialDatas() {
    sectionDataArray_.clear();
    auto& catalogue = GiftCacheManager::shareInstance();
    auto sections = catalogue.getGiftsSectionObjectArray(catalogId_);
    for (std::size_t i = 0; sections && i < sections->count(); ++i) {
        auto section = std::dynamic_pointer_cast<GiftsSectionObject>(sections->objectAtIndex(i));
        if (!section) continue;
        // Ids become the catalogue's gifts; an id it does not hold is left out.
        auto gifts = base::MutableArray::make();
        for (std::size_t k = 0; section->giftsArray && k < section->giftsArray->count(); ++k) {
            auto id = std::dynamic_pointer_cast<base::String>(section->giftsArray->objectAtIndex(k));
            if (auto gift = id ? catalogue.getGiftObjectForkey(id->utf8()) : nullptr) gifts->addObject(gift);
        }
        section->giftsArray = gifts;
        sectionDataArray_.push_back(section);
    }
    if (!sectionDataArray_.empty() && !isLiveHouse_) {
        auto packet = std::make_shared<GiftsSectionObject>();
        packet->sectionId = kPacketSectionId;
        packet->sectionName = base::String::make(kPacketSectionName);
        packet->giftsArray = arrayOf(packs_);
        sectionDataArray_.push_back(packet);
    }
}

void QVLandscapeGiftContainerView::initialViews() {
    if (sectionDataArray_.empty()) return;
    const double s = gift_panel::layoutScale();
    const double w = bounds().width();
    const double h = bounds().height();
    if (sectionDataArray_.size() == 1) {
        containerCollectionView_->setFrame(bounds());
    } else {
        containerCollectionView_->setFrame({70 * s, 0, w - 70 * s, h});
        headerView_ = QVLandscapeGiftHeaderView::initWithFrame({0, 0, 70 * s, h}, sectionDataArray_);
        std::weak_ptr<QVLandscapeGiftContainerView> weak =
            std::static_pointer_cast<QVLandscapeGiftContainerView>(sharedView());
        headerView_->selectBlock = [weak](const std::shared_ptr<GiftsSectionObject>&, std::int64_t index) {
            auto container = weak.lock();
            if (!container) return;
            container->currentPage_ = index;
            const double pageHeight = container->containerCollectionView_->bounds().height();
            container->containerCollectionView_->setContentOffset({0, static_cast<double>(index) * pageHeight}, true);
        };
        addSubview(headerView_);
    }
    const gfx::Rect pager = containerCollectionView_->bounds();
    const bool oneSection = sectionDataArray_.size() == 1;
    std::weak_ptr<QVLandscapeGiftContainerView> weak =
        std::static_pointer_cast<QVLandscapeGiftContainerView>(sharedView());
    auto select = [weak](QVLandscapeCollectionViewCell& cell) {
        if (auto container = weak.lock()) container->setSelected(&cell);
    };
    for (std::size_t i = 0; i < sectionDataArray_.size(); ++i) {
        const auto& section = sectionDataArray_[i];
        const gfx::Rect frame{0, static_cast<double>(i) * pager.height(), pager.width(), pager.height()};
        if (isPacketSection(*section)) {
            auto page = QVLandscapePacketCollectionView::initWithFrame();
            page->setFrame(frame);
            page->setIsLiveHouse(isLiveHouse_);
            page->setDataArray(itemsOf(*section));
            page->selectBlock = select;
            page->reloadData();
            containerCollectionView_->addSubview(page);
            pages_.push_back(page);
            continue;
        }
        auto page = QVLandscapeGiftCollectionView::initWithFrame();
        page->setFrame(frame);
        page->setIsLiveHouse(isLiveHouse_);
        page->setDataArray(itemsOf(*section));
        page->setHasBack(isLiveHouse_ && oneSection && canMultiSendGift_);
        page->selectBlock = select;
        page->backBlock = [weak] {
            auto container = weak.lock();
            if (container && container->backBlock) container->backBlock();
        };
        // Once per gift page, each time with the same first gift.
        if (!(isLiveHouse_ && canMultiSendGift_)) setDefaultSelected();
        page->reloadData();
        containerCollectionView_->addSubview(page);
        pages_.push_back(page);
    }
}

void QVLandscapeGiftContainerView::setPacks(std::vector<std::shared_ptr<QVUserPackObject>> packs) {
    packs_ = std::move(packs);
    if (isLiveHouse_) return;
    for (const auto& section : sectionDataArray_)
        if (isPacketSection(*section)) section->giftsArray = arrayOf(packs_);
    if (pages_.empty()) return;
    if (auto page = std::dynamic_pointer_cast<QVLandscapePacketCollectionView>(pages_.back())) {
        std::vector<base::ObjectPtr> items(packs_.begin(), packs_.end());
        page->setDataArray(std::move(items));
        page->reloadData();
    }
}

void QVLandscapeGiftContainerView::setSelected(QVLandscapeCollectionViewCell* cell) {
    if (!cell) return;
    clearAllObjectSelectStatus();
    clearAllCellSelectStatus();
    const bool item = dynamic_cast<QVLandscapeGiftCollectionViewCell*>(cell) ||
                      dynamic_cast<QVLandscapePacketCollectionViewCell*>(cell);
    if (selectBlock && item) selectBlock(cell->animationImageView(), cell->object());
    cell->setSelect(true);
}

void QVLandscapeGiftContainerView::setDefaultSelected() {
    if (sectionDataArray_.empty()) return;
    auto items = itemsOf(*sectionDataArray_.front());
    if (items.empty()) return;
    auto gift = std::dynamic_pointer_cast<GiftObject>(items.front());
    if (!gift) return;
    clearAllObjectSelectStatus();
    gift->isSelect = true;
    if (!pages_.empty()) pages_.front()->collectionView()->reloadData();
    if (defaultSelectBlock) defaultSelectBlock(gift);
}

void QVLandscapeGiftContainerView::clearAllObjectSelectStatus() {
    for (const auto& section : sectionDataArray_)
        for (const auto& item : itemsOf(*section)) {
            if (auto gift = std::dynamic_pointer_cast<GiftObject>(item)) gift->isSelect = false;
            if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(item)) pack->isSelect = false;
        }
}

void QVLandscapeGiftContainerView::clearAllCellSelectStatus() {
    for (const auto& page : pages_) clearCollectionViewCellStatus(*page->collectionView());
}

void QVLandscapeGiftContainerView::clearCollectionViewCellStatus(ui::CollectionView& collectionView) {
    for (const auto& cell : collectionView.visibleCells()) {
        if (auto gift = std::dynamic_pointer_cast<QVLandscapeGiftCollectionViewCell>(cell)) gift->setSelect(false);
        if (auto pack = std::dynamic_pointer_cast<QVLandscapePacketCollectionViewCell>(cell)) pack->setSelect(false);
    }
}

void QVLandscapeGiftContainerView::scrollViewWillEndDragging(ui::ScrollView& scrollView, gfx::Point,
                                                             gfx::Point& target) {
    if (&scrollView != containerCollectionView_.get()) return;
    const double pageHeight = scrollView.bounds().height();
    if (pageHeight <= 0) return;
    const auto page = static_cast<std::int64_t>(target.y / pageHeight + 0.5);
    if (page < 0 || page >= static_cast<std::int64_t>(sectionDataArray_.size()) || page == currentPage_) return;
    currentPage_ = page;
    if (headerView_) headerView_->setSelectIndex(page);
}
