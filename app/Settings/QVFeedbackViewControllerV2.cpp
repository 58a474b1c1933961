#include "app/Settings/QVFeedbackViewControllerV2.h"

#include <algorithm>

#include "app/BaseUI/QVScrollView.h"
#include "app/NetWork/QVError.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Settings/QVFeedback.h"
#include "app/Settings/QVFeedbackUtility.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

QV_REGISTER_CLASS(QVFeedbackViewControllerV2);

namespace {

constexpr double kSideInset = 15;
constexpr double kSectionGap = 10;
constexpr double kPersonalInfoHeight = 88;
constexpr double kReasonHeight = 150;
constexpr double kFileHeight = 186;
constexpr double kDescriptionHeight = 139;
constexpr double kButtonHeight = 30;
constexpr double kTipHeight = 14;

gfx::Color rgb(std::uint32_t value) { return ColorQVAdd::colorWithRGB(value); }

std::shared_ptr<ui::Label> makeLabel(double size, std::uint32_t color) {
    auto label = ui::Label::create();
    label->setFont(typeset::Font::systemFont(size));
    label->setTextColor(rgb(color));
    return label;
}

std::shared_ptr<gfx::Image> reasonBackground(const char* name) {
    auto image = ImageResource::imageNamed(std::string("QVFeedbackKit.bundle/") + name);
    return image ? ImageQVAdd::qv_stretchableImageWithCenter(image) : nullptr;
}

// Tags 100 to 103 are options 1 to 4; every other tag is "其他", option 0.
std::uint64_t optionForTag(std::int64_t tag) {
    return tag >= QVFeedbackReasonView::kFirstTag && tag <= QVFeedbackReasonView::kFirstTag + 3
               ? static_cast<std::uint64_t>(tag - QVFeedbackReasonView::kFirstTag + 1)
               : 0;
}

std::int64_t tagForOption(std::uint64_t option) {
    return option >= 1 && option <= 4 ? static_cast<std::int64_t>(option) + QVFeedbackReasonView::kFirstTag - 1
                                      : QVFeedbackReasonView::kFirstTag + 4;
}

} // namespace

// ---- title row

// Subviews are added once the view is owned, so that they know their superview.
std::shared_ptr<QVFeedbackTitleView> QVFeedbackTitleView::create(const std::string& text, const std::string& detail) {
    auto view = std::make_shared<QVFeedbackTitleView>();
    view->setBackgroundColor(gfx::Color::whiteColor());
    view->textLabel_ = makeLabel(16, 0x424449);
    view->textLabel_->setText(QVFeedbackText(text));
    view->addSubview(view->textLabel_);
    view->detailLabel_ = makeLabel(10, 0x9e9e9e);
    if (!detail.empty()) view->detailLabel_->setText(QVFeedbackText(detail));
    view->addSubview(view->detailLabel_);
    view->line_ = ui::View::create();
    view->line_->setBackgroundColor(rgb(0xe8e8e8));
    view->addSubview(view->line_);
    return view;
}

void QVFeedbackTitleView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    textLabel_->sizeToFit();
    const double textWidth = std::min(100.0, textLabel_->frame().size.width);
    const double textTop = (size.height - 20) / 2;
    textLabel_->setFrame({kSideInset, textTop, textWidth, 20});
    const double detailX = kSideInset + textWidth + 5;
    detailLabel_->setFrame({detailX, textTop + 20 - 14, std::max(20.0, size.width - 8 - detailX), 14});
    line_->setFrame({0, size.height - 1, size.width, 1});
}

// ---- the reported user

std::shared_ptr<QVFeedbackPersonalInfoView> QVFeedbackPersonalInfoView::create() {
    auto view = std::make_shared<QVFeedbackPersonalInfoView>();
    view->setBackgroundColor(gfx::Color::whiteColor());
    view->titleView_ = QVFeedbackTitleView::create("被举报人", "");
    view->addSubview(view->titleView_);
    view->nameLabel_ = makeLabel(14, 0x424449);
    view->addSubview(view->nameLabel_);
    return view;
}

