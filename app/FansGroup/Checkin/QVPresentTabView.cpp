#include "app/FansGroup/Checkin/QVPresentTabView.h"

#include <algorithm>
#include <cmath>

#include "app/BaseUI/QVScrollView.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kTabIndicatorHeight = 3;

} // namespace

gfx::Color QVPresentTabView::selectedColor() { return gfx::Color::fromRgb(0xFFA000); }
gfx::Color QVPresentTabView::normalColor() { return gfx::Color::fromRgb(0x2D2D2D); }

std::shared_ptr<QVPresentTabView> QVPresentTabView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVPresentTabView>(frame);
    view->build();
    return view;
}

QVPresentTabView::QVPresentTabView(const gfx::Rect& frame) : ui::View(frame) {}

QVPresentTabView::~QVPresentTabView() {
    if (scrollView_) scrollView_->setDelegate({});
}

void QVPresentTabView::build() {
    const auto size = bounds().size;
    setBackgroundColor(gfx::Color::whiteColor());
    scrollView_ = QVScrollView::create({0, 0, size.width, size.height});
    scrollView_->setDelegate(std::static_pointer_cast<QVPresentTabView>(shared_from_this()));
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setContentSize(size);
    addSubview(scrollView_);
    makeInsetShadowWithRadiusColorDirections(*scrollView_, 0.5, gfx::Color::fromWhite(0.878), {"bottom"});
    indicatorImView_ = std::make_shared<ui::ImageView>(
        gfx::Rect{0, size.height - kTabIndicatorHeight, 0, kTabIndicatorHeight});
    indicatorImView_->setBackgroundColor(selectedColor());
    scrollView_->addSubview(indicatorImView_);
}

std::shared_ptr<const typeset::Font> QVPresentTabView::fontInUse() const {
    return titleFont ? titleFont : typeset::Font::systemFont(15);
}

void QVPresentTabView::setTitleArray(std::vector<std::string> titles) {
    titleArray_ = std::move(titles);
    for (auto& button : buttonArray_) button->removeFromSuperview();
    buttonArray_.clear();
    lineArray_.clear();
    tabRankToast_.reset();
    for (std::size_t i = 0; i < titleArray_.size(); ++i) {
        auto button = ui::Button::create(ui::ButtonType::Custom, {});
        button->setTag(static_cast<std::int64_t>(i));
        button->setTitle(titleArray_[i]);
        button->setTitleColor(normalColor());
        button->titleLabel()->setFont(fontInUse());
        std::weak_ptr<QVPresentTabView> weak = std::static_pointer_cast<QVPresentTabView>(shared_from_this());
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& sender) {
            if (auto strip = weak.lock()) strip->tabButtonClick(sender.tag());
        });
        buttonArray_.push_back(button);
        scrollView_->addSubview(button);
        auto line = std::make_shared<ui::View>(gfx::Rect{0, 10, 1, 20});
        line->setBackgroundColor(gfx::Color::fromRgb(0xE8E8E8));
        line->setHidden(i + 1 == titleArray_.size());
        button->addSubview(line);
        lineArray_.push_back(line);
        if (i == 1 && type == 0) {
            tabRankToast_ = ui::Label::create({});
            tabRankToast_->setBackgroundColor(gfx::Color::fromRgb(0xf59198));
            tabRankToast_->setCornerRadius(7);
            tabRankToast_->setClipsToBounds(true);
            tabRankToast_->setTextColor(gfx::Color::whiteColor());
            tabRankToast_->setFont(typeset::Font::systemFont(10));
            tabRankToast_->setTextAlignment(ui::TextAlignment::Center);
            tabRankToast_->setText("    ");
            button->addSubview(tabRankToast_);
        }
    }
    scrollView_->bringSubviewToFront(indicatorImView_);
    layout();
}

void QVPresentTabView::layout() {
    const std::size_t n = buttonArray_.size();
    if (n == 0) return;
    const double screen = DeviceQVAdd::screenSize().width;
    const double share = (n >= 5 ? screen - 2 : screen) / static_cast<double>(n);
    const double height = bounds().height();
    double x = 0;
    for (std::size_t i = 0; i < n; ++i) {
        auto& button = buttonArray_[i];
        const double width = std::max(widthForFont(titleArray_[i], fontInUse()) + 20, share);
        button->setFrame({x, 0, width, height});
        if (i == 1 && type == 0 && tabRankToast_) {
            const auto r = sizeForFont(titleArray_[i], button->titleLabel()->font(), {width, height},
                                       typeset::LineBreakMode::WordWrap);
            tabRankToast_->setFrame(
                {r.width + (width - r.width) / 2 - 3, (height - r.height) / 2 - 3, 44, 14});
        }
        auto line = lineArray_[i]->frame();
        line.origin.x = width - line.width();
        lineArray_[i]->setFrame(line);
        x += width;
    }
    scrollView_->setContentSize({x, height});
}

