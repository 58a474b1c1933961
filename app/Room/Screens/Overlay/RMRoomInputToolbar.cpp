#include "app/Room/Screens/Overlay/RMRoomInputToolbar.h"

#include <algorithm>

#include "app/Emoticons/EmoticonTables.h"
#include "app/Emoticons/EmotionSelectView.h"
#include "app/Emoticons/EmotionTool.h"
#include "app/Emoticons/RMChatTextParser.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kInputEmotionRight = 60;
constexpr double kInputHornWidth = 56;
constexpr double kInputSendWidth = 52;
constexpr double kInputKeyboardHeight = 216;
constexpr std::uint64_t kInputShowRoomType = 0;

} // namespace

std::shared_ptr<RMRoomInputToolbar> RMRoomInputToolbar::create(double width, double restingBottom,
                                                               std::uint64_t roomType) {
    auto bar = std::make_shared<RMRoomInputToolbar>(width, restingBottom, roomType);
    bar->build(width);
    QVTextKeyboardManager::defaultManager().addObserver(bar);
    return bar;
}

RMRoomInputToolbar::RMRoomInputToolbar(double width, double restingBottom, std::uint64_t roomType)
    : ui::View({0, restingBottom - kHeight, width, kHeight}), roomType_(roomType), restingBottom_(restingBottom) {}

RMRoomInputToolbar::~RMRoomInputToolbar() = default;

void RMRoomInputToolbar::build(double width) {
    setBackgroundColor(QVColorFromHex(0xF6F6F6));
    setHidden(true);
    std::weak_ptr<RMRoomInputToolbar> weak = std::static_pointer_cast<RMRoomInputToolbar>(self());
    emotionTool_ = EmotionTool::create({0, 0, width, kHeight});
    emotionTool_->emotionBtnClick = [weak](bool selectEmotion) {
        if (auto bar = weak.lock()) bar->showEmoticonKeyboard(selectEmotion);
    };
    addSubview(emotionTool_);

    double x = kInputEmotionRight;
    if (roomType_ == kInputShowRoomType) {
        hornSwitch_ = ui::Switch::create({x, 0, 51, 31});
        hornSwitch_->setOnTintColor(QVColorFromHex(0xFF6178));
        hornSwitch_->setCenter({x + 26, kHeight / 2});
        emotionTool_->addSubview(hornSwitch_);
        x += kInputHornWidth;
    }
    textField_ = ui::TextField::create({x, 6, width - x - kInputSendWidth - 14, 32});
    textField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    textField_->setPlaceholder(kPlaceholder);
    textField_->setReturnKeyType(ui::ReturnKeyType::Send);
    textField_->addHandler(ui::ControlEvent::EditingDidEndOnExit, [weak](ui::Control&) {
        if (auto bar = weak.lock()) bar->send();
    });
    emotionTool_->addSubview(textField_);

    sendButton_ = ui::Button::create(ui::ButtonType::Custom, {width - kInputSendWidth - 8, 6, kInputSendWidth, 32});
    sendButton_->setTitle(std::string(kSendTitle));
    sendButton_->setTitleColor(gfx::Color::whiteColor());
    sendButton_->titleLabel()->setFont(typeset::Font::systemFont(14));
    sendButton_->setBackgroundColor(QVColorFromHex(0xFF6178));
    sendButton_->setCornerRadius(4);
    sendButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto bar = weak.lock()) bar->send();
    });
    emotionTool_->addSubview(sendButton_);
}

bool RMRoomInputToolbar::isHorn() const { return hornSwitch_ && hornSwitch_->isOn(); }

void RMRoomInputToolbar::beginInput() {
    inputting_ = true;
    setHidden(false);
    if (auto parent = superview()) parent->bringSubviewToFront(std::static_pointer_cast<ui::View>(self()));
    textField_->becomeFirstResponder();
}

void RMRoomInputToolbar::endInput() {
    inputting_ = false;
    textField_->resignFirstResponder();
    // Back to the keys for the next time.
    if (emotionTool_->isSelectEmotion()) {
        emotionTool_->setIsSelectEmotion(false);
        textField_->setInputView(nullptr);
        emoticonKeyboard_ = nullptr;
    }
    setHidden(true);
    gfx::Rect frame = this->frame();
    setFrame({frame.minX(), restingBottom_ - kHeight, frame.width(), kHeight});
    if (didMove) didMove(restingBottom_ - kHeight, ui::Keyboard::kAnimationDuration);
}

void RMRoomInputToolbar::appendText(const std::string& text) { textField_->setText(textField_->text() + text); }

void RMRoomInputToolbar::send() {
    const std::string text = textField_->text();
    if (sendBlock && sendBlock(text, isHorn())) textField_->setText("");
}

void RMRoomInputToolbar::showEmoticonKeyboard(bool show) {
    if (show) {
        emoticonKeyboard_ = EmotionSelectView::create({0, 0, ui::Screen::main().bounds().width(), kInputKeyboardHeight});
        emoticonKeyboard_->setBackgroundColor(QVColorFromHex(0xF1F1F1));
        emoticonKeyboard_->setEmotionCellDelegate(std::static_pointer_cast<RMRoomInputToolbar>(self()));
        emoticonKeyboard_->layoutEmotions();
        emoticonKeyboard_->setBorderWidth(1);
        textField_->setInputView(emoticonKeyboard_);
    } else {
        textField_->setInputView(nullptr);
        emoticonKeyboard_ = nullptr;
    }
    if (textField_->isFirstResponder())
        textField_->reloadInputViews();
    else
        textField_->becomeFirstResponder();
}

void RMRoomInputToolbar::keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) {
    auto parent = superview();
    if (!parent || !inputting_) return;
    const gfx::Rect keyboard = QVTextKeyboardManager::defaultManager().convertRect(transition.toFrame, parent.get());
    const double y = transition.toVisible ? std::min(restingBottom_, keyboard.minY()) - kHeight : restingBottom_ - kHeight;
    std::weak_ptr<ui::View> weak = std::static_pointer_cast<ui::View>(self());
    ui::View::animate(transition.animationDuration, [weak, y] {
        if (auto bar = weak.lock()) {
            gfx::Rect frame = bar->frame();
            bar->setFrame({frame.minX(), y, frame.width(), frame.height()});
        }
    });
    if (didMove) didMove(y, transition.animationDuration);
}

void RMRoomInputToolbar::didSelectedEmotion(const std::string& code) { textField_->insertText(code); }

// A whole known code before the caret goes at once.
void RMRoomInputToolbar::deleteBack() {
    const std::u16string text = typeset::toUtf16(textField_->text());
    const base::Range selection = textField_->selectedRange();
    const std::size_t caret = std::min(selection.location + selection.length, text.size());
    if (selection.length == 0 && caret > 0) {
        const std::u16string before = text.substr(0, caret);
        auto codes = EmoticonTables::findCodes(before);
        if (!codes.empty() && codes.back().location + codes.back().length == caret &&
            RMChatTextParser::emoticonSet().contains(before.substr(codes.back().location))) {
            const std::size_t start = codes.back().location;
            textField_->setText(typeset::toUtf8(text.substr(0, start) + text.substr(caret)));
            textField_->setSelectedRange({start, 0});
            return;
        }
    }
    textField_->handleEditingKey(ui::EditingKey::Backspace, {});
}

void RMRoomInputToolbar::sentEmotion() { send(); }
