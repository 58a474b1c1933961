#include "platform/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/typeset/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"

namespace ui {
namespace {

constexpr gfx::Color kPlainHeaderBackground{247 / 255.0, 247 / 255.0, 247 / 255.0};
constexpr gfx::Color kGroupedBackground{239 / 255.0, 239 / 255.0, 244 / 255.0};
constexpr gfx::Color kGroupedHeaderText{109 / 255.0, 109 / 255.0, 114 / 255.0};
constexpr double kHeaderZ = 10;
constexpr double kIndexBarZ = 20;

} // namespace

TableViewDataSource::~TableViewDataSource() = default;

std::shared_ptr<TableView> TableView::create(const gfx::Rect& frame, TableViewStyle style) {
    auto table = std::make_shared<TableView>(frame, style);
    table->panGestureRecognizer();
    return table;
}

TableView::TableView(const gfx::Rect& frame, TableViewStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableViewStyle::Plain ? 22 : 38),
      sectionFooterHeight_(style == TableViewStyle::Plain ? 22 : 38) {
    setBackgroundColor(style == TableViewStyle::Plain ? gfx::Color::whiteColor() : kGroupedBackground);
    setAlwaysBounceVertical(true);
    if (appearance().separatorColor) separatorColor_ = *appearance().separatorColor;
    if (appearance().cellLayoutMargins) cellLayoutMargins_ = appearance().cellLayoutMargins;
}

TableView::Appearance& TableView::appearance() {
    static Appearance defaults;
    return defaults;
}

TableView::~TableView() = default;

std::shared_ptr<TableView> TableView::sharedTable() { return std::static_pointer_cast<TableView>(self()); }

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    tableDelegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    if (loaded_) {
        computeGeometry();
        setNeedsLayout();
    }
}

// ---- Geometry settings

void TableView::setRowHeight(double height) {
    rowHeight_ = std::max(0.0, height);
    if (loaded_) computeGeometry();
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    sectionHeaderHeight_ = std::max(0.0, height);
    if (loaded_) computeGeometry();
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    sectionFooterHeight_ = std::max(0.0, height);
    if (loaded_) computeGeometry();
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    if (loaded_) computeGeometry();
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) computeGeometry();
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setZPosition(-1);
        insertSubview(backgroundView_, 0);
    }
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    for (auto& [path, cell] : visible_) cell->setSeparator(style, separatorColor_);
}

void TableView::setSeparatorColor(const gfx::Color& color) {
    separatorColor_ = color;
    for (auto& [path, cell] : visible_) cell->setSeparator(separatorStyle_, color);
}

void TableView::setSeparatorInset(std::optional<gfx::EdgeInsets> insets) {
    separatorInset_ = insets;
    if (insets)
        for (auto& [path, cell] : visible_) cell->setSeparatorInset(*insets);
}

void TableView::setCellLayoutMargins(std::optional<gfx::EdgeInsets> margins) {
    cellLayoutMargins_ = margins;
    if (margins)
        for (auto& [path, cell] : visible_) cell->setLayoutMargins(*margins);
}

void TableView::setSectionIndexColor(const gfx::Color& color) {
    sectionIndexColor_ = color;
    if (indexBar_) indexBar_->setColor(color);
}

// ---- Cells

