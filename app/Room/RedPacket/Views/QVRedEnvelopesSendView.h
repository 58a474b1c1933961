#pragma once

// The red-packet composer: a panel sliding up from the bottom of its host in
// which a user makes a red packet from the room's treasury (`totalCoin`,
// shown as "小金库余额：%lld星币"): the number of packets, the coins and a
// slogan, on two tabs, "拼手气红包" (a random split of a total, tab 0) and
// "普通红包" (a fixed amount per packet, tab 1). It checks the input as it is
// typed and sends with "确认发送" ("AssignRedpack", or
// "PeopleLiveAssignRedpack" in phone-broadcast mode). The checks are only a
// convenience: the server checks everything again, and its refusal's message
// is shown over the panel, which stays open with its input.
//
// Built in code with the geometry the room relies on: the tab strip spans y
// 10.5 to 50.5 of backView, the outline reaches y 267.5, and contentView's
// height is how far the panel rises. Follows the keyboard through the shared
// keyboard-frame tracker. Main thread; made by create(), which also runs
// viewDidLoad.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/Tools/QVKeyboardFrameTracker.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
class ShapeView;
class SwipeGestureRecognizer;
}

class QVRedEnvelopesSendView : public ui::View,
                               public ui::TextViewDelegate,
                               public ui::TextFieldDelegate,
                               public QVKeyboardFrameTrackerDelegate {
public:
    static constexpr double kContentHeight = 290;
    static constexpr double kBackHeight = 300;
    static constexpr double kSlideDuration = 0.3;
    static constexpr int kMaxParts = 50;
    static constexpr int kMaxSloganWidth = 30;
    static constexpr const char* kRandomTabTitle = "拼手气红包";
    static constexpr const char* kAverageTabTitle = "普通红包";
    static constexpr const char* kSendTitle = "确认发送";

    static std::shared_ptr<QVRedEnvelopesSendView> create();
    QVRedEnvelopesSendView();
    ~QVRedEnvelopesSendView() override;

    void viewDidLoad();
    // Nothing for null.
    void showInView(const std::shared_ptr<ui::View>& view);
    void dismiss();
    void touchBack();

    std::uint64_t currentTabIndex() const { return currentTabIndex_; }
    void setCurrentTabIndex(std::uint64_t index);
    std::int64_t totalCoin() const { return totalCoin_; }
    void setTotalCoin(std::int64_t coins);
    bool isPeopleLive() const { return isPeopleLive_; }
    void setIsPeopleLive(bool peopleLive);
    void updateState();
    void send();
    void showHUD(const std::string& text);

    // Closes the panel in phone-broadcast mode (the host takes it down).
    std::function<void()> RMRoomDismissBlock;
    std::function<void()> sendHongBaoSuccessBlock;

    // Slogan width: the non-zero bytes of the UTF-16 units, plus one, halved.
    static int getStrTemp(const std::string& text);
    // Every emoji (with its joiners, selectors and modifiers) taken out, in one pass.
    static std::string removeAppleEmoji(const std::string& text);

    // ---- the views ("outlets")
    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Button>& tabRandomButton() const { return tabRandomButton_; }
    const std::shared_ptr<ui::Button>& tabAverageButton() const { return tabAverageButton_; }
    const std::shared_ptr<ui::View>& countView() const { return countView_; }
    const std::shared_ptr<ui::Label>& countTitleLabel() const { return countTitleLabel_; }
    const std::shared_ptr<ui::TextField>& countTextField() const { return countTextField_; }
    const std::shared_ptr<ui::Label>& tipsLabel1() const { return tipsLabel1_; }
    const std::shared_ptr<ui::Label>& tipsLabel2() const { return tipsLabel2_; }
    const std::shared_ptr<ui::View>& coinView() const { return coinView_; }
    const std::shared_ptr<ui::Label>& coinTitleLabel() const { return coinTitleLabel_; }
    const std::shared_ptr<ui::TextField>& coinTextField() const { return coinTextField_; }
    const std::shared_ptr<ui::View>& descView() const { return descView_; }
    const std::shared_ptr<ui::Label>& descPlaceholderLabel() const { return descPlaceholderLabel_; }
    const std::shared_ptr<ui::Label>& descTipLabel() const { return descTipLabel_; }
    const std::shared_ptr<ui::TextView>& descTextView() const { return descTextView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::Label>& sendDescLabel() const { return sendDescLabel_; }
    const std::shared_ptr<ui::ShapeView>& lineLayer() const { return lineLayer_; }
    const std::shared_ptr<ui::SwipeGestureRecognizer>& gesture() const { return gesture_; }

    // ---- input rules
    bool shouldChangeCharactersInRange(ui::TextField& field, base::Range range, const std::string& replacement) override;
    void textFieldDidChange(ui::TextField& field);
    bool shouldChangeTextInRange(ui::TextView& view, base::Range range, const std::string& replacement) override;
    void textViewDidChange(ui::TextView& view) override;

    // ---- the keyboard
    void keyboardTrackerDidUpdate(QVKeyboardFrameTracker& tracker) override;
    void keyboardTrackerDidChangeAppearanceState(QVKeyboardFrameTracker& tracker) override;

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    std::string dumpClassName() const override { return "QVRedEnvelopesSendView"; }

private:
    void buildViews();
    void drawOutline();
    void keyboardChanged();
    bool isEditingInput() const;
    std::int64_t countValue() const;
    std::int64_t coinValue() const;
    // The coins the packet costs: the lucky total, or each coin value times the
    // count; nothing when that passes the 64-bit range.
    std::optional<std::int64_t> checkedTotal() const;

    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Button> tabRandomButton_;
    std::shared_ptr<ui::Button> tabAverageButton_;
    std::shared_ptr<ui::View> countView_;
    std::shared_ptr<ui::Label> countTitleLabel_;
    std::shared_ptr<ui::TextField> countTextField_;
    std::shared_ptr<ui::Label> tipsLabel1_;
    std::shared_ptr<ui::Label> tipsLabel2_;
    std::shared_ptr<ui::View> coinView_;
    std::shared_ptr<ui::Label> coinTitleLabel_;
    std::shared_ptr<ui::TextField> coinTextField_;
    std::shared_ptr<ui::View> descView_;
    std::shared_ptr<ui::Label> descPlaceholderLabel_;
    std::shared_ptr<ui::Label> descTipLabel_;
    std::shared_ptr<ui::TextView> descTextView_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::Label> sendDescLabel_;
    std::shared_ptr<ui::ShapeView> lineLayer_;
    std::uint64_t currentTabIndex_ = 0;
    std::shared_ptr<ui::SwipeGestureRecognizer> gesture_;
    std::int64_t totalCoin_ = 0;
    bool isPeopleLive_ = false;
};
