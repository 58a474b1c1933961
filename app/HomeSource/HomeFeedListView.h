#pragma once

// The pull-to-refresh list of a home tab: one row per feed entry, loaded by
// the screen's loader; a tapped row goes to the screen's handler, and the end
// of every load (with its error, if any) to the screen's load handler.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseVUNRefreshView.h"
#include "platform/base/Error.h"
#include "platform/ui/TableView.h"

struct HomeFeedRow {
    std::string title;
    std::string anchorId;
    std::string roomId;
};

class HomeFeedListView : public BaseVUNRefreshView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    using Loaded = std::function<void(std::vector<HomeFeedRow> rows, const std::optional<base::Error>& error)>;
    using Loader = std::function<void(Loaded done)>;
    using LoadEnded = std::function<void(const std::optional<base::Error>& error)>;

    explicit HomeFeedListView(const gfx::Rect& frame);
    ~HomeFeedListView() override;
    static std::shared_ptr<HomeFeedListView> create(const gfx::Rect& frame, Loader loader,
                                                    std::function<void(const HomeFeedRow&)> onSelect);

    const std::vector<HomeFeedRow>& rows() const { return rows_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    int refreshCount() const { return refreshCount_; }
    // Told after each load, once the list shows its outcome.
    void setLoadEnded(LoadEnded handler) { loadEnded_ = std::move(handler); }

    void refreshAction() override;
    void layoutSubviews() override;

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    // The list's scroll events go to the refresh header.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    Loader loader_;
    std::function<void(const HomeFeedRow&)> onSelect_;
    LoadEnded loadEnded_;
    std::vector<HomeFeedRow> rows_;
    std::shared_ptr<ui::TableView> tableView_;
    int refreshCount_ = 0;
};
