#include "app/Room/Guardian/Views/HRCategoryTableCell.h"

#include <algorithm>

#include "app/Room/Guardian/Views/HonorLook.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"

QV_REGISTER_CLASS(HRTabsTableCell)
QV_REGISTER_CLASS(HRCategoryTableCell)
QV_REGISTER_CLASS(HRSubCategorySegmentTableCell)

namespace {

constexpr double kUnderlineWidth = 50;
constexpr double kUnderlineHeight = 3;

bool zeroTabInsets(const gfx::EdgeInsets& insets) {
    return insets.top == 0 && insets.left == 0 && insets.bottom == 0 && insets.right == 0;
}

} // namespace

// ---- shared

HRTabsTableCell::HRTabsTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableCell(style, std::move(reuseIdentifier)) {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

gfx::EdgeInsets HRTabsTableCell::padding() {
    if (zeroTabInsets(padding_)) padding_ = defaultPadding();
    return padding_;
}

void HRTabsTableCell::setupContentWithCategoryTitles(const std::vector<std::string>& titles,
                                                     const std::vector<std::int64_t>& keys) {
    for (const auto& button : categoryButtons_) button->removeFromSuperview();
    categoryButtons_.clear();
    titles_ = titles;
    keys_ = keys;
    std::weak_ptr<HRTabsTableCell> weak = std::static_pointer_cast<HRTabsTableCell>(shared_from_this());
    for (const auto& title : titles_) {
        auto button = makeButton(title);
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& control) {
            if (auto self = weak.lock()) self->categoryButtonClicked(static_cast<ui::Button&>(control));
        });
        buttonHost().addSubview(button);
        categoryButtons_.push_back(button);
    }
    setNeedsLayout();
}

std::int64_t HRTabsTableCell::indexForKey(std::int64_t key) const {
    auto at = std::find(keys_.begin(), keys_.end(), key);
    return at == keys_.end() ? kNotFound : static_cast<std::int64_t>(at - keys_.begin());
}

std::shared_ptr<ui::Button> HRTabsTableCell::categoryButtonForIndex(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(categoryButtons_.size())) return nullptr;
    return categoryButtons_[static_cast<std::size_t>(index)];
}

std::int64_t HRTabsTableCell::indexOfButton(const ui::Button& button) const {
    for (std::size_t i = 0; i < categoryButtons_.size(); ++i) {
        if (categoryButtons_[i].get() == &button) return static_cast<std::int64_t>(i);
    }
    return kNotFound;
}

// ---- board tabs

HRCategoryTableCell::HRCategoryTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : HRTabsTableCell(style, std::move(reuseIdentifier)) {
    separator_ = std::make_shared<ui::View>();
    separator_->setBackgroundColor(QVColorFromHex(0xE8E8E8));
    underline_ = std::make_shared<ui::View>();
    underline_->setBackgroundColor(QVColorFromHex(0xFFA000));
}

ui::View& HRCategoryTableCell::buttonHost() { return *contentView(); }

std::shared_ptr<ui::Button> HRCategoryTableCell::makeButton(const std::string& title) {
    auto button = honor_look::button(title, 16);
    button->setTitleColor(QVColorFromHex(0x424448));
    button->setTitleColor(QVColorFromHex(0xFFA000), ui::ControlState::Selected);
    button->setTitleColor(QVColorFromHex(0xFFA000), ui::ControlState::Highlighted);
    return button;
}

void HRCategoryTableCell::setSelectedKey(std::int64_t key) {
    if (key == selectedKey_) return;
    if (auto old = categoryButtonForIndex(indexForKey(selectedKey_))) old->setSelected(false);
    selectedKey_ = key;
    auto now = categoryButtonForIndex(indexForKey(key));
    if (now) now->setSelected(true);
    selectedButtonFrame_ = now ? now->frame() : gfx::Rect();
    placeLines();
}

void HRCategoryTableCell::resetButtonStatus() {
    for (const auto& button : categoryButtons_) button->setSelected(false);
}

void HRCategoryTableCell::categoryButtonClicked(ui::Button& button) {
    auto index = indexOfButton(button);
    if (index == kNotFound || index >= static_cast<std::int64_t>(keys_.size())) return;
    resetButtonStatus();
    button.setSelected(true);
    if (categorySelectedBlock_) {
        auto block = categorySelectedBlock_;
        block(keys_[static_cast<std::size_t>(index)]);
    }
}

