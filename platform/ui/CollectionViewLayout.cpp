#include "platform/ui/CollectionViewLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/CollectionView.h"

namespace ui {

CollectionViewLayout::~CollectionViewLayout() = default;

void CollectionViewLayout::invalidateLayout() {
    needsPrepare_ = true;
    if (collectionView_) collectionView_->layoutInvalidated();
}

void CollectionViewLayout::prepareIfNeeded() {
    if (!needsPrepare_) return;
    needsPrepare_ = false;
    prepareLayout();
}

bool CollectionViewLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect&) const { return false; }

bool CollectionViewFlowLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) const {
    return newBounds.size != preparedFor_;
}

void CollectionViewFlowLayout::prepareLayout() {
    sections_.clear();
    contentSize_ = {};
    CollectionView* view = collectionView();
    if (!view) return;
    auto delegate = view->delegate();
    gfx::Size bounds = view->bounds().size;
    preparedFor_ = bounds;
    bool vertical = scrollDirection == CollectionViewScrollDirection::Vertical;
    gfx::EdgeInsets viewInset = view->contentInset();
    // Along: the scrolling direction; across: the other one.
    double across = vertical ? bounds.width - viewInset.horizontal() : bounds.height - viewInset.vertical();
    double along = 0;
    for (int s = 0; s < view->numberOfSections(); ++s) {
        Section section;
        gfx::EdgeInsets inset = sectionInset;
        gfx::Size header = headerReferenceSize;
        gfx::Size footer = footerReferenceSize;
        if (delegate) {
            if (auto asked = delegate->insetForSectionAtIndex(*view, s)) inset = *asked;
            if (auto asked = delegate->referenceSizeForHeaderInSection(*view, s)) header = *asked;
            if (auto asked = delegate->referenceSizeForFooterInSection(*view, s)) footer = *asked;
        }
        double sectionStart = along;
        double headerLength = vertical ? header.height : header.width;
        if (headerLength > 0)
            section.header = vertical ? gfx::Rect{0, along, across, headerLength} : gfx::Rect{along, 0, headerLength, across};
        along += headerLength + (vertical ? inset.top : inset.left);
        double lineStart = vertical ? inset.left : inset.top;
        double lineSpace = across - (vertical ? inset.horizontal() : inset.vertical());
        int count = view->numberOfItemsInSection(s);
        std::vector<gfx::Size> sizes;
        sizes.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            gfx::Size size = itemSize;
            if (delegate)
                if (auto asked = delegate->sizeForItemAtIndexPath(*view, IndexPath::forItem(i, s))) size = *asked;
            sizes.push_back(size);
        }
        section.items.resize(sizes.size());
        section.lineStarts.resize(sizes.size());
        std::size_t i = 0;
        double justifiedGap = -1;
        while (i < sizes.size()) {
            // Fill a line.
            std::size_t first = i;
            double used = 0;
            double thickness = 0;
            while (i < sizes.size()) {
                double length = vertical ? sizes[i].width : sizes[i].height;
                double needed = used + (i > first ? minimumInteritemSpacing : 0) + length;
                if (i > first && needed > lineSpace + 1e-9) break;
                used = needed;
                thickness = std::max(thickness, vertical ? sizes[i].height : sizes[i].width);
                ++i;
            }
            std::size_t n = i - first;
            double itemsLength = used - minimumInteritemSpacing * double(n - 1);
            bool full = i < sizes.size();
            double gap = minimumInteritemSpacing;
            double offset = lineStart;
            if (n > 1 && full) {
                gap = (lineSpace - itemsLength) / double(n - 1);
                justifiedGap = gap;
            } else if (n > 1 && justifiedGap >= 0) {
                gap = justifiedGap;  // the last line keeps the spacing of the full ones
            } else if (n == 1 && full) {
                offset = lineStart + (lineSpace - itemsLength) / 2;
            }
            for (std::size_t k = first; k < i; ++k) {
                double length = vertical ? sizes[k].width : sizes[k].height;
                double depth = vertical ? sizes[k].height : sizes[k].width;
                double centered = along + (thickness - depth) / 2;
                section.items[k] = vertical ? gfx::Rect{offset, centered, length, depth}
                                            : gfx::Rect{centered, offset, depth, length};
                section.lineStarts[k] = along;
                offset += length + gap;
            }
            section.deepest = std::max(section.deepest, thickness);
            along += thickness + (i < sizes.size() ? minimumLineSpacing : 0);
        }
        along += vertical ? inset.bottom : inset.right;
        double footerLength = vertical ? footer.height : footer.width;
        if (footerLength > 0)
            section.footer = vertical ? gfx::Rect{0, along, across, footerLength} : gfx::Rect{along, 0, footerLength, across};
        along += footerLength;
        section.extent = vertical ? gfx::Rect{0, sectionStart, across, along - sectionStart}
                                  : gfx::Rect{sectionStart, 0, along - sectionStart, across};
        sections_.push_back(std::move(section));
    }
    contentSize_ = vertical ? gfx::Size{across, along} : gfx::Size{along, across};
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElementsInRect(
    const gfx::Rect& rect) const {
    std::vector<CollectionViewLayoutAttributes> found;
    bool vertical = scrollDirection == CollectionViewScrollDirection::Vertical;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        const auto& section = sections_[s];
        if (!section.extent.intersects(rect) && !section.extent.isEmpty()) continue;
        int sectionIndex = static_cast<int>(s);
        if (!section.header.isEmpty() && section.header.intersects(rect))
            found.push_back({{sectionIndex, 0}, section.header, kCollectionElementKindSectionHeader, 1, 10, {}});
        // Items are in order along the scrolling direction: skip to the first that may show.
        double start = vertical ? rect.minY() : rect.minX();
        auto line = std::lower_bound(section.lineStarts.begin(), section.lineStarts.end(), start - section.deepest);
        for (auto it = section.items.begin() + (line - section.lineStarts.begin()); it != section.items.end(); ++it) {
            if ((vertical ? it->minY() : it->minX()) > (vertical ? rect.maxY() : rect.maxX())) break;
            if (it->intersects(rect))
                found.push_back({{sectionIndex, static_cast<int>(it - section.items.begin())}, *it, {}, 1, 0, {}});
        }
        if (!section.footer.isEmpty() && section.footer.intersects(rect))
            found.push_back({{sectionIndex, 0}, section.footer, kCollectionElementKindSectionFooter, 1, 10, {}});
    }
    return found;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(
    const IndexPath& path) const {
    if (path.section < 0 || path.section >= int(sections_.size())) return std::nullopt;
    const auto& items = sections_[std::size_t(path.section)].items;
    if (path.row < 0 || path.row >= int(items.size())) return std::nullopt;
    return CollectionViewLayoutAttributes{path, items[std::size_t(path.row)], {}, 1, 0, {}};
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryView(
    const std::string& kind, const IndexPath& path) const {
    if (path.section < 0 || path.section >= int(sections_.size())) return std::nullopt;
    const auto& section = sections_[std::size_t(path.section)];
    gfx::Rect frame = kind == kCollectionElementKindSectionHeader ? section.header
                      : kind == kCollectionElementKindSectionFooter ? section.footer
                                                                     : gfx::Rect{};
    if (frame.isEmpty()) return std::nullopt;
    return CollectionViewLayoutAttributes{{path.section, 0}, frame, kind, 1, 10, {}};
}

} // namespace ui
