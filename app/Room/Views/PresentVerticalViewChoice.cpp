// The portrait gift panel: choosing an item, its flight into the send bar,
// the count (count card or typed), and the send bar's texts and state.
#include <algorithm>

#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Room/Views/GiftCounts.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "app/Room/Views/PresentCell.h"
#include "app/Room/Views/PresentVerticalView.h"
#include "app/Room/Views/QVPresentTextField.h"
#include "app/Tools/Category/ImageViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/String.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

using gift_panel::hex;

namespace {

std::string choiceText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::int64_t choiceCoins() {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->coins() : 0;
}

} // namespace

void PresentVerticalView::didSelectPresentCell(PresentCollectionContentView&, PresentCell& cell,
                                               const ui::IndexPath& indexPath, const base::ObjectPtr& item) {
    currentType_ = cell.type();
    auto anchor = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(item);
    if (anchor) {
        isSelectAnchor_ = true;
        currentMultiActorItem_ = anchor;
    } else {
        currentCellObj_ = item;
    }
    const std::int64_t row = indexPath.item();
    if (canMultiPresent_ && activeTabIndex_ > 0) {
        if (lastSelectPage_ != 0) clearMark(static_cast<std::size_t>(lastSelectPage_), lastIndexRow_);
        lastIndexRow_ = row;
        lastSelectPage_ = static_cast<std::int64_t>(activeTabIndex_);
        hideMultiPopType(0);
    } else if (canMultiPresent_) {
        clearMark(activeTabIndex_, lastAnchorRow_);
        lastAnchorRow_ = row;
        hideMultiPopType(1);
    } else {
        clearMark(static_cast<std::size_t>(std::max<std::int64_t>(lastSelectPage_, 0)), lastIndexRow_);
        lastIndexRow_ = row;
        lastSelectPage_ = static_cast<std::int64_t>(activeTabIndex_);
        hideMultiPopType(0);
    }
    // The mark lives on the item, so reused cells show it.
    if (anchor) anchor->isSelect = true;
    else if (auto gift = std::dynamic_pointer_cast<GiftObject>(item)) gift->isSelect = true;
    else if (auto packet = std::dynamic_pointer_cast<GiftRedPacketObject>(item)) packet->isSelect = true;
    else if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(item)) pack->isSelect = true;
    if (activeTabIndex_ < contentViews_.size()) contentViews_[activeTabIndex_]->reloadItems({indexPath});
    if (cell.type() != PresentCollectionContentView::kTypeAnchors) sendPresentCount_ = 1;
    baseTextFieldView_->setUserInteractionEnabled(true);
    showFloatTooBar(nullptr);
    updateToolbar();
    showPresentDropAnimation(cell);
}

void PresentVerticalView::clearMark(std::size_t page, std::int64_t row) {
    if (page >= contentViews_.size() || row < 0) return;
    auto& view = contentViews_[page];
    if (view->showEmptyTip() || static_cast<std::size_t>(row) >= view->dataArray().size()) return;
    const auto& item = view->dataArray()[static_cast<std::size_t>(row)];
    if (auto anchor = std::dynamic_pointer_cast<QVAudienceAnchorRankShowItem>(item)) anchor->isSelect = false;
    else if (auto gift = std::dynamic_pointer_cast<GiftObject>(item)) gift->isSelect = false;
    else if (auto packet = std::dynamic_pointer_cast<GiftRedPacketObject>(item)) packet->isSelect = false;
    else if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(item)) pack->isSelect = false;
    view->reloadItems({ui::IndexPath::forItem(static_cast<int>(row), 0)});
}