void TableView::registerClass(CellFactory factory, const std::string& reuseIdentifier) {
    factories_[reuseIdentifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier) {
    auto found = reusable_.find(reuseIdentifier);
    if (found == reusable_.end() || found->second.empty()) return nullptr;
    auto cell = std::move(found->second.back());
    found->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& reuseIdentifier, const IndexPath&) {
    if (auto cell = dequeueReusableCell(reuseIdentifier)) return cell;
    auto factory = factories_.find(reuseIdentifier);
    if (factory == factories_.end()) {
        spdlog::error("TableView: no cell class registered for \"{}\"", reuseIdentifier);
        return nullptr;
    }
    return factory->second(reuseIdentifier);
}

std::size_t TableView::cellCount() const {
    std::size_t count = visible_.size();
    for (const auto& [id, pool] : reusable_) count += pool.size();
    for (const auto& subview : subviews())
        if (auto cell = std::dynamic_pointer_cast<TableViewCell>(subview); cell && !cell->hidden()) {
            bool showing = false;
            for (const auto& [path, shown] : visible_)
                if (shown == cell) {
                    showing = true;
                    break;
                }
            if (!showing) ++count;  // on its way out
        }
    return count;
}

// ---- Data

void TableView::reloadData() {
    for (auto& [path, cell] : visible_) recycle(cell, path);
    visible_.clear();
    for (auto& [section, view] : headers_) view->removeFromSuperview();
    for (auto& [section, view] : footers_) view->removeFromSuperview();
    headers_.clear();
    footers_.clear();
    selected_.clear();
    pending_.clear();
    updateDepth_ = 0;
    loadSections();
    loaded_ = true;
    gfx::Point offset = contentOffset();
    gfx::Point clamped{offset.x, std::min(offset.y, maximumContentOffset().y)};
    if (!isDragging() && !isDecelerating() && clamped != offset) setContentOffset(clamped);
    setNeedsLayout();
}

void TableView::loadSections() {
    sections_.clear();
    indexTitles_.clear();
    auto ds = dataSource();
    if (ds) {
        int count = std::max(0, ds->numberOfSectionsInTableView(*this));
        sections_.resize(static_cast<std::size_t>(count));
        for (int s = 0; s < count; ++s) {
            auto& section = sections_[static_cast<std::size_t>(s)];
            section.rows = std::max(0, ds->numberOfRowsInSection(*this, s));
            section.headerTitle = ds->titleForHeaderInSection(*this, s);
            section.footerTitle = ds->titleForFooterInSection(*this, s);
        }
        indexTitles_ = ds->sectionIndexTitlesForTableView(*this);
    }
    computeGeometry();
    if (!indexTitles_.empty()) {
        if (!indexBar_) {
            indexBar_ = std::make_shared<TableViewIndexBar>(sharedTable());
            indexBar_->setZPosition(kIndexBarZ);
            indexBar_->setColor(sectionIndexColor_);
            addSubview(indexBar_);
        }
        indexBar_->setTitles(indexTitles_);
        indexBar_->setHidden(false);
    } else if (indexBar_) {
        indexBar_->setHidden(true);
    }
}

double TableView::headerHeightFor(int section, bool hasTitle) const {
    auto& self = const_cast<TableView&>(*this);
    auto d = delegate();
    if (d)
        if (auto height = d->heightForHeaderInSection(self, section)) return *height;
    // A header view without a height of its own gets the table's.
    if (hasTitle || (d && d->viewForHeaderInSection(self, section))) return sectionHeaderHeight_;
    return style_ == TableViewStyle::Grouped ? (section == 0 ? 35 : 18) : 0;
}

double TableView::footerHeightFor(int section, bool hasTitle) const {
    auto& self = const_cast<TableView&>(*this);
    auto d = delegate();
    if (d)
        if (auto height = d->heightForFooterInSection(self, section)) return *height;
    if (hasTitle || (d && d->viewForFooterInSection(self, section))) return sectionFooterHeight_;
    return style_ == TableViewStyle::Grouped ? 18 : 0;
}

void TableView::computeGeometry() {
    auto d = delegate();
    double y = tableHeaderView_ ? tableHeaderView_->bounds().size.height : 0;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        auto& section = sections_[s];
        int index = static_cast<int>(s);
        section.top = y;
        section.header = headerHeightFor(index, section.headerTitle.has_value());
        section.footer = footerHeightFor(index, section.footerTitle.has_value());
        section.rowTops.assign(static_cast<std::size_t>(section.rows) + 1, 0);
        double rowsHeight = 0;
        for (int r = 0; r < section.rows; ++r) {
            double height = rowHeight_;
            if (d)
                if (auto asked = d->heightForRowAtIndexPath(*this, {index, r})) height = std::max(0.0, *asked);
            section.rowTops[static_cast<std::size_t>(r)] = rowsHeight;
            rowsHeight += height;
        }
        section.rowTops[static_cast<std::size_t>(section.rows)] = rowsHeight;
        y += section.header + rowsHeight + section.footer;
    }
    contentHeight_ = y + (tableFooterView_ ? tableFooterView_->bounds().size.height : 0);
    setContentSize({bounds().size.width, contentHeight_});
}

