#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "platform/base/RunLoop.h"
#include "platform/ui/Touch.h"

namespace ui {

// ---- Cells

CollectionViewCell::CollectionViewCell(const gfx::Rect& frame) : CollectionReusableView(frame) {
    contentView_ = View::create({0, 0, frame.width(), frame.height()});
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    if (selectedBackgroundView_) insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
    showSelection();
    setNeedsLayout();
}

void CollectionViewCell::setSelected(bool selected) {
    selected_ = selected;
    showSelection();
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    showSelection();
}

void CollectionViewCell::showSelection() {
    if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void CollectionViewCell::prepareForReuse() {
    selected_ = highlighted_ = false;
    showSelection();
}

void CollectionViewCell::layoutSubviews() {
    // The content view goes in on first layout (after construction, when the cell can be a superview).
    if (contentView_->superview().get() != this) addSubview(contentView_);
    gfx::Rect b = bounds();
    contentView_->setFrame(b);
    if (backgroundView_) backgroundView_->setFrame(b);
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(b);
}

void CollectionViewCell::touchesBegan(const TouchSet&, const Event&) {
    if (auto view = collectionView_.lock()) view->cellTouchBegan(*this);
}

void CollectionViewCell::touchesEnded(const TouchSet& touches, const Event&) {
    auto view = collectionView_.lock();
    if (!view) return;
    bool inside = !touches.empty() && bounds().contains(touches.front()->locationInView(this));
    view->cellTouchEnded(*this, inside);
}

void CollectionViewCell::touchesCancelled(const TouchSet&, const Event&) {
    if (auto view = collectionView_.lock()) view->cellTouchEnded(*this, false);
}

CollectionViewDataSource::~CollectionViewDataSource() = default;

// ---- The view

std::shared_ptr<CollectionView> CollectionView::create(const gfx::Rect& frame,
                                                       std::shared_ptr<CollectionViewLayout> layout) {
    auto view = std::make_shared<CollectionView>(frame, std::move(layout));
    view->panGestureRecognizer();
    return view;
}

CollectionView::CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewLayout> layout)
    : ScrollView(frame) {
    setCollectionViewLayout(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>());
}

CollectionView::~CollectionView() {
    base::RunLoop::main().cancelPerforms(this);
    if (layout_) layout_->attach(nullptr);
}

std::shared_ptr<CollectionView> CollectionView::sharedCollection() {
    return std::static_pointer_cast<CollectionView>(self());
}

void CollectionView::setCollectionViewLayout(std::shared_ptr<CollectionViewLayout> layout) {
    if (!layout) return;
    if (layout_) layout_->attach(nullptr);
    layout_ = std::move(layout);
    layout_->attach(this);
    layoutInvalidated();
}

void CollectionView::setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    loaded_ = false;
    setNeedsLayout();
}

void CollectionView::setDelegate(std::weak_ptr<CollectionViewDelegate> delegate) {
    collectionDelegate_ = delegate;
    ScrollView::setDelegate(std::weak_ptr<ScrollViewDelegate>(delegate.lock()));
    layoutInvalidated();
}

void CollectionView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setZPosition(-1);
        insertSubview(backgroundView_, 0);
    }
}

void CollectionView::layoutInvalidated() {
    if (layout_ && !layout_->needsPrepare()) layout_->invalidateLayout();
    setNeedsLayout();
}

gfx::Point CollectionView::proposeTargetContentOffset(gfx::Point target, gfx::Point velocity) {
    return layout_ ? layout_->targetContentOffsetForProposedContentOffset(target, velocity) : target;
}

// ---- Reuse

void CollectionView::registerClass(CellFactory factory, const std::string& reuseIdentifier) {
    factories_[{std::string(), reuseIdentifier}] = std::move(factory);
}

