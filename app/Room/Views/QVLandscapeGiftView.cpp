#include "app/Room/Views/QVLandscapeGiftView.h"

#include "app/BaseUI/QVScrollView.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/GiftCounts.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/QVGiftNumberView.h"
#include "app/Room/Views/QVLandscapeCountPages.h"
#include "app/Room/Views/QVLandscapeGiftBottomView.h"
#include "app/Room/Views/QVLandscapeGiftCells.h"
#include "app/Room/Views/QVLandscapeGiftContainerView.h"
#include "app/Room/Views/QVLandscapeGiftRefreshView.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/AttachedValues.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/Touch.h"

namespace {

// The key of a flight source's in-flight flag.
const char kInFlightKey = 0;

std::string panelText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// The arrow tip's picture: a black box with a notch pointing down at the avatar.
std::shared_ptr<gfx::Image> arrowTipImage() {
    static const auto image = ImageQVAdd::imageWithSize({250, 30}, [](gfx::Context& context) {
        context.setFillColor(gfx::Color::blackColor());
        context.fillRoundedRect({0, 0, 250, 26}, 2.5);
        gfx::Path notch;
        notch.moveTo({121, 26});
        notch.lineTo({125, 30});
        notch.lineTo({129, 26});
        notch.closePath();
        context.fillPath(notch);
    });
    return image;
}

} // namespace

std::shared_ptr<GiftSegmentInfo> QVLandscapeGiftView::defaultCount() {
    static const auto entry = GiftSegmentInfo::initWithName(gift_counts::kSingleName, 1);
    return entry;
}

bool QVLandscapeGiftView::isInFlight(const ui::View& source) {
    auto flag = base::attachedValueAs<base::String>(source, &kInFlightKey);
    return flag && flag->utf8() == "1";
}

std::shared_ptr<QVLandscapeGiftView> QVLandscapeGiftView::initWithFrame(const gfx::Rect& frame, bool isLiveHouse) {
    auto panel = std::make_shared<QVLandscapeGiftView>(frame, isLiveHouse);
    panel->initialViews();
    return panel;
}

QVLandscapeGiftView::QVLandscapeGiftView(const gfx::Rect& frame, bool isLiveHouse)
    : ui::View(frame), isLiveHouse_(isLiveHouse) {
    setBackgroundColor(gfx::Color::clearColor());
}

std::shared_ptr<QVLandscapeGiftView> QVLandscapeGiftView::sharedPanel() {
    return std::static_pointer_cast<QVLandscapeGiftView>(sharedView());
}

double QVLandscapeGiftView::pageHeight() const { return 100 * gift_panel::layoutScale(); }

