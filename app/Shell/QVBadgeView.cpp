#include "app/Shell/QVBadgeView.h"

#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

QVBadgeView::QVBadgeView() = default;
QVBadgeView::~QVBadgeView() = default;

std::shared_ptr<QVBadgeView> QVBadgeView::create() {
    auto badge = std::make_shared<QVBadgeView>();
    badge->setBackgroundColor(gfx::Color(1, 0, 0));
    badge->countLabel_ = ui::Label::create();
    badge->countLabel_->setFont(typeset::Font::systemFont(10));
    badge->countLabel_->setTextColor(gfx::Color::whiteColor());
    badge->countLabel_->setBackgroundColor(gfx::Color(0, 0, 0, 0));
    badge->countLabel_->setTextAlignment(ui::TextAlignment::Center);
    badge->addSubview(badge->countLabel_);
    return badge;
}

void QVBadgeView::layoutSubviews() {
    ui::ImageView::layoutSubviews();
    const auto size = bounds().size;
    setCornerRadius(size.width / 2);
    countLabel_->setFrame({0, 0, size.width, size.height});
}

void QVBadgeView::setBadgeNumber(std::int64_t number) {
    if (number <= 0) {
        setHidden(true);
        return;
    }
    setHidden(false);
    countLabel_->setText(number >= 100 ? std::string("99+") : std::to_string(number));
}