std::string QVFeedbackPersonalInfoView::name() const { return nameLabel_->text(); }

void QVFeedbackPersonalInfoView::setName(const std::string& name) { nameLabel_->setText(name); }

void QVFeedbackPersonalInfoView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    titleView_->setFrame({0, 0, size.width, QVFeedbackTitleView::kHeight});
    const double top = QVFeedbackTitleView::kHeight + 8;
    nameLabel_->setFrame({kSideInset, top, size.width - 2 * kSideInset, std::max(0.0, size.height - 8 - top)});
}

// ---- reasons

std::shared_ptr<QVFeedbackReasonView> QVFeedbackReasonView::create() {
    auto view = std::make_shared<QVFeedbackReasonView>();
    view->build();
    return view;
}

void QVFeedbackReasonView::build() {
    setBackgroundColor(gfx::Color::whiteColor());
    titleView_ = QVFeedbackTitleView::create("举报原因", "(必选项，单选)");
    addSubview(titleView_);
    const char* titles[] = {"播放录像", "涉黄行为", "低俗行为", "敏感信息", "其他"};
    std::weak_ptr<QVFeedbackReasonView> weak = std::static_pointer_cast<QVFeedbackReasonView>(self());
    std::int64_t tag = kFirstTag;
    for (const char* title : titles) {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->setAdjustsImageWhenHighlighted(false);
        button->setTitle(std::string(title));
        button->setTitleColor(rgb(0x9e9e9e), ui::ControlState::Normal);
        button->setTitleColor(gfx::Color::blackColor(), ui::ControlState::Selected);
        button->titleLabel()->setFont(typeset::Font::systemFont(12));
        button->setBackgroundImage(reasonBackground("btn_bg_reason_unselected"), ui::ControlState::Normal);
        button->setBackgroundImage(reasonBackground("btn_bg_reason_selected"), ui::ControlState::Selected);
        button->setTag(tag++);
        button->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& control) {
            auto view = weak.lock();
            if (auto* tapped = dynamic_cast<ui::Button*>(&control); view && tapped) view->clickedButton(*tapped);
        });
        addSubview(button);
        allButtons_.push_back(std::move(button));
    }
    // The report's default reason shows no chosen button: the user must tap one.
    selectedButton_ = allButtons_.front();
}

void QVFeedbackReasonView::select(const std::shared_ptr<ui::Button>& button) {
    if (!button) return;
    auto current = selectedButton_.lock();
    if (current == button) return;
    if (current) current->setSelected(false);
    button->setSelected(true);
    selectedButton_ = button;
}

void QVFeedbackReasonView::clickedButton(ui::Button& button) {
    selectedReasons_ = {QVFeedbackReason::reasonWithOption(optionForTag(button.tag()))};
    auto current = selectedButton_.lock();
    if (current) current->setSelected(false);
    button.setSelected(true);
    selectedButton_ = std::static_pointer_cast<ui::Button>(button.self());
    if (auto delegate = delegate_.lock()) delegate->reasonViewDidChangeReasons(*this, selectedReasons_);
}

void QVFeedbackReasonView::setSelectedReasons(QVFeedbackReasons reasons) {
    selectedReasons_ = std::move(reasons);
    if (selectedReasons_.empty() || !selectedReasons_.front()) return;
    const std::int64_t tag = tagForOption(selectedReasons_.front()->option());
    for (const auto& button : allButtons_) {
        if (button->tag() == tag) select(button);
    }
}

void QVFeedbackReasonView::layoutSubviews() {
    ui::View::layoutSubviews();
    const double width = bounds().size.width;
    titleView_->setFrame({0, 0, width, QVFeedbackTitleView::kHeight});
    const double buttonWidth = std::max(0.0, (width - 4 * kSideInset) / 3);
    const double firstRow = QVFeedbackTitleView::kHeight + 15;
    for (std::size_t i = 0; i < allButtons_.size(); ++i) {
        const double column = static_cast<double>(i % 3);
        const double top = i < 3 ? firstRow : firstRow + 45;
        allButtons_[i]->setFrame({kSideInset + column * (buttonWidth + kSideInset), top, buttonWidth, kButtonHeight});
    }
}