void CollectionView::registerSupplementaryClass(CellFactory factory, const std::string& kind,
                                                const std::string& reuseIdentifier) {
    factories_[{kind, reuseIdentifier}] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& reuseIdentifier,
                                                                        const IndexPath& path) {
    return std::dynamic_pointer_cast<CollectionViewCell>(dequeueReusableSupplementaryView({}, reuseIdentifier, path));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(
    const std::string& kind, const std::string& reuseIdentifier, const IndexPath&) {
    auto& pool = reusable_[{kind, reuseIdentifier}];
    if (!pool.empty()) {
        auto view = std::move(pool.back());
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = factories_.find({kind, reuseIdentifier});
    if (factory == factories_.end()) {
        spdlog::error("CollectionView: nothing registered for \"{}\" \"{}\"", kind, reuseIdentifier);
        return nullptr;
    }
    auto view = factory->second();
    if (view) view->setReuseIdentifier(reuseIdentifier);
    return view;
}

std::size_t CollectionView::cellCount() const {
    std::size_t count = leaving_;
    for (const auto& [key, view] : visible_)
        if (key.first.empty()) ++count;
    for (const auto& [key, pool] : reusable_)
        if (key.first.empty()) count += pool.size();
    return count;
}

// ---- Data

void CollectionView::loadCounts() {
    counts_.clear();
    if (auto ds = dataSource()) {
        int sections = std::max(0, ds->numberOfSectionsInCollectionView(*this));
        for (int s = 0; s < sections; ++s) counts_.push_back(std::max(0, ds->numberOfItemsInSection(*this, s)));
    }
    layout_->invalidateLayout();
    layout_->prepareIfNeeded();
    laidOutBounds_ = bounds();
    setContentSize(layout_->collectionViewContentSize());
}

void CollectionView::reloadData() {
    for (auto& [key, view] : visible_) recycle(key, view);
    visible_.clear();
    selected_.clear();
    touched_.reset();
    loadCounts();
    loaded_ = true;
    setNeedsLayout();
}

int CollectionView::numberOfItemsInSection(int section) const {
    if (section < 0 || section >= numberOfSections()) return 0;
    return counts_[std::size_t(section)];
}

// ---- Tiling

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    if (!loaded_) {
        reloadData();
    } else if (layout_->needsPrepare() ||
               (bounds() != laidOutBounds_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds()))) {
        layout_->invalidateLayout();
        layout_->prepareIfNeeded();
        laidOutBounds_ = bounds();
        setContentSize(layout_->collectionViewContentSize());
    }
    tile();
}

void CollectionView::tile() {
    gfx::Rect visible = bounds();
    auto wanted = layout_->layoutAttributesForElementsInRect(visible);
    std::map<ElementKey, const CollectionViewLayoutAttributes*> byKey;
    for (const auto& a : wanted) byKey.emplace(ElementKey{a.kind, a.indexPath}, &a);
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!byKey.count(it->first)) {
            recycle(it->first, it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& [key, attributes] : byKey) {
        auto found = visible_.find(key);
        if (found != visible_.end()) {
            placeElement(*found->second, *attributes);
            continue;
        }
        if (auto view = makeElement(*attributes)) visible_.emplace(key, view);
    }
    if (backgroundView_) backgroundView_->setFrame(visible);
}

std::shared_ptr<CollectionReusableView> CollectionView::makeElement(const CollectionViewLayoutAttributes& a) {
    auto ds = dataSource();
    if (!ds) return nullptr;
    std::shared_ptr<CollectionReusableView> view;
    if (a.isCell()) {
        auto cell = ds->cellForItemAtIndexPath(*this, a.indexPath);
        if (!cell) {
            spdlog::error("CollectionView: the data source gave no cell for item {}", a.indexPath.description());
            return nullptr;
        }
        cell->setCollectionView(sharedCollection());
        cell->setSelected(selected_.count(a.indexPath) > 0);
        view = cell;
    } else {
        view = ds->viewForSupplementaryElementOfKind(*this, a.kind, a.indexPath);
        if (!view) return nullptr;
    }
    View::performWithoutAnimation([&] {
        placeElement(*view, a);
        view->setAlpha(a.alpha);
        view->setZPosition(a.zIndex);
        view->setHidden(false);
    });
    if (view->superview().get() != this) addSubview(view);
    if (a.isCell())
        if (auto d = delegate()) d->willDisplayCell(*this, static_cast<CollectionViewCell&>(*view), a.indexPath);
    return view;
}

// The frame is laid out untransformed, then the transform goes on about its centre.
void CollectionView::placeElement(CollectionReusableView& view, const CollectionViewLayoutAttributes& a) {
    const gfx::AffineTransform transform = layout_->transformForElement(a);
    const bool transformed = !view.transform().isIdentity();
    if (!transformed && view.frame() == a.frame && transform.isIdentity()) return;
    if (transformed) view.setTransform(gfx::AffineTransform::identity());
    if (view.frame() != a.frame) view.setFrame(a.frame);
    if (!transform.isIdentity()) view.setTransform(transform);
}

