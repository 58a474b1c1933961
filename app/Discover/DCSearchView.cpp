#include "app/Discover/DCSearchView.h"

#include "app/BaseUI/QVLoadMore.h"
#include "app/BaseUI/QVTableView.h"
#include "app/Discover/DCAnchorViewModel.h"
#include "app/Discover/DCSearchHistory.h"
#include "app/Discover/DCSearchResultCell.h"
#include "app/Discover/RankActorObject.h"
#include "app/Discover/SquareSearchActorsObject.h"
#include "app/Discover/UserVisitHistoryObject.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "platform/base/MutableArray.h"
#include "platform/gfx/Color.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {
constexpr double kSearchFooterHeight = 44;
constexpr double kSectionHeaderHeight = 36;
constexpr const char* kHistoryCellId = "DCSearchHistoryCell";
constexpr int kHistorySection = 0;
constexpr int kVisitSection = 1;
}  // namespace

std::shared_ptr<DCSearchView> DCSearchView::create(const gfx::Rect& frame, Handlers handlers) {
    auto view = std::make_shared<DCSearchView>(frame);
    view->build(std::move(handlers));
    return view;
}

DCSearchView::DCSearchView(const gfx::Rect& frame) : ui::View(frame) {}

DCSearchView::~DCSearchView() {
    if (searchRequest_) searchRequest_->cancel();
    if (visitRequest_) visitRequest_->cancel();
}

void DCSearchView::build(Handlers handlers) {
    handlers_ = std::move(handlers);
    setBackgroundColor(gfx::Color::whiteColor());
    table_ = QVTableView::create({0, 0, bounds().width(), bounds().height()});
    table_->setBackgroundColor(gfx::Color::whiteColor());
    auto self = std::static_pointer_cast<DCSearchView>(shared_from_this());
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    addSubview(table_);
    footer_ = QVLoadMore::create({0, 0, bounds().width(), kSearchFooterHeight});
    footer_->setHidden(true);
    table_->setTableFooterView(footer_);
    empty_ = ui::Label::create({0, 80, bounds().width(), 24});
    empty_->setText(kNothingFoundText);
    empty_->setFont(typeset::Font::systemFont(15));
    empty_->setTextColor(gfx::Color::fromRgb(0x999999));
    empty_->setTextAlignment(ui::TextAlignment::Center);
    empty_->setHidden(true);
    addSubview(empty_);
}

void DCSearchView::cancelLoads() {
    ++searchSerial_;
    if (searchRequest_) searchRequest_->cancel();
    searchRequest_.reset();
    if (visitRequest_) visitRequest_->cancel();
    visitRequest_.reset();
}

void DCSearchView::showHistory() {
    cancelLoads();
    mode_ = Mode::History;
    words_.clear();
    results_.clear();
    hasNext_ = false;
    pageNo_ = 0;
    history_ = DCSearchHistory::texts();
    std::weak_ptr<DCSearchView> weakSelf = std::static_pointer_cast<DCSearchView>(shared_from_this());
    visitRequest_ = HomeRequestManager::sendGetUserVisitHistory(
        [weakSelf](const std::shared_ptr<base::MutableArray>& visits) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->visitRequest_.reset();
            self->visits_.clear();
            if (visits) {
                for (const auto& entry : *visits)
                    if (auto model = DCAnchorViewModel::make(base::as<UserVisitHistoryObject>(entry)))
                        self->visits_.push_back(std::move(model));
            }
            if (self->mode_ == Mode::History) self->reloadShown();
        },
        [weakSelf](const base::Error& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->visitRequest_.reset();
            if (self->handlers_.failed) self->handlers_.failed(error);
        });
    reloadShown();
}

void DCSearchView::clearHistory() {
    DCSearchHistory::clear();
    history_.clear();
    if (mode_ == Mode::History) reloadShown();
}

bool DCSearchView::search(const std::string& text) {
    // However it came (typed, pasted, a history entry), the text is cut to the limit.
    const std::string words = DCSearchHistory::searchText(text);
    if (words.empty()) {
        if (handlers_.message) handlers_.message(kBlankSearchText);
        return false;
    }
    DCSearchHistory::addText(words);
    history_ = DCSearchHistory::texts();
    cancelLoads();
    mode_ = Mode::Results;
    words_ = words;
    results_.clear();
    hasNext_ = false;
    pageNo_ = 0;
    reloadShown();
    sendSearch(1);
    return true;
}

void DCSearchView::loadNextPage() {
    if (mode_ != Mode::Results || !hasNext_ || searchRequest_ || pageNo_ < 1) return;
    sendSearch(pageNo_ + 1);
}

void DCSearchView::sendSearch(std::int64_t page) {
    const std::uint64_t serial = ++searchSerial_;
    if (page > 1) footer_->setState(QVLoadMore::kStateLoading);
    std::weak_ptr<DCSearchView> weakSelf = std::static_pointer_cast<DCSearchView>(shared_from_this());
    searchRequest_ = HomeRequestManager::sendGetSearch(
        words_, page,
        [weakSelf, serial, page](const std::shared_ptr<SquareSearchActorsObject>& result) {
            auto self = weakSelf.lock();
            if (self && self->searchSerial_ == serial) self->searchArrived(page, result);
        },
        [weakSelf, serial](const base::Error& error) {
            auto self = weakSelf.lock();
            if (self && self->searchSerial_ == serial) self->searchFailed(error);
        });
}

