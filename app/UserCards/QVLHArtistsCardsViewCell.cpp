#include "app/UserCards/QVLHArtistsCardsViewCell.h"

#include "app/Tools/QVWebImageView.h"
#include "app/UserCards/QVArtistsCardsTopFansView.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVLHArtistsCardsViewModel.h"
#include "app/UserCards/QVMedalView.h"
#include "app/UserCards/QVUCAvatarView.h"
#include "app/UserCards/QVUserCardsButtons.h"
#include "app/UserCards/QVUserCardsView.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

QVLHArtistsCardsViewCell::QVLHArtistsCardsViewCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    setReuseIdentifier(kReuseIdentifier);
}

void QVLHArtistsCardsViewCell::build() {
    if (mainView_.lock()) return;
    setBackgroundColor(gfx::Color::whiteColor());
    setCornerRadius(5);
    setClipsToBounds(false);
    // The page is drawn once and reused while the strip moves it.
    setShouldRasterize(true);
    // A tap on the card stops here.
    addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>());
    auto body = QVUserCardsView::create(contentView()->bounds());
    body->setBackgroundColor(gfx::Color::whiteColor());
    body->setStyle(16);
    topFansView_ = QVArtistsCardsTopFansView::create({0, 0, body->bounds().width(), 200});
    body->setOtherView(topFansView_);
    contentView()->addSubview(body);
    mainView_ = body;
    std::weak_ptr<QVLHArtistsCardsViewCell> weak = std::static_pointer_cast<QVLHArtistsCardsViewCell>(sharedView());
    body->toArtistsSiteButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        auto self = weak.lock();
        if (auto d = self ? self->delegate() : nullptr) d->LHArtistsCardsViewCellClickedGotoRoomButton(*self, static_cast<ui::Button&>(c));
    });
    body->moreButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        auto self = weak.lock();
        if (auto d = self ? self->delegate() : nullptr) d->LHArtistsCardsViewCellClickedMoreButton(*self, static_cast<ui::Button&>(c));
    });
    body->followButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        auto self = weak.lock();
        if (auto d = self ? self->delegate() : nullptr) d->LHArtistsCardsViewCellClickedFollowButton(*self, static_cast<QVFollowButton&>(c));
    });
    body->giftsToButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control& c) {
        auto self = weak.lock();
        if (auto d = self ? self->delegate() : nullptr) d->LHArtistsCardsViewCellClickedGiftGivingButton(*self, static_cast<ui::Button&>(c));
    });
}

void QVLHArtistsCardsViewCell::setViewModel(std::shared_ptr<QVLHArtistsCardsViewModel> viewModel) {
    if (viewModel == viewModel_) return;
    viewModel_ = std::move(viewModel);
    refresh();
}

void QVLHArtistsCardsViewCell::refresh() {
    build();
    auto body = mainView_.lock();
    if (!body || !viewModel_) return;
    const auto& vm = *viewModel_;
    auto text = [](const std::shared_ptr<base::String>& s) { return s ? s->utf8() : std::string(); };
    body->nicknameLable()->setText(text(vm.nickname()));
    body->userIDLabel()->setText(vm.UID());
    body->descriptionLabel()->setText(text(vm.anchorDescription()));
    body->followButton()->setFollowed(vm.isFollowing());
    body->toArtistsSiteButton()->setLiveing(vm.isShowing());
    body->harvestLabel()->setText(vm.harvestText());
    topFansView_->setList(vm.fansViewModels());
    if (vm.artistsCards()) {
        body->setGender(static_cast<std::int64_t>(vm.artistsCards()->gender()));
        body->moreButton()->setHidden(false);
    }
    auto url = vm.avatarURL();
    if (auto avatar = body->basicUserInfoCrad()->avatarView()) avatar->setAvatarURL(url ? url->absoluteString() : "");
    body->medalView()->reload();
    body->setNeedsLayout();
    setNeedsDisplay();
}

std::shared_ptr<gfx::Image> QVLHArtistsCardsViewCell::avatar() const {
    auto body = mainView_.lock();
    auto image = body ? body->avatarView() : nullptr;
    return image ? image->image() : nullptr;
}

void QVLHArtistsCardsViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    build();
    if (auto body = mainView_.lock()) body->setFrame(contentView()->bounds());
}
