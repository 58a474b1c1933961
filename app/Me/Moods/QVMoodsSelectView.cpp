#include "app/Me/Moods/QVMoodsSelectView.h"

#include <algorithm>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace {

constexpr int kMoodsPerPage = 8;
constexpr double kPanelHeight = 216;

MoodView* moodViewOf(const ui::TouchSet& touches) {
    if (touches.empty() || !touches.front()) return nullptr;
    return dynamic_cast<MoodView*>(touches.front()->view().get());
}

void scaleImage(MoodView& mood, double scale, double duration) {
    std::weak_ptr<ui::ImageView> image = mood.moodImageView();
    ui::View::animate(duration, [image, scale] {
        if (auto view = image.lock()) view->setTransform(gfx::AffineTransform::scale(scale, scale));
    });
}

} // namespace

QVMoodObject::QVMoodObject(const base::Dictionary& dictionary) {
    auto desc = stringForKey(dictionary, "moodDesc", base::String::make(""));
    auto key = stringForKey(dictionary, "moodImageName", base::String::make(""));
    moodDesc = desc ? desc->utf8() : std::string();
    moodImageKey = key ? key->utf8() : std::string();
    moodType = intForKey(dictionary, "moodTag", 0);
}

MoodsCellProtocol::~MoodsCellProtocol() = default;

// ---- MoodView

MoodView::MoodView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clearColor());
    const gfx::Size size = frame.size;
    moodImageView_ = ui::ImageView::create();
    moodImageView_->setFrame({5, 5, size.width - 10, size.height - 25});
    moodImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    moodImageView_->setClipsToBounds(true);
    moodImageView_->setUserInteractionEnabled(false);
    moodDescLabel_ = ui::Label::create({0, moodImageView_->frame().maxY() + 5, size.width, 15});
    moodDescLabel_->setBackgroundColor(gfx::Color::clearColor());
    moodDescLabel_->setFont(typeset::Font::systemFont(12));
    moodDescLabel_->setTextColor(gfx::Color::blackColor());
    moodDescLabel_->setTextAlignment(ui::TextAlignment::Center);
    moodDescLabel_->setUserInteractionEnabled(false);
}

std::shared_ptr<MoodView> MoodView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<MoodView>(frame);
    view->addSubview(view->moodImageView_);
    view->addSubview(view->moodDescLabel_);
    return view;
}

void MoodView::setMoodObject(std::shared_ptr<QVMoodObject> mood) {
    moodObject_ = std::move(mood);
    if (!moodObject_) return;
    moodImageView_->setImage(ImageResource::imageForKey(moodObject_->moodImageKey));
    moodDescLabel_->setText(moodObject_->moodDesc);
    const gfx::Size size = frame().size;
    const double side = std::max(0.0, std::min(size.width - 10, size.height - 25));
    moodImageView_->setTransform(gfx::AffineTransform::identity());
    moodImageView_->setFrame({(size.width - side) / 2 + 5, 5, side, side});
    moodDescLabel_->setFrame({0, moodImageView_->frame().maxY() + 5, size.width, 15});
}

// ---- MoodsCollectionViewCell

MoodsCollectionViewCell::MoodsCollectionViewCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    for (int i = 0; i < kMoodsPerPage; ++i) {
        moodViews_.push_back(MoodView::create());
    }
}

void MoodsCollectionViewCell::attachMoodViews() {
    if (attached_) return;
    attached_ = true;
    for (const auto& mood : moodViews_) addSubview(mood);
}

void MoodsCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    attachMoodViews();
}

void MoodsCollectionViewCell::setMoods(const std::vector<std::shared_ptr<QVMoodObject>>& moods) {
    attachMoodViews();
    const double width = bounds().size.width;
    const double height = bounds().size.height;
    const std::size_t count = std::min<std::size_t>(moods.size(), kMoodsPerPage);
    for (std::size_t i = 0; i < moodViews_.size(); ++i) {
        auto& view = *moodViews_[i];
        if (i >= count) {
            view.setFrame({});
            continue;
        }
        const double w = width / 4;
        const double h = (height - 30) / 2;
        view.setFrame({w * static_cast<double>(i % 4), 15 + h * static_cast<double>(i / 4), w, h});
        view.setMoodObject(moods[i]);
    }
}

void MoodsCollectionViewCell::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    if (auto* mood = moodViewOf(touches)) {
        scaleImage(*mood, 0.6, 0.1);
        return;
    }
    ui::CollectionViewCell::touchesBegan(touches, event);
}

void MoodsCollectionViewCell::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    if (auto* mood = moodViewOf(touches)) {
        // A second tap of a double tap selects nothing.
        if (touches.front()->tapCount() == 1) {
            if (auto delegate = cellDelegate()) delegate->requestToSelectMood(mood->moodObject());
        }
        scaleImage(*mood, 1, 0.2);
        return;
    }
    ui::CollectionViewCell::touchesEnded(touches, event);
}

void MoodsCollectionViewCell::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    if (auto* mood = moodViewOf(touches)) {
        scaleImage(*mood, 1, 0.2);
        return;
    }
    ui::CollectionViewCell::touchesCancelled(touches, event);
}

// ---- QVMoodsSelectView

std::shared_ptr<QVMoodsSelectView> QVMoodsSelectView::create() {
    auto panel = std::make_shared<QVMoodsSelectView>();
    panel->build();
    return panel;
}

QVMoodsSelectView::QVMoodsSelectView() {
    setBackgroundColor(gfx::Color::whiteColor().withAlpha(0.9));
    setShadowOpacity(0.25);
    setShadowColor(gfx::Color::blackColor());
}

void QVMoodsSelectView::build() {
    flowLayout_ = std::make_shared<ui::CollectionViewFlowLayout>();
    flowLayout_->scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    flowLayout_->itemSize = {DeviceQVAdd::screenSize().width, kPanelHeight};
    flowLayout_->minimumLineSpacing = 0;
    flowLayout_->minimumInteritemSpacing = 0;
    collectionView_ = ui::CollectionView::create({}, flowLayout_);
    collectionView_->setBackgroundColor(gfx::Color::clearColor());
    auto self = std::static_pointer_cast<QVMoodsSelectView>(sharedView());
    collectionView_->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    collectionView_->setPagingEnabled(true);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->registerCellClass<MoodsCollectionViewCell>("moods");
    addSubview(collectionView_);
}

void QVMoodsSelectView::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    if (collectionView_) collectionView_->setFrame(bounds());
}

void QVMoodsSelectView::setMoodsArray(std::vector<std::shared_ptr<QVMoodObject>> moods) {
    moods_ = std::move(moods);
    if (collectionView_) collectionView_->reloadData();
}

int QVMoodsSelectView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>((moods_.size() + kMoodsPerPage - 1) / kMoodsPerPage);
}

std::shared_ptr<ui::CollectionViewCell> QVMoodsSelectView::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                  const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<MoodsCollectionViewCell>(view.dequeueReusableCell("moods", indexPath));
    if (!cell) return std::make_shared<MoodsCollectionViewCell>();
    const std::size_t first = static_cast<std::size_t>(indexPath.item()) * kMoodsPerPage;
    const std::size_t last = std::min(moods_.size(), first + kMoodsPerPage);
    std::vector<std::shared_ptr<QVMoodObject>> page;
    if (first < last) page.assign(moods_.begin() + static_cast<std::ptrdiff_t>(first), moods_.begin() + static_cast<std::ptrdiff_t>(last));
    cell->setMoods(page);
    cell->setCellDelegate(moodSelectDelegate_);
    return cell;
}
