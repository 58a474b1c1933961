#pragma once

// The artists carousel's strip: 240 × 379 cards side by side, the first and
// last able to stand in the middle, each drawn larger the nearer it is to
// the middle (1.05 there, 0.95 at 279 points), and a drag that ends snapping
// the nearest card to the middle. Laid out again at every scroll step.

#include "platform/ui/CollectionViewLayout.h"

class QVLHArtistsCardsFlowLayout2 : public ui::CollectionViewFlowLayout {
public:
    static constexpr double kItemWidth = 240;
    static constexpr double kItemHeight = 379;
    static constexpr double kScaleDistance = 279;

    QVLHArtistsCardsFlowLayout2();
    void prepareLayout() override;
    // Cards in view are drawn larger the nearer they are to the middle.
    gfx::AffineTransform transformForElement(const ui::CollectionViewLayoutAttributes& attributes) const override;
    bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) const override;
    // The nearest card's centre to the middle; a proposal with no card near keeps its place.
    gfx::Point targetContentOffsetForProposedContentOffset(gfx::Point proposed, gfx::Point velocity) const override;

    // The scale of a card whose centre is `distance` points from the middle.
    static double scaleForDistance(double distance);

protected:
    // Sizes and insets for a strip of this size.
    virtual void sizeForStrip(gfx::Size strip);
};

// The variant sized from the strip's width (three quarters of it); no screen uses it.
class QVLHArtistsCardsFlowLayout : public QVLHArtistsCardsFlowLayout2 {
protected:
    void sizeForStrip(gfx::Size strip) override;
};
