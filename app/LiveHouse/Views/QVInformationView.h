#pragma once

// The information page of an ordinary room (tab 16, "更多"): one table of
// three slots, the anchor detail card, the guardian row and the gift
// ranking. The room pushes data in through the setters; each becomes a row
// model that its cell draws. Seat and join taps go back through three
// blocks. A live-house page starts with every slot empty and ignores
// guardian lists. Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseVUNRefreshView.h"
#include "app/LiveHouse/Views/QVBaseInformationCell.h"
#include "app/LiveHouse/Views/QVInformationLayout.h"
#include "app/LiveHouse/Views/QVRoomTabContainerView.h"
#include "platform/ui/TableView.h"

class QVTableView;
class RoomObject;

class QVInformationViewDelegate {
public:
    virtual ~QVInformationViewDelegate() = default;
    // Reload the page's data; not implemented by default.
    virtual std::optional<bool> updateHomePageInfos() { return std::nullopt; }
};

class QVInformationView : public BaseVUNRefreshView,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public QVInformationCellDelegate,
                          public QVRoomTabPage {
public:
    static constexpr double kTopInset = 35;

    static std::shared_ptr<QVInformationView> initWithFrame(const gfx::Rect& frame, bool isLiveHouse);
    QVInformationView(const gfx::Rect& frame, bool isLiveHouse);
    ~QVInformationView() override;

    std::shared_ptr<QVInformationViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVInformationViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The container's outer delegate: the room, when it answers the page's protocol.
    void setOuterDelegate(const std::weak_ptr<void>& delegate) override;
    bool isLiveHouse() const { return isLiveHouse_; }

    const std::shared_ptr<RoomObject>& liveObj() const { return liveObj_; }
    void setLiveObj(std::shared_ptr<RoomObject> room);
    const std::optional<QVInformationLayout::PatronusList>& patronusArray() const { return patronusArray_; }
    // Nothing for no list.
    void setPatronusArray(std::optional<QVInformationLayout::PatronusList> list);
    const QVInformationLayout::RankList& rankUsers() const { return rankUsers_; }
    void setRankUsers(QVInformationLayout::RankList users);
    std::int64_t stars() const { return stars_; }
    void setStars(std::int64_t increment);
    const std::string& fans() const { return fans_; }
    void setFans(const std::string& fans);
    // "hb" beans earned, "nb" still needed, "cl" the anchor level.
    using LevelDic = std::map<std::string, std::int64_t>;
    const std::optional<LevelDic>& levelDic() const { return levelDic_; }
    void setLevelDic(std::optional<LevelDic> dic);
    void buySuccess();

    std::function<void(const std::string& userId)> currentFansTapAction;
    std::function<void()> placeholderTapAction;
    std::function<void()> becomeFansTapAction;

    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    // A slot: a layout, or none for an empty section.
    const std::shared_ptr<QVInformationLayout>& layoutAt(int section) const { return layouts_[static_cast<std::size_t>(section)]; }
    // The visible cell of a row, when it is on screen.
    std::shared_ptr<QVBaseInformationCell> visibleCell(int section, int row);

    void refreshAction() override;
    void stopRefresh() { endRefresh(); }

    // ui::TableViewDataSource / ui::TableViewDelegate
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0; }
    bool shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    std::optional<std::optional<ui::IndexPath>> willSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return std::optional<ui::IndexPath>{};
    }
    void scrollViewDidScroll(ui::ScrollView& scrollView) override { BaseVUNRefreshView::scrollViewDidScroll(scrollView); }
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override {
        BaseVUNRefreshView::scrollViewDidEndDragging(scrollView, decelerate);
    }
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override {
        BaseVUNRefreshView::scrollViewDidEndDecelerating(scrollView);
    }

    // QVInformationCellDelegate
    void clickPatronusAction(const std::string& userId) override;
    void xuWeiYiDaiTapAction() override;
    void joinPatronusAction() override;
    void cellDidCLickShowMorPatronusBtn(QVInformationPatronusCell& cell) override;

    void layoutSubviews() override;
    std::string dumpClassName() const override { return "QVInformationView"; }

private:
    void build();
    std::shared_ptr<QVInformationLayout> rowLayout(const ui::IndexPath& path) const;
    std::shared_ptr<class QVInformationDetailCell> visibleDetailCell();

    bool isLiveHouse_ = false;
    std::weak_ptr<QVInformationViewDelegate> delegate_;
    std::shared_ptr<RoomObject> liveObj_;
    std::optional<QVInformationLayout::PatronusList> patronusArray_;
    QVInformationLayout::RankList rankUsers_;
    std::int64_t stars_ = 0;
    std::string fans_;
    std::optional<LevelDic> levelDic_;
    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<QVInformationLayout> layouts_[3];
};
