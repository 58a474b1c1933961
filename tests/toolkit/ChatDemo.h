#pragma once

// The demo's "chat" page: room chat rows whose emoticon codes show as images
// sized to their font, with a user name that lights and acts on a tap (a hold
// acts otherwise); a feed post cut to three lines whose link acts; danmaku
// lines drawn stroked, a noble emoticon shown only above level 9; and an input
// bar (a text field and the emoticon toggle) that rises with the keyboard,
// switches to the emoticon keyboard, and settles back when it hides.

#include <functional>
#include <memory>
#include <string>

#include "app/Emoticons/EmotionCellDelegate.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/base/Object.h"
#include "platform/gfx/Rect.h"

namespace ui {
class Label;
class TextField;
class View;
}
class EmotionSelectView;
class EmotionTool;
class QVLabel;

namespace demo {

class ChatPage : public base::Object, public EmotionCellDelegate, public QVTextKeyboardObserver {
public:
    using Report = std::function<void(const std::string&)>;

    // Observes the keyboard manager once made.
    static std::shared_ptr<ChatPage> create(const gfx::Rect& frame, Report report);

    const std::shared_ptr<ui::View>& view() const { return view_; }
    // Puts the keyboard away (leaving the page).
    void endEditing();

    void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) override;
    void didSelectedEmotion(const std::string& code) override;
    void deleteBack() override;
    void sentEmotion() override;

private:
    void build(const gfx::Rect& frame);
    void buildChatRows(double width);
    void buildFeed(double width);
    void buildDanmaku(double width);
    void buildInputBar(double width, double height);
    void showEmoticonKeyboard(bool show);
    void setStatus(const std::string& status);
    void send();

    Report report_;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::Label> status_;
    std::shared_ptr<QVLabel> sentRow_;
    std::shared_ptr<EmotionTool> inputBar_;
    std::shared_ptr<ui::TextField> field_;
    std::shared_ptr<EmotionSelectView> emoticonKeyboard_;
    double barRestingY_ = 0;
};

} // namespace demo
