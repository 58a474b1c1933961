#include "app/Settings/QVDiagnosisController.h"

#include <sstream>

#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Clock.h"
#include "platform/base/PropertyList.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/View.h"

QV_REGISTER_CLASS(QVDiagnosisController);

namespace {

constexpr const char* kDiagnosisOn = "已开启";
constexpr const char* kDiagnosisOff = "未开启";
constexpr const char* kDiagnosisNeverAsked = "未询问";

std::string diagnosisPermissionText(const std::string& name) {
    if (name == "notDetermined") return kDiagnosisNeverAsked;
    if (name == "denied" || name == "restricted") return kDiagnosisOff;
    return kDiagnosisOn;
}

std::string diagnosisTrim(std::string text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

// ---- DiagnosisManager

DiagnosisManager& DiagnosisManager::shareManager() {
    static DiagnosisManager manager;
    return manager;
}

std::string DiagnosisManager::formatterNoSecondsFullDate() const {
    base::DateFormatter formatter("yyyy-MM-dd HH:mm", "", base::Clock::current().timeZone());
    return formatter.stringFromDate(*base::Date::now());
}

std::string DiagnosisManager::getSystemVersion() const { return base::DeviceSettings::shared().systemVersion(); }

std::string DiagnosisManager::getSoftwareVersion() const {
    auto bundle = base::Bundle::main();
    return bundle ? bundle->version() : std::string();
}

std::string DiagnosisManager::getCameraPermission() const {
    return diagnosisPermissionText(
        std::string(base::cameraAuthorizationName(base::DeviceSettings::shared().cameraAuthorization())));
}

std::string DiagnosisManager::getMicrophonePermission() const {
    return diagnosisPermissionText(
        base::DeviceSettings::shared().setting("microphoneAuthorization").value_or("authorized"));
}

std::string DiagnosisManager::platform() const {
    return platformForIdentifier(base::DeviceSettings::shared().modelIdentifier());
}

std::string DiagnosisManager::platformForIdentifier(const std::string& identifier) {
    static const std::vector<std::pair<std::vector<const char*>, const char*>> kModels = {
        {{"iPhone1,1"}, "iPhone 1G"}, {{"iPhone1,2"}, "iPhone 3G"}, {{"iPhone2,1"}, "iPhone 3GS"},
        {{"iPhone3,1"}, "iPhone 4"}, {{"iPhone3,2"}, "iPhone 4 (CDMA)"}, {{"iPhone4,1"}, "iPhone 4S"},
        {{"iPhone5,1", "iPhone5,2"}, "iPhone 5"}, {{"iPhone5,3", "iPhone5,4"}, "iPhone 5C"},
        {{"iPhone6,1", "iPhone6,2"}, "iPhone 5S"}, {{"iPhone7,1"}, "iPhone 6 Plus"}, {{"iPhone7,2"}, "iPhone 6"},
        {{"iPhone8,1"}, "iPhone 6s"}, {{"iPhone8,2"}, "iPhone 6s Plus"}, {{"iPod1,1"}, "iPod Touch 1G"},
        {{"iPod2,1"}, "iPod Touch 2G"}, {{"iPod3,1"}, "iPod Touch 3G"}, {{"iPod4,1"}, "iPod Touch 4G"},
        {{"iPod5,1"}, "iPod Touch 5G"}, {{"iPad1,1"}, "iPad"}, {{"iPad2,1"}, "iPad 2 (WiFi)"},
        {{"iPad2,2"}, "iPad 2 (GSM)"}, {{"iPad2,3"}, "iPad 2 (CDMA)"}, {{"iPad2,4"}, "iPad 2 (32nm)"},
        {{"iPad2,5"}, "iPad mini (WiFi)"}, {{"iPad2,6"}, "iPad mini (GSM)"}, {{"iPad2,7"}, "iPad mini (CDMA)"},
        {{"iPad3,1"}, "iPad 3(WiFi)"}, {{"iPad3,2"}, "iPad 3(CDMA)"}, {{"iPad3,3"}, "iPad 3(4G)"},
        {{"iPad3,4"}, "iPad 4 (WiFi)"}, {{"iPad3,5"}, "iPad 4 (4G)"}, {{"iPad3,6"}, "iPad 4 (CDMA)"},
        {{"iPad4,1", "iPad4,2", "iPad4,3"}, "iPad Air"}, {{"iPad5,3", "iPad5,4"}, "iPad Air 2"},
        {{"i386", "x86_64"}, "Simulator"}, {{"iPad4,4", "iPad4,5", "iPad4,6"}, "iPad mini 2"},
        {{"iPad4,7", "iPad4,8", "iPad4,9"}, "iPad mini 3"},
    };
    for (const auto& [identifiers, name] : kModels) {
        for (const char* known : identifiers) {
            if (identifier == known) return name;
        }
    }
    return identifier;
}

std::vector<std::string> DiagnosisManager::domainsFromPropertyList(const base::ObjectPtr& root) {
    auto array = std::dynamic_pointer_cast<base::Array>(root);
    if (!array) return {};
    std::vector<std::string> domains;
    for (std::size_t i = 0; i < array->count(); ++i) {
        auto text = std::dynamic_pointer_cast<base::String>(array->objectAtIndex(i));
        if (!text) return {};
        domains.push_back(text->utf8());
    }
    return domains;
}

std::vector<std::string> DiagnosisManager::diagnosisDomains() {
    if (auto setting = base::DeviceSettings::shared().setting("diagnosisDomains")) {
        std::vector<std::string> domains;
        std::stringstream entries(*setting);
        std::string entry;
        while (std::getline(entries, entry, ',')) {
            entry = diagnosisTrim(entry);
            if (!entry.empty()) domains.push_back(entry);
        }
        return domains;
    }
    auto bundle = base::Bundle::main();
    if (!bundle) return {};
    const auto path = bundle->pathForResource("DiagnosisAPI", "plist");
    if (!path) return {};
    auto root = base::PropertyList::readFile(*path);
    if (!root) return {};
    return domainsFromPropertyList(*root);
}

// ---- the screen

// Hands the service's lines to the screen on the main queue; the screen may
// be gone by then.
class QVDiagnosisController::ServiceListener : public QVNetDiagnoServiceDelegate {
public:
    explicit ServiceListener(std::weak_ptr<QVDiagnosisController> screen) : screen_(std::move(screen)) {}
    void netDiagnosisStepInfo(const std::string& text) override {
        if (text.empty()) return;
        base::DispatchQueue::main().async([screen = screen_, text] {
            if (auto strong = screen.lock()) strong->showStepInfo(text);
        });
    }
    void netDiagnosisDidEnd(const std::string&, std::int64_t progress) override {
        base::DispatchQueue::main().async([screen = screen_, progress] {
            if (auto strong = screen.lock()) strong->showProgress(progress);
        });
    }

private:
    std::weak_ptr<QVDiagnosisController> screen_;
};

QVDiagnosisController::QVDiagnosisController() = default;

QVDiagnosisController::~QVDiagnosisController() {
    if (netDiagnoService_) netDiagnoService_->stopNetDialogsis();
}

const std::shared_ptr<QVTextView>& QVDiagnosisController::textView() {
    if (!textView_) {
        const auto bounds = view()->bounds();
        textView_ = QVTextView::create({0, 64, bounds.size.width, bounds.size.height - 64 - 50});
        textView_->setBackgroundColor(gfx::Color::whiteColor());
        textView_->setFont(typeset::Font::systemFont(12));
        textView_->setTextAlignment(0);
        textView_->setScrollEnabled(true);
        textView_->setEditable(false);
    }
    return textView_;
}

const std::shared_ptr<ui::Button>& QVDiagnosisController::bottomBtn() {
    if (!bottomBtn_) {
        const auto bounds = view()->bounds();
        bottomBtn_ = ui::Button::create(ui::ButtonType::Custom,
                                        {10, bounds.size.height - 45, bounds.size.width - 20, 40});
        bottomBtn_->setBackgroundColor(gfx::Color(0.667, 0.667, 0.667, 1));
        bottomBtn_->setCornerRadius(4);
        bottomBtn_->setClipsToBounds(true);
        bottomBtn_->setTitle(std::string("诊断中...0％"));
        bottomBtn_->setTitleColor(gfx::Color::whiteColor());
        std::weak_ptr<QVDiagnosisController> weak =
            std::static_pointer_cast<QVDiagnosisController>(shared_from_this());
        addBlockForControlEvents(*bottomBtn_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
            if (auto screen = weak.lock()) screen->copyText();
        });
        bottomBtn_->setEnabled(false);
    }
    return bottomBtn_;
}

void QVDiagnosisController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ColorQVAdd::colorWithHexString("f1f1f1").value_or(gfx::Color::whiteColor()));
    setTitle("网络诊断");
    view()->addSubview(textView());
    view()->addSubview(bottomBtn());
    auto profile = QVProfile::currentProfile();
    auto& manager = DiagnosisManager::shareManager();
    QVNetDiagnoService::Header header{profile ? profile->userIDText() : std::string(),
                                      manager.formatterNoSecondsFullDate(),
                                      manager.getHardwareVersion(),
                                      manager.getSystemVersion(),
                                      manager.getSoftwareVersion(),
                                      manager.getCameraPermission(),
                                      manager.getMicrophonePermission()};
    netDiagnoService_ = std::make_shared<QVNetDiagnoService>(std::move(header), DiagnosisManager::diagnosisDomains());
    listener_ = std::make_shared<ServiceListener>(std::static_pointer_cast<QVDiagnosisController>(shared_from_this()));
    netDiagnoService_->delegate = listener_;
    startNetDiagnosis();
}