void DCSearchView::searchArrived(std::int64_t page, const std::shared_ptr<SquareSearchActorsObject>& result) {
    searchRequest_.reset();
    // A reply of another shape is an empty last page.
    if (page == 1) results_.clear();
    std::size_t added = 0;
    if (result && result->actorSectionArray) {
        for (const auto& entry : *result->actorSectionArray)
            if (auto model = DCAnchorViewModel::make(base::as<RankActorObject>(entry), std::string())) {
                results_.push_back(std::move(model));
                ++added;
            }
    }
    pageNo_ = page;
    // A page that brought nobody ends paging, whatever it says of the next.
    hasNext_ = result && result->hasNext && added > 0;
    reloadShown();
}

void DCSearchView::searchFailed(const base::Error& error) {
    searchRequest_.reset();
    reloadShown();
    if (handlers_.failed) handlers_.failed(error);
}

void DCSearchView::reloadShown() {
    const bool results = mode_ == Mode::Results;
    empty_->setHidden(!(results && pageNo_ >= 1 && results_.empty()));
    footer_->setHidden(!results || results_.empty());
    if (results && !searchRequest_) footer_->setState(hasNext_ ? QVLoadMore::kStateIdle : QVLoadMore::kStateNoMoreData);
    table_->reloadData();
}

void DCSearchView::layoutSubviews() {
    ui::View::layoutSubviews();
    table_->setFrame(bounds());
    empty_->setFrame({0, 80, bounds().width(), 24});
}

int DCSearchView::numberOfSectionsInTableView(ui::TableView&) { return mode_ == Mode::History ? 2 : 1; }

int DCSearchView::numberOfRowsInSection(ui::TableView&, int section) {
    if (mode_ == Mode::Results) return static_cast<int>(results_.size());
    return static_cast<int>(section == kHistorySection ? history_.size() : visits_.size());
}

std::shared_ptr<ui::TableViewCell> DCSearchView::cellForRowAtIndexPath(ui::TableView& table,
                                                                       const ui::IndexPath& path) {
    const auto row = static_cast<std::size_t>(std::max(0, path.row));
    if (mode_ == Mode::History && path.section == kHistorySection) {
        auto cell = table.dequeueReusableCell(kHistoryCellId);
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kHistoryCellId);
            cell->textLabel()->setFont(typeset::Font::systemFont(14));
            cell->textLabel()->setTextColor(gfx::Color::fromRgb(0x555555));
        }
        cell->textLabel()->setText(row < history_.size() ? history_[row] : std::string());
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<DCSearchResultCell>(table.dequeueReusableCell(DCSearchResultCell::kReuseIdentifier));
    if (!cell) cell = std::make_shared<DCSearchResultCell>();
    const auto& list = mode_ == Mode::Results ? results_ : visits_;
    cell->setIndexPath(path);
    if (row < list.size()) cell->setData(list[row]);
    return cell;
}

std::optional<double> DCSearchView::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (mode_ == Mode::History && path.section == kHistorySection) return 40.0;
    return DCSearchResultCell::kHeight;
}

std::optional<double> DCSearchView::heightForHeaderInSection(ui::TableView&, int) {
    return mode_ == Mode::History ? kSectionHeaderHeight : 0.0;
}

std::shared_ptr<ui::View> DCSearchView::viewForHeaderInSection(ui::TableView& table, int section) {
    if (mode_ != Mode::History) return nullptr;
    const double width = table.bounds().width();
    auto header = ui::View::create({0, 0, width, kSectionHeaderHeight});
    header->setBackgroundColor(gfx::Color::fromRgb(0xF4F4F4));
    auto title = ui::Label::create({12, 0, width - 100, kSectionHeaderHeight});
    title->setText(section == kHistorySection ? "搜索历史" : "最近看过");
    title->setFont(typeset::Font::systemFont(13));
    title->setTextColor(gfx::Color::fromRgb(0x888888));
    header->addSubview(title);
    if (section == kHistorySection && !history_.empty()) {
        auto clear = ui::Button::create(ui::ButtonType::Custom, {width - 64, 0, 56, kSectionHeaderHeight});
        clear->setTitle("清空");
        clear->setTitleColor(gfx::Color::fromRgb(0xFF4E7A));
        std::weak_ptr<DCSearchView> weakSelf = std::static_pointer_cast<DCSearchView>(shared_from_this());
        clear->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
            if (auto self = weakSelf.lock()) self->clearHistory();
        });
        header->addSubview(clear);
    }
    return header;
}

void DCSearchView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, false);
    const auto row = static_cast<std::size_t>(std::max(0, path.row));
    if (mode_ == Mode::History && path.section == kHistorySection) {
        if (row < history_.size() && handlers_.historyChosen) handlers_.historyChosen(history_[row]);
        return;
    }
    const auto& list = mode_ == Mode::Results ? results_ : visits_;
    if (row < list.size() && handlers_.selected) handlers_.selected(list[row]);
}

void DCSearchView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const double bottom = scrollView.contentOffset().y + scrollView.bounds().height();
    if (mode_ == Mode::Results && hasNext_ && bottom > scrollView.contentSize().height - kSearchFooterHeight)
        loadNextPage();
}