void CollectionView::recycle(const ElementKey& key, const std::shared_ptr<CollectionReusableView>& view) {
    if (key.first.empty())
        if (auto d = delegate()) d->didEndDisplayingCell(*this, static_cast<CollectionViewCell&>(*view), key.second);
    if (key.first.empty() && touched_ == key.second) touched_.reset();
    enqueue(view, key.first);
}

void CollectionView::enqueue(const std::shared_ptr<CollectionReusableView>& view, const std::string& kind) {
    if (view->reuseIdentifier().empty()) {
        view->removeFromSuperview();
        return;
    }
    view->setHidden(true);
    reusable_[{kind, view->reuseIdentifier()}].push_back(view);
}

// ---- Where things are

std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItemAtIndexPath(
    const IndexPath& path) const {
    layout_->prepareIfNeeded();
    return layout_->layoutAttributesForItemAtIndexPath(path);
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(gfx::Point point) const {
    layout_->prepareIfNeeded();
    for (const auto& a : layout_->layoutAttributesForElementsInRect({point.x - 0.5, point.y - 0.5, 1, 1}))
        if (a.isCell() && a.frame.contains(point)) return a.indexPath;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) const {
    for (const auto& [key, view] : visible_)
        if (key.first.empty() && view.get() == &cell) return key.second;
    return std::nullopt;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& path) {
    layoutIfNeeded();
    auto found = visible_.find({std::string(), path});
    return found == visible_.end() ? nullptr : std::static_pointer_cast<CollectionViewCell>(found->second);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [key, view] : visible_)
        if (key.first.empty()) cells.push_back(std::static_pointer_cast<CollectionViewCell>(view));
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    std::vector<IndexPath> paths;
    for (const auto& [key, view] : visible_)
        if (key.first.empty()) paths.push_back(key.second);
    return paths;
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& path, CollectionViewScrollPosition position,
                                             bool animated) {
    layoutIfNeeded();
    auto a = layout_->layoutAttributesForItemAtIndexPath(path);
    if (!a) return;
    gfx::Rect f = a->frame;
    gfx::Rect b = bounds();
    gfx::EdgeInsets inset = contentInset();
    gfx::Point offset = b.origin;
    switch (position) {
    case CollectionViewScrollPosition::Top: offset.y = f.minY() - inset.top; break;
    case CollectionViewScrollPosition::CenteredVertically: offset.y = f.midY() - b.height() / 2; break;
    case CollectionViewScrollPosition::Bottom: offset.y = f.maxY() - b.height() + inset.bottom; break;
    case CollectionViewScrollPosition::Left: offset.x = f.minX() - inset.left; break;
    case CollectionViewScrollPosition::CenteredHorizontally: offset.x = f.midX() - b.width() / 2; break;
    case CollectionViewScrollPosition::Right: offset.x = f.maxX() - b.width() + inset.right; break;
    case CollectionViewScrollPosition::None: scrollRectToVisible(f, animated); return;
    }
    gfx::Point low = minimumContentOffset();
    gfx::Point high = maximumContentOffset();
    setContentOffset({std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y)}, animated);
}

// ---- Selection

void CollectionView::selectItemAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                                           CollectionViewScrollPosition position) {
    if (!allowsMultipleSelection_)
        for (const auto& other : std::set<IndexPath>(selected_))
            if (!path || other != *path) deselectItemAtIndexPath(other, animated);
    if (!path || !layout_->layoutAttributesForItemAtIndexPath(*path)) return;
    selected_.insert(*path);
    if (auto cell = cellForItemAtIndexPath(*path)) cell->setSelected(true);
    if (position != CollectionViewScrollPosition::None) scrollToItemAtIndexPath(*path, position, animated);
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& path, bool) {
    selected_.erase(path);
    auto found = visible_.find({std::string(), path});
    if (found != visible_.end()) std::static_pointer_cast<CollectionViewCell>(found->second)->setSelected(false);
}

void CollectionView::cellTouchBegan(CollectionViewCell& cell) {
    touched_ = indexPathForCell(cell);
    if (!touched_ || !allowsSelection_) return;
    auto d = delegate();
    if (d && !d->shouldHighlightItemAtIndexPath(*this, *touched_)) return;
    cell.setHighlighted(true);
    if (d) d->didHighlightItemAtIndexPath(*this, *touched_);
}