void QVLandscapeGiftView::initialViews() {
    const double w = bounds().width();
    const double h = bounds().height();
    const double g = pageHeight();
    const double bar = QVLandscapeGiftBottomView::kHeight;
    contentView_ = ui::View::create({0, h - (g + bar), w, g + bar});
    contentView_->setBackgroundColor(gfx::Color::clearColor());
    addSubview(contentView_);
    scrollView_ = QVScrollView::create({0, 0, w, g});
    scrollView_->setBackgroundColor(gift_panel::hex(0xF7F7F7));
    scrollView_->setAlpha(1);
    scrollView_->setScrollEnabled(false);
    scrollView_->setPagingEnabled(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBounces(false);
    scrollView_->setContentSize({2 * w, h});
    contentView_->addSubview(scrollView_);
    initialGiftView();
    initialAnchorView();
    initialCountView();
    initialBottomView();
    initialNumberView();

    arrowToastImageView_ = ui::ImageView::create(arrowTipImage());
    arrowToastImageView_->setFrame({0, 0, 250, 30});
    auto tip = ui::Label::create({0, 0, 250, 26});
    tip->setText(kArrowTipText);
    tip->setFont(gift_panel::systemFont(10));
    tip->setTextColor(gfx::Color::whiteColor());
    tip->setTextAlignment(ui::TextAlignment::Center);
    tip->setBackgroundColor(gfx::Color::clearColor());
    arrowToastImageView_->addSubview(tip);
    const auto& avatar = bottomView_->anchorImageView();
    const gfx::Rect spot = avatar->superview()->convertRectToView(avatar->frame(), this);
    arrowToastImageView_->setCenter({spot.midX(), spot.minY() - 15});
    arrowToastImageView_->setHidden(true);
    arrowToastImageView_->setUserInteractionEnabled(false);
    addSubview(arrowToastImageView_);

    refreshView_ = QVLandscapeGiftRefreshView::initWithFrame({0, h - bar - g, w, g + bar});
    addSubview(refreshView_);
}

void QVLandscapeGiftView::initialGiftView() {
    giftContainerView_ = QVLandscapeGiftContainerView::initWithFrame({0, 0, bounds().width(), pageHeight()},
                                                                     catalogId_, isLiveHouse_, packs_);
    std::weak_ptr<QVLandscapeGiftView> weak = sharedPanel();
    giftContainerView_->selectBlock = [weak](const std::shared_ptr<ui::ImageView>& imageView,
                                             const base::ObjectPtr& item) {
        auto panel = weak.lock();
        if (!panel) return;
        panel->currentObject_ = item;
        panel->playAction(imageView, panel->bottomView_->giftImageView());
    };
    giftContainerView_->defaultSelectBlock = [weak](const std::shared_ptr<GiftObject>& gift) {
        auto panel = weak.lock();
        if (!panel) return;
        panel->currentObject_ = gift;
        panel->updateBottomInfos(defaultCount());
    };
    giftContainerView_->backBlock = [weak] {
        if (auto panel = weak.lock()) panel->scrollToPage(0);
    };
    scrollView_->addSubview(giftContainerView_);
}

void QVLandscapeGiftView::initialAnchorView() {
    anchorCollectionView_ = QVLandscapeAnchorCollectionView::initWithFrame({0, 0, bounds().width(), pageHeight()});
    std::weak_ptr<QVLandscapeGiftView> weak = sharedPanel();
    anchorCollectionView_->selectBlock = [weak](QVLandscapeCollectionViewCell& cell) {
        auto panel = weak.lock();
        auto anchor = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(cell.object());
        if (panel && anchor) panel->chooseAnchor(anchor, cell.animationImageView());
    };
    scrollView_->addSubview(anchorCollectionView_);
}

void QVLandscapeGiftView::initialCountView() {
    countCollectionView_ = QVLandscapeCountCollectionView::initWithFrame({0, 0, bounds().width(), pageHeight()});
    std::weak_ptr<QVLandscapeGiftView> weak = sharedPanel();
    countCollectionView_->backBlock = [weak](const base::ObjectPtr&) {
        if (auto panel = weak.lock()) panel->scrollToPage(1);
    };
    countCollectionView_->selectBlock = [weak](const std::shared_ptr<GiftSegmentInfo>& entry, bool typed) {
        auto panel = weak.lock();
        if (!panel) return;
        if (typed)
            panel->showCustomKeyBoard();
        else
            panel->updateBottomInfos(entry);
    };
    scrollView_->addSubview(countCollectionView_);
}

void QVLandscapeGiftView::initialBottomView() {
    bottomView_ = QVLandscapeGiftBottomView::initWithFrame(
        {0, pageHeight(), bounds().width(), QVLandscapeGiftBottomView::kHeight});
    std::weak_ptr<QVLandscapeGiftView> weak = sharedPanel();
    bottomView_->keyboardBlock = [weak] {
        auto panel = weak.lock();
        if (!panel || !panel->currentObject_) return;
        if (panel->currentGiftType_ == 2)
            panel->showCustomKeyBoard();
        else
            panel->showCountView();
    };
    bottomView_->sendGiftBlock = [weak](std::int64_t count) {
        if (auto panel = weak.lock()) panel->sendGift(count);
    };
    bottomView_->clickImageBlock = [weak](std::int64_t index) {
        // The gift picture shows the gift page, the avatar the recipient page.
        if (auto panel = weak.lock()) panel->scrollToPage(index ^ 1);
    };
    contentView_->addSubview(bottomView_);
}

void QVLandscapeGiftView::initialNumberView() {
    numberView_ = QVGiftNumberView::initWithFrame({0, bounds().height(), bounds().width(), 45});
    std::weak_ptr<QVLandscapeGiftView> weak = sharedPanel();
    numberView_->saveActionBlock = [weak](std::int64_t typed) {
        auto panel = weak.lock();
        if (!panel) return;
        // A typed count equal to an entry shows that entry's name.
        for (const auto& entry : panel->countCollectionView_->dataArray())
            if (entry->number == typed) {
                panel->updateBottomInfos(entry);
                return;
            }
        auto entry = std::make_shared<GiftSegmentInfo>();
        entry->number = typed;
        panel->updateBottomInfos(entry);
    };
    addSubview(numberView_);
}

// ---- configuration

void QVLandscapeGiftView::setCanMultiSendGift(bool multi) {
    canMultiSendGift_ = multi;
    bottomView_->setCanMultiSendGift(multi);
    refreshView_->setCanMultiSendGift(multi);
    giftContainerView_->setCanMultiSendGift(multi);
}

void QVLandscapeGiftView::setIsLoading(bool loading) {
    isLoading_ = loading;
    refreshView_->setIsLoading(loading);
}

void QVLandscapeGiftView::setCatalogId(const std::string& key) {
    if (key == catalogId_) return;
    catalogId_ = key;
    giftContainerView_->setCatalogId(key);
}

void QVLandscapeGiftView::setPacks(std::vector<std::shared_ptr<QVUserPackObject>> packs) {
    packs_ = std::move(packs);
    giftContainerView_->setPacks(packs_);
    updateBottomInfos(nullptr);
}

void QVLandscapeGiftView::setAnchors(std::vector<std::shared_ptr<QVAudienceAnchorRankShowItem>> anchors) {
    anchors_ = std::move(anchors);
    anchorCollectionView_->setDataArray(anchors_);
}

void QVLandscapeGiftView::setChargeBlock(std::function<void()> block) {
    chargeBlock_ = std::move(block);
    bottomView_->rechageBlock = chargeBlock_;
    refreshView_->bottomView()->rechageBlock = chargeBlock_;
}

void QVLandscapeGiftView::setRefreshBlock(std::function<void()> block) {
    refreshBlock_ = std::move(block);
    refreshView_->refreshBlock = refreshBlock_;
}

// ---- pages

void QVLandscapeGiftView::reloadData() {
    currentObject_ = nullptr;
    refreshView_->setHidden(true);
    giftContainerView_->reloadData();
    const double w = bounds().width();
    const bool multi = hasMulitiSendGift();
    scrollView_->setContentSize({(multi ? 3 : 2) * w, bounds().height()});
    anchorCollectionView_->setHidden(!multi);
    if (multi) anchorCollectionView_->setFrame({0, 0, w, pageHeight()});
    giftContainerView_->setFrame({multi ? w : 0, 0, w, pageHeight()});
    countCollectionView_->setFrame({multi ? 2 * w : w, 0, w, pageHeight()});
    arrowToastImageView_->setHidden(!multi);
    if (multi) anchorCollectionView_->reloadData();
    scrollToPage(multi ? 0 : 1);
}

void QVLandscapeGiftView::scrollToPage(std::int64_t page) {
    if (page == currentGiftType_) return;
    currentGiftType_ = page;
    bottomView_->setSelected(page);
    const double w = bounds().width();
    const bool multi = hasMulitiSendGift();
    if (page == 0)
        scrollView_->setContentOffset({0, 0}, true);
    else if (page == 1)
        scrollView_->setContentOffset({multi ? w : 0, 0}, true);
    else if (page == 2)
        scrollView_->setContentOffset({multi ? 2 * w : w, 0}, true);
}

void QVLandscapeGiftView::chooseAnchor(const std::shared_ptr<QVAudienceAnchorRankShowItem>& anchor,
                                       const std::shared_ptr<ui::ImageView>& avatar) {
    playAction(avatar, bottomView_->anchorImageView());
    anchorItem_ = anchor;
    if (!currentObject_) giftContainerView_->setDefaultSelected();
    if (!arrowToastImageView_->hidden()) {
        std::weak_ptr<ui::ImageView> tip = arrowToastImageView_;
        ui::View::animate(0.2, [tip] {
            if (auto view = tip.lock()) view->setHidden(true);
        });
    }
}

std::shared_ptr<GiftObject> QVLandscapeGiftView::getGiftObject() const {
    if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(currentObject_)) return pack->gift;
    return std::dynamic_pointer_cast<GiftObject>(currentObject_);
}

