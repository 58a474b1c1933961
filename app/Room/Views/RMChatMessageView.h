#pragma once

// The chat list of the single-anchor room (show rooms and phone broadcasts):
// rows from the room's messages on the bus once the room's first user count
// came, and the room's system notices once per subscription; consecutive
// entrances merged into one row; at most 150 rows (the 151st cuts back to
// 100); fades at the top and, when read further up, at the bottom; it follows
// new rows unless the user drags or reads more than 74 points above the end
// (one's own lines are always followed), counting the lines missed meanwhile
// in a hint that the host view carries. Under a burst the room's messages
// wait in a bounded queue (the newest kept) and are laid out a few at a time
// between frames. Main thread; every deferred step and block holds the list
// weakly.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"

namespace ui {
class GradientView;
}
class RMChatMessageLayout;
class RMChatMessageScrollManager;
class RMChatMessageViewCell;
class RMMessage;
class RMNewMassageHintView;
class RMPLURedPackModel;

class RMChatMessageView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::size_t kCutAt = 151;
    static constexpr std::size_t kKeepAfterCut = 100;
    static constexpr std::size_t kFullRows = 10;
    static constexpr double kMaskHeight = 12;
    static constexpr double kReadingDistance = 74;
    static constexpr double kHintWidth = 84;
    static constexpr double kHintHeight = 25;
    static constexpr std::int64_t kHintTag = 917;

    using TapUserBlock = std::function<void(const std::string& userId)>;
    using TapRedEnvelopeBlock = std::function<void(const std::shared_ptr<RMPLURedPackModel>& redPack)>;
    using AtUserBlock = std::function<void(const std::string& userId, const std::string& userName)>;
    using ReportUserBlock = std::function<void(const std::string& userId, const std::string& userName, const std::string& text)>;

    static gfx::Size defaultSize();
    // A frame without area takes the default size.
    static std::shared_ptr<RMChatMessageView> create(const gfx::Rect& frame = {});
    explicit RMChatMessageView(const gfx::Rect& frame);
    ~RMChatMessageView() override;

    bool enabledReciveMessage() const { return enabledReciveMessage_; }
    void setEnabledReciveMessage(bool enabled);
    // Laid out and shown at once.
    void addMessage(const std::shared_ptr<RMMessage>& message);
    // Room messages laid out at most a frame's share at a time: how many wait.
    std::size_t waitingCount() const { return waiting_.size(); }
    void addSystemMessage();
    void clearAll();
    void clearAllMessages();
    void scrollToBottomWithInnerAnim(bool animated);
    void scrollToChatBottom();
    bool isScrollToNewest() const;
    bool actualAllowAutoScroll() const;
    void hideCellMenu();

    bool showTopMask() const { return showTopMask_; }
    void setShowTopMask(bool show);
    bool showBottomMask() const { return showBottomMask_; }
    void setShowBottomMask(bool show);
    std::uint64_t unreadMessageCount() const { return unreadMessageCount_; }
    void setUnreadMessageCount(std::uint64_t count);
    bool isScrolling() const { return isScrolling_; }

    TapUserBlock didTapUser;
    TapRedEnvelopeBlock didTapRedEnvelope;
    AtUserBlock didAtUser;
    ReportUserBlock didReportUser;

    std::shared_ptr<ui::View> itemViewRef() const { return itemViewRef_.lock(); }
    void setItemViewRef(const std::shared_ptr<ui::View>& view);

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::vector<std::shared_ptr<RMChatMessageLayout>>& layouts() const { return layouts_; }
    const std::shared_ptr<RMNewMassageHintView>& hitButton() const { return hitButton_; }
    const std::shared_ptr<ui::GradientView>& maskLayer() const { return maskLayer_; }
    const RMChatMessageScrollManager& scrollManager() const { return *scrollManager_; }
    const std::set<std::string>* displayedSystemMessages() const {
        return hasDisplayedSystemMessages_ ? &displayedSystemMessages_ : nullptr;
    }

    std::shared_ptr<RMChatMessageViewCell> newCell();

    // ui::TableViewDataSource / ui::TableViewDelegate
    int numberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override;
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewWillBeginDragging(ui::ScrollView&) override;
    void scrollViewWillEndDragging(ui::ScrollView&, gfx::Point velocity, gfx::Point& target) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override;

    void layoutSubviews() override;
    std::string dumpClassName() const override { return "RMChatMessageView"; }

private:
    void build();
    void beginReceiveMessage();
    void didReceiveBusMessage(const std::shared_ptr<RMMessage>& message);
    void takeBusMessage(const std::shared_ptr<RMMessage>& message);
    void layOutWaiting();
    void appendRows(const std::vector<std::shared_ptr<RMMessage>>& messages);
    void scheduleFollow(bool own);
    void fillTableTopEmpty();
    void maskDidChanged();
    void updateBottomMask();
    void layoutDidChanged();
    void followNewRow(bool own);

    std::shared_ptr<ui::TableView> tableView_;
    std::vector<std::shared_ptr<RMChatMessageLayout>> layouts_;
    std::shared_ptr<ui::GradientView> maskLayer_;
    bool showTopMask_ = true;
    bool showBottomMask_ = false;
    bool isScrolling_ = false;
    std::set<std::string> displayedSystemMessages_;
    bool hasDisplayedSystemMessages_ = false;
    std::shared_ptr<RMNewMassageHintView> hitButton_;
    std::uint64_t unreadMessageCount_ = 0;
    std::unique_ptr<RMChatMessageScrollManager> scrollManager_;
    bool enabledReciveMessage_ = false;
    std::weak_ptr<ui::View> itemViewRef_;
    std::deque<std::shared_ptr<RMMessage>> waiting_;
    bool intakeTurnOpen_ = false;
    bool followScheduled_ = false;
    bool followOwn_ = false;
};