void CollectionView::cellTouchEnded(CollectionViewCell& cell, bool inside) {
    auto path = indexPathForCell(cell);
    auto d = delegate();
    if (cell.isHighlighted()) {
        cell.setHighlighted(false);
        if (d && path) d->didUnhighlightItemAtIndexPath(*this, *path);
    }
    bool same = path && touched_ == path;
    touched_.reset();
    if (!inside || !same || !allowsSelection_ || isDragging() || isDecelerating()) return;
    if (allowsMultipleSelection_ && selected_.count(*path)) {
        deselectItemAtIndexPath(*path, false);
        if (d) d->didDeselectItemAtIndexPath(*this, *path);
        return;
    }
    if (d && !d->shouldSelectItemAtIndexPath(*this, *path)) return;
    if (!allowsMultipleSelection_)
        for (const auto& other : std::set<IndexPath>(selected_)) {
            if (other == *path) continue;
            deselectItemAtIndexPath(other, false);
            if (d) d->didDeselectItemAtIndexPath(*this, other);
        }
    selected_.insert(*path);
    cell.setSelected(true);
    if (d) d->didSelectItemAtIndexPath(*this, *path);
}

// ---- Batch updates

void CollectionView::change(Change::Kind kind, const std::vector<IndexPath>& paths) {
    std::vector<Change> changes;
    for (const auto& p : paths) changes.push_back({kind, p});
    if (batchDepth_ > 0)
        pending_.insert(pending_.end(), changes.begin(), changes.end());
    else
        applyChanges(std::move(changes), {});
}

void CollectionView::insertItems(const std::vector<IndexPath>& paths) { change(Change::InsertItem, paths); }
void CollectionView::deleteItems(const std::vector<IndexPath>& paths) { change(Change::DeleteItem, paths); }
void CollectionView::reloadItems(const std::vector<IndexPath>& paths) { change(Change::ReloadItem, paths); }

namespace {
std::vector<IndexPath> sectionPaths(const std::vector<int>& sections) {
    std::vector<IndexPath> paths;
    for (int s : sections) paths.emplace_back(s, 0);
    return paths;
}
} // namespace

void CollectionView::insertSections(const std::vector<int>& s) { change(Change::InsertSection, sectionPaths(s)); }
void CollectionView::deleteSections(const std::vector<int>& s) { change(Change::DeleteSection, sectionPaths(s)); }
void CollectionView::reloadSections(const std::vector<int>& s) { change(Change::ReloadSection, sectionPaths(s)); }

void CollectionView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion) {
    ++batchDepth_;
    if (updates) updates();
    if (--batchDepth_ > 0) return;
    applyChanges(std::exchange(pending_, {}), std::move(completion));
}

