#include "app/Room/Views/QVMessageInputView.h"

#include <algorithm>
#include <cmath>

#include "app/Emoticons/EmotionSelectView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Screen.h"

namespace {

constexpr gfx::Color kInputBorder = gfx::Color::fromRgb(0xE0E0E2);
constexpr gfx::Color kInputEmotionBackground = gfx::Color::fromRgb(0xF1F1F1);

} // namespace

std::shared_ptr<QVMessageInputView> QVMessageInputView::defaultInputView() {
    const gfx::Rect screen = ui::Screen::main().bounds();
    return create({0, screen.height(), screen.width(), kDefaultHeight});
}

std::shared_ptr<QVMessageInputView> QVMessageInputView::create(const gfx::Rect& frame, SendActionBlock send,
                                                               std::function<void()> emotion) {
    gfx::Rect f = frame;
    if (f.width() == 0 && f.height() == 0) {
        const gfx::Rect screen = ui::Screen::main().bounds();
        f = {0, screen.height(), screen.width(), kDefaultHeight};
    }
    auto bar = std::make_shared<QVMessageInputView>(f);
    bar->sendActionBlock = std::move(send);
    bar->emotionActionBlock = std::move(emotion);
    bar->build();
    return bar;
}

QVMessageInputView::QVMessageInputView(const gfx::Rect& frame) : ui::View(frame) {}

QVMessageInputView::~QVMessageInputView() = default;

void QVMessageInputView::build() {
    const double w = bounds().width();
    const double h = bounds().height();
    setBackgroundColor(gfx::Color::whiteColor());
    setShadowColor(gfx::Color::blackColor());
    setShadowOffset({-5, 3});
    setShadowOpacity(0.6);

    textView_ = QVMessageTextView::create({15, (h - (h - 8)) / 2, w - 55, h - 8});
    textView_->setPlaceHolder("快来聊两句吧!");
    textView_->setPlaceHolderTextColor(gfx::Color::lightGrayColor());
    textView_->setFont(typeset::Font::create("Helvetica", 14));
    // One line fits the field's first 33 points (the phone's Helvetica does with its own insets).
    const double margin = std::max(0.0, std::floor((33 - textView_->font()->lineHeight()) / 2));
    textView_->setTextContainerInset({margin, 0, margin, 0});
    textView_->setTextColor(gfx::Color::blackColor());
    textView_->setCornerRadius(2);
    textView_->setBorderWidth(1);
    textView_->setBorderColor(kInputBorder);
    textView_->setBackgroundColor(gfx::Color::whiteColor());
    textView_->setReturnKeyType(ui::ReturnKeyType::Send);
    textView_->setTextAlignment(ui::TextAlignment::Left);
    textView_->setScrollsToTop(false);
    std::weak_ptr<QVMessageInputView> weak = std::static_pointer_cast<QVMessageInputView>(sharedView());
    textView_->setTextViewDelegate(weak);
    textView_->contentSizeChanged = [weak](QVMessageTextView&) {
        if (auto self = weak.lock()) self->layoutTextViewSize();
    };
    addSubview(textView_);

    emotionButton_ = ui::Button::create(ui::ButtonType::Custom, {w - 5 - 30, (h - 30) / 2, 30, 30});
    emotionButton_->setImage(ImageResource::imageForKey("btn_emotion"), ui::ControlState::Normal);
    emotionButton_->setImage(ImageResource::imageForKey("btn_ keyboard"), ui::ControlState::Selected);
    emotionButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->emotionButtonClicked();
    });
    addSubview(emotionButton_);
    QVTextKeyboardManager::defaultManager().addObserver(std::static_pointer_cast<QVMessageInputView>(sharedView()));
}

void QVMessageInputView::setIsPermanent(bool permanent) {
    isPermanent_ = permanent;
    const double screenHeight = ui::Screen::main().bounds().height();
    gfx::Rect f = frame();
    f.origin.y = permanent ? screenHeight - kDefaultHeight : screenHeight;
    setFrame(f);
}

void QVMessageInputView::setPlaceHolder(const std::optional<std::string>& placeHolder) {
    if (placeHolder) textView_->setPlaceHolder(*placeHolder);
}

void QVMessageInputView::makeFirstResponder() {
    if (textView_->isFirstResponder()) return;
    if (!isPermanent_) {
        // An opening always starts with the system keyboard.
        emotionButton_->setSelected(false);
        textView_->setInputView(nullptr);
        textView_->reloadInputViews();
    }
    textView_->becomeFirstResponder();
}