int TableView::numberOfRowsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return sections_[static_cast<std::size_t>(section)].rows;
}

// ---- Where things are

gfx::Rect TableView::rectForSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().size.width, s.header + s.rowTops.back() + s.footer};
}

gfx::Rect TableView::rectForHeaderInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top, bounds().size.width, s.header};
}

gfx::Rect TableView::rectForFooterInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return {0, s.top + s.header + s.rowTops.back(), bounds().size.width, s.footer};
}

gfx::Rect TableView::rectForRowAtIndexPath(const IndexPath& p) const {
    if (p.section < 0 || p.section >= numberOfSections()) return {};
    const auto& s = sections_[static_cast<std::size_t>(p.section)];
    if (p.row < 0 || p.row >= s.rows) return {};
    auto r = static_cast<std::size_t>(p.row);
    return {0, s.top + s.header + s.rowTops[r], bounds().size.width, s.rowTops[r + 1] - s.rowTops[r]};
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const gfx::Rect& rect) const {
    std::vector<IndexPath> paths;
    double top = rect.minY();
    double bottom = rect.maxY();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& section = sections_[s];
        double base = section.top + section.header;
        if (base + section.rowTops.back() <= top) continue;
        if (base >= bottom) break;
        // The first row whose bottom is below the top of the rect.
        auto first = std::upper_bound(section.rowTops.begin() + 1, section.rowTops.end(), top - base);
        for (auto row = static_cast<int>(first - section.rowTops.begin()) - 1; row < section.rows; ++row) {
            auto r = static_cast<std::size_t>(row);
            if (base + section.rowTops[r] >= bottom) break;
            if (section.rowTops[r + 1] > section.rowTops[r]) paths.emplace_back(static_cast<int>(s), row);
        }
    }
    return paths;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(gfx::Point point) const {
    if (point.x < 0 || point.x >= bounds().size.width) return std::nullopt;
    auto paths = indexPathsForRowsInRect({0, point.y, 1, 0.0001});
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, shown] : visible_)
        if (shown.get() == &cell) return path;
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    layoutIfNeeded();
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visible_) paths.push_back(path);
    return paths;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) const {
    auto found = headers_.find(section);
    return found == headers_.end() ? nullptr : found->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated) {
    layoutIfNeeded();
    gfx::Rect rect = rectForRowAtIndexPath(indexPath);
    if (rect.isEmpty() && !(indexPath.section >= 0 && indexPath.section < numberOfSections())) return;
    if (rect.isEmpty()) rect = rectForHeaderInSection(indexPath.section);
    gfx::EdgeInsets inset = contentInset();
    double height = bounds().size.height;
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top: y = rect.minY() - inset.top; break;
    case TableViewScrollPosition::Middle: y = rect.midY() - (height - inset.vertical()) / 2 - inset.top; break;
    case TableViewScrollPosition::Bottom: y = rect.maxY() - height + inset.bottom; break;
    case TableViewScrollPosition::None:
        if (rect.minY() < y + inset.top)
            y = rect.minY() - inset.top;
        else if (rect.maxY() > y + height - inset.bottom)
            y = rect.maxY() - height + inset.bottom;
        break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// ---- Tiling

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (!loaded_) reloadData();
    if (contentSize().width != bounds().size.width) setContentSize({bounds().size.width, contentHeight_});
    tile();
}

void TableView::tile() {
    gfx::Rect visible = bounds();
    double width = visible.size.width;
    auto needed = indexPathsForRowsInRect(visible);
    // Rows that left the screen give their cells back first, so the rows
    // coming in can take them.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!std::binary_search(needed.begin(), needed.end(), it->first)) {
            recycle(it->second, it->first);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& path : needed) {
        auto found = visible_.find(path);
        gfx::Rect frame = rectForRowAtIndexPath(path);
        if (found != visible_.end()) {
            if (found->second->frame() != frame) found->second->setFrame(frame);
            continue;
        }
        auto cell = makeCell(path);
        visible_.emplace(path, cell);
    }
    tileHeaders(visible);
    if (tableHeaderView_) {
        gfx::Rect f{0, 0, width, tableHeaderView_->bounds().size.height};
        if (tableHeaderView_->frame() != f) tableHeaderView_->setFrame(f);
    }
    if (tableFooterView_) {
        double h = tableFooterView_->bounds().size.height;
        gfx::Rect f{0, contentHeight_ - h, width, h};
        if (tableFooterView_->frame() != f) tableFooterView_->setFrame(f);
    }
    if (backgroundView_) backgroundView_->setFrame(visible);
    layoutIndexBar();
}

