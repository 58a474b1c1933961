#include "app/Room/Views/QVLandscapeGiftHeaderView.h"

#include "app/Room/Gift/GiftsSectionObject.h"
#include "app/Room/Views/GiftPanelMetrics.h"
#include "platform/base/String.h"
#include "platform/ui/Button.h"

using gift_panel::hex;

std::shared_ptr<QVLandscapeGiftHeaderView> QVLandscapeGiftHeaderView::initWithFrame(
    const gfx::Rect& frame, std::vector<std::shared_ptr<GiftsSectionObject>> sections) {
    auto column = std::make_shared<QVLandscapeGiftHeaderView>(frame);
    column->dataArray_ = std::move(sections);
    column->singButtonHeight_ = frame.height() / 2.6;
    column->reloadData();
    column->setScrollEnabled(true);
    column->setBounces(true);
    column->setShowsHorizontalScrollIndicator(false);
    column->setShowsVerticalScrollIndicator(false);
    column->setAlwaysBounceHorizontal(false);
    column->setAlwaysBounceVertical(true);
    column->setContentSize({frame.width(), static_cast<double>(column->dataArray_.size()) * column->singButtonHeight_});
    column->setBackgroundColor(gfx::Color::clearColor());
    return column;
}

QVLandscapeGiftHeaderView::QVLandscapeGiftHeaderView(const gfx::Rect& frame) : QVScrollView(frame) {}

void QVLandscapeGiftHeaderView::reloadData() {
    setContentOffset({0, 0});
    for (const auto& tab : tabs_) tab->removeFromSuperview();
    tabs_.clear();
    selectIndex_ = 0;
    if (dataArray_.empty()) return;
    const double w = bounds().width();
    std::weak_ptr<QVLandscapeGiftHeaderView> weak = std::static_pointer_cast<QVLandscapeGiftHeaderView>(sharedView());
    for (std::size_t i = 0; i < dataArray_.size(); ++i) {
        auto tab = ui::Button::create(ui::ButtonType::Custom,
                                      {0, static_cast<double>(i) * singButtonHeight_, w, singButtonHeight_});
        tab->setTag(kTagBase + static_cast<std::int64_t>(i));
        tab->setBackgroundImage(gift_panel::colorImage(hex(0xE0E0E0, 0.9)));
        tab->setBackgroundImage(gift_panel::colorImage(hex(0xFFFFFF, 0.9)), ui::ControlState::Selected);
        tab->setTitleColor(hex(0x6F6F6F));
        tab->setTitleColor(hex(0x179AC6), ui::ControlState::Selected);
        const auto& name = dataArray_[i]->sectionName;
        tab->setTitle(name ? name->utf8() : std::string());
        tab->setExclusiveTouch(true);
        tab->setAdjustsImageWhenHighlighted(false);
        std::weak_ptr<ui::Button> weakTab = tab;
        tab->addHandler(ui::ControlEvent::TouchUpInside, [weak, weakTab](ui::Control&) {
            auto column = weak.lock();
            auto button = weakTab.lock();
            if (column && button) column->tapButton(button);
        });
        addSubview(tab);
        tabs_.push_back(tab);
    }
    tabs_.front()->setSelected(true);
}

void QVLandscapeGiftHeaderView::setDataArray(std::vector<std::shared_ptr<GiftsSectionObject>> sections) {
    dataArray_ = std::move(sections);
    reloadData();
    setContentSize({bounds().width(), static_cast<double>(dataArray_.size()) * singButtonHeight_});
}

std::shared_ptr<ui::Button> QVLandscapeGiftHeaderView::tabAt(std::int64_t index) const {
    for (const auto& tab : tabs_)
        if (tab->tag() == kTagBase + index) return tab;
    return nullptr;
}

void QVLandscapeGiftHeaderView::tapButton(const std::shared_ptr<ui::Button>& button) {
    if (!button || button->selected()) return;
    setSelectButton(button);
    const auto index = static_cast<std::size_t>(selectIndex_);
    if (selectBlock && index < dataArray_.size()) selectBlock(dataArray_[index], selectIndex_);
}

void QVLandscapeGiftHeaderView::clearSelectStatus() {
    for (const auto& tab : tabs_)
        if (tab->selected()) {
            tab->setSelected(false);
            return;
        }
}

void QVLandscapeGiftHeaderView::setSelectButton(const std::shared_ptr<ui::Button>& button) {
    clearSelectStatus();
    button->setSelected(!button->selected());
    selectIndex_ = button->tag() - kTagBase;
    layoutContentOffset(*button);
}

void QVLandscapeGiftHeaderView::layoutContentOffset(const ui::Button& button) {
    const gfx::Rect f = button.frame();
    const double y = contentOffset().y;
    const double h = bounds().height();
    if (f.maxY() - y > h)
        setContentOffset({0, f.maxY() - h}, true);
    else if (f.minY() - y < 0)
        setContentOffset({0, f.minY()}, true);
}

void QVLandscapeGiftHeaderView::setSelectIndex(std::int64_t index) {
    if (index == selectIndex_) return;
    selectIndex_ = index;
    auto tab = tabAt(index);
    if (tab && !tab->selected()) setSelectButton(tab);
}