// ---- the screenshot

std::shared_ptr<QVFeedbackFileView> QVFeedbackFileView::create() {
    auto view = std::make_shared<QVFeedbackFileView>();
    view->setBackgroundColor(gfx::Color::whiteColor());
    view->titleView_ = QVFeedbackTitleView::create("举报图片", "(必选项)");
    view->addSubview(view->titleView_);
    view->imageView_ = std::make_shared<ui::ImageView>();
    view->imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    view->addSubview(view->imageView_);
    return view;
}

void QVFeedbackFileView::setPreview(const std::shared_ptr<gfx::Image>& image) { imageView_->setImage(image); }

void QVFeedbackFileView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    titleView_->setFrame({0, 0, size.width, QVFeedbackTitleView::kHeight});
    const double top = QVFeedbackTitleView::kHeight + 15;
    const double height = std::max(0.0, size.height - 15 - top);
    imageView_->setFrame({kSideInset, top, height + 1, height});
}

// ---- the explanation

std::shared_ptr<QVFeedbackTextDescriptionView> QVFeedbackTextDescriptionView::create() {
    auto view = std::make_shared<QVFeedbackTextDescriptionView>();
    view->setBackgroundColor(gfx::Color::whiteColor());
    view->titleView_ = QVFeedbackTitleView::create("举报说明", "");
    view->addSubview(view->titleView_);
    view->textView_ = ui::TextView::create();
    view->textView_->setTextContainerInset({15, 15, 15, 15});
    view->textView_->setFont(typeset::Font::systemFont(14));
    view->textView_->setTextViewDelegate(std::static_pointer_cast<ui::TextViewDelegate>(view));
    view->addSubview(view->textView_);
    view->inputTipLabel_ = makeLabel(10, 0x9f9f9f);
    view->inputTipLabel_->setTextAlignment(ui::TextAlignment::Right);
    view->addSubview(view->inputTipLabel_);
    view->adjustTipLabel();
    return view;
}

std::string QVFeedbackTextDescriptionView::text() const { return textView_->text(); }

void QVFeedbackTextDescriptionView::setText(const std::string& text) {
    textView_->setText(text);
    adjustTipLabel();
}

void QVFeedbackTextDescriptionView::textViewDidChange(ui::TextView& view) {
    if (&view != textView_.get()) return;
    if (QVFeedbackTextLength(view.text()) > QVFeedback::kTextLimit) {
        std::weak_ptr<QVFeedbackTextDescriptionView> weak =
            std::static_pointer_cast<QVFeedbackTextDescriptionView>(self());
        base::DispatchQueue::main().async([weak] {
            auto description = weak.lock();
            if (!description) return;
            const std::string text = description->textView_->text();
            if (QVFeedbackTextLength(text) > QVFeedback::kTextLimit) {
                description->setText(QVFeedbackTextPrefix(text, QVFeedback::kTextLimit));
            }
        });
    }
    if (auto delegate = delegate_.lock()) delegate->textViewDidChange(view);
    adjustTipLabel();
}

void QVFeedbackTextDescriptionView::adjustTipLabel() {
    const std::size_t length = QVFeedbackTextLength(textView_->text());
    const std::size_t left = length > QVFeedback::kTextLimit ? 0 : QVFeedback::kTextLimit - length;
    inputTipLabel_->setText("还可以输入" + std::to_string(left) + "字");
    inputTipLabel_->setTextColor(length >= QVFeedback::kTextLimit ? gfx::Color::redColor() : rgb(0x9f9f9f));
}

void QVFeedbackTextDescriptionView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    titleView_->setFrame({0, 0, size.width, QVFeedbackTitleView::kHeight});
    const double tipTop = size.height - 10 - kTipHeight;
    textView_->setFrame({0, QVFeedbackTitleView::kHeight, size.width, std::max(0.0, tipTop - QVFeedbackTitleView::kHeight)});
    inputTipLabel_->setFrame({8, tipTop, std::max(0.0, size.width - 16), kTipHeight});
}