std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& path) {
    std::shared_ptr<TableViewCell> cell;
    if (auto ds = dataSource()) cell = ds->cellForRowAtIndexPath(*this, path);
    if (!cell) {
        spdlog::error("TableView: the data source gave no cell for row {}", path.description());
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, std::string());
    }
    cell->setTable(sharedTable());
    cell->setSeparator(separatorStyle_, separatorColor_);
    if (separatorInset_) cell->setSeparatorInset(*separatorInset_);
    if (cellLayoutMargins_) cell->setLayoutMargins(*cellLayoutMargins_);
    cell->setTrailingReserve(indexBar_ && !indexBar_->hidden() ? TableViewIndexBar::kWidth : 0);
    View::performWithoutAnimation([&] {
        cell->setFrame(rectForRowAtIndexPath(path));
        cell->setAlpha(1);
        cell->setHidden(false);
    });
    if (cell->superview().get() != this) addSubview(cell);
    cell->setSelected(selected_.count(path) > 0);
    if (auto d = delegate()) d->willDisplayCell(*this, *cell, path);
    return cell;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell, const IndexPath& path) {
    if (auto d = delegate()) d->didEndDisplayingCell(*this, *cell, path);
    if (touchedRow_ == path) touchedRow_.reset();
    if (cell->reuseIdentifier().empty()) {
        cell->removeFromSuperview();
        return;
    }
    cell->setHidden(true);
    reusable_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::tileHeaders(const gfx::Rect& visible) {
    bool floating = style_ == TableViewStyle::Plain;
    double pinnedTop = visible.minY() + contentInset().top;
    std::set<int> shownHeaders;
    std::set<int> shownFooters;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const auto& s = sections_[i];
        int section = static_cast<int>(i);
        double bottom = s.top + s.header + s.rowTops.back() + s.footer;
        if (bottom <= visible.minY() && !(floating && s.header > 0 && bottom > pinnedTop)) continue;
        if (s.top >= visible.maxY()) break;
        if (s.header > 0) {
            double y = s.top;
            if (floating) y = std::max(s.top, std::min(pinnedTop, bottom - s.footer - s.header));
            gfx::Rect frame{0, y, visible.size.width, s.header};
            if (frame.intersects(visible)) {
                auto& view = headers_[section];
                if (!view) {
                    view = makeHeaderFooter(section, true);
                    if (view) addSubview(view);
                }
                if (view) {
                    if (view->frame() != frame) view->setFrame(frame);
                    shownHeaders.insert(section);
                }
            }
        }
        if (s.footer > 0) {
            gfx::Rect frame{0, s.top + s.header + s.rowTops.back(), visible.size.width, s.footer};
            if (frame.intersects(visible)) {
                auto& view = footers_[section];
                if (!view) {
                    view = makeHeaderFooter(section, false);
                    if (view) addSubview(view);
                }
                if (view) {
                    if (view->frame() != frame) view->setFrame(frame);
                    shownFooters.insert(section);
                }
            }
        }
    }
    for (auto* map : {&headers_, &footers_}) {
        auto& shown = map == &headers_ ? shownHeaders : shownFooters;
        for (auto it = map->begin(); it != map->end();) {
            if (!shown.count(it->first)) {
                if (it->second) it->second->removeFromSuperview();
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
}

std::shared_ptr<View> TableView::makeHeaderFooter(int section, bool header) {
    std::shared_ptr<View> view;
    if (auto d = delegate())
        view = header ? d->viewForHeaderInSection(*this, section) : d->viewForFooterInSection(*this, section);
    const auto& s = sections_[static_cast<std::size_t>(section)];
    const auto& title = header ? s.headerTitle : s.footerTitle;
    if (!view && title) {
        view = View::create();
        auto label = Label::create();
        label->setUserInteractionEnabled(false);
        if (style_ == TableViewStyle::Plain) {
            view->setBackgroundColor(kPlainHeaderBackground);
            label->setFont(typeset::Font::boldSystemFont(14));
            label->setFrame({15, 0, bounds().size.width - 30, header ? s.header : s.footer});
        } else {
            label->setFont(typeset::Font::systemFont(13));
            label->setTextColor(kGroupedHeaderText);
            double height = header ? s.header : s.footer;
            label->setFrame({15, header ? height - 24 : 4, bounds().size.width - 30, 20});
        }
        label->setText(*title);
        view->addSubview(label);
    }
    if (view) view->setZPosition(kHeaderZ);
    return view;
}

// ---- Batch updates

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    applyUpdates(std::exchange(pending_, {}));
}

void TableView::insertSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    std::vector<Update> updates;
    for (int s : sections) updates.push_back({Update::InsertSection, {s, 0}, animation});
    if (updateDepth_ > 0)
        pending_.insert(pending_.end(), updates.begin(), updates.end());
    else
        applyUpdates(std::move(updates));
}

void TableView::deleteSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    std::vector<Update> updates;
    for (int s : sections) updates.push_back({Update::DeleteSection, {s, 0}, animation});
    if (updateDepth_ > 0)
        pending_.insert(pending_.end(), updates.begin(), updates.end());
    else
        applyUpdates(std::move(updates));
}