void QVDiagnosisController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Leaving stops the run: its lines would reach no one. A screen only
    // covered by another keeps running.
    if (!parentViewController() && !presentingViewController()) {
        if (netDiagnoService_) netDiagnoService_->stopNetDialogsis();
    }
}

void QVDiagnosisController::startNetDiagnosis() {
    textView()->setText(std::string());
    logInfo_.clear();
    if (netDiagnoService_) netDiagnoService_->startNetDiagnosis();
}

void QVDiagnosisController::showStepInfo(const std::string& text) {
    if (text.empty()) return;
    logInfo_ += text;
    textView()->setText(logInfo_);
}

void QVDiagnosisController::showProgress(std::int64_t progress) {
    if (progress == 100) {
        bottomBtn()->setBackgroundColor(ColorQVAdd::colorWithHexString("#ffd855").value_or(gfx::Color::whiteColor()));
        bottomBtn()->setTitle(std::string("复制诊断报告"));
        bottomBtn()->setEnabled(true);
    } else {
        bottomBtn()->setTitle("诊断中..." + std::to_string(progress) + "％");
    }
}

void QVDiagnosisController::copyText() {
    ui::Pasteboard::general().setString(textView()->text().value_or(""));
    showTimedHUD(true, "已成功复制到剪贴板", 1.0);
}
