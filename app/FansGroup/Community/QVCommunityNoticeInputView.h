#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Tools/QVKeyboardFrameTracker.h"
#include "platform/base/Range.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

// The one-line editor of the community notice: rides on the keyboard, sends
// with the Send key, keeps at most 30 UTF-16 units (cut on a character
// boundary) and no colour emoji. Main thread; the panel keeps one for its life.
class QVCommunityNoticeInputView : public ui::View,
                                   public ui::TextViewDelegate,
                                   public QVKeyboardFrameTrackerDelegate {
public:
    static constexpr std::size_t kMaxLength = 30;

    static std::shared_ptr<QVCommunityNoticeInputView> create(const gfx::Rect& frame = {});
    ~QVCommunityNoticeInputView() override;

    const std::string& editText() const { return editText_; }
    // Stores the text cut to 30 units and shows it.
    void setEditText(const std::string& text);
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    std::function<void(const std::string&)> sendAction;

    // ---- Text rules
    // The text cut to at most `limit` UTF-16 units, never inside a surrogate pair.
    static std::string cutToLength(const std::string& text, std::size_t limit = kMaxLength);
    // The first colour-emoji run (emoji with their joiners, modifiers and
    // selectors), in UTF-16 units; none when the text has no emoji.
    static std::optional<base::Range> firstEmojiRun(const std::string& text);
    static bool hasAppleEmoji(const std::string& text);
    // The text without its first colour-emoji run.
    static std::string removeAppleEmoji(const std::string& text);

    // ---- Callbacks
    void keyboardTrackerDidUpdate(QVKeyboardFrameTracker& tracker) override;
    void keyboardTrackerDidChangeAppearanceState(QVKeyboardFrameTracker& tracker) override;
    bool shouldChangeTextInRange(ui::TextView& textView, base::Range range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& textView) override;
    void layoutSubviews() override;

    explicit QVCommunityNoticeInputView(const gfx::Rect& frame);

private:
    void initial();
    void keyboardChanged(QVKeyboardFrameTracker& tracker);

    std::string editText_;
    std::shared_ptr<ui::TextView> textView_;
};
