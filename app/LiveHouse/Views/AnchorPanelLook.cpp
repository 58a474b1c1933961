#include "app/LiveHouse/Views/AnchorPanelLook.h"

#include <cmath>
#include <cstdio>

#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"

namespace anchor_look {

gfx::Color hex(std::string_view text) { return ColorQVAdd::colorWithHexString(text).value_or(gfx::Color::blackColor()); }

std::shared_ptr<gfx::Image> skin(std::string_view key) { return ImageResource::imageForKey(key); }

std::shared_ptr<ui::Label> label(const gfx::Rect& frame, double fontSize, const gfx::Color& color,
                                 ui::TextAlignment alignment, bool bold) {
    auto made = ui::Label::create(frame);
    made->setBackgroundColor(gfx::Color::clearColor());
    made->setFont(bold ? typeset::Font::boldSystemFont(fontSize) : typeset::Font::systemFont(fontSize));
    made->setTextColor(color);
    made->setTextAlignment(alignment);
    return made;
}

std::shared_ptr<ui::ImageView> imageView(std::string_view key) {
    auto made = ui::ImageView::create(skin(key));
    made->sizeToFit();
    return made;
}

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

double textWidth(const ui::Label& label, std::string_view text) { return widthForFont(text, label.font()); }

std::string expiryTitle(std::int64_t endTimeMs) {
    // Whole hours first, then days as a fraction.
    const double days = static_cast<double>(endTimeMs / 3600000) / 24.0;
    if (days < 0.1) return "即将到期";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "还有%d天到期", static_cast<int>(std::ceil(days)));
    return buffer;
}

} // namespace anchor_look
