#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/Emoticons/EmotionCellDelegate.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/TextView.h"

namespace base {
struct Notification;
}
namespace ui {
class Button;
}
class QVLHStarSendView;
class QVMessageTextView;
class QVSendStarView;

class QVLHChatPublisherDelegate {
public:
    virtual ~QVLHChatPublisherDelegate() = default;
    virtual void didSendChatMessage(const std::string& text, bool isHorn) { (void)text, (void)isHorn; }
    virtual void didPresentBtnClicked() {}
    virtual void didSendStarGift(const std::shared_ptr<ui::Button>& button) { (void)button; }
    virtual bool shouldInput() { return true; }
};

// The input bar of the live-house chat: a horn switch, a rounded field with
// an emoticon button, a gift button and the free-star slot. While typing the
// bar leaves its chat tab for a full-screen transparent layer high in the view
// tree and rests on the keyboard; a tap on the layer closes the keyboard and
// the bar goes back. Main thread only.
class QVLHChatPublisherView : public ui::View, public ui::TextViewDelegate, public EmotionCellDelegate {
public:
    static constexpr double kDefaultHeight = 48;
    static constexpr std::int64_t kHornPrice = 2000;

    static std::shared_ptr<QVLHChatPublisherView> create(const gfx::Rect& frame = {});
    explicit QVLHChatPublisherView(const gfx::Rect& frame);
    ~QVLHChatPublisherView() override;

    void makeFirstResponder();
    void cancelFirstResponder();
    void setHronBtnSelected(bool selected);
    void hornBtnClicked();
    void emotionBtnClick();
    void handleTap();
    void viewControllerDismiss();
    void insertMessageText(const std::string& code);
    void layoutTextViewSize();
    static double getTextViewContentH(const ui::TextView& textView);
    // The view that receives the full-screen layer: the first one up from
    // the original superview that is at least as high as the screen.
    std::shared_ptr<ui::View> supersuperView() const;

    // Keyboard notifications.
    void keyBoardWillShow(const base::Notification& notification);
    void keyBoardDidShown(const base::Notification& notification);
    void keyBoardWillHide(const base::Notification& notification);
    void keyboardWasChange(const base::Notification& notification);

    // ui::TextViewDelegate
    bool shouldChangeTextInRange(ui::TextView& textView, base::Range range, const std::string& replacement) override;
    bool textViewShouldBeginEditing(ui::TextView& textView) override;
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView&) override {}
    // EmotionCellDelegate
    void didSelectedEmotion(const std::string& code) override;
    void sentEmotion() override;
    void deleteBack() override;

    const std::shared_ptr<ui::Button>& hornBtn() const { return hornBtn_; }
    const std::shared_ptr<ui::View>& textContainerView() const { return textContainerView_; }
    const std::shared_ptr<ui::Button>& emotionBtn() const { return emotionBtn_; }
    const std::shared_ptr<ui::View>& splitLine() const { return splitLine_; }
    const std::shared_ptr<ui::View>& popContainerView() const { return popContainerView_; }
    const std::shared_ptr<QVMessageTextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Button>& giftSendBtn() const { return giftSendBtn_; }
    // The free-star button; its tap goes to the delegate's didSendStarGift.
    const std::shared_ptr<QVLHStarSendView>& starSendView() const { return starSendView_; }
    // The chat tab's 1/10/50 buttons while they exist.
    std::shared_ptr<QVSendStarView> sendStarView() const { return sendStarView_.lock(); }
    void setSendStarView(const std::shared_ptr<QVSendStarView>& view) { sendStarView_ = view; }
    std::int64_t messageCursorPos() const { return messageCursorPos_; }
    void setMessageCursorPos(std::int64_t position) { messageCursorPos_ = position; }
    bool keyBoardShow() const { return keyBoardShow_; }
    std::shared_ptr<ui::View> originalSuper() const { return originalSuper_.lock(); }
    void setOriginalSuper(const std::shared_ptr<ui::View>& view) { originalSuper_ = view; }
    bool guizuEmotion() const { return guizuEmotion_; }
    void setGuizuEmotion(bool locked) { guizuEmotion_ = locked; }
    std::shared_ptr<QVLHChatPublisherDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLHChatPublisherDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    void build();
    void moveToLayer();
    void backToOriginalSuper();
    void setBottom(double bottom);
    void sendCurrentText();

    std::shared_ptr<ui::Button> hornBtn_;
    std::shared_ptr<ui::View> textContainerView_;
    std::shared_ptr<ui::Button> emotionBtn_;
    std::shared_ptr<ui::View> splitLine_;
    std::int64_t messageCursorPos_ = 0;
    bool keyBoardShow_ = false;
    std::shared_ptr<ui::View> popContainerView_;
    std::shared_ptr<QVMessageTextView> textView_;
    std::shared_ptr<QVLHStarSendView> starSendView_;
    std::weak_ptr<QVSendStarView> sendStarView_;
    std::shared_ptr<ui::Button> giftSendBtn_;
    std::weak_ptr<ui::View> originalSuper_;
    bool guizuEmotion_ = false;
    std::weak_ptr<QVLHChatPublisherDelegate> delegate_;
    std::vector<base::ObserverToken> tokens_;
};
