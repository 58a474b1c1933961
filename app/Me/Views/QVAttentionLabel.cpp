#include "app/Me/Views/QVAttentionLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/Me/MeAttentionModel.h"
#include "app/Me/Views/MeLook.h"
#include "app/Tools/Category/DateNSDateExt.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* kWelcome = "欢迎来看我的直播";

std::string textOf(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::string liveLine(std::uint64_t showTime) {
    if (showTime == 0) return kWelcome;
    if (showTime <= 60000) return "开播1分钟";
    char buffer[64];
    if (showTime <= 3600000) {
        std::snprintf(buffer, sizeof buffer, "开播%d分钟", static_cast<int>(showTime / 60000));
    } else {
        std::snprintf(buffer, sizeof buffer, "开播%.1f小时", static_cast<double>(showTime) / 3600000.0);
    }
    return buffer;
}

std::string nextShowLine(const MeAttentionInModel& model) {
    const std::string text = textOf(model.nextShow);
    if (text.empty()) return kWelcome;
    auto next = DateQVAdd::dateWithString(text, "yyyy-MM-dd HH:mm:ss");
    if (!next) return {};
    auto reference = base::Date::make(static_cast<double>(model.timeStamp / 1000));
    auto tomorrow = base::Date::make(reference->timeIntervalSince1970() + 86400);
    const std::string day = DateNSDateExt::stringForDateline(*next);
    std::string when;
    if (day == DateNSDateExt::stringForDateline(*reference)) {
        when = DateNSDateExt::stringForTimeToday(*next);
    } else if (day == DateNSDateExt::stringForDateline(*tomorrow)) {
        when = DateNSDateExt::stringForTimeTomorrow(*next);
    } else {
        when = DateNSDateExt::stringForTimeCommon(*next);
    }
    return "预告: " + when;
}

} // namespace

std::shared_ptr<QVAttentionLabel> QVAttentionLabel::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVAttentionLabel>(frame);
    // Added once the view is owned, so the line knows its superview.
    view->addSubview(view->sign_);
    return view;
}

QVAttentionLabel::QVAttentionLabel(const gfx::Rect& frame) : ui::View(frame) {
    sign_ = ui::Label::create();
    sign_->setFont(typeset::Font::systemFont(12));
    sign_->setTextColor(meColor("9d9e9f"));
}

std::optional<std::string> QVAttentionLabel::lineForModel(const MeAttentionInModel& model) {
    const std::string type = textOf(model.showType);
    if (type == "1") return liveLine(model.showTime);
    if (type == "2") return nextShowLine(model);
    if (type == "3" || type == "4") return textOf(model.sign).empty() ? std::string(kWelcome) : textOf(model.showTitle);
    return std::nullopt;
}

void QVAttentionLabel::loadWithModel(const MeAttentionInModel& model) {
    auto line = lineForModel(model);
    if (!line) return;
    sign_->setText(*line);
    sign_->setTextColor(meColor("9d9e9f"));
}

void QVAttentionLabel::layoutSubviews() {
    meFit(*sign_);
    const gfx::Size size = bounds().size;
    const gfx::Size fit = sign_->frame().size;
    const double width = std::min(fit.width, size.width);
    sign_->setFrame({0, size.height - fit.height, width, fit.height});
}
