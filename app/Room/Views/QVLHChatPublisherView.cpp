#include "app/Room/Views/QVLHChatPublisherView.h"

#include <algorithm>
#include <cmath>

#include "app/Emoticons/EmotionSelectView.h"
#include "app/Room/Views/QVLHStarSendView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Room/Views/QVSendStarView.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

constexpr gfx::Color kPublisherField = gfx::Color::fromRgb(0xF7F7F7);
constexpr gfx::Color kPublisherHorn = gfx::Color::fromRgb(0xF39700);
constexpr gfx::Color kPublisherLine = gfx::Color::fromRgb(0xE8E8E8);
constexpr gfx::Color kPublisherEmotionBackground = gfx::Color::fromRgb(0xF1F1F1);
constexpr gfx::Color kPublisherEmotionBorder = gfx::Color::fromRgb(0xE0E0E2);
constexpr const char* kPublisherChatHint = "快来聊两句吧";
constexpr const char* kPublisherHornHint = "发送金喇叭(消费2000星币)";

struct PublisherKeyboard {
    gfx::Rect begin;
    gfx::Rect end;
    double duration = 0;
    ui::AnimationOptions curve = ui::AnimationOptions::None;
};

PublisherKeyboard publisherKeyboardInfo(const base::Notification& notification) {
    PublisherKeyboard info;
    const auto& user = notification.userInfo;
    if (!user) return info;
    if (auto begin = user->objectForKeyAs<base::Value>(ui::kKeyboardFrameBeginUserInfoKey))
        info.begin = begin->get<gfx::Rect>().value_or(gfx::Rect{});
    if (auto end = user->objectForKeyAs<base::Value>(ui::kKeyboardFrameEndUserInfoKey))
        info.end = end->get<gfx::Rect>().value_or(gfx::Rect{});
    if (auto duration = user->objectForKeyAs<base::Number>(ui::kKeyboardAnimationDurationUserInfoKey))
        info.duration = duration->doubleValue();
    // The keyboard's curve shifted into the animation options is its own curve.
    if (auto curve = user->objectForKeyAs<base::Number>(ui::kKeyboardAnimationCurveUserInfoKey))
        info.curve = static_cast<ui::AnimationOptions>(static_cast<std::uint32_t>(curve->longLongValue()) << 16);
    return info;
}

} // namespace

std::shared_ptr<QVLHChatPublisherView> QVLHChatPublisherView::create(const gfx::Rect& frame) {
    gfx::Rect f = frame;
    if (f.width() == 0 || f.height() == 0) f = {f.minX(), f.minY(), ui::Screen::main().bounds().width(), kDefaultHeight};
    auto bar = std::make_shared<QVLHChatPublisherView>(f);
    bar->build();
    return bar;
}

QVLHChatPublisherView::QVLHChatPublisherView(const gfx::Rect& frame) : ui::View(frame) {}

QVLHChatPublisherView::~QVLHChatPublisherView() = default;