void QVLandscapeGiftView::showCountView() {
    auto gift = getGiftObject();
    if (!currentObject_ || !gift) return;
    std::vector<std::shared_ptr<GiftSegmentInfo>> entries;
    if (auto list = GiftCacheManager::shareInstance().getGiftsSegmentInfoArray(panelText(gift->groupID)))
        for (std::size_t i = 0; i < list->count(); ++i)
            if (auto entry = std::dynamic_pointer_cast<GiftSegmentInfo>(list->objectAtIndex(i))) entries.push_back(entry);
    if (!entries.empty() && customGiftNumber_ >= 1)
        entries.push_back(GiftSegmentInfo::initWithName(gift_counts::kRoomCountName, customGiftNumber_));
    if (entries.empty()) entries.push_back(defaultCount());
    entries.push_back(GiftSegmentInfo::initWithName(gift_counts::kCustomName, gift_counts::kCustomNumber));
    countCollectionView_->setDataArray(std::move(entries));
    countCollectionView_->reloadData();
    scrollToPage(2);
    updateBottomInfos(defaultCount());
}

void QVLandscapeGiftView::showCustomKeyBoard() {
    const auto& field = numberView_->countTextFiled();
    if (!field->isFirstResponder()) field->becomeFirstResponder();
    auto gift = getGiftObject();
    // Capped from a fixed amount, not from the balance.
    numberView_->setMaxInputNumber(ToolsHelper::getGiftInputMaxNumber(gift ? gift->giftPrice : 0, kTypedCountCoins));
    if (gift) numberView_->showImageByUrl(panelText(gift->giftLargeImageUrl));
}