void TableView::reloadSections(const std::vector<int>& sections, TableViewRowAnimation animation) {
    std::vector<Update> updates;
    for (int s : sections) updates.push_back({Update::ReloadSection, {s, 0}, animation});
    if (updateDepth_ > 0)
        pending_.insert(pending_.end(), updates.begin(), updates.end());
    else
        applyUpdates(std::move(updates));
}

void TableView::insertRows(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    std::vector<Update> updates;
    for (const auto& p : paths) updates.push_back({Update::InsertRow, p, animation});
    if (updateDepth_ > 0)
        pending_.insert(pending_.end(), updates.begin(), updates.end());
    else
        applyUpdates(std::move(updates));
}

void TableView::deleteRows(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    std::vector<Update> updates;
    for (const auto& p : paths) updates.push_back({Update::DeleteRow, p, animation});
    if (updateDepth_ > 0)
        pending_.insert(pending_.end(), updates.begin(), updates.end());
    else
        applyUpdates(std::move(updates));
}

void TableView::reloadRows(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    std::vector<Update> updates;
    for (const auto& p : paths) updates.push_back({Update::ReloadRow, p, animation});
    if (updateDepth_ > 0)
        pending_.insert(pending_.end(), updates.begin(), updates.end());
    else
        applyUpdates(std::move(updates));
}

