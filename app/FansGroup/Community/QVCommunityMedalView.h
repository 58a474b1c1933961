#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

class QVCommunityMedalDataSource;
class QVCommunityMedalHeaderView;
class QVEmptyView;
class QVTableView;

// An anchor's medal rank lists: the consume and the active ranking behind
// two tabs, each fetched once and kept until refreshData, with an empty
// state per tab. Main thread.
class QVCommunityMedalView : public ui::View, public ui::TableViewDelegate {
public:
    static std::shared_ptr<QVCommunityMedalView> create(const gfx::Rect& frame, const std::string& anchorId);
    QVCommunityMedalView(const gfx::Rect& frame, std::string anchorId);
    ~QVCommunityMedalView() override;

    // The consume tab, both rankings emptied and the consume ranking asked again.
    void refreshData();
    void requestToGoldRankList();
    void requestToActiveRankList();
    void reloadData();

    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<QVCommunityMedalDataSource>& goldDataSource() const { return goldDataSource_; }
    const std::shared_ptr<QVCommunityMedalDataSource>& activeDataSource() const { return activeDataSource_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<QVCommunityMedalHeaderView>& headerView() const { return headerView_; }
    const std::shared_ptr<QVEmptyView>& emptyView() const { return emptyView_; }
    const std::string& anchorId() const { return anchorId_; }

private:
    void buildViews();
    void showRanking(const std::shared_ptr<QVCommunityMedalDataSource>& source, std::int64_t ranking);
    std::shared_ptr<QVCommunityMedalDataSource> currentDataSource() const;

    std::shared_ptr<QVCommunityMedalDataSource> goldDataSource_;
    std::shared_ptr<QVCommunityMedalDataSource> activeDataSource_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVCommunityMedalHeaderView> headerView_;
    std::shared_ptr<QVEmptyView> emptyView_;
    std::string anchorId_;
    std::shared_ptr<QVCommunityMedalDataSource> shown_;
};