void HRCategoryTableCell::layoutSubviews() {
    HRTabsTableCell::layoutSubviews();
    const gfx::Rect row = bounds();
    const auto inset = padding();
    const double count = static_cast<double>(categoryButtons_.size());
    if (count > 0) {
        const double width = (row.width() - inset.left - inset.right) / count;
        for (std::size_t i = 0; i < categoryButtons_.size(); ++i) {
            categoryButtons_[i]->setFrame({inset.left + width * static_cast<double>(i), 0, width, row.height()});
        }
    }
    auto selected = categoryButtonForIndex(indexForKey(selectedKey_));
    selectedButtonFrame_ = selected ? selected->frame() : gfx::Rect();
    placeLines();
}

gfx::Rect HRCategoryTableCell::underlineFrame() const {
    const gfx::Rect row = bounds();
    if (selectedButtonFrame_ == gfx::Rect()) return {0, row.height() - kUnderlineHeight, 0, kUnderlineHeight};
    const double left = selectedButtonFrame_.minX() + (selectedButtonFrame_.width() - kUnderlineWidth) / 2;
    return {left, row.height() - kUnderlineHeight, kUnderlineWidth, kUnderlineHeight};
}

void HRCategoryTableCell::placeLines() {
    const gfx::Rect row = bounds();
    separator_->setFrame({0, row.height() - 1, row.width(), 1});
    underline_->setFrame(underlineFrame());
    addSubview(separator_);
    addSubview(underline_);
}

// ---- sub-board segments

HRSubCategorySegmentTableCell::HRSubCategorySegmentTableCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : HRTabsTableCell(style, std::move(reuseIdentifier)) {}

const std::shared_ptr<ui::View>& HRSubCategorySegmentTableCell::containerView() {
    if (!containerView_) {
        containerView_ = std::make_shared<ui::View>();
        containerView_->setBackgroundColor(QVColorFromHex(0xFFD855));
        containerView_->setBorderColor(QVColorFromHex(0xFFD855));
        containerView_->setBorderWidth(1);
        containerView_->setCornerRadius(15);
        containerView_->setClipsToBounds(true);
        contentView()->addSubview(containerView_);
    }
    return containerView_;
}

std::shared_ptr<ui::Button> HRSubCategorySegmentTableCell::makeButton(const std::string& title) {
    auto button = honor_look::button(title, 14);
    button->setTitleColor(QVColorFromHex(0x9D9E9F));
    button->setTitleColor(QVColorFromHex(0x000000), ui::ControlState::Selected);
    button->setTitleColor(QVColorFromHex(0x000000), ui::ControlState::Highlighted);
    resetButtonStatusWithButton(*button);
    return button;
}

void HRSubCategorySegmentTableCell::resetButtonStatusWithButton(ui::Button& button) {
    button.setBackgroundColor(gfx::Color::whiteColor());
    button.setSelected(false);
}

void HRSubCategorySegmentTableCell::setupButtonStatusWithButton(ui::Button& button) {
    button.setSelected(true);
    button.setBackgroundColor(QVColorFromHex(0xFFD855));
}

void HRSubCategorySegmentTableCell::setSelectedKey(std::int64_t key) {
    if (key == selectedKey_) return;
    if (auto old = categoryButtonForIndex(indexForKey(selectedKey_))) resetButtonStatusWithButton(*old);
    selectedKey_ = key;
    if (auto now = categoryButtonForIndex(indexForKey(key))) setupButtonStatusWithButton(*now);
}

void HRSubCategorySegmentTableCell::resetButtonStatus() {
    for (const auto& button : categoryButtons_) resetButtonStatusWithButton(*button);
}

void HRSubCategorySegmentTableCell::categoryButtonClicked(ui::Button& button) {
    if (button.selected()) return;
    auto index = indexOfButton(button);
    if (index == kNotFound || index >= static_cast<std::int64_t>(keys_.size())) return;
    resetButtonStatus();
    setupButtonStatusWithButton(button);
    if (categorySelectedBlock_) {
        selectedKey_ = keys_[static_cast<std::size_t>(index)];
        auto block = categorySelectedBlock_;
        block(selectedKey_);
    }
}

void HRSubCategorySegmentTableCell::layoutSubviews() {
    HRTabsTableCell::layoutSubviews();
    const gfx::Rect row = bounds();
    const auto inset = padding();
    containerView()->setFrame({inset.left, inset.top, row.width() - inset.left - inset.right, 30});
    const double count = static_cast<double>(categoryButtons_.size());
    if (count == 0) return;
    const double width = containerView_->bounds().width() / count;
    for (std::size_t i = 0; i < categoryButtons_.size(); ++i) {
        categoryButtons_[i]->setFrame({width * static_cast<double>(i), 0, width, 30});
    }
}