void QVLandscapeGiftView::updateBottomInfos(const std::shared_ptr<GiftSegmentInfo>& entry) {
    if (!currentObject_) {
        bottomView_->updateCoins();
        return;
    }
    auto gift = getGiftObject();
    if (entry && gift) {
        std::optional<std::string> name;
        if (entry->name) name = entry->name->utf8();
        bottomView_->showBottomInfo(panelText(gift->giftLargeImageUrl), entry->number, name,
                                    static_cast<double>(gift->giftPrice));
    }
    if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(currentObject_))
        bottomView_->updateBottomInfoByPacket(pack->count, gift ? panelText(gift->giftName) : std::string());
    else
        bottomView_->updateCoins();
}

void QVLandscapeGiftView::sendGift(std::int64_t count) {
    if (!currentObject_) return;
    auto gift = getGiftObject();
    std::string recipient;
    if (hasMulitiSendGift()) {
        if (!anchorItem_ || !anchorItem_->anchorId) return;
        recipient = anchorItem_->anchorId->utf8();
    } else {
        if (anchorId_.empty()) return;
        recipient = anchorId_;
    }
    const std::string name = gift ? panelText(gift->giftName) : std::string();
    auto pack = std::dynamic_pointer_cast<QVUserPackObject>(currentObject_);
    if (pack && sendPacketBlock_) {
        sendPacketBlock_(name, panelText(pack->gid), count, recipient);
        return;
    }
    // A packet item without its own block goes out as its gift.
    if (sendPresentBlock_ && gift) sendPresentBlock_(name, panelText(gift->giftId), count, recipient);
}