void QVLHChatPublisherView::build() {
    const double screenWidth = ui::Screen::main().bounds().width();
    const double w = bounds().width();
    const double h = bounds().height();
    setBackgroundColor(gfx::Color::whiteColor());
    std::weak_ptr<QVLHChatPublisherView> weak = std::static_pointer_cast<QVLHChatPublisherView>(sharedView());

    hornBtn_ = ui::Button::create(ui::ButtonType::Custom, {10, (h - 32) / 2, 32, 32});
    hornBtn_->setImage(ImageResource::imageForKey("toolbar_btn_-broadcast_normal"), ui::ControlState::Normal);
    hornBtn_->setImage(ImageResource::imageForKey("toolbar_btn_broadcast_on"), ui::ControlState::Selected);
    hornBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->hornBtnClicked();
    });
    addSubview(hornBtn_);

    const double fieldWidth = screenWidth - 96 - 50;
    textContainerView_ = ui::View::create({hornBtn_->frame().maxX() + 10, (h - 36) / 2, fieldWidth, 36});
    textContainerView_->setBackgroundColor(kPublisherField);
    textContainerView_->setClipsToBounds(true);
    textContainerView_->setCornerRadius(16);
    textContainerView_->setBorderColor(kPublisherHorn);
    textContainerView_->setBorderWidth(0);
    addSubview(textContainerView_);

    textView_ = QVMessageTextView::create({10, 4, fieldWidth - 20 - 32, 28});
    textView_->setBackgroundColor(gfx::Color::clearColor());
    textView_->setFont(typeset::Font::create("Helvetica", 12));
    // One line fits 29 points, so the bar keeps its height until a second line.
    const double margin = std::max(0.0, std::floor((29 - textView_->font()->lineHeight()) / 2));
    textView_->setTextContainerInset({margin, 0, margin, 0});
    textView_->setPlaceHolder(kPublisherChatHint);
    textView_->setReturnKeyType(ui::ReturnKeyType::Send);
    textView_->setTextViewDelegate(weak);
    textView_->contentSizeChanged = [weak](QVMessageTextView&) {
        if (auto self = weak.lock()) self->layoutTextViewSize();
    };
    textContainerView_->addSubview(textView_);

    emotionBtn_ = ui::Button::create(ui::ButtonType::Custom, {fieldWidth - 10 - 32, (36 - 32) / 2.0, 32, 32});
    emotionBtn_->setImage(ImageResource::imageForKey("toolbar_btn_emoticon"), ui::ControlState::Normal);
    emotionBtn_->setImage(ImageResource::imageForKey("toolbar_btn_keyboard"), ui::ControlState::Selected);
    emotionBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->emotionBtnClick();
    });
    textContainerView_->addSubview(emotionBtn_);

    giftSendBtn_ = ui::Button::create(ui::ButtonType::Custom, {textContainerView_->frame().maxX() + 10, 0, 32, h});
    giftSendBtn_->setImage(ImageResource::imageForKey("toolbar_btn_gift"), ui::ControlState::Normal);
    giftSendBtn_->setEnabled(false);
    giftSendBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        self->cancelFirstResponder();
        if (auto d = self->delegate()) d->didPresentBtnClicked();
    });
    addSubview(giftSendBtn_);

    starSendView_ = QVLHStarSendView::initWithFrame({w - 43, 0, 42, h});
    starSendView_->sendBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto d = self->delegate()) d->didSendStarGift(self->starSendView_->sendBtn());
    });
    addSubview(starSendView_);

    splitLine_ = ui::View::create({0, 0, w, 1});
    splitLine_->setBackgroundColor(kPublisherLine);
    addSubview(splitLine_);

    popContainerView_ = ui::View::create(ui::Screen::main().bounds());
    popContainerView_->setBackgroundColor(gfx::Color::clearColor());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (self && recognizer.state() == ui::kGestureRecognized) self->handleTap();
    });
    popContainerView_->addGestureRecognizer(tap);

    auto& center = base::NotificationCenter::defaultCenter();
    auto observe = [&](const char* name, void (QVLHChatPublisherView::*handler)(const base::Notification&)) {
        tokens_.push_back(center.addObserver(name, nullptr, [weak, handler](const base::Notification& n) {
            if (auto self = weak.lock()) ((*self).*handler)(n);
        }));
    };
    observe(ui::kKeyboardWillShowNotification, &QVLHChatPublisherView::keyBoardWillShow);
    observe(ui::kKeyboardDidShowNotification, &QVLHChatPublisherView::keyBoardDidShown);
    observe(ui::kKeyboardWillHideNotification, &QVLHChatPublisherView::keyBoardWillHide);
    observe(ui::kKeyboardDidChangeFrameNotification, &QVLHChatPublisherView::keyboardWasChange);
    tokens_.push_back(center.addObserver("ViewControllerDismissNotification", nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock()) self->viewControllerDismiss();
    }));
}

void QVLHChatPublisherView::setBottom(double bottom) {
    gfx::Rect f = frame();
    f.origin.y = bottom - f.height();
    setFrame(f);
}

std::shared_ptr<ui::View> QVLHChatPublisherView::supersuperView() const {
    const double needed = popContainerView_->frame().height();
    for (auto view = originalSuper(); view; view = view->superview())
        if (view->frame().height() >= needed) return view;
    return nullptr;
}

void QVLHChatPublisherView::moveToLayer() {
    auto host = supersuperView();
    if (!host) return;
    auto keep = sharedView();
    if (popContainerView_->superview() != host) host->addSubview(popContainerView_);
    else host->bringSubviewToFront(popContainerView_);
    if (superview() != popContainerView_) popContainerView_->addSubview(keep);
    setBottom(ui::Screen::main().bounds().height());
}

void QVLHChatPublisherView::backToOriginalSuper() {
    popContainerView_->removeFromSuperview();
    auto home = originalSuper();
    if (!home) return;
    auto keep = sharedView();
    home->addSubview(keep);
    setBottom(home->bounds().height());
}

void QVLHChatPublisherView::makeFirstResponder() {
    if (textView_->isFirstResponder()) return;
    moveToLayer();
    textView_->becomeFirstResponder();
}

