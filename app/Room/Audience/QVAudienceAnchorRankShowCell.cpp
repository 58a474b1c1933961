#include "app/Room/Audience/QVAudienceAnchorRankShowCell.h"

#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowModel.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVCharUtils.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

QV_REGISTER_CLASS(QVAudienceAnchorRankShowCell)

QV_AUDIENCE_CELL(QVAudienceAnchorRankShowCell, 0);

namespace {

constexpr const char* kAnchorCellReuse = "QVAudienceAnchorCollectionViewCell";
const gfx::Color kAnchorPink = gfx::Color::fromRgb(0xF0717E);
const gfx::Color kAnchorBadgeBlue = gfx::Color::fromRgb(0x1EABD1);

std::string anchorText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<ui::Label> anchorLabel(double size, const gfx::Color& color) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

// ---- One anchor

QVAudienceAnchorCollectionViewCell::QVAudienceAnchorCollectionViewCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    faceBgView_ = std::make_shared<ui::View>();
    faceBgView_->setCornerRadius(40);
    faceBgView_->setShouldRasterize(true);
    faceBgView_->setRasterizationScale(2);
    faceImageView_ = QVWebImageView::create();
    faceImageView_->setCornerRadius(38);
    faceImageView_->setClipsToBounds(true);
    faceImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    numImageView_ = std::make_shared<ui::ImageView>();
    numFirstBgView_ = std::make_shared<ui::View>();
    numFirstBgView_->setCornerRadius(11);
    numFirstBgView_->setBackgroundColor(gfx::Color::whiteColor());
    numLabel_ = anchorLabel(12, gfx::Color::whiteColor());
    numLabel_->setBackgroundColor(kAnchorBadgeBlue);
    numLabel_->setCornerRadius(9.5);
    numLabel_->setClipsToBounds(true);
    numFirstBgView_->addSubview(numLabel_);
    nameLabel_ = anchorLabel(14, gfx::Color::fromRgb(0x2D2D2D));
    desLabel_ = anchorLabel(10, gfx::Color::lightGrayColor());
    desLabel_->setNumberOfLines(2);
    desLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    priceLabel_ = anchorLabel(10, gfx::Color::blackColor());
    for (const std::shared_ptr<ui::View>& view :
         {faceBgView_, std::static_pointer_cast<ui::View>(faceImageView_), numFirstBgView_,
          std::static_pointer_cast<ui::View>(numImageView_), std::static_pointer_cast<ui::View>(nameLabel_),
          std::static_pointer_cast<ui::View>(desLabel_), std::static_pointer_cast<ui::View>(priceLabel_)})
        contentView()->addSubview(view);
}

void QVAudienceAnchorCollectionViewCell::setModel(const std::shared_ptr<QVAudienceAnchorRankShowItem>& model) {
    model_ = model;
    if (!model_) return;
    const bool medal = index >= 1 && index <= 3;
    faceBgView_->setBackgroundColor(medal ? kAnchorPink : gfx::Color::whiteColor());
    faceImageView_->setImageWithURL(anchorText(model_->faceUrl), ImageResource::imageForKey("morenFace"),
                                    ImageResource::imageForKey("morenFace"));
    numImageView_->setHidden(!medal);
    numFirstBgView_->setHidden(medal);
    if (medal) numImageView_->setImage(ImageResource::imageForKey(std::to_string(index) + "ming"));
    numLabel_->setText(std::to_string(index));
    nameLabel_->setText(anchorText(model_->anchorName));
    desLabel_->setText(anchorText(model_->anchorResume));
    priceLabel_->setText(QVCharUtils::ChangeNumberFormat(std::to_string(model_->anchorCoin)) + "星币");
    setNeedsLayout();
    layoutIfNeeded();
}

void QVAudienceAnchorCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    faceBgView_->setFrame({0, 0, 80, 80});
    faceImageView_->setFrame({2, 2, 76, 76});
    numImageView_->setFrame({60, 55, 20, 25});
    numFirstBgView_->setFrame({56, 56, 22, 22});
    numLabel_->setFrame({1.5, 1.5, 19, 19});
    nameLabel_->setFrame({});
    nameLabel_->sizeToFit();
    const gfx::Size name = nameLabel_->frame().size;
    nameLabel_->setFrame({40 - name.width / 2, faceBgView_->frame().maxY() + 8, name.width, name.height});
    desLabel_->setFrame({-5, nameLabel_->frame().maxY() + 3, 90, 25});
    priceLabel_->setFrame({});
    priceLabel_->sizeToFit();
    const double priceHeight = priceLabel_->frame().height();
    priceLabel_->setFrame({0, desLabel_->frame().maxY() + 2, 80, priceHeight});
}

// ---- The card

QVAudienceAnchorRankShowCell::QVAudienceAnchorRankShowCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : QVBaseAudienceCell(style, std::move(reuseIdentifier)), modelArr_(base::Array::make()) {
    contentView()->setBackgroundColor(gfx::Color::clearColor());
    titleView_ = std::make_shared<ui::View>();
    titleView_->setBackgroundColor(gfx::Color::whiteColor());
    leftView_ = std::make_shared<ui::View>();
    leftView_->setBackgroundColor(gfx::Color::fromRgb(0x0BABD1));
    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setFont(typeset::Font::systemFont(16));
    titleLabel_->setTextColor(gfx::Color::fromRgb(0x2D2D2D));
    titleLabel_->setBackgroundColor(gfx::Color::clearColor());
    titleView_->addSubview(leftView_);
    titleView_->addSubview(titleLabel_);
    faceItemBgView_ = std::make_shared<ui::View>();
    faceItemBgView_->setBackgroundColor(gfx::Color::clearColor());
    bottomLineView_ = std::make_shared<ui::View>();
    bottomLineView_->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    contentView()->addSubview(titleView_);
    contentView()->addSubview(faceItemBgView_);
    contentView()->addSubview(bottomLineView_);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    const double gap = (DeviceQVAdd::screenSize().width - 240) / 4;
    layout->itemSize = {QVAudienceAnchorCollectionViewCell::kItemWidth, QVAudienceAnchorCollectionViewCell::kItemHeight};
    layout->sectionInset = {10, gap, 0, gap};
    layout->minimumInteritemSpacing = gap;
    layout->minimumLineSpacing = 20;
    collectionView_ = ui::CollectionView::create({}, layout);
    collectionView_->setBackgroundColor(gfx::Color::whiteColor());
    collectionView_->setScrollEnabled(false);
    collectionView_->registerClass([] { return std::make_shared<QVAudienceAnchorCollectionViewCell>(); }, kAnchorCellReuse);
}

void QVAudienceAnchorRankShowCell::didCreate() {
    auto me = std::static_pointer_cast<QVAudienceAnchorRankShowCell>(sharedView());
    // Added once owned: a view added in the constructor would not know its superview.
    addSubview(collectionView_);
    collectionView_->setDataSource(std::weak_ptr<ui::CollectionViewDataSource>(me));
    collectionView_->setDelegate(std::weak_ptr<ui::CollectionViewDelegate>(me));
}

// The content view goes in once the cell is placed; the grid stays over it and takes the taps.
void QVAudienceAnchorRankShowCell::didMoveToSuperview() {
    QVBaseAudienceCell::didMoveToSuperview();
    if (superview()) addSubview(collectionView_);
}

void QVAudienceAnchorRankShowCell::setModels(base::ObjectPtr models) {
    auto list = base::as<base::Array>(models);
    auto board = list && list->count() > 0 ? base::as<QVAudienceAnchorRankShowModel>(list->objectAtIndex(0)) : nullptr;
    if (!board) return;
    QVBaseAudienceCell::setModels(models);
    model_ = board;
    modelArr_ = board->rank ? std::static_pointer_cast<base::Array>(board->rank) : base::Array::make();
    titleLabel_->setText(anchorText(board->title));
    collectionView_->reloadData();
    setNeedsLayout();
}

