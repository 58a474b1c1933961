#pragma once

// One page of the artists carousel: the older card body in its artists style
// with the top fans as its extra view. Its buttons go to its delegate; taps
// on the card go nowhere else. Its drawing is cached, since the strip lays
// the cards out at every scroll step. Main thread only.

#include <memory>

#include "platform/ui/CollectionView.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
}
class QVArtistsCardsTopFansView;
class QVFollowButton;
class QVLHArtistsCardsViewCell;
class QVLHArtistsCardsViewModel;
class QVUserCardsView;

class QVLHArtistsCardsViewCellDelegate {
public:
    virtual ~QVLHArtistsCardsViewCellDelegate() = default;
    virtual void LHArtistsCardsViewCellClickedGotoRoomButton(QVLHArtistsCardsViewCell&, ui::Button&) {}
    virtual void LHArtistsCardsViewCellClickedMoreButton(QVLHArtistsCardsViewCell&, ui::Button&) {}
    virtual void LHArtistsCardsViewCellClickedFollowButton(QVLHArtistsCardsViewCell&, QVFollowButton&) {}
    virtual void LHArtistsCardsViewCellClickedGiftGivingButton(QVLHArtistsCardsViewCell&, ui::Button&) {}
};

class QVLHArtistsCardsViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "QVLHArtistsCardsViewCell";
    explicit QVLHArtistsCardsViewCell(const gfx::Rect& frame = {0, 0, 240, 379});

    const std::shared_ptr<QVLHArtistsCardsViewModel>& viewModel() const { return viewModel_; }
    // Fills the card for a view model other than the one held.
    void setViewModel(std::shared_ptr<QVLHArtistsCardsViewModel> viewModel);
    // Fills it again from the view model held.
    void refresh();
    std::shared_ptr<QVLHArtistsCardsViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLHArtistsCardsViewCellDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<QVUserCardsView> mainView() const { return mainView_.lock(); }
    const std::shared_ptr<QVArtistsCardsTopFansView>& topFansView() const { return topFansView_; }
    // The picture the avatar shows now.
    std::shared_ptr<gfx::Image> avatar() const;

    void layoutSubviews() override;

private:
    void build();
    std::shared_ptr<QVLHArtistsCardsViewModel> viewModel_;
    std::weak_ptr<QVLHArtistsCardsViewCellDelegate> delegate_;
    std::weak_ptr<QVUserCardsView> mainView_;
    std::shared_ptr<QVArtistsCardsTopFansView> topFansView_;
};