void PresentVerticalView::showPresentDropAnimation(PresentCell& cell) {
    auto host = suViewOfOwner();
    const bool isAnchor = cell.type() == PresentCollectionContentView::kTypeAnchors;
    std::shared_ptr<ui::ImageView> source = isAnchor ? std::static_pointer_cast<ui::ImageView>(cell.border())
                                                     : std::static_pointer_cast<ui::ImageView>(cell.icon());
    selectImage_ = source->image();
    if (!host) return;
    if (transitionLayer_) transitionLayer_->removeFromSuperview();
    if (!transitionLayer_) transitionLayer_ = ui::View::create();
    const gfx::Rect start = source->convertRectToView(source->bounds(), host.get());
    ui::Transaction::begin();
    ui::Transaction::setDisableActions(true);
    transitionLayer_->removeAllAnimations();
    transitionLayer_->setAlpha(1);
    transitionLayer_->setContents(selectImage_);
    transitionLayer_->setContentMode(ui::ContentMode::ScaleAspectFit);
    transitionLayer_->setTransform(gfx::AffineTransform::identity());
    transitionLayer_->setFrame(start);
    transitionLayer_->setCornerRadius(start.height() / 2);
    transitionLayer_->setClipsToBounds(true);
    transitionLayer_->setUserInteractionEnabled(false);
    host->addSubview(transitionLayer_);
    ui::Transaction::commit();

    auto target = isAnchor && avartarImView_ ? std::static_pointer_cast<ui::View>(avartarImView_)
                                             : std::static_pointer_cast<ui::View>(selectImView_);
    const gfx::Point end = floatToolBarView_->convertPointToView(target->center(), host.get());
    const gfx::Point from = transitionLayer_->center();
    gfx::Point control{end.x, from.y - 80};
    if (!(end.x > from.x)) control.x += (from.x - end.x) * 2 / 3;
    gfx::Path path;
    path.moveTo(from);
    path.quadCurveTo(end, control);

    auto position = ui::KeyframeAnimation::create("position");
    position->path = path;
    position->removedOnCompletion = true;
    auto scale = ui::BasicAnimation::create("transform.scale");
    scale->fromValue = isAnchor ? 1.3 : 1.6;
    scale->toValue = isAnchor ? 0.4776119 : 0.5777778;
    auto group = ui::AnimationGroup::create();
    group->animations = {position, scale};
    group->duration = kFlightSeconds;
    group->timingFunction = ui::TimingFunction::withControlPoints(0.73, 0.24, 0.98, 0.72);
    group->fillMode = ui::FillMode::Forwards;
    group->removedOnCompletion = false;
    group->autoreverses = false;
    auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
    group->completion = [weak](bool finished) {
        if (auto panel = weak.lock()) panel->animationDidStop(finished);
    };
    transitionLayer_->addAnimation(*group, "opacity");
}

void PresentVerticalView::animationDidStop(bool finished) {
    if (!finished) return;
    if (currentType_ == PresentCollectionContentView::kTypeAnchors) {
        if (avartarImView_) ImageViewQVAdd::setImageWithContentMode(*avartarImView_, selectImage_);
        setActiveTabIndex(1);
        handleTabSwitchScrollAnimated(true);
    } else {
        selectImViewInner_->setImage(selectImage_);
        selectImView_->setImage(nullptr);
        if (auto packet = std::dynamic_pointer_cast<GiftRedPacketObject>(currentCellObj_))
            presentCountField_->setText(gift_counts::redPacketParts(packet->num));
        else
            presentCountField_->setText(gift_counts::countWithName(1, gift_counts::kSingleName));
    }
    if (transitionLayer_) {
        transitionLayer_->removeAllAnimations();
        transitionLayer_->removeFromSuperview();
        transitionLayer_ = nullptr;
    }
}

void PresentVerticalView::clickTextFieldAction() {
    if (!currentCellObj_ || std::dynamic_pointer_cast<GiftRedPacketObject>(currentCellObj_)) return;
    auto pack = std::dynamic_pointer_cast<QVUserPackObject>(currentCellObj_);
    auto gift = getGiftObject(currentCellObj_);
    std::vector<base::ObjectPtr> choices;
    if (gift && gift->groupID) {
        if (auto list = GiftCacheManager::shareInstance().getGiftsSegmentInfoArray(gift->groupID->utf8()))
            for (std::size_t i = 0; i < list->count(); ++i) choices.push_back(list->objectAtIndex(i));
    }
    if (choices.empty()) {
        choices.push_back(GiftSegmentInfo::initWithName(gift_counts::kSingleName, 1));
    } else if (customGiftNumber_ > 0) {
        choices.push_back(GiftSegmentInfo::initWithName(gift_counts::kRoomCountName, customGiftNumber_));
    }
    choices.push_back(GiftSegmentInfo::initWithName(gift_counts::kCustomName, gift_counts::kCustomNumber));
    configCountDic_.clear();
    for (const auto& choice : choices) {
        auto info = std::static_pointer_cast<GiftSegmentInfo>(choice);
        if (info->number != gift_counts::kCustomNumber)
            configCountDic_[std::to_string(info->number)] = choiceText(info->name);
    }
    const bool showDesc = pack && pack->desc && !pack->desc->utf8().empty();
    const double height = QVCountCardView::heightFor(choices.size(), showDesc);
    presentCountCardView_ = QVCountCardView::initWithFrame({0, 0, screen().width, height}, showDesc);
    presentCountCardView_->setDelegate(std::static_pointer_cast<PresentVerticalView>(sharedView()));
    auto owner = presentDelegate();
    presentCountCardView_->setIsLiveHouse(owner ? owner->isLiveHouse() : isLiveHouse_);
    presentCountCardView_->setSegmentInfoArray(choices);
    if (showDesc) presentCountCardView_->setDesc(pack->desc->utf8());
    presentPopView_ = CountCardPopView::initWithContentView(presentCountCardView_);
    presentPopView_->setDelegate(std::static_pointer_cast<PresentVerticalView>(sharedView()));
    presentPopView_->setBackgroundColor(gfx::Color::whiteColor());
    auto host = superview();
    presentPopView_->popFromRect(floatToolBarView_->frame(), host, true);
    forcusTextField(true);
}

