#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/FansGroup/Community/QVCommunityCell.h"
#include "platform/base/Error.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace base {
class Dictionary;
class Timer;
struct Notification;
} // namespace base
class QVCommunityDataSource;
class QVCommunityHotCircleSendObject;
class QVCommunityNoticeInputView;
class QVPopoverView;
class QVCommunityGroupColorObject;
class QVSocketIOResponse;
class QVTableView;

// What the phone-broadcast room's community page answers.
class QVCommunityVCDelegate {
public:
    virtual ~QVCommunityVCDelegate() = default;
    virtual void clickLevel() = 0;
    virtual void clickSendHongBao() = 0;
};

// The room's "社团" page: one table of the notice, the sign-in prompt, the
// viewer's level circles and hot circles, the daily or team tasks, and the
// community's level and pond, loaded over the room's chat connection. Each
// load request has an entry in the request state table (0 answered, 1 being
// retried, 2 failed or marked); the retry pass sends every request marked 2.
// Main thread; the host owns it.
class QVCommunityView : public ui::View, public ui::TableViewDelegate, public QVCommunityCellDelegate {
public:
    // Where the panel's socket requests go: the room connection unless a test
    // puts its own peer in (null puts the connection back).
    using Sender = std::function<void(std::string_view event, const std::shared_ptr<base::Dictionary>& params,
                                      std::function<void(const std::shared_ptr<QVSocketIOResponse>&)> completion)>;
    static void setSenderForTesting(Sender sender);

    static std::shared_ptr<QVCommunityView> create(const gfx::Rect& frame);
    explicit QVCommunityView(const gfx::Rect& frame);
    ~QVCommunityView() override;

    // ---- For the host
    void loadData();
    void didTapTab();
    std::uint64_t userRole() const { return userRole_; }
    void setUserRole(std::uint64_t role);
    // The room whose pushes the panel takes (none: the room the connection is in);
    // a push naming another room is dropped.
    const std::string& roomId() const { return roomId_; }
    void setRoomId(std::string roomId) { roomId_ = std::move(roomId); }

    std::function<void()> sendPaperAction;
    std::function<void()> levelRankAction;
    std::function<void(std::int64_t)> updateRedBadgeAction;
    std::function<void(const std::shared_ptr<base::Dictionary>&)> wealthAction;
    std::function<void(const std::string&)> showLevelToast;
    std::function<void()> goRechargeAction;
    std::function<void()> loginAction;
    std::function<void(const std::string&)> playTaskSuccessAnimation;
    std::weak_ptr<QVCommunityVCDelegate> delegate;

    // The room's red-packet state: sending possible or not.
    void setSendPaperEnabled(bool enabled);
    // A grabbed red packet ("u" the grabber, "c" the coins): counted when it is the viewer's.
    void setUserGrabedRedpack(const std::shared_ptr<const base::Dictionary>& packet);
    // "CommunityNoticeUpdate"; the new text comes back as a push.
    void sendEventEditNotice(std::function<void(bool, const std::optional<base::Error>&)> completion,
                             const std::string& notice);

    // ---- Load requests, each named by its state key
    void sendEventInitNoticeRequest();
    void sendGroupColorInitRequest();
    void _sendEventCommunityHotCircleRequest();
    void _sendEventCommunityLevelRequest();
    void sendEventGoldRequest();
    void sendEventActiveRequest();
    void sendEventActiveStage();
    void sendEventPersonalTaskRequest();
    void sendEventTeamTaskRequest();
    void sendTaskRedBadgeCountRequest();
    void sendEventPondaWealthRequest();
    void sendEventMyPacketWealthRequest();

