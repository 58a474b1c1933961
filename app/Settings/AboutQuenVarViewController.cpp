#include "app/Settings/AboutQuenVarViewController.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Settings/TurnToRoomWithIDViewController.h"
#include "app/Tools/Category/ApplicationQVAdd.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Application.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(AboutQuenVarViewController)

namespace {

std::function<std::string()>& aboutPushTokenSource() {
    static std::function<std::string()> source;
    return source;
}

std::string aboutText(const base::StringPtr& text) { return text ? text->utf8() : std::string(); }

std::shared_ptr<ui::Label> aboutLabel(const gfx::Rect& frame, double size, std::uint32_t colour) {
    auto label = ui::Label::create(frame);
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(QVColorFromHex(colour));
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

AboutQuenVarViewController::AboutQuenVarViewController() = default;
AboutQuenVarViewController::~AboutQuenVarViewController() = default;

void AboutQuenVarViewController::setPushTokenSource(std::function<std::string()> source) {
    aboutPushTokenSource() = std::move(source);
}

std::string AboutQuenVarViewController::qqGroupCardURL() {
    return "mqqapi://card/show_pslcard?src_type=internal&version=1&uin=" + AppConfig::customerServiceGroupNumber() +
           "&key=" + AppConfig::customerServiceGroupKey() + "&card_type=group&source=external";
}

std::string AboutQuenVarViewController::compileTime(const std::string& date, const std::string& time) {
    static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char month[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(date.c_str(), "%3s %d %d", month, &day, &year) != 3) return {};
    if (std::sscanf(time.c_str(), "%d:%d:%d", &hour, &minute, &second) != 3) return {};
    int monthNumber = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (std::strcmp(kMonths[i], month) == 0) monthNumber = static_cast<int>(i) + 1;
    if (monthNumber == 0 || day < 1 || day > 31 || year < 0 || year > 9999 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 60)
        return {};
    char out[80];  // room for any int, so the compiler sees nothing can be cut
    std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d:%02d", year, monthNumber, day, hour, minute, second);
    return out;
}

std::string AboutQuenVarViewController::deviceInformation() {
    auto config = QVApp::sharedApp().config();
    const std::string pushToken = aboutPushTokenSource() ? aboutPushTokenSource()() : std::string();
    auto user = QVApp::sharedApp().currentUser();
    std::string text = "版本:" + ApplicationQVAdd::appVersion() + " (" + ApplicationQVAdd::appBuildVersion() + ")\n";
    text += "编译时间: " + compileTime(__DATE__, __TIME__) + "\n";
    text += "渠道名: " + (config ? config->channelNameText() : std::string()) + "\n";
    text += "渠道ID: " + (config ? config->channelIDText() : std::string()) + "\n";
    text += "推送ID: " + pushToken + "\n";
    text += "当前用户:" + (user ? aboutText(user->userName()) : std::string()) + " (" +
            (user ? aboutText(user->userId()) : std::string()) + ")";
    return text;
}

std::shared_ptr<ui::TextView> AboutQuenVarViewController::makeActionText(double bottom) {
    const double width = base::DeviceSettings::shared().screenWidth();
    auto text = ui::TextView::create({0, bottom - 40, width, 40});
    text->setTextAlignment(ui::TextAlignment::Center);
    text->setBackgroundColor(gfx::Color::clearColor());
    text->setFont(typeset::Font::systemFont(12));
    text->setTextColor(QVColorFromHex(0x828282));
    text->setDataDetectorTypes(ui::DataDetectorType::PhoneNumber);
    text->setEditable(false);
    text->setScrollEnabled(false);
    text->setTintColor(QVColorFromHex(0x0BABDA));
    text->setTextViewDelegate(std::static_pointer_cast<AboutQuenVarViewController>(shared_from_this()));
    view()->addSubview(text);
    return text;
}

void AboutQuenVarViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("关于" + AppConfig::brandName());
    view()->setBackgroundColor(QVColorFromHex(0xF1F1F1));
    const double height = view()->bounds().height();
    const double width = base::DeviceSettings::shared().screenWidth();

    auto logo = ImageResource::imageForKey("quenar_icon");
    const gfx::Size logoSize = logo ? logo->size() : gfx::Size{0, 0};
    quenvarLogoImageView_ = ui::ImageView::create(logo);
    quenvarLogoImageView_->setFrame({(width - logoSize.width) / 2, (height - (logoSize.height + 70)) / 2, logoSize.width,
                                     logoSize.height});
    quenvarLogoImageView_->setCenter({view()->bounds().width() / 2, quenvarLogoImageView_->center().y});
    view()->addSubview(quenvarLogoImageView_);

    descLabel_ = aboutLabel({0, quenvarLogoImageView_->frame().maxY() + 10, width, 20}, 15, 0x414141);
    descLabel_->setText(AppConfig::productName());
    view()->addSubview(descLabel_);

    versionDescLabel_ = aboutLabel({0, descLabel_->frame().maxY(), width, 20}, 15, 0x414141);
    versionDescLabel_->setText(ApplicationQVAdd::appVersion());
    versionDescLabel_->setUserInteractionEnabled(true);
    auto versionTap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<AboutQuenVarViewController> weak =
        std::static_pointer_cast<AboutQuenVarViewController>(shared_from_this());
    versionTap->addHandler([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapVerLblEvent();
    });
    versionDescLabel_->addGestureRecognizer(versionTap);
    view()->addSubview(versionDescLabel_);

    buttomLabel_ = aboutLabel({0, height - 35, width, 12}, 10, 0x828282);
    buttomLabel_->setText(AppConfig::configuredText("rightsNotice"));
    view()->addSubview(buttomLabel_);

    actionDescQQView_ = makeActionText(buttomLabel_->frame().minY() - 85);
    actionDescQQView_->setText("欢迎加入" + AppConfig::brandName() + "客户端反馈QQ群 " +
                               AppConfig::customerServiceGroupNumber());
    actionDescTELView_ = makeActionText(buttomLabel_->frame().minY() - 45);
    actionDescTELView_->setText("或拨打客服电话 " + AppConfig::customerServiceTelephone() + " 反馈您的问题或意见");

    addInfoAlert();
    addOpenRoomWithID();
}

void AboutQuenVarViewController::tapVerLblEvent() {
    ++clickVerLabTimes_;
    if (clickVerLabTimes_ < 7) return;
    auto config = QVApp::sharedApp().config();
    versionDescLabel_->setFont(typeset::Font::systemFont(10));
    versionDescLabel_->setText((config ? config->channelNameText() : std::string()) + ":" +
                               (config ? config->channelIDText() : std::string()));
}

void AboutQuenVarViewController::addInfoAlert() {
    infoRecognizer_ = addTapRecognizer(3, 2, &AboutQuenVarViewController::showDeviceInformation);
}

void AboutQuenVarViewController::addOpenRoomWithID() {
    roomRecognizer_ = addTapRecognizer(3, 1, &AboutQuenVarViewController::openRoomWithID);
}

std::shared_ptr<ui::TapGestureRecognizer> AboutQuenVarViewController::addTapRecognizer(
    int taps, int touches, void (AboutQuenVarViewController::*action)()) {
    auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
    recognizer->setNumberOfTapsRequired(taps);
    recognizer->setNumberOfTouchesRequired(touches);
    std::weak_ptr<AboutQuenVarViewController> weak =
        std::static_pointer_cast<AboutQuenVarViewController>(shared_from_this());
    recognizer->addHandler([weak, action](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) ((*self).*action)();
    });
    view()->addGestureRecognizer(recognizer);
    return recognizer;
}

void AboutQuenVarViewController::showDeviceInformation() {
    // Shown first; the pasteboard gets it only when asked.
    const std::string text = deviceInformation();
    auto alert = ui::AlertController::create("设备信息", text, ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::create("复制", ui::AlertActionStyle::Default,
                                             [text](const auto&) { ui::Pasteboard::general().setString(text); }));
    alert->addAction(ui::AlertAction::create("🍡", ui::AlertActionStyle::Cancel));
    presentViewController(alert, true, nullptr);
}

void AboutQuenVarViewController::openRoomWithID() {
    // Testers' door: never in a build for users.
    if (!AppConfig::kDeveloperBuild) return;
    auto screen = std::make_shared<TurnToRoomWithIDViewController>();
    screen->setHasSelectApiEntrance(false);
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

bool AboutQuenVarViewController::shouldInteractWithURL(ui::TextView&, const std::string& url, base::Range) {
    // The group number reads as a number; its link is the QQ card.
    if (url == "tel:" + AppConfig::customerServiceGroupNumber()) {
        const std::string card = qqGroupCardURL();
        if (QVFeedbackViewController::canOpenURL(card)) base::Application::shared().openURL(card);
        return false;
    }
    return QVFeedbackViewController::canOpenURL(url);
}
