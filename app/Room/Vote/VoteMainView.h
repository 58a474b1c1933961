#pragma once
// The vote page (page kind 4) of a live house: the room's votes as sections
// whose rows are their options, at most one open at a time. The list comes
// from the API when the room has opened and follows the room's "voteStatus",
// "voteTop" and "vote" messages; every change to the lists is made on the
// main queue, where the table reads them. The delegate (the room screen,
// held weakly) shows errors and owns the navigation controller.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace base {
class Dictionary;
struct Error;
}
namespace ui {
class AlertView;
class NavigationController;
class ScrollView;
}
class VoteInfoObject;
class VoteOptionsInfoObject;
class VoteTitleView;

class VoteMainViewDelegate {
public:
    virtual ~VoteMainViewDelegate() = default;
    virtual void dealWithError(const base::Error& /*error*/) {}
    virtual std::shared_ptr<ui::NavigationController> voteNavigationController() { return nullptr; }
};

// The votes as sections, their headers by vote id, and the open
// insufficient-coins alerts.
class VoteDataSource : public ui::TableViewDataSource {
public:
    std::vector<std::shared_ptr<VoteInfoObject>> sections;
    std::map<std::string, std::shared_ptr<VoteTitleView>> headers;
    std::vector<std::shared_ptr<ui::AlertView>> alertViewArray;

    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    bool getGroupSectionStatus(std::int64_t voteId) const;
    std::shared_ptr<VoteInfoObject> getSectionObjectById(std::int64_t voteId) const;
    std::shared_ptr<VoteInfoObject> getSectionObjectByIndex(std::int64_t index) const;
    std::int64_t indexOfVote(std::int64_t voteId) const;
    std::shared_ptr<VoteTitleView> getSectionTitleView(std::int64_t voteId) const;
    void closePreviousExpand(std::int64_t voteId);
    std::optional<ui::IndexPath> indexPathOfOption(std::int64_t voteId, std::int64_t optionId) const;
    // Dismisses the visible alerts as if cancelled, without animation, and forgets them.
    void dismissAlerts();
};

class VoteMainView : public ui::View, public ui::TableViewDelegate {
public:
    static std::shared_ptr<VoteMainView> create(const gfx::Rect& frame);
    explicit VoteMainView(const gfx::Rect& frame);
    ~VoteMainView() override;

    void setRoomId(std::string roomId) { roomId_ = std::move(roomId); }
    const std::string& roomId() const { return roomId_; }
    void setDelegate(std::weak_ptr<VoteMainViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<VoteMainViewDelegate> delegate() const { return delegate_.lock(); }

    void loadData();
    void reloadData();
    // A tapped header: opens or closes its vote (fetching options when it has none).
    void headerTapped(VoteTitleView& header);

    // ---- Room messages
    void receiveVoteMessage(const std::string& type, const std::shared_ptr<base::Dictionary>& message);
    void voteStatusChanged(const std::shared_ptr<base::Dictionary>& body);
    void addVoteInfoObject(const std::shared_ptr<base::Dictionary>& vote);
    void voteToTop(const std::shared_ptr<base::Dictionary>& body);
    void updateVoteCountChanged(const std::shared_ptr<base::Dictionary>& body);
    void socketDisconnected();

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<VoteDataSource>& voteDataSource() const { return voteDataSource_; }
    const std::shared_ptr<ui::ScrollView>& emptyView() const { return emptyView_; }
    bool firstNeedExtend() const { return firstNeedExtend_; }

    // ---- Table
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, int section) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 50; }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 68; }

private:
    void build();
    void openHeader(const std::shared_ptr<VoteTitleView>& header, const std::shared_ptr<VoteInfoObject>& vote);
    void fetchOptions(const std::shared_ptr<VoteInfoObject>& vote, const std::shared_ptr<VoteTitleView>& header);
    void refreshOptionRow(const std::shared_ptr<VoteInfoObject>& vote, const std::shared_ptr<VoteOptionsInfoObject>& option,
                          bool ownVote, std::int64_t added);
    void layoutEmptyView();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<VoteDataSource> voteDataSource_;
    std::shared_ptr<ui::ScrollView> emptyView_;
    bool firstNeedExtend_ = false;
    std::string roomId_;
    std::weak_ptr<VoteMainViewDelegate> delegate_;
    base::ObserverToken messageToken_;
    base::ObserverToken disconnectToken_;
};
