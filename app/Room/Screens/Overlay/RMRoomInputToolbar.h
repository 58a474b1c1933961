#pragma once

// The room's input toolbar: the emoticon toggle, in show rooms (type 0) the
// horn switch, the text field and "发送". It rises with the keyboard and
// sends through its block, which answers whether the line went out (the
// field is emptied then). Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Emoticons/EmotionCellDelegate.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Switch;
class TextField;
}
class EmotionSelectView;
class EmotionTool;

class RMRoomInputToolbar : public ui::View, public EmotionCellDelegate, public QVTextKeyboardObserver {
public:
    static constexpr double kHeight = 44;
    static constexpr const char* kSendTitle = "发送";
    static constexpr const char* kPlaceholder = "说点什么...";

    // Observes the keyboard once made; `restingBottom` is where the bar's
    // bottom sits while the keyboard is down.
    static std::shared_ptr<RMRoomInputToolbar> create(double width, double restingBottom, std::uint64_t roomType);
    RMRoomInputToolbar(double width, double restingBottom, std::uint64_t roomType);
    ~RMRoomInputToolbar() override;

    // Called with the text and whether it is a horn; true when it was sent.
    std::function<bool(const std::string& text, bool horn)> sendBlock;
    // Called with the bar's new top (in its superview) and the move's
    // duration whenever the keyboard moves it or the input ends.
    std::function<void(double top, double duration)> didMove;

    // Shows the bar and brings up the keyboard.
    void beginInput();
    // Puts the keyboard away and hides the bar.
    void endInput();
    bool isInputting() const { return inputting_; }
    void appendText(const std::string& text);
    bool isHorn() const;
    void send();

    const std::shared_ptr<ui::TextField>& textField() const { return textField_; }
    const std::shared_ptr<ui::Switch>& hornSwitch() const { return hornSwitch_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<EmotionTool>& emotionTool() const { return emotionTool_; }
    const std::shared_ptr<EmotionSelectView>& emoticonKeyboard() const { return emoticonKeyboard_; }

    void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) override;
    void didSelectedEmotion(const std::string& code) override;
    void deleteBack() override;
    void sentEmotion() override;

private:
    void build(double width);
    void showEmoticonKeyboard(bool show);

    std::uint64_t roomType_ = 0;
    double restingBottom_ = 0;
    bool inputting_ = false;
    std::shared_ptr<EmotionTool> emotionTool_;
    std::shared_ptr<ui::Switch> hornSwitch_;
    std::shared_ptr<ui::TextField> textField_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<EmotionSelectView> emoticonKeyboard_;
};