void QVPresentTabView::colorTitle(std::int64_t index, bool selected) {
    if (index < 0 || static_cast<std::size_t>(index) >= buttonArray_.size()) return;
    buttonArray_[static_cast<std::size_t>(index)]->setTitleColor(selected ? selectedColor() : normalColor());
}

void QVPresentTabView::moveIndicatorTo(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= buttonArray_.size()) return;
    const auto button = buttonArray_[static_cast<std::size_t>(index)]->frame();
    auto frame = indicatorImView_->frame();
    frame.origin.x = button.minX();
    frame.size.width = button.width();
    indicatorImView_->setFrame(frame);
}

void QVPresentTabView::resetTab() {
    isMoving = false;
    colorTitle(selectedIndex_, false);
    colorTitle(0, true);
    moveIndicatorTo(0);
    selectedIndex_ = 0;
}

void QVPresentTabView::tabButtonClick(std::int64_t index) {
    if (isMoving || (isRefreshing && isRefreshing())) return;
    colorTitle(selectedIndex_, false);
    colorTitle(index, true);
    selectedIndex_ = index;
    std::weak_ptr<QVPresentTabView> weak = std::static_pointer_cast<QVPresentTabView>(shared_from_this());
    ui::View::animate(0.2, [weak, index] {
        if (auto strip = weak.lock()) strip->moveIndicatorTo(index);
    });
    if (tabClickBlock) tabClickBlock(index);
    displayCurrendIndex();
}

void QVPresentTabView::switchTabIndex(std::int64_t index, std::function<void()> finished) {
    if (index == selectedIndex_) return;
    colorTitle(selectedIndex_, false);
    colorTitle(index, true);
    std::weak_ptr<QVPresentTabView> weak = std::static_pointer_cast<QVPresentTabView>(shared_from_this());
    ui::View::animate(
        0.1,
        [weak, index] {
            if (auto strip = weak.lock()) strip->moveIndicatorTo(index);
        },
        [weak, index, finished = std::move(finished)](bool) {
            auto strip = weak.lock();
            if (!strip) return;
            strip->selectedIndex_ = index;
            strip->isMoving = false;
            if (strip->tabRankToast_) strip->tabRankToast_->setHidden(true);
            if (finished) finished();
        });
}

void QVPresentTabView::displayCurrendIndex() {
    if (selectedIndex_ < 0 || static_cast<std::size_t>(selectedIndex_) >= buttonArray_.size()) return;
    const auto button = buttonArray_[static_cast<std::size_t>(selectedIndex_)]->frame();
    const double width = bounds().width();
    const double centre = button.midX() - scrollView_->contentOffset().x;
    if (std::abs(width / 2 - centre) <= 30) return;
    const double maxOffset = std::max(0.0, scrollView_->contentSize().width - width);
    const double x = std::clamp(button.midX() - width / 2, 0.0, maxOffset);
    scrollView_->setContentOffset({x, scrollView_->contentOffset().y}, true);
}

void QVPresentTabView::beginUpdates() {
    setUserInteractionEnabled(false);
    progressIndex_ = selectedIndex_ > 0 ? static_cast<std::size_t>(selectedIndex_) : 0;
    updating_ = true;
}

void QVPresentTabView::setIndexProgress(double progress) {
    const std::size_t n = buttonArray_.size();
    if (n == 0 || !std::isfinite(progress)) return;
    progressIndex_ = progress > 0 ? static_cast<std::size_t>(progress) : 0;
    const double p = std::clamp(progress, 0.0, static_cast<double>(n - 1));
    const auto k = static_cast<std::size_t>(std::floor(p));
    const double f = p - static_cast<double>(k);
    for (std::size_t i = 0; i < n; ++i) {
        double alpha = 0.5;
        if (i == k) alpha = (static_cast<double>(k) + 1 - p) * 0.5 + 0.5;
        else if (i == k + 1) alpha = f * 0.5 + 0.5;
        buttonArray_[i]->setAlpha(alpha);
    }
    const auto a = buttonArray_[k]->frame();
    const auto b = k + 1 < n ? buttonArray_[k + 1]->frame() : a;
    const double width = (1 - f) * a.width() + f * b.width() - 12;
    const double centre = (1 - f) * a.midX() + f * b.midX();
    auto frame = indicatorImView_->frame();
    frame.size.width = width;
    frame.origin.x = centre - width / 2;
    indicatorImView_->setFrame(frame);
}

void QVPresentTabView::endUpdates() {
    setUserInteractionEnabled(true);
    const std::size_t n = buttonArray_.size();
    selectedIndex_ = n == 0 ? 0 : static_cast<std::int64_t>(std::min(progressIndex_, n - 1));
    std::weak_ptr<QVPresentTabView> weak = std::static_pointer_cast<QVPresentTabView>(shared_from_this());
    ui::View::animate(0.3, 0, ui::AnimationOptions::BeginFromCurrentState, [weak] {
        if (auto strip = weak.lock()) strip->displayCurrendIndex();
    });
    updating_ = false;
}
