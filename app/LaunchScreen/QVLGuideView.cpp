#include "app/LaunchScreen/QVLGuideView.h"

#include <cmath>

#include "app/LaunchScreen/QVLUtility.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/InteractionEvents.h"
#include "platform/ui/PageControl.h"

QVLGuideViewDelegate::~QVLGuideViewDelegate() = default;

namespace {

// Decided once: pads stretch the page images, phones fill them.
ui::ContentMode guideCellImageMode() {
    static const ui::ContentMode mode =
        DeviceQVAdd::isPad() ? ui::ContentMode::ScaleToFill : ui::ContentMode::ScaleAspectFill;
    return mode;
}

} // namespace

QVLGuideViewCell::QVLGuideViewCell()
    : imageView_(ui::ImageView::create()), attachmentView_(ui::ImageView::create()) {
    imageView_->setClipsToBounds(true);
    imageView_->setContentMode(guideCellImageMode());
    attachmentView_->setContentMode(ui::ContentMode::ScaleAspectFill);
}

QVLGuideViewCell::~QVLGuideViewCell() {
    imageView_->setImage(nullptr);
    attachmentView_->setImage(nullptr);
}

void QVLGuideViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    if (imageView_->superview() != contentView()) {
        contentView()->addSubview(imageView_);
        contentView()->addSubview(attachmentView_);
    }
    imageView_->setFrame(contentView()->bounds());
    attachmentView_->setFrame({bounds().size.width - 110, 50, 80, 225});
}

std::shared_ptr<QVLGuideView> QVLGuideView::create(const gfx::Rect& frame,
                                                   std::vector<std::shared_ptr<QVLGuideAsset>> assets) {
    auto view = std::make_shared<QVLGuideView>(frame, std::move(assets));
    view->setUp();
    return view;
}

QVLGuideView::QVLGuideView(const gfx::Rect& frame, std::vector<std::shared_ptr<QVLGuideAsset>> assets)
    : ui::View(frame), assets_(std::move(assets)) {}

void QVLGuideView::setUp() {
    setBackgroundColor(gfx::Color::whiteColor());
    const gfx::Size size = bounds().size;
    auto me = std::static_pointer_cast<QVLGuideView>(self());
    std::weak_ptr<QVLGuideView> weakSelf = me;

    layout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    layout_->itemSize = size;
    layout_->minimumLineSpacing = 0;
    layout_->minimumInteritemSpacing = 0;
    layout_->scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    auto collection = ui::CollectionView::create(bounds(), layout_);
    collection->setBackgroundColor(gfx::Color::whiteColor());
    collection->registerCellClass<QVLGuideViewCell>(QVLGuideViewCell::kReuseIdentifier);
    collection->setPagingEnabled(true);
    collection->setShowsHorizontalScrollIndicator(false);
    collection->setShowsVerticalScrollIndicator(false);
    collection->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(me));
    collection->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(me));
    addSubview(collection);
    collectionView_ = collection;

    auto pages = ui::PageControl::create({0, size.height - 18, size.width, 10});
    pages->setCurrentPage(0);
    pages->setNumberOfPages(int(assets_.size()));
    pages->addHandler(ui::ControlEvent::ValueChanged, [weakSelf](ui::Control&) {
        if (auto strong = weakSelf.lock()) strong->pageChanged();
    });
    addSubview(pages);
    pageControl_ = pages;

    auto skip = QVLUtility::skipButton();
    skip->setHidden(false);
    gfx::Rect skipFrame = skip->frame();
    skip->setFrame({size.width - skipFrame.size.width - 15, 15, skipFrame.size.width, skipFrame.size.height});
    skip->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control& control) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        if (auto delegate = strong->delegate()) delegate->QVLGuideViewDidSelectedSkip(*strong, static_cast<ui::Button&>(control));
    });
    addSubview(skip);
    skipButton_ = skip;

    auto start = QVLUtility::startButton();
    start->setHidden(true);
    gfx::Rect startFrame = start->frame();
    start->setFrame({(size.width - startFrame.size.width) / 2, size.height - startFrame.size.height - 30,
                     startFrame.size.width, startFrame.size.height});
    start->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control& control) {
        auto strong = weakSelf.lock();
        if (!strong) return;
        if (auto delegate = strong->delegate()) delegate->QVLGuideViewDidSelectedStart(*strong, static_cast<ui::Button&>(control));
    });
    addSubview(start);
    startButton_ = start;
}

int QVLGuideView::numberOfItemsInSection(ui::CollectionView&, int) { return int(assets_.size()); }

std::shared_ptr<ui::CollectionViewCell> QVLGuideView::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                             const ui::IndexPath& indexPath) {
    return view.dequeueReusableCell(QVLGuideViewCell::kReuseIdentifier, indexPath);
}

void QVLGuideView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    auto pages = pageControl();
    double width = scrollView.bounds().size.width;
    if (!pages || width <= 0) return;
    pages->setCurrentPage(int(std::floor(scrollView.contentOffset().x / width)));
    pageChanged();
}

void QVLGuideView::pageChanged() {
    auto pages = pageControl();
    auto start = startButton();
    if (!pages || !start) return;
    const bool last = pages->currentPage() + 1 == pages->numberOfPages();
    ui::beginIgnoringInteractionEvents();
    ui::View::animate(
        kPageChangeSeconds, [start, last] { start->setHidden(!last); },
        [](bool) { ui::endIgnoringInteractionEvents(); });
}
