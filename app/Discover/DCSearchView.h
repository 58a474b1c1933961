#pragma once

// Discover's search view, shown over the pages while the screen searches.
// With nothing searched it lists the search history ("搜索历史", newest
// first, "清空" forgets it) and the anchors the user visited ("最近看过").
// search() sends "v2/search" page by page ("hasNext"), shows the results or
// "没有找到相关主播", and enters the text into the history; a blank text sends
// nothing and says "请输入搜索内容". The view holds its requests: a new search,
// showHistory(), cancelLoads() and its end drop the one in flight, so a late
// reply is never shown. Failures go to the failure handler. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Error.h"
#include "platform/ui/TableView.h"

class BaseRequest;
class DCAnchorViewModel;
class QVLoadMore;
class QVTableView;
class SquareSearchActorsObject;
namespace ui {
class Button;
class Label;
}  // namespace ui

class DCSearchView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kBlankSearchText = "请输入搜索内容";
    static constexpr const char* kNothingFoundText = "没有找到相关主播";
    enum class Mode { History, Results };
    struct Handlers {
        std::function<void(const std::shared_ptr<DCAnchorViewModel>&)> selected;
        std::function<void(const base::Error&)> failed;
        // A short text for the user (the blank search).
        std::function<void(const std::string&)> message;
        // A history entry was tapped: the screen puts it in its field and searches it.
        std::function<void(const std::string&)> historyChosen;
    };

    static std::shared_ptr<DCSearchView> create(const gfx::Rect& frame, Handlers handlers);
    explicit DCSearchView(const gfx::Rect& frame);
    ~DCSearchView() override;

    // The history and the visited anchors (asked for again).
    void showHistory();
    // False when the text was blank and nothing was sent.
    bool search(const std::string& text);
    void loadNextPage();
    void cancelLoads();
    void clearHistory();

    Mode mode() const { return mode_; }
    const std::vector<std::string>& historyTexts() const { return history_; }
    const std::vector<std::shared_ptr<DCAnchorViewModel>>& visits() const { return visits_; }
    const std::vector<std::shared_ptr<DCAnchorViewModel>>& results() const { return results_; }
    const std::string& words() const { return words_; }
    bool hasNext() const { return hasNext_; }
    std::int64_t pageNo() const { return pageNo_; }
    bool isSearching() const { return searchRequest_ != nullptr; }
    const std::shared_ptr<QVTableView>& tableView() const { return table_; }
    const std::shared_ptr<ui::Label>& emptyLabel() const { return empty_; }
    const std::shared_ptr<QVLoadMore>& loadMoreView() const { return footer_; }

    void layoutSubviews() override;

    int numberOfSectionsInTableView(ui::TableView&) override;
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    void build(Handlers handlers);
    void sendSearch(std::int64_t page);
    void searchArrived(std::int64_t page, const std::shared_ptr<SquareSearchActorsObject>& result);
    void searchFailed(const base::Error& error);
    void reloadShown();

    Handlers handlers_;
    Mode mode_ = Mode::History;
    std::shared_ptr<QVTableView> table_;
    std::shared_ptr<QVLoadMore> footer_;
    std::shared_ptr<ui::Label> empty_;
    std::shared_ptr<BaseRequest> searchRequest_;
    std::shared_ptr<BaseRequest> visitRequest_;
    std::vector<std::string> history_;
    std::vector<std::shared_ptr<DCAnchorViewModel>> visits_;
    std::vector<std::shared_ptr<DCAnchorViewModel>> results_;
    std::string words_;
    std::int64_t pageNo_ = 0;
    bool hasNext_ = false;
    std::uint64_t searchSerial_ = 0;
};