void QVAudienceAnchorRankShowCell::layoutSubviews() {
    QVBaseAudienceCell::layoutSubviews();
    if (!model_) return;
    const gfx::Rect content = contentView()->bounds();
    collectionView_->setFrame({0, 30, bounds().width(), bounds().height() - 35});
    titleView_->setFrame({0, 0, content.width(), 30});
    titleLabel_->setFrame({});
    titleLabel_->sizeToFit();
    const double titleHeight = titleLabel_->frame().height();
    titleLabel_->setFrame({10, (30 - titleHeight) / 2, content.width() - 20, titleHeight});
    leftView_->setFrame({0, titleLabel_->frame().minY() - 1, 5, titleHeight + 1});
    faceItemBgView_->setFrame({0, titleView_->frame().maxY(), content.width(), content.height() - 30});
    bottomLineView_->setFrame({0, content.height() - 5, content.width(), 5});
}

int QVAudienceAnchorRankShowCell::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(modelArr_->count());
}

std::shared_ptr<ui::CollectionViewCell> QVAudienceAnchorRankShowCell::cellForItemAtIndexPath(ui::CollectionView& view,
                                                                                            const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<QVAudienceAnchorCollectionViewCell>(view.dequeueReusableCell(kAnchorCellReuse, indexPath));
    if (!cell) cell = std::make_shared<QVAudienceAnchorCollectionViewCell>();
    const auto row = static_cast<std::size_t>(indexPath.item());
    auto item = row < modelArr_->count() ? base::as<QVAudienceAnchorRankShowItem>(modelArr_->objectAtIndex(row)) : nullptr;
    if (item) item->index = indexPath.item() + 1;
    cell->index = indexPath.item() + 1;
    cell->setModel(item);
    return cell;
}

void QVAudienceAnchorRankShowCell::didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.item());
    if (row >= modelArr_->count()) return;
    auto d = delegate.lock();
    if (!d) return;
    d->audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(modelArr_->objectAtIndex(0), modelArr_->objectAtIndex(row), row);
}

// ---- The stand-alone face

QVAudienceAnchorFaceView::QVAudienceAnchorFaceView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clearColor());
    faceBgView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, 80, 80});
    faceBgView_->setCornerRadius(40);
    faceImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{1, 1, 78, 78});
    faceImageView_->setCornerRadius(39);
    faceImageView_->setClipsToBounds(true);
    numImageView_ = std::make_shared<ui::ImageView>(gfx::Rect{65, 60, 15, 20});
    numFirstBgView_ = std::make_shared<ui::View>(gfx::Rect{60, 60, 20, 20});
    numFirstBgView_->setCornerRadius(10);
    numLabel_ = anchorLabel(12, gfx::Color::whiteColor());
    numLabel_->setFrame({1, 1, 19, 19});
    numLabel_->setBackgroundColor(kAnchorBadgeBlue);
    numFirstBgView_->addSubview(numLabel_);
    nameLabel_ = anchorLabel(14, gfx::Color::blackColor());
    desLabel_ = anchorLabel(9, gfx::Color::lightGrayColor());
    desLabel_->setNumberOfLines(2);
    desLabel_->setLineBreakMode(typeset::LineBreakMode::TruncateTail);
    priceLabel_ = anchorLabel(9, gfx::Color::blackColor());
    faceBtn_ = ui::Button::create(ui::ButtonType::Custom);
}

std::shared_ptr<QVAudienceAnchorFaceView> QVAudienceAnchorFaceView::create(const gfx::Rect& frame) {
    auto face = std::make_shared<QVAudienceAnchorFaceView>(frame);
    for (const std::shared_ptr<ui::View>& view :
         {face->faceBgView_, std::static_pointer_cast<ui::View>(face->faceImageView_), face->numFirstBgView_,
          std::static_pointer_cast<ui::View>(face->numImageView_), std::static_pointer_cast<ui::View>(face->nameLabel_),
          std::static_pointer_cast<ui::View>(face->desLabel_), std::static_pointer_cast<ui::View>(face->priceLabel_),
          std::static_pointer_cast<ui::View>(face->faceBtn_)})
        face->addSubview(view);
    return face;
}
