#pragma once

// Today's and this month's check-in lists as two pages under a two-tab strip.
// Mode 0 is the feed's fixed preview (status strips, touches open the full
// list); mode 1 is the calendar screen's body, whose header (the calendar,
// the tab strip in its bottom 40 points) scrolls with the shown list, pins
// its strip under the bar and stays still while the pages slide. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class GestureRecognizer;
class Label;
class ScrollView;
} // namespace ui
class QVPresentTabView;

class StatusViewDelegate {
public:
    virtual ~StatusViewDelegate() = default;
    virtual void didClickAllBtn() {}
};

// A preview page's foot: the summary text and the "查看全部" link.
class StatusView : public ui::View {
public:
    StatusView(const gfx::Rect& frame, std::int64_t type);
    static std::shared_ptr<StatusView> create(const gfx::Rect& frame, std::int64_t type);

    std::shared_ptr<ui::Label> cribe;
    std::shared_ptr<ui::Button> all;
    std::weak_ptr<StatusViewDelegate> delegate;

private:
    void build();
    std::int64_t type_ = 0;
};

class QVFGCheckinRankViewDelegate {
public:
    virtual ~QVFGCheckinRankViewDelegate() = default;
    virtual void didSwitchTab(std::int64_t) {}
    virtual void triggerGoCheckList(std::int64_t) {}
};

class QVFGCheckinRankView : public ui::View,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public StatusViewDelegate {
public:
    static constexpr double kBarArea = 64;       // the top bar the lists extend under
    static constexpr double kHeaderHeight = 440;
    static constexpr double kTabHeight = 40;
    static constexpr double kRowsPosition = -170;
    static constexpr double headerOffset() { return -(kHeaderHeight + kBarArea); }
    static constexpr double pinThreshold() { return -(kTabHeight + kBarArea); }

    // Mode 0 (the feed row's preview).
    static std::shared_ptr<QVFGCheckinRankView> createWithType(std::int64_t type, const gfx::Rect& frame);
    // Mode 1 with the given header (a plain 440-point view when null).
    static std::shared_ptr<QVFGCheckinRankView> createWithTopView(const std::shared_ptr<ui::View>& topView,
                                                                  std::int64_t type, const gfx::Rect& frame);
    explicit QVFGCheckinRankView(const gfx::Rect& frame);
    ~QVFGCheckinRankView() override;

    std::int64_t type = 0;
    std::shared_ptr<QVPresentTabView> tab;
    std::shared_ptr<ui::ScrollView> bScroll;
    std::shared_ptr<ui::TableView> dayList;
    std::shared_ptr<ui::TableView> monthList;
    std::vector<std::shared_ptr<ui::TableView>> tableViewArray;
    std::vector<base::ObjectPtr> dSource;
    std::vector<base::ObjectPtr> mSource;
    std::shared_ptr<ui::View> topView;
    std::shared_ptr<StatusView> dStatus;
    std::shared_ptr<StatusView> mStatus;
    std::int64_t lastMoveTab = 0;
    std::int64_t didMoveTab = 0;
    std::weak_ptr<QVFGCheckinRankViewDelegate> delegate;

    std::int64_t tabLocationType() const { return tabLocationType_; }
    void setTabLocationType(std::int64_t location);

    void refreshList();
    void layoutWithFrame(const gfx::Rect& frame);
    void Postion(std::int64_t position, std::int64_t listIndex);
    void switchTab(std::int64_t index);
    void resetList();
    // Mode 1: the blank row that lets a short list scroll its strip up to the pin.
    void addPlaceholderItem(std::vector<base::ObjectPtr>& source);
    // The preview's touches (tap, or a long press's start and end).
    void handleTap();
    void handleLongPress(bool began);

    // Table source and delegate.
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView& scroll) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scroll) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scroll) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scroll) override;
    void didClickAllBtn() override;

private:
    void buildCommon();
    void buildPreview();
    void buildBody(const std::shared_ptr<ui::View>& header);
    const std::vector<base::ObjectPtr>* sourceOf(const ui::TableView& table) const;
    ui::TableView* listOfPage(std::int64_t page) const;
    void liftHeader();
    void finishPageChange();
    void dropHeader(std::int64_t page);
    void tellSwitch(std::int64_t index);
    void tellGoList();
    static double screenWidth();
    static double screenHeight();

    std::int64_t tabLocationType_ = 2;
    // Mode 1: a start offset set before the rows came, which the empty
    // list's reload cut back to the header; the first rows take it up again.
    std::optional<double> pendingStart_;
    std::shared_ptr<ui::View> overlay_;
    std::vector<std::shared_ptr<ui::GestureRecognizer>> recognizers_;
};