void QVMessageInputView::cancelFirstResponder() {
    if (textView_->isFirstResponder()) textView_->resignFirstResponder();
}

bool QVMessageInputView::isBecomeFirstResponder() const { return textView_ && textView_->isFirstResponder(); }

void QVMessageInputView::clearText() { textView_->setText({}); }

double QVMessageInputView::getTextViewContentHeight(const ui::TextView& textView) {
    return std::ceil(static_cast<float>(textView.sizeThatFits(textView.frame().size).height));
}

void QVMessageInputView::layoutTextViewSize() {
    const double needed = getTextViewContentHeight(*textView_);
    const double target = std::clamp(needed, 33.0, static_cast<double>(maxTextInputViewHeight));
    const double delta = target - textView_->frame().height() - 1;
    if (delta == 0) return;
    auto bar = std::static_pointer_cast<QVMessageInputView>(sharedView());
    auto field = textView_;
    std::weak_ptr<QVMessageInputView> weak = bar;
    ui::View::animate(
        0.3,
        [bar, field, delta] {
            gfx::Rect f = bar->frame();
            f.origin.y -= delta;
            f.size.height += delta;
            bar->setFrame(f);
            // The field grows with the bar (its flexible height).
            gfx::Rect t = field->frame();
            t.size.height += delta;
            field->setFrame(t);
        },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            self->revealLastLine();
            self->reportSize();
        });
}

void QVMessageInputView::revealLastLine() {
    // A taller field shows the text's end, not the offset it had while shorter.
    const double overflow = textView_->contentSize().height - textView_->bounds().height();
    textView_->setContentOffset({0, std::max(0.0, overflow)});
}

void QVMessageInputView::reportSize() {
    auto parent = superview();
    if (changeKeyboardSizeBlock && parent)
        changeKeyboardSizeBlock(frame().width(), parent->bounds().height() - frame().minY());
}

void QVMessageInputView::emotionButtonClicked() {
    emotionButton_->setSelected(!emotionButton_->selected());
    if (textView_->inputView()) {
        textView_->setInputView(nullptr);
        textView_->reloadInputViews();
        textView_->becomeFirstResponder();
        return;
    }
    auto keyboard = EmotionSelectView::create({0, 0, ui::Screen::main().bounds().width(), 216});
    keyboard->setBackgroundColor(kInputEmotionBackground);
    keyboard->setEmotionCellDelegate(std::static_pointer_cast<QVMessageInputView>(sharedView()));
    keyboard->layoutEmotions();
    keyboard->setBorderWidth(1);
    keyboard->setBorderColor(kInputBorder);
    textView_->setInputView(keyboard);
    textView_->reloadInputViews();
    textView_->becomeFirstResponder();
}

void QVMessageInputView::send() {
    const std::string text = textView_->text();
    if (sendActionBlock && !text.empty()) sendActionBlock(text);
}

bool QVMessageInputView::shouldChangeTextInRange(ui::TextView&, base::Range, const std::string& replacement) {
    if (replacement != "\n") return true;
    send();
    return false;
}

void QVMessageInputView::textViewDidBeginEditing(ui::TextView&) { makeFirstResponder(); }

void QVMessageInputView::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    auto parent = superview();
    if (!parent) return;
    gfx::Rect f = frame();
    if (transition.toVisible) {
        const gfx::Rect keyboard = QVTextKeyboardManager::defaultManager().convertRect(transition.toFrame, parent.get());
        f = {f.minX(), keyboard.minY() - f.height(), keyboard.width(), f.height()};
    } else {
        f.origin.y = isPermanent_ ? parent->bounds().height() - f.height() : parent->bounds().height();
    }
    setFrame(f);
    reportSize();
}

void QVMessageInputView::didSelectedEmotion(const std::string& code) {
    if (!textView_->isEditing()) return;
    textView_->insertText(code);
}

void QVMessageInputView::sentEmotion() { send(); }

void QVMessageInputView::deleteBack() {
    const std::u16string text = typeset::toUtf16(textView_->text());
    std::size_t p = textView_->selectedRange().location;
    if (p > text.size()) p = 0;
    if (p == 0) return;
    if (text[p - 1] == u']' && text.size() >= 2) {
        // A whole code goes at once: back from the "]" to its "[", unless another "]" comes first.
        for (std::size_t i = p - 1; i-- > 0;) {
            if (text[i] == u']') break;
            if (text[i] == u'[') {
                textView_->setSelectedRange({i, p - i});
                textView_->handleEditingKey(ui::EditingKey::Backspace, {});
                return;
            }
        }
    }
    textView_->handleEditingKey(ui::EditingKey::Backspace, {});
}