void TableView::applyUpdates(std::vector<Update> updates) {
    auto ds = dataSource();
    if (!loaded_ || !ds) {
        reloadData();
        return;
    }
    if (updates.empty()) return;
    int oldSections = numberOfSections();
    std::set<int> deletedSections, insertedSections, reloadedSections;
    std::map<int, std::set<int>> deletedRows, insertedRows, reloadedRows;  // deletes: old paths; inserts: new
    TableViewRowAnimation animation = TableViewRowAnimation::None;
    auto invalid = [&](const std::string& why) {
        spdlog::error("TableView: the batch update does not add up ({}); reloading instead", why);
        reloadData();
    };
    for (const auto& u : updates) {
        if (u.animation != TableViewRowAnimation::None) animation = u.animation;
        switch (u.kind) {
        case Update::InsertSection: insertedSections.insert(u.path.section); break;
        case Update::DeleteSection: deletedSections.insert(u.path.section); break;
        case Update::ReloadSection: reloadedSections.insert(u.path.section); break;
        case Update::InsertRow: insertedRows[u.path.section].insert(u.path.row); break;
        case Update::DeleteRow: deletedRows[u.path.section].insert(u.path.row); break;
        case Update::ReloadRow: reloadedRows[u.path.section].insert(u.path.row); break;
        }
    }
    for (int s : deletedSections)
        if (s < 0 || s >= oldSections) return invalid("deleted section " + std::to_string(s) + " does not exist");
    for (int s : reloadedSections)
        if (s < 0 || s >= oldSections) return invalid("reloaded section " + std::to_string(s) + " does not exist");
    int newSections = std::max(0, ds->numberOfSectionsInTableView(*this));
    if (newSections != oldSections - int(deletedSections.size()) + int(insertedSections.size()))
        return invalid(fmt::format("{} sections, expected {} - {} + {}", newSections, oldSections,
                                   deletedSections.size(), insertedSections.size()));
    for (int s : insertedSections)
        if (s < 0 || s >= newSections) return invalid("inserted section " + std::to_string(s) + " out of range");

    // Old sections that stay, in order, take the new places no inserted section took.
    std::map<int, int> sectionMap;
    {
        int next = 0;
        for (int old = 0; old < oldSections; ++old) {
            if (deletedSections.count(old)) continue;
            while (insertedSections.count(next)) ++next;
            sectionMap[old] = next++;
        }
    }
    // Rows: survivors of each kept section fill the places not inserted, in order.
    std::map<IndexPath, IndexPath> rowMap;
    std::set<IndexPath> reloadedPaths;
    for (const auto& [old, now] : sectionMap) {
        int oldRows = sections_[static_cast<std::size_t>(old)].rows;
        int newRows = std::max(0, ds->numberOfRowsInSection(*this, now));
        if (reloadedSections.count(old)) continue;  // every row is new
        const auto& deleted = deletedRows[old];
        const auto& inserted = insertedRows[now];
        for (int r : deleted)
            if (r < 0 || r >= oldRows) return invalid("deleted row " + IndexPath(old, r).description() + " does not exist");
        for (int r : inserted)
            if (r < 0 || r >= newRows) return invalid("inserted row " + IndexPath(now, r).description() + " out of range");
        if (newRows != oldRows - int(deleted.size()) + int(inserted.size()))
            return invalid(fmt::format("section {} has {} rows, expected {} - {} + {}", now, newRows, oldRows,
                                       deleted.size(), inserted.size()));
        int next = 0;
        for (int r = 0; r < oldRows; ++r) {
            if (deleted.count(r)) continue;
            while (inserted.count(next)) ++next;
            rowMap[{old, r}] = {now, next};
            if (reloadedRows[old].count(r)) reloadedPaths.insert({now, next});
            ++next;
        }
    }
    for (const auto& [section, rows] : insertedRows)
        if (!rows.empty() && (section < 0 || section >= newSections))
            return invalid("rows inserted into missing section " + std::to_string(section));

    bool animated = animation != TableViewRowAnimation::None && window() != nullptr;
    // Cells of rows that stay move to their new paths; the others leave.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    std::vector<std::pair<std::shared_ptr<TableViewCell>, IndexPath>> leaving;
    for (auto& [path, cell] : visible_) {
        auto mapped = rowMap.find(path);
        if (mapped != rowMap.end() && !reloadedPaths.count(mapped->second))
            kept.emplace(mapped->second, cell);
        else
            leaving.emplace_back(cell, path);
    }
    visible_ = std::move(kept);
    std::set<IndexPath> selected;
    for (const auto& path : selected_)
        if (auto mapped = rowMap.find(path); mapped != rowMap.end()) selected.insert(mapped->second);
    selected_ = std::move(selected);
    for (auto& [section, view] : headers_) view->removeFromSuperview();
    for (auto& [section, view] : footers_) view->removeFromSuperview();
    headers_.clear();
    footers_.clear();

    std::set<IndexPath> before;
    for (const auto& [path, cell] : visible_) before.insert(path);
    loadSections();

    double width = bounds().size.width;
    auto slide = [&](const gfx::Rect& frame) {
        switch (animation) {
        case TableViewRowAnimation::Right: return frame.offsetBy(width, 0);
        case TableViewRowAnimation::Left: return frame.offsetBy(-width, 0);
        case TableViewRowAnimation::Top: return frame.offsetBy(0, -frame.height());
        case TableViewRowAnimation::Bottom: return frame.offsetBy(0, frame.height());
        default: return frame;
        }
    };
    for (auto& [cell, path] : leaving) {
        if (auto d = delegate()) d->didEndDisplayingCell(*this, *cell, path);
        if (!animated) {
            if (cell->reuseIdentifier().empty()) {
                cell->removeFromSuperview();
            } else {
                cell->setHidden(true);
                reusable_[cell->reuseIdentifier()].push_back(cell);
            }
            continue;
        }
        // Stays on screen (not reusable) until it has faded or slid away.
        gfx::Rect to = slide(cell->frame());
        std::weak_ptr<TableView> weakSelf = sharedTable();
        auto leavingCell = cell;
        View::animate(
            kAnimationDuration,
            [&, cell = cell] {
                cell->setAlpha(0);
                cell->setFrame(to);
            },
            [weakSelf, leavingCell](bool) {
                auto self = weakSelf.lock();
                View::performWithoutAnimation([&] {
                    leavingCell->setHidden(true);
                    leavingCell->setAlpha(1);
                });
                if (!self || leavingCell->reuseIdentifier().empty()) {
                    leavingCell->removeFromSuperview();
                    return;
                }
                self->reusable_[leavingCell->reuseIdentifier()].push_back(leavingCell);
            });
    }
    if (animated) {
        View::animate(kAnimationDuration, [&] {
            for (auto& [path, cell] : visible_) cell->setFrame(rectForRowAtIndexPath(path));
        });
    }
    tile();
    if (animated) {
        for (auto& [path, cell] : visible_) {
            if (before.count(path)) continue;
            gfx::Rect frame = cell->frame();
            View::performWithoutAnimation([&, cell = cell] {
                cell->setAlpha(0);
                cell->setFrame(slide(frame));
            });
            View::animate(kAnimationDuration, [&, cell = cell] {
                cell->setAlpha(1);
                cell->setFrame(frame);
            });
        }
    }
}