// ---- the flight into the bar

void QVLandscapeGiftView::playAction(const std::shared_ptr<ui::ImageView>& from, const std::shared_ptr<ui::View>& to) {
    if (!from || !to || isInFlight(*from)) return;
    base::setAttachedValue(*from, &kInFlightKey, base::String::make("1"));
    const gfx::Point start = from->superview() ? from->superview()->convertPointToView(from->center(), this)
                                               : from->center();
    auto copy = ui::ImageView::create(from->image());
    copy->setFrame({0, 0, from->bounds().width(), from->bounds().height()});
    copy->setCornerRadius(from->bounds().width() / 2);
    copy->setClipsToBounds(true);
    copy->setCenter(start);
    copy->setUserInteractionEnabled(false);
    fromViews_.push_back(copy);
    fromImageViews_.push_back(from);
    addSubview(copy);

    const gfx::Point end = to->superview() ? to->superview()->convertPointToView(to->center(), this) : to->center();
    gfx::Path path;
    path.moveTo(start);
    path.quadCurveTo(end, {end.x, start.y - 100});
    auto position = ui::KeyframeAnimation::create("position");
    position->path = path;
    auto scale = ui::BasicAnimation::create("transform.scale");
    scale->fromValue = 2.0;
    scale->toValue = 1.0;
    auto group = ui::AnimationGroup::create();
    group->animations = {position, scale};
    group->beginTime = 0;
    group->duration = kFlightSeconds;
    group->timingFunction = ui::TimingFunction::withControlPoints(0.63, 0.05, 0.33, 0.96);
    group->fillMode = ui::FillMode::Forwards;
    group->removedOnCompletion = true;
    group->autoreverses = false;
    std::weak_ptr<QVLandscapeGiftView> weak = sharedPanel();
    group->completion = [weak](bool finished) {
        if (auto panel = weak.lock()) panel->animationDidStop(finished);
    };
    copy->addAnimation(*group, "jump");
}

void QVLandscapeGiftView::animationDidStop(bool finished) {
    if (!finished) return;
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    // The first flight to end takes every copy away.
    for (const auto& copy : fromViews_) copy->removeFromSuperview();
    fromViews_.clear();
    ui::Transaction::commit();
    if (currentGiftType_ != 0) {
        showCountView();
    } else {
        scrollToPage(1);
        if (anchorItem_) bottomView_->setAnchorImageUrl(panelText(anchorItem_->faceUrl));
    }
    std::weak_ptr<QVLandscapeGiftView> weak = sharedPanel();
    base::Timer::scheduled(base::fromSeconds(kFlagResetSeconds), false, [weak](base::Timer&) {
        auto panel = weak.lock();
        if (!panel) return;
        for (const auto& source : panel->fromImageViews_)
            base::setAttachedValue(*source, &kInFlightKey, base::String::make("0"));
        panel->fromImageViews_.clear();
    });
}

// ---- touches above the strip

void QVLandscapeGiftView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    if (touches.empty() || !touches.front()) return ui::View::touchesBegan(touches, event);
    const gfx::Point at = touches.front()->locationInView(this);
    if (contentView_->frame().contains(at)) return;
    if (numberView_->frame().minY() >= bounds().height()) {
        if (currentGiftType_ == 2) scrollToPage(1);
        if (auto block = closeBlock_) block();
        return;
    }
    endEditing(true);
}
