#include "app/UserCards/QVLHArtistsCardsFlowLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/CollectionView.h"

QVLHArtistsCardsFlowLayout2::QVLHArtistsCardsFlowLayout2() {
    scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    itemSize = {kItemWidth, kItemHeight};
    minimumLineSpacing = 20;
}

void QVLHArtistsCardsFlowLayout2::sizeForStrip(gfx::Size strip) {
    scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    itemSize = {kItemWidth, kItemHeight};
    minimumLineSpacing = 20;
    const double vertical = (strip.height - kItemHeight - 40) / 2;
    const double horizontal = (strip.width - kItemWidth) / 2;
    sectionInset = {vertical, horizontal, vertical, horizontal};
}

void QVLHArtistsCardsFlowLayout::sizeForStrip(gfx::Size strip) {
    scrollDirection = ui::CollectionViewScrollDirection::Horizontal;
    const double unit = strip.width / 320;
    itemSize = {strip.width - unit * 80, std::max(kItemHeight, strip.height - 189)};
    minimumLineSpacing = 20;
    sectionInset = {0, unit * 40, 0, unit * 40};
}

void QVLHArtistsCardsFlowLayout2::prepareLayout() {
    if (auto view = collectionView()) sizeForStrip(view->bounds().size);
    ui::CollectionViewFlowLayout::prepareLayout();
}

double QVLHArtistsCardsFlowLayout2::scaleForDistance(double distance) {
    return 0.95 + 0.1 * (1 - distance / kScaleDistance);
}

gfx::AffineTransform QVLHArtistsCardsFlowLayout2::transformForElement(
    const ui::CollectionViewLayoutAttributes& attributes) const {
    auto view = collectionView();
    if (!view || !attributes.isCell()) return gfx::AffineTransform::identity();
    const gfx::Rect visible{view->contentOffset(), view->bounds().size};
    if (!attributes.frame.intersects(visible)) return gfx::AffineTransform::identity();
    const double s = scaleForDistance(std::abs(attributes.frame.midX() - (visible.minX() + visible.width() / 2)));
    return gfx::AffineTransform::scale(s, s);
}

bool QVLHArtistsCardsFlowLayout2::shouldInvalidateLayoutForBoundsChange(const gfx::Rect&) const { return true; }

gfx::Point QVLHArtistsCardsFlowLayout2::targetContentOffsetForProposedContentOffset(gfx::Point proposed,
                                                                                   gfx::Point) const {
    auto view = collectionView();
    if (!view) return proposed;
    const gfx::Size strip = view->bounds().size;
    const double middle = proposed.x + strip.width / 2;
    double adjustment = std::numeric_limits<double>::max();
    for (const auto& a : layoutAttributesForElementsInRect({proposed, strip})) {
        if (!a.isCell()) continue;
        const double difference = a.frame.midX() - middle;
        if (std::abs(difference) < std::abs(adjustment)) adjustment = difference;
    }
    // No card in range: the proposal stands.
    if (adjustment == std::numeric_limits<double>::max()) return proposed;
    return {proposed.x + adjustment, proposed.y};
}