void QVLHChatPublisherView::cancelFirstResponder() {
    if (textView_ && textView_->isFirstResponder()) textView_->resignFirstResponder();
}

void QVLHChatPublisherView::hornBtnClicked() {
    auto d = delegate();
    if (!d || !d->shouldInput()) return;
    setHronBtnSelected(!hornBtn_->selected());
}

void QVLHChatPublisherView::setHronBtnSelected(bool on) {
    hornBtn_->setSelected(on);
    if (!textView_->isFirstResponder()) makeFirstResponder();
    if (emotionBtn_->selected() || textView_->inputView()) {
        emotionBtn_->setSelected(false);
        textView_->setInputView(nullptr);
        textView_->reloadInputViews();
    }
    emotionBtn_->setHidden(on);
    textContainerView_->setBorderWidth(on ? 1 : 0);
    textView_->setPlaceHolder(on ? kPublisherHornHint : kPublisherChatHint);
    textView_->setText({});
    gfx::Rect f = textView_->frame();
    f.size.width = textContainerView_->frame().width() - 20 - (on ? 0 : 32);
    textView_->setFrame(f);
}

void QVLHChatPublisherView::handleTap() { cancelFirstResponder(); }

void QVLHChatPublisherView::viewControllerDismiss() { cancelFirstResponder(); }

void QVLHChatPublisherView::sendCurrentText() {
    if (auto d = delegate()) d->didSendChatMessage(textView_->text(), hornBtn_->selected());
}

bool QVLHChatPublisherView::shouldChangeTextInRange(ui::TextView&, base::Range, const std::string& replacement) {
    if (replacement != "\n") return true;
    // Lengths are the message controller's to check.
    sendCurrentText();
    return false;
}

bool QVLHChatPublisherView::textViewShouldBeginEditing(ui::TextView&) {
    auto d = delegate();
    if (d && !d->shouldInput()) return false;
    if (textView_->isFirstResponder()) return true;
    moveToLayer();
    return true;
}

void QVLHChatPublisherView::textViewDidBeginEditing(ui::TextView&) { makeFirstResponder(); }

void QVLHChatPublisherView::keyBoardWillShow(const base::Notification& notification) {
    if (!textView_->isFirstResponder()) return;
    moveToLayer();
    auto parent = superview();
    if (!parent) return;
    const auto info = publisherKeyboardInfo(notification);
    const double bottom = parent->bounds().height() - info.begin.height();
    auto bar = std::static_pointer_cast<QVLHChatPublisherView>(sharedView());
    ui::View::animate(info.duration, 0, info.curve, [bar, bottom] { bar->setBottom(bottom); });
}

void QVLHChatPublisherView::keyBoardDidShown(const base::Notification& notification) {
    if (!textView_->isFirstResponder()) return;
    auto parent = superview();
    if (!parent) return;
    setBottom(parent->bounds().height() - publisherKeyboardInfo(notification).end.height());
    keyBoardShow_ = true;
}

void QVLHChatPublisherView::keyboardWasChange(const base::Notification& notification) {
    const auto info = publisherKeyboardInfo(notification);
    if (info.begin.minY() == info.end.minY()) return;
    auto parent = superview();
    if (info.end.height() != 0 && keyBoardShow_ && parent) {
        setBottom(parent->bounds().height() - info.end.height());
    } else if (info.end.height() == 0 && popContainerView_->superview()) {
        backToOriginalSuper();
    }
}

void QVLHChatPublisherView::keyBoardWillHide(const base::Notification& notification) {
    messageCursorPos_ = static_cast<std::int64_t>(textView_->selectedRange().location);
    keyBoardShow_ = false;
    auto parent = superview();
    if (!parent) return;
    const auto info = publisherKeyboardInfo(notification);
    const double bottom = parent->bounds().height();
    auto bar = std::static_pointer_cast<QVLHChatPublisherView>(sharedView());
    std::weak_ptr<QVLHChatPublisherView> weak = bar;
    ui::View::animate(info.duration, 0, info.curve, [bar, bottom] { bar->setBottom(bottom); },
                      [weak](bool) {
                          auto self = weak.lock();
                          // Typing again before the keyboard was down: the bar stays on the layer.
                          if (self && !self->textView_->isFirstResponder()) self->backToOriginalSuper();
                      });
}

