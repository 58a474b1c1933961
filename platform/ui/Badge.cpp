#include "platform/ui/Badge.h"

#include <algorithm>
#include <string>

#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"

namespace ui {

namespace {

constexpr gfx::Color kBadgeRed = gfx::Color::fromRgb(0xFF3B30);

std::shared_ptr<Label> placeBadge(View& view, const std::string& text, std::optional<gfx::Point> origin) {
    auto badge = badgeOf(view);
    if (!badge) {
        badge = Label::create();
        badge->setTag(kBadgeViewTag);
        badge->setBackgroundColor(kBadgeRed);
        badge->setTextColor(gfx::Color::whiteColor());
        badge->setTextAlignment(TextAlignment::Center);
        badge->setFont(typeset::Font::systemFont(11));
        badge->setClipsToBounds(true);
        badge->setUserInteractionEnabled(false);
        view.addSubview(badge);
    }
    badge->setText(text);
    double height = text.empty() ? kBadgeDotSize : kBadgeHeight;
    double width = text.empty() ? kBadgeDotSize : std::max(kBadgeHeight, badge->sizeThatFits({}).width + 8);
    gfx::Point at = origin.value_or(gfx::Point{view.bounds().width() - width / 2, -height / 2});
    badge->setFrame({at.x, at.y, width, height});
    badge->setCornerRadius(height / 2);
    view.bringSubviewToFront(badge);
    return badge;
}

} // namespace

std::shared_ptr<Label> badgeOf(const View& view) {
    for (const auto& subview : view.subviews())
        if (subview->tag() == kBadgeViewTag)
            if (auto label = std::dynamic_pointer_cast<Label>(subview)) return label;
    return nullptr;
}

std::shared_ptr<Label> showBadgeDot(View& view, std::optional<gfx::Point> origin) { return placeBadge(view, "", origin); }

std::shared_ptr<Label> showBadgeNumber(View& view, int number, std::optional<gfx::Point> origin) {
    if (number <= 0) {
        clearBadge(view);
        return nullptr;
    }
    return placeBadge(view, number > 99 ? "99+" : std::to_string(number), origin);
}

void clearBadge(View& view) {
    if (auto badge = badgeOf(view)) badge->removeFromSuperview();
}

} // namespace ui
