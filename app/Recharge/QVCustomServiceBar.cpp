#include "app/Recharge/QVCustomServiceBar.h"

#include <cstdio>

#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/Application.h"
#include "platform/base/Calendar.h"
#include "platform/base/Date.h"
#include "platform/base/DeviceSettings.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

constexpr gfx::Color kServiceGrey = gfx::Color::fromRgb(0x828282);
constexpr gfx::Color kServiceLink = gfx::Color::fromRgb(0x1EABD1);
// Which apps the device has, by URL scheme ("mqqapi wechat").
constexpr const char* kInstalledAppsSetting = "installedApps";

std::string serviceSetting(const char* name, const char* fallback) {
    auto value = base::DeviceSettings::shared().setting(name);
    return value && !value->empty() ? *value : std::string(fallback);
}

bool canOpenScheme(const std::string& scheme) {
    const auto installed = base::DeviceSettings::shared().setting(kInstalledAppsSetting).value_or("");
    return (" " + installed + " ").find(" " + scheme + " ") != std::string::npos;
}

std::shared_ptr<ui::Label> serviceLabel(const gfx::Rect& frame, const std::string& text) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(typeset::Font::systemFont(12));
    label->setTextColor(kServiceGrey);
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setText(text);
    return label;
}

std::shared_ptr<ui::Button> serviceLinkButton(const gfx::Rect& frame, const std::string& title) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(kServiceLink);
    button->setTitleColor(kServiceGrey, ui::ControlState::Highlighted);
    button->titleLabel()->setFont(typeset::Font::systemFont(12));
    button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    button->setBackgroundColor(gfx::Color::clearColor());
    return button;
}

} // namespace

QVCustomServiceBar::QVCustomServiceBar(const gfx::Rect& frame) : ui::View(frame) {}

std::shared_ptr<QVCustomServiceBar> QVCustomServiceBar::create(const gfx::Rect& frame) {
    auto bar = std::make_shared<QVCustomServiceBar>(frame);
    bar->build();
    return bar;
}

// Dummy values: the real ones belong to whoever runs the service.
std::string QVCustomServiceBar::groupNumber() { return serviceSetting("service.qqGroup", "100000002"); }
std::string QVCustomServiceBar::groupKey() {
    return serviceSetting("service.qqGroupKey", "0000000000000000000000000000000000000000000000000000000000000000");
}
std::string QVCustomServiceBar::hotline() { return serviceSetting("service.hotline", "4000000000"); }

bool QVCustomServiceBar::isServiceHour(int hour) { return hour >= 10 && hour <= 18; }

void QVCustomServiceBar::build() {
    if (built_) return;
    built_ = true;
    setBackgroundColor(gfx::Color::clearColor());
    serviceDescLabel_ = serviceLabel({15, 0, 60, 20}, "客服QQ群:");
    addSubview(serviceDescLabel_);
    serviceQQButton_ = serviceLinkButton({serviceDescLabel_->frame().maxX() + 5, 0, 200, 20}, groupNumber());
    addSubview(serviceQQButton_);
    onlineDescLabel_ = serviceLabel({15, 0, 53, 20}, "客服热线:");
    addSubview(onlineDescLabel_);
    onlinePhoneButton_ = serviceLinkButton({onlineDescLabel_->frame().maxX() + 5, 0, 78, 20}, hotline());
    addSubview(onlinePhoneButton_);
    timeLabel_ = serviceLabel({onlinePhoneButton_->frame().maxX() + 8, 0, 200, 20}, "客服接待时间: 10:00-19:00");
    timeLabel_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(timeLabel_);
    std::weak_ptr<QVCustomServiceBar> weak = std::static_pointer_cast<QVCustomServiceBar>(sharedView());
    serviceQQButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto bar = weak.lock()) bar->joinGroup(std::nullopt, std::nullopt);
    });
    onlinePhoneButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto bar = weak.lock()) bar->callHotline();
    });
    layoutSubviews();
}

// The top row stays at the top, the bottom row at the bottom edge.
void QVCustomServiceBar::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!built_) return;
    const double bottom = bounds().height() - 20;
    for (const auto& view : {std::static_pointer_cast<ui::View>(onlineDescLabel_), std::static_pointer_cast<ui::View>(onlinePhoneButton_),
                             std::static_pointer_cast<ui::View>(timeLabel_)}) {
        gfx::Rect frame = view->frame();
        frame.origin.y = bottom;
        view->setFrame(frame);
    }
}

bool QVCustomServiceBar::joinGroup(const std::optional<std::string>&, const std::optional<std::string>&) {
    char link[512];
    std::snprintf(link, sizeof link,
                  "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=%s&key=%s&card_type=group&source=external",
                  groupNumber().c_str(), groupKey().c_str());
    if (canOpenScheme("mqqapi")) {
        base::Application::shared().openURL(link);
        return true;
    }
    showTimedHUD(sharedView(), true, "请在手机内安装QQ");
    return false;
}

void QVCustomServiceBar::callHotline() {
    const auto parts = base::Calendar::current()->components(*base::Date::now());
    if (isServiceHour(static_cast<int>(parts.hour))) {
        base::Application::shared().openURL("tel://" + hotline());
    } else {
        showTimedHUD(sharedView(), true, "客服已离开，请在接待时间拨打");
    }
}