void QVLHChatPublisherView::emotionBtnClick() {
    emotionBtn_->setSelected(!emotionBtn_->selected());
    if (textView_->inputView()) {
        textView_->setInputView(nullptr);
        textView_->reloadInputViews();
        makeFirstResponder();
        return;
    }
    auto keyboard = EmotionSelectView::create({0, 0, ui::Screen::main().bounds().width(), 216});
    keyboard->setBackgroundColor(kPublisherEmotionBackground);
    keyboard->setEmotionCellDelegate(std::static_pointer_cast<QVLHChatPublisherView>(sharedView()));
    keyboard->enabledGuizuEmotion(!guizuEmotion_);
    keyboard->layoutEmotions();
    keyboard->hideGuizuEmotion(false);
    keyboard->setBorderWidth(1);
    keyboard->setBorderColor(kPublisherEmotionBorder);
    textView_->setInputView(keyboard);
    textView_->reloadInputViews();
    makeFirstResponder();
}

void QVLHChatPublisherView::didSelectedEmotion(const std::string& code) { insertMessageText(code); }

void QVLHChatPublisherView::sentEmotion() { sendCurrentText(); }

void QVLHChatPublisherView::insertMessageText(const std::string& code) {
    const std::u16string text = typeset::toUtf16(textView_->text());
    const std::u16string inserted = typeset::toUtf16(code);
    if (messageCursorPos_ < 0 || static_cast<std::size_t>(messageCursorPos_) > text.size()) messageCursorPos_ = 0;
    const auto at = static_cast<std::size_t>(messageCursorPos_);
    textView_->setText(typeset::toUtf8(text.substr(0, at) + inserted + text.substr(at)));
    messageCursorPos_ += static_cast<std::int64_t>(inserted.size());
    textView_->setSelectedRange({static_cast<std::size_t>(messageCursorPos_), 0});
}

void QVLHChatPublisherView::deleteBack() {
    const std::u16string text = typeset::toUtf16(textView_->text());
    messageCursorPos_ = static_cast<std::int64_t>(textView_->selectedRange().location);
    if (static_cast<std::size_t>(messageCursorPos_) > text.size()) {
        messageCursorPos_ = 0;
        return;
    }
    if (messageCursorPos_ == 0) return;
    const auto cursor = static_cast<std::size_t>(messageCursorPos_);
    std::optional<std::size_t> codeStart;
    if (text[cursor - 1] == u']' && text.size() > 1) {
        for (std::size_t i = cursor - 1; i-- > 0;) {
            if (text[i] == u']') break;
            if (text[i] == u'[') {
                codeStart = i;
                break;
            }
        }
    }
    if (codeStart) {
        // The whole code, brackets included, goes in one step.
        const std::u16string rest = text.substr(0, *codeStart) + text.substr(cursor);
        textView_->setText(typeset::toUtf8(rest));
        textView_->setSelectedRange({*codeStart, 0});
    } else if (textView_->isEditing()) {
        textView_->handleEditingKey(ui::EditingKey::Backspace, {});
    } else {
        const std::size_t unit = (cursor >= 2 && text[cursor - 1] >= 0xDC00 && text[cursor - 1] <= 0xDFFF) ? 2 : 1;
        textView_->setText(typeset::toUtf8(text.substr(0, cursor - unit) + text.substr(cursor)));
        textView_->setSelectedRange({cursor - unit, 0});
    }
    messageCursorPos_ = static_cast<std::int64_t>(textView_->selectedRange().location);
}

double QVLHChatPublisherView::getTextViewContentH(const ui::TextView& textView) {
    return std::ceil(static_cast<float>(textView.sizeThatFits(textView.frame().size).height));
}

void QVLHChatPublisherView::layoutTextViewSize() {
    double h = getTextViewContentH(*textView_);
    h = std::clamp(h, 29.0, 66.0);
    const double delta = h - textView_->frame().height() - 1;
    if (delta == 0) return;
    auto bar = std::static_pointer_cast<QVLHChatPublisherView>(sharedView());
    auto field = textContainerView_;
    auto text = textView_;
    ui::View::animate(0.25, [bar, field, text, delta] {
        gfx::Rect f = bar->frame();
        f.origin.y -= delta;
        f.size.height += delta;
        bar->setFrame(f);
        // The field and the text view follow by their flexible heights.
        gfx::Rect c = field->frame();
        c.size.height += delta;
        field->setFrame(c);
        gfx::Rect t = text->frame();
        t.size.height += delta;
        text->setFrame(t);
    }, [text](bool) {
        // A taller field shows the text's end, not the offset it had while shorter.
        const double overflow = text->contentSize().height - text->bounds().height();
        text->setContentOffset({0, std::max(0.0, overflow)});
    });
}