void PresentVerticalView::didSelectCountCardCell(const std::shared_ptr<GiftSegmentInfo>&) {
    currentCountCellObj_ = presentCountCardView_ ? presentCountCardView_->currentSegmentInfo() : nullptr;
    if (presentPopView_) presentPopView_->dismiss();
    if (!currentCountCellObj_) return;
    sendPresentCount_ = currentCountCellObj_->number;
    if (sendPresentCount_ == gift_counts::kCustomNumber) {
        presentCountField_->setEnabled(true);
        presentCountField_->becomeFirstResponder();
    } else {
        presentCountField_->setText(gift_counts::countWithName(sendPresentCount_, choiceText(currentCountCellObj_->name)));
        forcusTextField(false);
    }
    updateToolbar();
}

void PresentVerticalView::dismissPop() { forcusTextField(false); }

void PresentVerticalView::forcusTextField(bool focus) {
    baseTextFieldView_->setBorderWidth(focus ? 1 : 0);
    baseTextFieldView_->setBorderColor(focus ? hex(0xffcb17) : gfx::Color::clearColor());
}

bool PresentVerticalView::textFieldShouldBeginEditing(ui::TextField&) {
    upKeyBoardOption();
    return true;
}

void PresentVerticalView::textFieldDidEndEditing(ui::TextField&) {
    downKeyBoardOption();
    forcusTextField(false);
}

