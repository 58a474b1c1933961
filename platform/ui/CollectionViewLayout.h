#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Rect.h"
#include "platform/ui/IndexPath.h"

namespace ui {

class CollectionView;

inline constexpr const char* kCollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* kCollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// Where one element of a collection view goes.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    gfx::Rect frame;
    // Empty for a cell; the element kind for a supplementary view.
    std::string kind;
    double alpha = 1;
    double zIndex = 0;
    // Drawn with this transform about the frame's centre (a fly-in's start).
    gfx::AffineTransform transform;
    bool isCell() const { return kind.empty(); }
};

// Decides where a collection view's cells and supplementary views go. Custom
// layouts derive from it; the collection view asks again after invalidateLayout().
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout();

    CollectionView* collectionView() const { return collectionView_; }
    // Asks the collection view to lay everything out afresh.
    void invalidateLayout();

    // Called before the questions below, once after each invalidation.
    virtual void prepareLayout() {}
    virtual gfx::Size collectionViewContentSize() const = 0;
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath&) const = 0;
    virtual std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(const std::string&,
                                                                                            const IndexPath&) const {
        return std::nullopt;
    }
    // The transform an element is drawn with, about its frame's centre (a
    // carousel's scale); asked whenever the element is placed.
    virtual gfx::AffineTransform transformForElement(const CollectionViewLayoutAttributes& attributes) const {
        return attributes.transform;
    }
    // Where a fling that would stop at `proposed` should stop instead.
    virtual gfx::Point targetContentOffsetForProposedContentOffset(gfx::Point proposed, gfx::Point /*velocity*/) const {
        return proposed;
    }
    // Whether a change of the bounds needs a new layout; asked for every
    // change, scrolling included.
    virtual bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) const;

    // ---- For the collection view.
    void attach(CollectionView* view) { collectionView_ = view; }
    bool needsPrepare() const { return needsPrepare_; }
    void prepareIfNeeded();

private:
    CollectionView* collectionView_ = nullptr;  // the view owns the layout
    bool needsPrepare_ = true;
};

enum class CollectionViewScrollDirection { Vertical, Horizontal };

// Items in lines, line after line (rows when scrolling vertically, columns
// when horizontally), each section after the previous with its insets and an
// optional header and footer. Full lines spread their items evenly; sizes may
// come per item from the delegate (CollectionViewDelegateFlowLayout).
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    CollectionViewScrollDirection scrollDirection = CollectionViewScrollDirection::Vertical;
    gfx::Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    gfx::EdgeInsets sectionInset;
    gfx::Size headerReferenceSize;
    gfx::Size footerReferenceSize;

    void prepareLayout() override;
    gfx::Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const gfx::Rect& rect) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(const IndexPath&) const override;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(const std::string& kind,
                                                                                    const IndexPath&) const override;
    bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) const override;

private:
    struct Section {
        std::vector<gfx::Rect> items;
        std::vector<double> lineStarts;  // per item, where its line begins (never decreasing)
        double deepest = 0;              // the thickest line
        gfx::Rect header;
        gfx::Rect footer;
        gfx::Rect extent;
    };
    std::vector<Section> sections_;
    gfx::Size contentSize_;
    gfx::Size preparedFor_;
};

} // namespace ui
