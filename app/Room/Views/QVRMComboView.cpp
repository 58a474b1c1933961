#include "app/Room/Views/QVRMComboView.h"

#include "app/Room/Views/QVRMComboLabel.h"
#include "app/Room/Views/QVRMComboStarView.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/typeset/Font.h"

std::shared_ptr<QVRMComboView> QVRMComboView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVRMComboView>(frame);
    view->build();
    return view;
}

QVRMComboView::QVRMComboView(const gfx::Rect& frame) : ui::View(frame) {}

void QVRMComboView::build() {
    numberLabel_ = QVRMComboLabel::create();
    numberLabel_->setText("+100");
    numberLabel_->setFont(typeset::Font::boldSystemFont(23));
    numberLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(numberLabel_);
    textLabel_ = QVRMComboLabel::create();
    textLabel_->setText("COMBO");
    textLabel_->setFont(typeset::Font::boldSystemFont(10));
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(textLabel_);
    starView_ = QVRMComboStarView::create();
    addSubview(starView_);
}

void QVRMComboView::layoutSubviews() {
    const gfx::Size size = bounds().size;
    numberLabel_->setFrame({0, 0, size.width - 10, size.height * 0.7});
    textLabel_->setFrame({0, numberLabel_->frame().maxY(), size.width - 10, size.height * 0.3});
    starView_->setFrame({size.width - 8, 0, 8, size.height});
}

std::string QVRMComboView::numberText(std::uint64_t number) { return "+" + countText(number); }

// Past 9,999 in the "万" form and past 9999万 as "9999万+", so a huge count stays on screen.
std::string QVRMComboView::countText(std::uint64_t number) {
    constexpr std::uint64_t kMostShown = 99'990'000;
    if (number > kMostShown) return ToolsHelper::shortPrice(static_cast<std::int64_t>(kMostShown)) + "+";
    return ToolsHelper::shortPrice(static_cast<std::int64_t>(number));
}

void QVRMComboView::setNumber(std::uint64_t number) { setNumber(number, false); }

void QVRMComboView::setNumber(std::uint64_t number, bool) {
    if (number == number_) return;
    number_ = number;
    numberLabel_->setText(numberText(number));
    numberLabel_->sizeToFit();
}

std::uint64_t QVRMComboView::level() const { return starView_->level(); }

void QVRMComboView::setLevel(std::uint64_t level) { starView_->setLevel(level); }

void QVRMComboView::setColor(const std::optional<gfx::Color>& color) {
    if (color == color_) return;
    color_ = color;
    if (!color) return;
    textLabel_->setTextColor(*color);
    numberLabel_->setTextColor(*color);
}