void CollectionView::applyChanges(std::vector<Change> changes, std::function<void(bool)> completion) {
    auto ds = dataSource();
    auto done = [&](bool finished) {
        if (completion) completion(finished);
    };
    if (!loaded_ || !ds) {
        reloadData();
        return done(true);
    }
    int oldSections = numberOfSections();
    std::set<int> deletedSections, insertedSections, reloadedSections;
    std::map<int, std::set<int>> deleted, inserted, reloaded;
    for (const auto& c : changes) {
        switch (c.kind) {
        case Change::InsertSection: insertedSections.insert(c.path.section); break;
        case Change::DeleteSection: deletedSections.insert(c.path.section); break;
        case Change::ReloadSection: reloadedSections.insert(c.path.section); break;
        case Change::InsertItem: inserted[c.path.section].insert(c.path.row); break;
        case Change::DeleteItem: deleted[c.path.section].insert(c.path.row); break;
        case Change::ReloadItem: reloaded[c.path.section].insert(c.path.row); break;
        }
    }
    auto invalid = [&](const std::string& why) {
        spdlog::error("CollectionView: the batch update does not add up ({}); reloading instead", why);
        reloadData();
        done(true);
    };
    for (int s : deletedSections)
        if (s < 0 || s >= oldSections) return invalid(fmt::format("deleted section {} does not exist", s));
    int newSections = std::max(0, ds->numberOfSectionsInCollectionView(*this));
    if (newSections != oldSections - int(deletedSections.size()) + int(insertedSections.size()))
        return invalid(fmt::format("{} sections, expected {} - {} + {}", newSections, oldSections,
                                   deletedSections.size(), insertedSections.size()));
    std::map<int, int> sectionMap;
    for (int old = 0, next = 0; old < oldSections; ++old) {
        if (deletedSections.count(old)) continue;
        while (insertedSections.count(next)) ++next;
        sectionMap[old] = next++;
    }
    std::map<IndexPath, IndexPath> itemMap;
    std::set<IndexPath> renewed;
    for (const auto& [old, now] : sectionMap) {
        int oldItems = counts_[std::size_t(old)];
        int newItems = std::max(0, ds->numberOfItemsInSection(*this, now));
        if (reloadedSections.count(old)) continue;
        const auto& gone = deleted[old];
        const auto& added = inserted[now];
        for (int i : gone)
            if (i < 0 || i >= oldItems) return invalid(fmt::format("deleted item {} does not exist", i));
        for (int i : added)
            if (i < 0 || i >= newItems) return invalid(fmt::format("inserted item {} out of range", i));
        if (newItems != oldItems - int(gone.size()) + int(added.size()))
            return invalid(fmt::format("section {} has {} items, expected {} - {} + {}", now, newItems, oldItems,
                                       gone.size(), added.size()));
        for (int i = 0, next = 0; i < oldItems; ++i) {
            if (gone.count(i)) continue;
            while (added.count(next)) ++next;
            itemMap[{old, i}] = {now, next};
            if (reloaded[old].count(i)) renewed.insert({now, next});
            ++next;
        }
    }
    bool animated = window() != nullptr;
    std::map<ElementKey, std::shared_ptr<CollectionReusableView>> kept;
    std::vector<std::pair<ElementKey, std::shared_ptr<CollectionReusableView>>> leaving;
    for (auto& [key, view] : visible_) {
        if (key.first.empty()) {
            auto mapped = itemMap.find(key.second);
            if (mapped != itemMap.end() && !renewed.count(mapped->second)) {
                kept.emplace(ElementKey{{}, mapped->second}, view);
                continue;
            }
        } else if (auto mapped = sectionMap.find(key.second.section);
                   mapped != sectionMap.end() && !reloadedSections.count(key.second.section)) {
            kept.emplace(ElementKey{key.first, {mapped->second, key.second.row}}, view);
            continue;
        }
        leaving.emplace_back(key, view);
    }
    visible_ = std::move(kept);
    std::set<IndexPath> selected;
    for (const auto& p : selected_)
        if (auto mapped = itemMap.find(p); mapped != itemMap.end()) selected.insert(mapped->second);
    selected_ = std::move(selected);
    std::set<ElementKey> before;
    for (const auto& [key, view] : visible_) before.insert(key);
    loadCounts();

    for (auto& [key, view] : leaving) {
        if (key.first.empty())
            if (auto d = delegate()) d->didEndDisplayingCell(*this, static_cast<CollectionViewCell&>(*view), key.second);
        if (!animated) {
            enqueue(view, key.first);
            continue;
        }
        if (key.first.empty()) ++leaving_;
        std::weak_ptr<CollectionView> weakSelf = sharedCollection();
        auto gone = view;
        std::string kind = key.first;
        View::animate(
            kAnimationDuration, [&, view = view] { view->setAlpha(0); },
            [weakSelf, gone, kind](bool) {
                View::performWithoutAnimation([&] { gone->setAlpha(1); });
                auto self = weakSelf.lock();
                if (!self) return;
                if (kind.empty()) --self->leaving_;
                self->enqueue(gone, kind);
            });
    }
    if (animated) {
        View::animate(kAnimationDuration, [&] {
            for (auto& [key, view] : visible_) {
                auto a = key.first.empty() ? layout_->layoutAttributesForItemAtIndexPath(key.second)
                                           : layout_->layoutAttributesForSupplementaryView(key.first, key.second);
                if (a) view->setFrame(a->frame);
            }
        });
    }
    tile();
    if (animated) {
        for (auto& [key, view] : visible_) {
            if (before.count(key)) continue;
            View::performWithoutAnimation([view = view] { view->setAlpha(0); });
            View::animate(kAnimationDuration, [view = view] { view->setAlpha(1); });
        }
    }
    if (!completion) return;
    if (!animated) return done(true);
    // The completion runs once the changes have animated.
    base::RunLoop::main().performAfter(
        this, std::chrono::milliseconds(int(kAnimationDuration * 1000)), [completion] { completion(true); },
        base::RunLoopMode::Common);
}

} // namespace ui
