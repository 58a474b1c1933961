#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/Room/Views/QVLHChatPublisherView.h"
#include "app/Room/Views/QVLHChatViewCell.h"
#include "app/Room/Views/QVLHChatViewLayout.h"
#include "platform/ui/TableView.h"

namespace base {
class Dictionary;
}
class QVSendStarView;

// What the chat tab asks of its room.
class QVLHChatViewDelegate {
public:
    virtual ~QVLHChatViewDelegate() = default;
    // True when the line or horn went out.
    virtual bool sendMessage(const std::string& text, bool isHorn) { (void)text, (void)isHorn; return false; }
    virtual void requestToSendPresent() {}
    virtual void handleWithoutStar() {}
    virtual void judgeLogin() {}
    virtual void requestToShowUserCard(const std::string& userId) { (void)userId; }
    virtual void reportUser(const std::string& userId, const std::string& name, const std::string& text) {
        (void)userId, (void)name, (void)text;
    }
    virtual std::uint64_t roomUserRight() { return 0; }
    virtual std::optional<bool> shouldInput() { return std::nullopt; }
    virtual std::string roomID() { return {}; }
};

// The chat page of the live house: the newest 50 rows, new rows held back
// while the list is dragged or read further up, and the input bar along the
// bottom edge. Held rows keep the newest 50 too. Main thread only.
class QVLHChatView : public ui::View,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public QVLHChatPublisherDelegate,
                     public QVLHChatViewCellDelegate,
                     public QVLHChatViewLayoutDelegate {
public:
    static constexpr std::size_t kMaxRows = 50;
    static constexpr double kLockDistance = 44;
    static constexpr double kTopInset = 35;
    static constexpr double kBottomInset = 48;

    static std::shared_ptr<QVLHChatView> create(const gfx::Rect& frame, const std::shared_ptr<ui::View>& parentView);
    explicit QVLHChatView(const gfx::Rect& frame);
    ~QVLHChatView() override;

    void didRecieveNewChatMessage(const std::shared_ptr<const base::Dictionary>& message, std::uint64_t type);
    void setPresentBtnEnable(bool enabled);
    void setStarCount(std::int64_t count);
    void updateSendStarView(std::int64_t count);
    void enabledGuizuEmotion(bool enabled);
    void setStarProgress(double progress, double duration);
    void setsendBtnEnable(bool enabled);
    // Hides View::setFrame: the table and the input bar follow.
    void setFrame(const gfx::Rect& frame);

    bool locked() const { return locked_; }
    void setLocked(bool locked);
    double lockedOffset() const { return lockedOffset_; }
    double lastStartDraggingOffset() const { return lastStartDraggingOffset_; }
    std::int64_t starsCount() const { return starsCount_; }
    const std::vector<std::shared_ptr<QVLHChatViewLayout>>& layouts() const { return layouts_; }
    const std::vector<std::shared_ptr<QVLHChatViewLayout>>& holdLayouts() const { return holdLayouts_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVLHChatPublisherView>& publisherView() const { return publisherView_; }
    // The 1/10/50 buttons: made on the first press of the star button, gone
    // once they closed with the star button deselected.
    const std::shared_ptr<QVSendStarView>& sendStarView() const { return sendStarView_; }
    std::shared_ptr<ui::View> parentView() const { return parentView_.lock(); }
    std::shared_ptr<QVLHChatViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLHChatViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // ui::TableViewDataSource / ui::TableViewDelegate
    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidStop(ui::ScrollView& scrollView);
    // QVLHChatViewLayoutDelegate
    void didLayoutUpdate(QVLHChatViewLayout& layout) override;
    // QVLHChatPublisherDelegate
    void didSendChatMessage(const std::string& text, bool isHorn) override;
    void didPresentBtnClicked() override;
    void didSendStarGift(const std::shared_ptr<ui::Button>& button) override;
    bool shouldInput() override;
    // QVLHChatViewCellDelegate
    void atUser(const std::string& nickname) override;
    void reportUser(const std::string& userId, const std::string& name, const std::string& text) override;
    std::uint64_t roomUserRight() override;
    void touchTapName(const std::string& userId) override;
    void touchTapText(const std::string& nickname) override;

private:
    void build(const std::shared_ptr<ui::View>& parentView);
    void releaseHeldRows();

    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::shared_ptr<QVLHChatViewLayout>> layouts_;
    double lastStartDraggingOffset_ = 0;
    double lockedOffset_ = std::numeric_limits<double>::max();
    bool locked_ = false;
    std::weak_ptr<ui::View> parentView_;
    std::int64_t starsCount_ = 0;
    std::vector<std::shared_ptr<QVLHChatViewLayout>> holdLayouts_;
    std::weak_ptr<QVLHChatViewDelegate> delegate_;
    std::shared_ptr<QVLHChatPublisherView> publisherView_;
    std::shared_ptr<QVSendStarView> sendStarView_;
};
