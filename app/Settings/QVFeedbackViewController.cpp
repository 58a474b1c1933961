#include "app/Settings/QVFeedbackViewController.h"

#include "app/QVCore/AppConfig.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/BarButtonItemCustomImage.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Category/StringURLString.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

QV_REGISTER_CLASS(QVFeedbackViewController);

namespace {

// Which apps the device has, by URL scheme ("mqqapi wechat"), a device setting.
constexpr const char* kFeedbackInstalledAppsSetting = "installedApps";
constexpr double kFeedbackSideInset = 10;
constexpr double kFeedbackMessageSeconds = 1.2;

gfx::Color feedbackRgb(int r, int g, int b, double a = 1) {
    return gfx::Color(r / 255.0, g / 255.0, b / 255.0, a);
}

std::size_t feedbackUtf16Length(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;  // continuation byte
        units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}

std::string feedbackText(const base::StringPtr& text) {
    return text ? text->utf8() : std::string();
}

} // namespace

std::shared_ptr<QVFeedbackViewController> QVFeedbackViewController::create() {
    auto controller = std::make_shared<QVFeedbackViewController>();
    outside::UMFeedback::sharedInstance().setAppkey(
        QVTPPIdentifiers::uMengAppKey(),
        std::weak_ptr<outside::UMFeedbackDataDelegate>(
            std::static_pointer_cast<outside::UMFeedbackDataDelegate>(controller)));
    return controller;
}

QVFeedbackViewController::QVFeedbackViewController() {
    buildViews();
    setType(0);
}

QVFeedbackViewController::~QVFeedbackViewController() {
    auto& feedback = outside::UMFeedback::sharedInstance();
    // Only the screen that is the delegate lets go of it.
    auto current = feedback.delegate();
    if (!current || current.get() == static_cast<outside::UMFeedbackDataDelegate*>(this)) feedback.setDelegate({});
}

std::string QVFeedbackViewController::deviceLine() {
    const auto& device = base::DeviceSettings::shared();
    return "设备:" + DeviceQVAdd::machineModelName() + " 系统:" + device.systemName() + " " + device.systemVersion() +
           "\n客户端版本:" + base::Bundle::main()->version();
}

void QVFeedbackViewController::setType(std::int64_t type) {
    type_ = type;
    if (type == 1) {
        setTitle("举报");
        textHolder_->setText("请补充您的举报理由");
    } else if (type == 0) {
        setTitle("意见反馈");
        textHolder_->setText("在此输入反馈内容");
        const std::string line = deviceLine();
        if (showText_.empty()) setShowText(line);
        if (postText_.empty()) postText_ = line;
    }
}

void QVFeedbackViewController::setRemark(std::shared_ptr<base::Dictionary> remark) {
    remark_ = std::move(remark);
}

void QVFeedbackViewController::setShowText(std::string text) {
    showText_ = std::move(text);
    topLabel_->setText(showText_);
    relayout();
}

void QVFeedbackViewController::relayout() {
    const double height = heightForFont(showText_, typeset::Font::systemFont(12), topLabel_->bounds().size.width, 20);
    std::weak_ptr<QVFeedbackViewController> weak =
        std::static_pointer_cast<QVFeedbackViewController>(weak_from_this().lock());
    auto apply = [this, height] {
        gfx::Rect label = topLabel_->frame();
        label.size.height = height;
        topLabel_->setFrame(label);
        gfx::Rect box = textContainer_->frame();
        box.origin.y = label.origin.y + label.size.height + 10;
        textContainer_->setFrame(box);
        gfx::Rect holder = textHolder_->frame();
        holder.origin.y = box.origin.y + 5;
        textHolder_->setFrame(holder);
        gfx::Rect contact = contactContainer_->frame();
        contact.origin.y = box.origin.y + box.size.height + 10;
        contactContainer_->setFrame(contact);
        gfx::Rect bottom = bottomText_->frame();
        bottom.origin.y = contact.origin.y + contact.size.height + 10;
        bottomText_->setFrame(bottom);
        gfx::Rect tip = textTip_->frame();
        tip.origin.y = box.origin.y + box.size.height - 8 - tip.size.height;
        textTip_->setFrame(tip);
    };
    // Not yet owned (during construction): at once; otherwise after 0.1 s, as the layout settles.
    if (weak.expired()) {
        apply();
        return;
    }
    base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak, apply] {
        if (weak.lock()) apply();
    });
}