// ---- the whole form

std::shared_ptr<QVFeedbackView> QVFeedbackView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVFeedbackView>(frame);
    view->build();
    QVTextKeyboardManager::defaultManager().addObserver(view);
    return view;
}

void QVFeedbackView::build() {
    setBackgroundColor(gfx::Color(240 / 255.0, 240 / 255.0, 240 / 255.0, 1));
    contentView_ = QVScrollView::create(bounds());
    contentView_->setKeyboardDismissMode(ui::ScrollViewKeyboardDismissMode::OnDrag);
    // The form runs under the bars: it starts below them.
    contentView_->setContentInset({kBarHeight, 0, 0, 0});
    contentView_->setContentOffset({0, -kBarHeight});
    addSubview(contentView_);
    personalInfoView_ = QVFeedbackPersonalInfoView::create();
    contentView_->addSubview(personalInfoView_);
    reasonView_ = QVFeedbackReasonView::create();
    reasonView_->setDelegate(std::static_pointer_cast<QVFeedbackView>(self()));
    contentView_->addSubview(reasonView_);
    fileView_ = QVFeedbackFileView::create();
    contentView_->addSubview(fileView_);
    textDescriptionView_ = QVFeedbackTextDescriptionView::create();
    textDescriptionView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(
        std::static_pointer_cast<QVFeedbackView>(self())));
    contentView_->addSubview(textDescriptionView_);
    layoutSubviews();
}

void QVFeedbackView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto size = bounds().size;
    contentView_->setFrame(bounds());
    double top = kSectionGap;
    for (const auto& [section, height] : {std::pair<std::shared_ptr<ui::View>, double>{personalInfoView_, kPersonalInfoHeight},
                                          {reasonView_, kReasonHeight},
                                          {fileView_, kFileHeight},
                                          {textDescriptionView_, kDescriptionHeight}}) {
        section->setFrame({0, top, size.width, height});
        top += height + kSectionGap;
    }
    contentView_->setContentSize({size.width, std::max(size.height, kContentHeight)});
}

void QVFeedbackView::setToUserName(const std::string& name) { personalInfoView_->setName(name); }

void QVFeedbackView::setAsset(const std::shared_ptr<QVFeedbackAsset>& asset) {
    fileView_->setPreview(asset ? asset->previewImage : nullptr);
}

void QVFeedbackView::setFeedbackReasons(QVFeedbackReasons reasons) { reasonView_->setSelectedReasons(std::move(reasons)); }

void QVFeedbackView::setText(const std::string& text) { textDescriptionView_->setText(text); }

void QVFeedbackView::reasonViewDidChangeReasons(QVFeedbackReasonView&, const QVFeedbackReasons& reasons) {
    if (auto delegate = delegate_.lock()) delegate->feedbackViewDidChangeReasons(*this, reasons);
}

void QVFeedbackView::textViewDidChange(ui::TextView& view) {
    if (auto delegate = delegate_.lock()) delegate->feedbackViewDidChangeText(*this, view.text());
}

void QVFeedbackView::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    if (transition.toVisible) {
        const double keyboard = QVTextKeyboardManager::defaultManager().convertRect(transition.toFrame, this).size.height;
        const double screen = ui::Screen::main().bounds().size.height;
        const double shift = screen > kContentHeight ? 0 : kContentHeight - screen + kBarHeight;
        contentView_->setContentInset({kBarHeight, 0, keyboard - kBarHeight, 0});
        contentView_->setContentOffset({0, keyboard - kBarHeight + shift});
    } else {
        contentView_->setContentInset({kBarHeight, 0, 0, 0});
    }
}

// ---- the screen

std::shared_ptr<QVFeedbackViewControllerV2> QVFeedbackViewControllerV2::initWithFeedback(
    std::shared_ptr<QVFeedback> feedback) {
    auto screen = std::make_shared<QVFeedbackViewControllerV2>();
    screen->feedback_ = std::move(feedback);
    return screen;
}

