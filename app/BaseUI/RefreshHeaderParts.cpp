#include "app/BaseUI/RefreshHeaderParts.h"

#include "app/BaseUI/VUNRefreshTableHeaderDelegate.h"
#include "platform/base/Bundle.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace refresh_header {

namespace {

std::shared_ptr<ui::Label> makeHeaderLabel(const gfx::Rect& frame, std::shared_ptr<typeset::Font> font,
                                           const gfx::Color& textColor) {
    auto label = ui::Label::create(frame);
    label->setFont(std::move(font));
    label->setTextColor(textColor);
    label->setShadowColor(gfx::Color::fromWhite(0.9, 1));
    label->setShadowOffset({0, 1});
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

}  // namespace

Parts addParts(ui::View& header, const gfx::Color& textColor) {
    const double height = header.frame().height();
    const double width = header.frame().width();
    Parts parts;
    parts.lastUpdatedLabel = makeHeaderLabel({0, height - 30, width, 20}, typeset::Font::systemFont(12), textColor);
    header.addSubview(parts.lastUpdatedLabel);
    parts.statusLabel = makeHeaderLabel({0, height - 48, width, 20}, typeset::Font::boldSystemFont(13), textColor);
    header.addSubview(parts.statusLabel);
    parts.activityView = ui::ActivityIndicatorView::create(ui::ActivityIndicatorStyle::Gray);
    parts.activityView->setFrame({25, height - 38, 20, 20});
    header.addSubview(parts.activityView);
    return parts;
}

std::string localizedStatus(std::string_view text) { return base::Bundle::main()->localizedString(text, "", ""); }

void refreshLastUpdatedDate(ui::View& header, const std::shared_ptr<VUNRefreshTableHeaderDelegate>& delegate,
                            ui::Label& label, std::string_view format) {
    auto date = delegate ? delegate->vunRefreshTableHeaderDataSourceLastUpdated(header) : std::nullopt;
    if (!date) {
        label.setText("");
        return;
    }
    base::DateFormatter formatter;
    formatter.setDateStyle(base::DateFormatterStyle::Short);
    formatter.setTimeStyle(base::DateFormatterStyle::Short);
    const std::string when = *date ? formatter.stringFromDate(**date) : std::string();
    std::string text(format);
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, when);
    label.setText(text);
    auto& defaults = base::UserDefaults::standard();
    defaults.setObject(base::String::make(text), kLastRefreshDefaultsKey);
    defaults.synchronize();
}

bool delegateIsLoading(ui::View& header, const std::shared_ptr<VUNRefreshTableHeaderDelegate>& delegate) {
    return delegate && delegate->vunRefreshTableHeaderDataSourceIsLoading(header).value_or(false);
}

}  // namespace refresh_header