void QVFeedbackViewController::buildViews() {
    const double width = ui::Screen::main().bounds().size.width;
    rootView_ = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, width, ui::Screen::main().bounds().size.height});
    topLabel_ = ui::Label::create(gfx::Rect{20, 10, width - 40, 30});
    topLabel_->setBackgroundColor(gfx::Color::clearColor());
    topLabel_->setFont(typeset::Font::systemFont(12));
    topLabel_->setTextColor(feedbackRgb(65, 65, 65));
    topLabel_->setNumberOfLines(20);
    topLabel_->setLineBreakMode(typeset::LineBreakMode::WordWrap);
    topLabel_->setUserInteractionEnabled(false);
    rootView_->addSubview(topLabel_);

    const double boxWidth = width - 2 * kFeedbackSideInset;
    textContainer_ = ui::View::create(gfx::Rect{kFeedbackSideInset, 50, boxWidth, 80});
    textContainer_->setBackgroundColor(gfx::Color::whiteColor());
    textContainer_->setBorderWidth(0.5);
    textContainer_->setBorderColor(gfx::Color(0, 0, 0, 0.3));
    rootView_->addSubview(textContainer_);
    textView_ = ui::TextView::create(gfx::Rect{6, 3, boxWidth - 12, 80 - 6});
    textView_->setBackgroundColor(gfx::Color::clearColor());
    textView_->setFont(typeset::Font::systemFont(14));
    textContainer_->addSubview(textView_);

    textHolder_ = ui::Label::create(gfx::Rect{kFeedbackSideInset + 14, 55, 300, 28});
    textHolder_->setFont(typeset::Font::systemFont(14));
    textHolder_->setTextColor(gfx::Color(0, 0, 0, 0.25));
    textHolder_->setBackgroundColor(gfx::Color::clearColor());
    textHolder_->setUserInteractionEnabled(false);
    rootView_->addSubview(textHolder_);

    textTip_ = ui::Label::create(gfx::Rect{kFeedbackSideInset + boxWidth - 4 - 100, 50 + 80 - 2 - 16, 100, 16});
    textTip_->setFont(typeset::Font::systemFont(12));
    textTip_->setTextAlignment(ui::TextAlignment::Right);
    textTip_->setTextColor(feedbackRgb(198, 198, 198));
    textTip_->setBackgroundColor(gfx::Color(1, 1, 1, 0.9));
    textTip_->setCornerRadius(2);
    textTip_->setClipsToBounds(true);
    rootView_->addSubview(textTip_);

    contactContainer_ = ui::View::create(gfx::Rect{kFeedbackSideInset, 50 + 80 + 10, boxWidth, 43});
    contactContainer_->setBackgroundColor(gfx::Color::whiteColor());
    contactContainer_->setBorderWidth(0.5);
    contactContainer_->setBorderColor(gfx::Color(0, 0, 0, 0.3));
    contactContainer_->setClipsToBounds(true);
    rootView_->addSubview(contactContainer_);
    contactField_ = ui::TextField::create(gfx::Rect{10, 12, boxWidth - 20, 43 - 24});
    contactField_->setBackgroundColor(gfx::Color::clearColor());
    contactField_->setBorderStyle(ui::TextBorderStyle::None);
    contactField_->setFont(typeset::Font::systemFont(14));
    contactField_->setPlaceholder("请留下邮箱或电话，方便我们与您联系");
    contactContainer_->addSubview(contactField_);

    bottomText_ = ui::TextView::create(gfx::Rect{15, 50 + 80 + 10 + 43 + 10, width - 30, 40});
    bottomText_->setBackgroundColor(gfx::Color::clearColor());
    bottomText_->setTextColor(feedbackRgb(130, 130, 130));
    bottomText_->setTintColor(feedbackRgb(11, 171, 218));
    bottomText_->setFont(typeset::Font::systemFont(12));
    bottomText_->setDataDetectorTypes(ui::DataDetectorType::PhoneNumber);
    bottomText_->setScrollEnabled(false);
    bottomText_->setEditable(false);
    bottomText_->setTextContainerInset(gfx::EdgeInsets{});
    bottomText_->setText("欢迎加入" + AppConfig::brandName() + "客户端反馈QQ群 " + AppConfig::customerServiceGroupNumber() +
                         "\n或拨打客服电话 " + AppConfig::customerServiceTelephone() + " 反馈您的问题或意见");
    rootView_->addSubview(bottomText_);
    relayout();
}

void QVFeedbackViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto me = std::static_pointer_cast<QVFeedbackViewController>(shared_from_this());
    std::weak_ptr<QVFeedbackViewController> weak = me;
    textView_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(me));
    bottomText_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(me));
    sendButton_ = ui::Button::create();
    sendButton_->setTitle("确定");
    sendButton_->setTitleColor(feedbackRgb(0xff, 0xd8, 0x55), ui::ControlState::Normal);
    sendButton_->setTitleColor(feedbackRgb(0xe8, 0xe8, 0xe8), ui::ControlState::Disabled);
    sendButton_->sizeToFit();
    gfx::Rect buttonFrame = sendButton_->frame();
    buttonFrame.size.width += 32;
    buttonFrame.size.height = 44;
    sendButton_->setFrame(buttonFrame);
    sendButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->send();
    });
    setRightBarButtonItem(ui::BarButtonItem::withCustomView(sendButton_));

    view()->setBackgroundColor(feedbackRgb(241, 241, 241));
    rootView_->setFrame(view()->bounds());
    rootView_->setAlwaysBounceVertical(true);
    rootView_->setContentInset(gfx::EdgeInsets{64, 0, 0, 0});
    rootView_->setScrollIndicatorInsets(gfx::EdgeInsets{64, 0, 0, 0});
    rootView_->setContentSize(gfx::Size{view()->bounds().size.width, std::max(568.0, view()->bounds().size.height)});
    // The view runs under the bars: the first lines start below them, not just may scroll there.
    rootView_->setContentOffset(gfx::Point{0, -64});
    view()->addSubview(rootView_);
    textViewDidChange(*textView_);
    auto tapRecognizer = std::make_shared<ui::TapGestureRecognizer>();
    tapRecognizer->addHandler([weak](ui::GestureRecognizer&) {
        if (auto screen = weak.lock()) screen->tap();
    });
    rootView_->addGestureRecognizer(tapRecognizer);
}

void QVFeedbackViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    textView_->becomeFirstResponder();
}

void QVFeedbackViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    rootView_->setContentOffset(gfx::Point{0, -20});
}

void QVFeedbackViewController::tap() {
    view()->endEditing(true);
}

bool QVFeedbackViewController::rightButtonEnabled() const {
    return sendButton_ && sendButton_->enabled();
}

void QVFeedbackViewController::setRightBtnEnabled(bool enabled) {
    if (sendButton_) sendButton_->setEnabled(enabled);
}

void QVFeedbackViewController::textViewDidChange(ui::TextView& view) {
    if (&view != textView_.get()) return;
    const std::string text = textView_->text();
    textHolder_->setHidden(!text.empty());
    if (type_ == 0) setRightBtnEnabled(!text.empty());
    const std::size_t length = feedbackUtf16Length(text);
    if (length <= kTextLimit) {
        textTip_->setText("您还可以输入" + std::to_string(kTextLimit - length) + "字");
        textTip_->setTextColor(feedbackRgb(198, 198, 198));
    } else {
        textTip_->setText("字数超出了" + std::to_string(length - kTextLimit) + "字");
        textTip_->setTextColor(feedbackRgb(255, 98, 98));
    }
    const double width = widthForFont(textTip_->text(), typeset::Font::systemFont(12)) + 3;
    const gfx::Rect box = textContainer_->frame();
    gfx::Rect tip = textTip_->frame();
    tip.size.width = width;
    tip.origin.x = box.origin.x + box.size.width - 7 - width;
    textTip_->setFrame(tip);
}