bool PresentVerticalView::shouldChangeCharactersInRange(ui::TextField&, base::Range, const std::string& replacement) {
    return std::all_of(replacement.begin(), replacement.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void PresentVerticalView::upKeyBoardOption() {
    keyBoardShow_ = true;
    purchaseButton_->setTitle(kDoneTitle);
    purchaseBtnTitle_ = kDoneTitle;
    presentCountField_->setKeyboardType(ui::KeyboardType::NumberPad);
    presentCountField_->setEnabled(true);
    presentCountField_->setTextAlignment(ui::TextAlignment::Left);
    auto gift = getGiftObject(currentCellObj_);
    kMaxInputNumber_ = ToolsHelper::getGiftInputMaxNumber(gift ? gift->giftPrice : 0, gift_counts::kMaxCoins);
    presentCountField_->setPlaceholder("最多可赠送" + std::to_string(kMaxInputNumber_));
    presentCountField_->setText("");
    sendPresentCount_ = 0;
    updateToolbar();
    maskKeyboard();
}

void PresentVerticalView::maskKeyboard() {
    if (!maskingView_) {
        maskingView_ = ui::View::create({0, kHeaderHeight, screen().width, bounds().height() - kHeaderHeight});
        maskingView_->setBackgroundColor(gfx::Color::clearColor());
        auto weak = std::weak_ptr<PresentVerticalView>(sharedPanel());
        auto hide = [weak](ui::GestureRecognizer& r) {
            auto panel = weak.lock();
            if (panel && r.state() == ui::GestureRecognizerState::Ended) panel->hideKeyBoard();
        };
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler(hide);
        maskingView_->addGestureRecognizer(tap);
        for (auto direction : {ui::SwipeDirection::Up | ui::SwipeDirection::Down,
                               ui::SwipeDirection::Left | ui::SwipeDirection::Right}) {
            auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
            swipe->setDirection(direction);
            swipe->addHandler(hide);
            maskingView_->addGestureRecognizer(swipe);
        }
    }
    addSubview(maskingView_);
}

void PresentVerticalView::didReceiveTextDidChangeNotification() {
    // Only the viewer's typing counts, not the texts the panel sets.
    if (!presentCountField_->isEditing()) return;
    const std::int64_t value = gift_counts::leadingValue(presentCountField_->text());
    if (value < 1) {
        presentCountField_->setText("");
        sendPresentCount_ = 0;
    } else if (value > kMaxInputNumber_) {
        presentCountField_->setText(std::to_string(kMaxInputNumber_));
        sendPresentCount_ = kMaxInputNumber_;
    } else {
        sendPresentCount_ = value;
    }
    updateToolbar();
}

void PresentVerticalView::downKeyBoardOption() {
    keyBoardShow_ = false;
    purchaseButton_->setTitle(kSendTitle);
    purchaseBtnTitle_ = kSendTitle;
    presentCountField_->setKeyboardType(ui::KeyboardType::Default);
    presentCountField_->setEnabled(false);
    presentCountField_->setTextAlignment(ui::TextAlignment::Center);
    const std::string digits = presentCountField_->text();
    if (digits.empty()) {
        presentCountField_->setText(gift_counts::countWithName(1, gift_counts::kSingleName));
        sendPresentCount_ = 1;
    } else {
        presentCountField_->setText("x" + digits);
    }
    matchCountSymbolOfPresent();
    updateToolbar();
    if (maskingView_) maskingView_->removeFromSuperview();
}

void PresentVerticalView::matchCountSymbolOfPresent() {
    const std::string text = presentCountField_->text();
    const std::int64_t count = gift_counts::leadingValue(text.starts_with("x") ? std::string_view(text).substr(1) : text);
    sendPresentCount_ = count;
    auto named = configCountDic_.find(std::to_string(count));
    if (named != configCountDic_.end()) presentCountField_->setText(gift_counts::countWithName(count, named->second));
}

void PresentVerticalView::undoChoice() {
    hideFloatToolBar(nullptr);
    selectImView_->setImage(gift_panel::skinImage("toolbar_gift_none"));
    selectImViewInner_->setImage(nullptr);
    presentCountField_->setText(gift_counts::countWithName(1, gift_counts::kSingleName));
    presentCountField_->setEnabled(false);
    baseTextFieldView_->setUserInteractionEnabled(false);
    currentCellObj_ = nullptr;
}

void PresentVerticalView::updateToolbar() {
    const gfx::Color normal = hex(kNormalColor);
    const gfx::Color shortage = hex(kShortColor);
    const bool typing = purchaseBtnTitle_ == kDoneTitle;
    if (auto pack = std::dynamic_pointer_cast<QVUserPackObject>(currentCellObj_)) {
        balanceLbl_->setHidden(true);
        packCountLabel_->setHidden(false);
        const auto remaining = pack->count;
        const std::string name = choiceText(pack->name);
        if (remaining > 0 && sendPresentCount_ <= static_cast<std::int64_t>(remaining)) {
            packCountLabel_->setText(name + " 剩余:" + std::to_string(remaining) + "个");
            packCountLabel_->setTextColor(normal);
            purchaseButton_->setEnabled(canMultiPresent_ ? (currentMultiActorItem_ && !typing) : true);
        } else if (remaining > 0) {
            packCountLabel_->setText(name + ": 剩余" + std::to_string(remaining) + "个(数量不足)");
            packCountLabel_->setTextColor(shortage);
            purchaseButton_->setEnabled(typing);
            if (typing) presentCountField_->setEnabled(true);
        } else {
            packCountLabel_->setText("");
            packCountLabel_->setTextColor(shortage);
            if (typing) {
                purchaseButton_->setEnabled(true);
                presentCountField_->setEnabled(true);
            } else {
                purchaseButton_->setEnabled(false);
                undoChoice();
            }
        }
        return;
    }
    balanceLbl_->setHidden(false);
    packCountLabel_->setHidden(true);
    const std::int64_t coins = choiceCoins();
    const std::string balance = ToolsHelper::shortPrice(coins);
    std::int64_t unit = -1;
    if (auto gift = std::dynamic_pointer_cast<GiftObject>(currentCellObj_)) unit = gift->giftPrice;
    else if (auto packet = std::dynamic_pointer_cast<GiftRedPacketObject>(currentCellObj_)) unit = packet->coin;
    if (unit < 0) {
        balanceLbl_->setText("余额: " + balance);
        balanceLbl_->setTextColor(normal);
        return;
    }
    // Saturating: a typed count times a price never wraps round to a small cost.
    const long double cost = static_cast<long double>(sendPresentCount_) * static_cast<long double>(unit);
    if (static_cast<long double>(coins) < cost) {
        balanceLbl_->setText("余额: " + balance + "(" + kShortText + ")");
        balanceLbl_->setTextColor(shortage);
        purchaseButton_->setEnabled(typing);
    } else {
        balanceLbl_->setText("余额: " + balance);
        balanceLbl_->setTextColor(normal);
        purchaseButton_->setEnabled(canMultiPresent_ && !typing ? currentMultiActorItem_ != nullptr : true);
    }
}