// ---- Selection

void TableView::setAllowsMultipleSelection(bool allows) {
    allowsMultipleSelection_ = allows;
    if (!allows && selected_.size() > 1) {
        IndexPath first = *selected_.begin();
        for (const auto& path : std::set<IndexPath>(selected_))
            if (path != first) deselectRowAtIndexPath(path, false);
    }
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const {
    return {selected_.begin(), selected_.end()};
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                                     TableViewScrollPosition position) {
    if (!loaded_) reloadData();
    if (!allowsMultipleSelection_)
        for (const auto& path : std::set<IndexPath>(selected_))
            if (!indexPath || path != *indexPath) deselectRowAtIndexPath(path, animated);
    if (!indexPath || rectForRowAtIndexPath(*indexPath).isEmpty()) return;
    selected_.insert(*indexPath);
    if (auto found = visible_.find(*indexPath); found != visible_.end()) found->second->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    selected_.erase(indexPath);
    if (auto found = visible_.find(indexPath); found != visible_.end()) found->second->setSelected(false, animated);
}

void TableView::cellTouchBegan(TableViewCell& cell) {
    auto path = indexPathForCell(cell);
    touchedRow_ = path;
    if (!path || !allowsSelection_) return;
    auto d = delegate();
    if (d && !d->shouldHighlightRowAtIndexPath(*this, *path)) return;
    cell.setHighlighted(true);
}

void TableView::cellTouchEnded(TableViewCell& cell, bool inside) {
    cell.setHighlighted(false);
    auto path = indexPathForCell(cell);
    bool same = path && touchedRow_ == path;
    touchedRow_.reset();
    if (!inside || !same || !allowsSelection_ || isDragging() || isDecelerating()) return;
    selectFromTouch(*path);
}

void TableView::selectFromTouch(const IndexPath& indexPath) {
    auto d = delegate();
    IndexPath target = indexPath;
    if (d) {
        if (auto replaced = d->willSelectRowAtIndexPath(*this, indexPath)) {
            if (!*replaced) return;
            target = **replaced;
        }
    }
    if (allowsMultipleSelection_ && selected_.count(target)) {
        deselectRowAtIndexPath(target, false);
        if (d) d->didDeselectRowAtIndexPath(*this, target);
        return;
    }
    if (!allowsMultipleSelection_) {
        for (const auto& path : std::set<IndexPath>(selected_)) {
            if (path == target) continue;
            deselectRowAtIndexPath(path, false);
            if (d) d->didDeselectRowAtIndexPath(*this, path);
        }
    }
    selected_.insert(target);
    if (auto found = visible_.find(target); found != visible_.end()) found->second->setSelected(true, false);
    if (d) d->didSelectRowAtIndexPath(*this, target);
}

// ---- Section index

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer& recognizer) {
    // Dragging along the index bar picks sections; it does not scroll.
    if (recognizer.view().get() == this && indexBar_)
        for (const auto& touch : recognizer.touches())
            if (auto view = touch->view(); view && view->isDescendantOfView(indexBar_.get())) return false;
    return ScrollView::gestureRecognizerShouldBegin(recognizer);
}