bool QVFeedbackViewController::shouldInteractWithURL(ui::TextView&, const std::string& url, base::Range) {
    return canOpenURL(url);
}

bool QVFeedbackViewController::canOpenURL(const std::string& url) {
    const auto colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? url : url.substr(0, colon);
    const auto installed = base::DeviceSettings::shared().setting(kFeedbackInstalledAppsSetting).value_or("");
    return !scheme.empty() && (" " + installed + " ").find(" " + scheme + " ") != std::string::npos;
}

std::shared_ptr<base::Dictionary> QVFeedbackViewController::postedDictionary() const {
    auto posted = base::MutableDictionary::make();
    posted->setObjectForKey(base::String::make(postText_ + textView_->text()), "content");
    const std::string contact = contactField_->text();
    if (!contact.empty()) {
        auto inner = base::MutableDictionary::make();
        inner->setObjectForKey(base::String::make(contact), "contact");
        posted->setObjectForKey(inner, "contact");
    }
    auto remark = base::MutableDictionary::make();
    remark->setObjectForKey(base::String::make(type_ == 0 ? "反馈" : "举报"), "type");
    if (auto user = QVApp::sharedApp().currentUser()) {
        const std::string name = feedbackText(user->userName());
        const std::string id = feedbackText(user->userId());
        if (!stringIsNull(name) && !stringIsNull(id)) remark->setObjectForKey(base::String::make(name + "(" + id + ")"), "from");
    }
    if (remark_) {
        remark_->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
            remark->setObjectForKey(value, key);
        });
    }
    posted->setObjectForKey(remark, "remark");
    return posted;
}

void QVFeedbackViewController::send() {
    view()->endEditing(true);
    const std::string text = textView_->text();
    std::string message;
    if (type_ == 0 && stringIsNull(text)) message = "请填写反馈内容";
    if (feedbackUtf16Length(text) > kTextLimit) message = type_ == 1 ? "举报内容不能超过 50 个字" : "反馈内容不能超过 50 个字";
    if (!message.empty()) {
        showTimedHUD(true, message, kFeedbackMessageSeconds);
        std::weak_ptr<QVFeedbackViewController> weak =
            std::static_pointer_cast<QVFeedbackViewController>(shared_from_this());
        base::DispatchQueue::main().after(std::chrono::seconds(1), [weak] {
            if (auto screen = weak.lock()) screen->textView_->becomeFirstResponder();
        });
        return;
    }
    outside::UMFeedback::sharedInstance().post(postedDictionary());
    showChrysanthemumHUD(true);
}

void QVFeedbackViewController::announce(const std::string& text) {
    auto& manager = QVNotificationDisplayManager::sharedManager();
    manager.setBackgroundColor(feedbackRgb(255, 216, 98, 0.9));
    manager.showNotificationWithContentDisplayLevel(text, QVNotificationDisplayManager::kDisplayLevelDefault);
}

void QVFeedbackViewController::postFinishedWithError(const std::optional<base::Error>& error) {
    removeAllHUDViews(false);
    if (error) {
        announce(type_ == 0 ? "反馈失败，请稍后重试" : "举报失败，请稍后重试");
        return;
    }
    announce(type_ == 0 ? "反馈成功" : "举报成功");
    std::weak_ptr<QVFeedbackViewController> weak = std::static_pointer_cast<QVFeedbackViewController>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::seconds(1), [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        screen->removeAllHUDViews(true);
        screen->goBack();
    });
}
