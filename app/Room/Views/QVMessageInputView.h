#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/Emoticons/EmotionCellDelegate.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/ui/TextView.h"

namespace ui {
class Button;
}
class QVMessageTextView;

// The comment bar of the feed screens: a white bar riding on the keyboard
// with a growing text field (up to 66 points), a button that swaps in the
// emoticon keyboard, and sending on return or the emoticon keyboard's send
// key. What is sent is the caller's: the bar hands the text to a block and
// keeps it. Main thread only.
class QVMessageInputView : public ui::View,
                           public ui::TextViewDelegate,
                           public QVTextKeyboardObserver,
                           public EmotionCellDelegate {
public:
    static constexpr double kDefaultHeight = 40;

    using SendActionBlock = std::function<void(const std::string& text)>;
    using ChangeKeyboardSizeBlock = std::function<void(double width, double height)>;

    static std::shared_ptr<QVMessageInputView> defaultInputView();
    // A frame of no size stands just below the screen, as wide as it and 40 high.
    static std::shared_ptr<QVMessageInputView> create(const gfx::Rect& frame = {}, SendActionBlock send = nullptr,
                                                      std::function<void()> emotion = nullptr);
    explicit QVMessageInputView(const gfx::Rect& frame);
    ~QVMessageInputView() override;

    void setIsPermanent(bool permanent);
    bool isPermanent() const { return isPermanent_; }
    void setPlaceHolder(const std::optional<std::string>& placeHolder);
    void makeFirstResponder();
    void cancelFirstResponder();
    bool isBecomeFirstResponder() const;
    void clearText();
    static double getTextViewContentHeight(const ui::TextView& textView);
    void layoutTextViewSize();
    void emotionButtonClicked();

    // ui::TextViewDelegate
    bool shouldChangeTextInRange(ui::TextView& textView, base::Range range, const std::string& replacement) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    // QVTextKeyboardObserver
    void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) override;
    // EmotionCellDelegate
    void didSelectedEmotion(const std::string& code) override;
    void sentEmotion() override;
    void deleteBack() override;

    SendActionBlock sendActionBlock;
    std::function<void()> emotionActionBlock;  // kept; never called
    ChangeKeyboardSizeBlock changeKeyboardSizeBlock;
    std::int64_t maxTextInputViewHeight = 66;

    const std::shared_ptr<ui::Button>& emotionButton() const { return emotionButton_; }
    const std::shared_ptr<QVMessageTextView>& textView() const { return textView_; }

private:
    void build();
    void send();
    void reportSize();
    void revealLastLine();

    std::shared_ptr<ui::Button> emotionButton_;
    std::shared_ptr<QVMessageTextView> textView_;
    bool isPermanent_ = false;
};