void TableView::layoutIndexBar() {
    if (!indexBar_ || indexBar_->hidden()) return;
    gfx::Rect b = bounds();
    gfx::EdgeInsets inset = contentInset();
    gfx::Rect frame{b.maxX() - TableViewIndexBar::kWidth, b.minY() + inset.top, TableViewIndexBar::kWidth,
                    b.size.height - inset.vertical()};
    if (indexBar_->frame() != frame) indexBar_->setFrame(frame);
}

std::optional<int> TableView::sectionForIndexTitleAt(int titleIndex) {
    if (titleIndex < 0 || titleIndex >= int(indexTitles_.size()) || sections_.empty()) return std::nullopt;
    int section = titleIndex;
    if (auto ds = dataSource())
        if (auto asked = ds->sectionForSectionIndexTitle(*this, indexTitles_[std::size_t(titleIndex)], titleIndex)) {
            // A negative answer: the data source has scrolled itself (to the table header).
            if (*asked < 0) return std::nullopt;
            section = *asked;
        }
    return std::clamp(section, 0, numberOfSections() - 1);
}

void TableView::scrollToIndexTitleAt(int titleIndex) {
    auto section = sectionForIndexTitleAt(titleIndex);
    if (!section) return;
    gfx::Rect rect = rectForSection(*section);
    double y = std::clamp(rect.minY() - contentInset().top, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y});
}

TableViewIndexBar::TableViewIndexBar(const std::shared_ptr<TableView>& table) : table_(table) {}

void TableViewIndexBar::setTitles(std::vector<std::string> titles) {
    if (titles == titles_) return;
    titles_ = std::move(titles);
    for (const auto& subview : std::vector(subviews())) subview->removeFromSuperview();
    for (const auto& title : titles_) {
        auto label = Label::create();
        label->setText(title);
        label->setFont(typeset::Font::boldSystemFont(11));
        label->setTextColor(color_);
        label->setTextAlignment(TextAlignment::Center);
        label->setUserInteractionEnabled(false);
        addSubview(label);
    }
    setNeedsLayout();
}

void TableViewIndexBar::setColor(const gfx::Color& color) {
    color_ = color;
    for (const auto& subview : subviews())
        if (auto label = std::dynamic_pointer_cast<Label>(subview)) label->setTextColor(color);
}

namespace {
constexpr double kIndexLineHeight = 14;
}

std::optional<int> TableViewIndexBar::titleIndexAtPoint(gfx::Point point) const {
    if (titles_.empty()) return std::nullopt;
    double height = bounds().size.height;
    double line = std::min(kIndexLineHeight, height / double(titles_.size()));
    double top = (height - line * double(titles_.size())) / 2;
    int index = static_cast<int>(std::floor((point.y - top) / line));
    return std::clamp(index, 0, int(titles_.size()) - 1);
}

void TableViewIndexBar::layoutSubviews() {
    gfx::Rect b = bounds();
    double line = titles_.empty() ? 0 : std::min(kIndexLineHeight, b.size.height / double(titles_.size()));
    double top = (b.size.height - line * double(titles_.size())) / 2;
    for (std::size_t i = 0; i < subviews().size(); ++i)
        subviews()[i]->setFrame({0, top + line * double(i), b.size.width, line});
}

void TableViewIndexBar::touchesBegan(const TouchSet& touches, const Event&) {
    last_.reset();
    follow(touches);
}

void TableViewIndexBar::touchesMoved(const TouchSet& touches, const Event&) { follow(touches); }

void TableViewIndexBar::follow(const TouchSet& touches) {
    if (touches.empty()) return;
    auto index = titleIndexAtPoint(touches.front()->locationInView(this));
    if (!index || index == last_) return;
    last_ = index;
    if (auto table = table_.lock()) table->scrollToIndexTitleAt(*index);
}

} // namespace ui
