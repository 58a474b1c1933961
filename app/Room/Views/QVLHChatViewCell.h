#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ObserverToken.h"
#include "platform/base/TimePoint.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class LongPressGestureRecognizer;
} // namespace ui
class QVLHChatViewLayout;
class QVRichTextLabel;

// What a chat row asks of its list; every method is optional.
class QVLHChatViewCellDelegate {
public:
    virtual ~QVLHChatViewCellDelegate() = default;
    virtual void selectedMessageCell() {}
    virtual void atUser(const std::string& nickname) { (void)nickname; }
    virtual void reportUser(const std::string& userId, const std::string& name, const std::string& text) {
        (void)userId, (void)name, (void)text;
    }
    virtual std::uint64_t roomUserRight() { return 0; }
    virtual void touchTapName(const std::string& userId) { (void)userId; }
    virtual void touchTapText(const std::string& nickname) { (void)nickname; }
};

// One row of the live-house chat: a gender mark or a neutral dot, the row's
// laid-out text and a hairline. A short tap on the sender's (or the gift
// receiver's) nickname asks for that user's card; a long press offers "@Ta",
// "复制", "举报" and "管理" as the row and the user's rights allow. Main thread.
class QVLHChatViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVLHChatViewCell";
    static constexpr double kTapSeconds = 0.3;
    static constexpr double kTapSlop = 40;
    // The administration sheet lives above the room's views: the app installs
    // what opens it (user id, name, room id, rights).
    using AdminMenuHandler =
        std::function<void(const std::string&, const std::string&, const std::string&, std::uint64_t)>;
    static void setAdminMenuHandler(AdminMenuHandler handler);
    // Opens the administration sheet (nothing until the app installed what opens it).
    static void showAdminMenu(const std::string& userId, const std::string& name, const std::string& roomId,
                              std::uint64_t rights);

    static std::shared_ptr<QVLHChatViewCell> create(const std::string& reuseIdentifier = kReuseIdentifier);
    explicit QVLHChatViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    const std::shared_ptr<QVLHChatViewLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<QVLHChatViewLayout> layout);
    std::shared_ptr<QVLHChatViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLHChatViewCellDelegate> delegate) { delegate_ = std::move(delegate); }

    // The menu: with a recogniser (as it begins) or a view (its bounds inset by 5).
    void doShowMenu(ui::LongPressGestureRecognizer* recognizer, const std::shared_ptr<ui::View>& view = nullptr);
    void atTa();
    void copyText();
    void report();
    void doAdmin();
    void willHideMenu();
    void hideTouchLinkHighlight();

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override;
    void performMenuAction(std::string_view action) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    const std::shared_ptr<ui::View>& innerView() const { return innerView_; }
    const std::shared_ptr<ui::ImageView>& genderView() const { return genderView_; }
    const std::shared_ptr<ui::View>& orignalView() const { return orignalView_; }
    const std::shared_ptr<ui::View>& splitLine() const { return splitLine_; }
    const std::shared_ptr<QVRichTextLabel>& richTextLabel() const { return richTextLabel_; }
    const std::vector<std::shared_ptr<ui::View>>& touchHighlightViews() const { return touchHighlightViews_; }
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    bool isTouchName() const { return isTouchName_; }
    bool isTouchTargetName() const { return isTouchTargetName_; }

private:
    void build();
    void highlightRange(base::Range range);
    std::string bodyText(std::string_view key) const;

    gfx::Point firstTouchPoint_;
    bool isTouchName_ = false;
    bool isTouchTargetName_ = false;
    base::TimePoint firstTouchTime_{};
    std::shared_ptr<QVLHChatViewLayout> layout_;
    std::weak_ptr<QVLHChatViewCellDelegate> delegate_;
    std::shared_ptr<ui::View> innerView_;
    std::shared_ptr<ui::ImageView> avatarView_;  // never made
    std::shared_ptr<ui::ImageView> genderView_;
    std::shared_ptr<ui::View> splitLine_;
    std::shared_ptr<ui::View> orignalView_;
    std::shared_ptr<QVRichTextLabel> richTextLabel_;
    std::vector<std::shared_ptr<ui::View>> touchHighlightViews_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<ui::View> maskView_;
    base::ObserverToken willHideToken_;
};
