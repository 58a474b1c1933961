// The live house as the delegate of its cards (the user card and the
// artists' carousel): every answer closes the card first, then goes to the
// user's room, to sign-in, to the report screen or to the gift panel pointed
// at the artist. What runs after a dismissal holds the room weakly.
#include "app/Room/Controllers/QVGiftViewManager.h"
#include "app/Room/Controllers/RMLivehouseViewController.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVUserCards.h"
#include "platform/base/String.h"

namespace {

std::string cardsText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

// ---- the user card

void RMLivehouseViewController::QVUserCardsViewControllerGotoRoomWithArtists(QVUserCardsViewController&,
                                                                            const std::shared_ptr<QVUserCards>& user) {
    if (!user) return;
    const std::string roomId = cardsText(user->roomID);
    const std::string cover = cardsText(user->headUrl);
    dismissViewController(true);
    goRoom(roomId, cover);
}

void RMLivehouseViewController::QVUserIsNotLoginFromUserCardsViewController(QVUserCardsViewController&) {
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    dismissViewController(true, [weak] {
        if (auto self = weak.lock()) self->goLogin();
    });
}

void RMLivehouseViewController::QVUserCardsViewControllerErrorOccurred(QVUserCardsViewController&, const base::Error*) {
    dismissViewController(false);
}

void RMLivehouseViewController::QVUserCardsViewControllerReportUser(QVUserCardsViewController&,
                                                                   const std::shared_ptr<QVUserCards>& user) {
    const std::string name = user ? cardsText(user->nickname()) : std::string();
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    dismissViewController(false, [weak, name] {
        if (auto self = weak.lock()) self->reportCardUser(name);
    });
}

// ---- the artists' carousel

void RMLivehouseViewController::LHArtistsCardsViewControllerGotoRoomWithArtists(
    QVLHArtistsCardsViewController&, const std::shared_ptr<QVLHArtistsCards>& card) {
    if (!card) return;
    const std::string roomId = cardsText(card->roomID);
    const std::string cover = cardsText(card->headUrl);
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    dismissViewController(true, [weak, roomId, cover] {
        if (auto self = weak.lock()) self->goRoom(roomId, cover);
    });
}

void RMLivehouseViewController::LHUserIsNotLoginFromArtistsCardsViewController(QVLHArtistsCardsViewController&) {
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    dismissViewController(true, [weak] {
        if (auto self = weak.lock()) self->goLogin();
    });
}

void RMLivehouseViewController::LHArtistsCardsViewControllerErrorOccurred(QVLHArtistsCardsViewController&,
                                                                         const base::Error*) {
    dismissViewController(false);
}

void RMLivehouseViewController::LHArtistsCardsViewControllerReportUser(QVLHArtistsCardsViewController&,
                                                                      const std::shared_ptr<QVLHArtistsCards>& card) {
    const std::string name = card ? cardsText(card->nickname()) : std::string();
    std::weak_ptr<RMLivehouseViewController> weak = selfPtr();
    dismissViewController(false, [weak, name] {
        if (auto self = weak.lock()) self->reportCardUser(name);
    });
}

// The gift panel turns to the artist once the carousel has gone.
void RMLivehouseViewController::LHArtistsCardsViewControllerGiftGivingToUser(
    QVLHArtistsCardsViewController&, const std::shared_ptr<QVLHArtistsCards>& card, std::int64_t index) {
    std::weak_ptr<QVGiftViewManager> manager = giftViewManager_;
    auto avatar = card ? card->avatar : nullptr;
    const std::string face = card ? cardsText(card->headUrl) : std::string();
    const std::string anchorId = card ? cardsText(card->ID()) : std::string();
    dismissViewController(false, [manager, avatar, face, index, anchorId] {
        if (auto gifts = manager.lock()) gifts->updateAnchorsWithImage(avatar, face, index, anchorId);
    });
}