QVFeedbackViewControllerV2::QVFeedbackViewControllerV2() { setTitle(QVFeedbackText("用户反馈")); }

void QVFeedbackViewControllerV2::loadView() {
    BaseViewController::loadView();
    auto form = QVFeedbackView::create(view()->bounds());
    form->setDelegate(std::static_pointer_cast<QVFeedbackViewControllerV2>(self()));
    view()->addSubview(form);
    feedbackView_ = form;

    // A button of its own: the bar draws an item's state only when it is set.
    submitButton_ = ui::Button::create(ui::ButtonType::Custom);
    submitButton_->setTitle(QVFeedbackText("提交"));
    submitButton_->titleLabel()->setFont(typeset::Font::systemFont(17));
    submitButton_->setTitleColor(rgb(0x424449), ui::ControlState::Normal);
    submitButton_->setTitleColor(gfx::Color(0.5, 0.5, 0.5, 1), ui::ControlState::Disabled);
    submitButton_->sizeToFit();
    gfx::Rect frame = submitButton_->frame();
    frame.size.width += 16;
    frame.size.height = 44;
    submitButton_->setFrame(frame);
    std::weak_ptr<QVFeedbackViewControllerV2> weak = std::static_pointer_cast<QVFeedbackViewControllerV2>(self());
    submitButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->submitFeedback();
    });
    submitButton_->setEnabled(false);
    submitItem_ = ui::BarButtonItem::withCustomView(submitButton_);
    setRightBarButtonItem(submitItem_);
}

void QVFeedbackViewControllerV2::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto form = feedbackView_.lock();
    if (!form || !feedback_) return;
    form->setToUserName(feedback_->toUser ? feedback_->toUser->nickname : std::string());
    form->setFeedbackReasons(feedback_->reasons);
    form->setAsset(feedback_->assets.empty() ? nullptr : feedback_->assets.front());
    form->setText(feedback_->text);
}

void QVFeedbackViewControllerV2::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    if (auto form = feedbackView_.lock()) form->setFrame(view()->bounds());
}

void QVFeedbackViewControllerV2::feedbackViewDidChangeReasons(QVFeedbackView&, const QVFeedbackReasons& reasons) {
    if (feedback_) feedback_->reasons = reasons;
    if (submitButton_) submitButton_->setEnabled(true);
}

void QVFeedbackViewControllerV2::feedbackViewDidChangeText(QVFeedbackView&, const std::string& text) {
    if (feedback_) feedback_->text = QVFeedbackTextPrefix(text, QVFeedback::kTextLimit);
}

void QVFeedbackViewControllerV2::submitFeedback() {
    if (!feedback_) return;
    showChrysanthemumHUD(true);
    const auto& report = *feedback_;
    const std::string anchor = report.toUser ? report.toUser->ID : std::string();
    const std::string room = report.room && report.room->roomID ? report.room->roomID->utf8() : std::string();
    const std::int64_t type = report.reasons.empty() || !report.reasons.front()
                                  ? 0
                                  : static_cast<std::int64_t>(report.reasons.front()->option());
    auto image = report.assets.empty() || !report.assets.front() ? nullptr : report.assets.front()->previewImage;
    std::weak_ptr<QVFeedbackViewControllerV2> weak = std::static_pointer_cast<QVFeedbackViewControllerV2>(self());
    QVFeedbackUtility::sendFeedbackRequest(
        anchor, room, type, report.text, image, [weak](const base::ObjectPtr&, const std::optional<base::Error>& error) {
            auto screen = weak.lock();
            if (!screen) return;
            if (error) {
                screen->showTimedHUD(true, QVError::messageWithError(*error).value_or(std::string("举报失败，请稍后重试")));
                return;
            }
            screen->removeAllHUDViews(false);
            if (auto window = ui::Window::keyWindow()) ::showTimedHUD(window, true, "举报成功");
            if (auto nav = screen->navigationController()) nav->popViewController(true);
        });
}
