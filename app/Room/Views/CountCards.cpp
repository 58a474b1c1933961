#include "app/Room/Views/CountCards.h"

#include <cmath>

#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/Views/CountChoiceLists.h"
#include "app/Room/Views/GiftPanelMetrics.h"

void CountChoiceCard::attachList(const std::shared_ptr<CountChoiceList>& list) {
    list_ = list;
    auto weak = std::weak_ptr<CountChoiceCard>(std::static_pointer_cast<CountChoiceCard>(sharedView()));
    list_->setSelectBlock([weak](ui::CollectionViewCell&, const base::ObjectPtr& choice) {
        if (auto card = weak.lock()) card->didSelectCountCardCell(choice);
    });
    addSubview(list_);
}

void CountChoiceCard::setSegmentInfoArray(const std::optional<std::vector<base::ObjectPtr>>& choices) {
    if (choices) segmentInfoArray_ = *choices;
    if (!list_) return;
    list_->setDataArray(segmentInfoArray_);
    list_->reloadData();
}

void CountChoiceCard::setDesc(const std::string& text) {
    desc_ = text;
    if (list_) list_->setPacketDescText(text);
}

void CountChoiceCard::didSelectCountCardCell(const base::ObjectPtr& choice) {
    auto info = std::dynamic_pointer_cast<GiftSegmentInfo>(choice);
    if (!info) return;
    currentSegmentInfo_ = info;
    if (auto d = delegate()) d->didSelectCountCardCell(info);
}

// ---- QVCountCardView

double QVCountCardView::heightFor(std::size_t choices, bool showDesc) {
    const auto rows = (choices + 2) / 3;
    return static_cast<double>(rows) * kRowHeight + (showDesc ? kDescHeight : 0);
}

std::shared_ptr<QVCountCardView> QVCountCardView::initWithFrame(const gfx::Rect& frame, bool showDesc) {
    auto card = std::make_shared<QVCountCardView>(frame, showDesc);
    card->build();
    return card;
}

QVCountCardView::QVCountCardView(const gfx::Rect& frame, bool showDesc) : CountChoiceCard(frame), showDesc_(showDesc) {}

void QVCountCardView::build() {
    setBackgroundColor(gfx::Color::clearColor());
    attachList(QVCountCollectionCardView::create(bounds()));
    const double w = bounds().width();
    const double top = showDesc_ ? kDescHeight : 0;
    const double height = bounds().height() - top;
    const int rows = static_cast<int>(std::floor(height / kRowHeight));
    auto line = [this](const gfx::Rect& frame) {
        auto view = ui::View::create(frame);
        view->setBackgroundColor(gift_panel::hex(0xE8E8E8));
        view->setUserInteractionEnabled(false);
        addSubview(view);
        gridLines_.push_back(view);
    };
    if (rows > 0) {
        for (int k = 0; k <= rows; ++k) line({0, k * height / rows + top - 0.25, w, kHairline});
    }
    for (int k = 1; k <= 2; ++k) line({k * w / 3 - 0.25, top, kHairline, height});
}

std::shared_ptr<QVCountCollectionCardView> QVCountCardView::collectionCardView() const {
    return std::static_pointer_cast<QVCountCollectionCardView>(list_);
}

// ---- PresentCountCardView

std::shared_ptr<PresentCountCardView> PresentCountCardView::create(const gfx::Rect& frame) {
    auto card = std::make_shared<PresentCountCardView>(frame);
    card->setBackgroundColor(gfx::Color::clearColor());
    card->attachList(PresentCollectionCardView::create(card->bounds()));
    return card;
}

std::shared_ptr<PresentCollectionCardView> PresentCountCardView::collectionCardView() const {
    return std::static_pointer_cast<PresentCollectionCardView>(list_);
}
