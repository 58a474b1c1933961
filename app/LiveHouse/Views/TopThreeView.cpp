#include "app/LiveHouse/Views/TopThreeView.h"

#include "app/LiveHouse/Views/AnchorPanelLook.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/UserCards/LiveHouseUserCard.h"
#include "platform/ui/ImageView.h"

std::shared_ptr<TopThreeView> TopThreeView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<TopThreeView>(frame);
    view->build();
    return view;
}

TopThreeView::TopThreeView(const gfx::Rect& frame) : ui::View(frame) {}

void TopThreeView::popUserCard(const std::shared_ptr<ui::View>& from, const std::shared_ptr<LivingRankUserObject>& user) {
    if (!from || !user) return;
    auto card = LiveHouseUserCard::create();
    card->setLevel(user->level);
    card->setNickName(anchor_look::text(user->nickName));
    card->setFaceUrl(anchor_look::text(user->faceUrl));
    card->popFromView(from);
}

void TopThreeView::build() {
    if (built_) return;
    built_ = true;
    titleIcon_ = anchor_look::imageView("home_title_icon02");
    setOrigin(*titleIcon_, {0, 0});
    addSubview(titleIcon_);
    titleLabel_ = anchor_look::label({right(*titleIcon_) + 7, 0, 100, 16}, 16, QVColorFromHex(0x414141), ui::TextAlignment::Left, true);
    setCenterY(*titleLabel_, centerY(*titleIcon_));
    titleLabel_->setText("礼物总榜");
    addSubview(titleLabel_);
    contentView_ = ui::View::create({0, 0, bounds().size.width, bounds().size.height});
    addSubview(contentView_);
    std::weak_ptr<TopThreeView> weak = std::static_pointer_cast<TopThreeView>(sharedView());
    podium_.build(*contentView_, [weak](ui::View&, int place, gfx::Point location) {
        if (auto self = weak.lock()) self->avatarTap(place, location);
    });
    setRankUsers({});
    tapAction_ = [](const std::shared_ptr<ui::View>& frame, const std::shared_ptr<LivingRankUserObject>& user) {
        popUserCard(frame, user);
    };
    setClipsToBounds(true);
}

void TopThreeView::setRankUsers(RankList users) {
    rankUsers_ = std::move(users);
    for (int k = 0; k < GiftPodium::kPlaces; ++k)
        setUser(static_cast<std::size_t>(k) < rankUsers_.size() ? rankUsers_[static_cast<std::size_t>(k)] : nullptr, k);
}

void TopThreeView::setUser(const std::shared_ptr<LivingRankUserObject>& user, int index) {
    if (index < 0 || index > 2) return;
    podium_.setUser(user, index);
}

void TopThreeView::avatarTap(int place, gfx::Point location) {
    if (place < 0 || place > 3 || rankUsers_.empty() || static_cast<std::size_t>(place) >= rankUsers_.size()) return;
    if (!podium_.insideAvatarFrame(place, location)) return;
    if (tapAction_) tapAction_(podium_.avatarFrames()[static_cast<std::size_t>(place)], rankUsers_[static_cast<std::size_t>(place)]);
}