    // ---- Pushes and timers
    // A "SocketIONewCommunityMessageNotification": its handler runs on the main queue.
    void receivSocketIOMessage(const base::Notification& notification);
    void handleCommunityMessage(const std::string& type, const std::shared_ptr<base::Dictionary>& body);
    void startTeamTaskTimer();
    void stopTeamTaskTimer();
    bool hadTeamTaskTimer() const;
    void teamTaskTimerAction();
    // The daily reset after `seconds`, then every day; 0 or less keeps the running one.
    void startTimer(std::int64_t seconds);
    void stopTimer();
    void cleanTask();
    bool teamTaskTimerRunning() const { return static_cast<bool>(teamTaskTimer_); }
    bool resetTimerRunning() const { return static_cast<bool>(timer_); }

    // ---- Rows
    void updateTask();
    void updateBadge();
    void addHotCircleSendObject();
    void updateCommunitySection(std::uint64_t type);
    // Single-row changes refresh only the visible cells of their class.
    void updateCommunityHotCricleCell();
    void updateCommunityLevelCell();
    void updateCommunityRankCircle(int which); // 0 consume, 1 active
    void updateCommunityTask(const std::string& taskId);
    void updateTeamTaskCell(const std::string& taskId);
    void updateCommunityTaskTitle();
    void updateTaskSelectorCell();
    void updateSendHotCircleCell();
    void cellDidClickPersonalTask(QVCommunityCell& cell) override;
    void cellDidClickNotice(QVCommunityCell& cell) override;
    void cellDidClickRank(QVCommunityCell& cell) override;
    void cellDidClickTitle(QVCommunityCell& cell) override;
    void cellDidClickWealth(QVCommunityCell& cell) override;
    void didSelectLinkWithURL(QVCommunityCell& cell, const std::string& url) override;
    void cellDidClickGetHotCircle(QVCommunityCell& cell) override;
    void cellDidClickFreeHotCircle(QVCommunityCell& cell) override;
    void cellDidClickNonfreeHotCircle(QVCommunityCell& cell) override;
    // The popover last shown at a row's button (tips, limits, refusals).
    const std::shared_ptr<QVPopoverView>& lastPopover() const { return lastPopover_; }
    const std::shared_ptr<QVCommunityNoticeInputView>& keyboardView() const { return keyboardView_; }
    void cellDidClickTeamTask(QVCommunityCell& cell) override;

    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVCommunityDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<QVCommunityGroupColorObject>& groupColorObj() const { return groupColorObj_; }
    // The state of a request key; none when it was never asked for.
    std::optional<std::int64_t> requestState(const std::string& key) const;
    bool isFollow = false;

private:
    void buildViews();
    void reloadTask(bool team);
    void loadFailData();
    void setState(const std::string& key, std::int64_t state) { requestDictionary_[key] = state; }
    using Reply = std::function<void(QVCommunityView&, const std::shared_ptr<QVSocketIOResponse>&)>;
    void send(const std::string& key, std::string_view event, std::shared_ptr<base::Dictionary> params, Reply reply);
    void showTaskList(bool team);
    // The login or follow tip at the button; true when one was shown.
    bool showTips(const std::shared_ptr<ui::View>& anchor);
    void showPopover(const std::shared_ptr<ui::View>& content, const std::shared_ptr<ui::View>& anchor);
    void sendAction(std::string_view event, Reply reply);
    // A tap on the send row's free or paid button: the button, and the row's object unless a tip
    // was shown instead or the row has nothing to send.
    struct HotCircleTap {
        std::shared_ptr<ui::View> anchor;
        std::shared_ptr<QVCommunityHotCircleSendObject> send;
    };
    HotCircleTap hotCircleTap(QVCommunityCell& cell, bool free);
    // The hot circle's own row and its send row show one object.
    void updateHotCircleRows();

    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVCommunityDataSource> dataSource_;
    std::shared_ptr<QVCommunityGroupColorObject> groupColorObj_;
    std::map<std::string, std::int64_t> requestDictionary_;
    std::uint64_t userRole_ = 0;
    std::string roomId_;
    std::shared_ptr<base::Timer> timer_;
    std::shared_ptr<base::Timer> teamTaskTimer_;
    std::shared_ptr<QVCommunityNoticeInputView> keyboardView_;
    std::shared_ptr<QVPopoverView> lastPopover_;
};
