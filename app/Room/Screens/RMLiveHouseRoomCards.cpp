// The live-house placeholder as the cards' delegate: every call dismisses
// the card first, then goes on.
#include "app/LoginScreens/QVLoginViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Room/Screens/RMLiveHouseRoomViewController.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVUserCards.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/ui/NavigationController.h"

namespace {

std::string cardsText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

void RMLiveHouseRoomViewController::goToRoomOf(const std::shared_ptr<QVUserCards>& user) {
    if (!user) return;
    const std::string room = cardsText(user->roomID);
    auto avatar = user->avatarURL();
    std::optional<std::string> cover = avatar ? std::optional<std::string>(avatar->absoluteString()) : std::nullopt;
    std::weak_ptr<RMLiveHouseRoomViewController> weak =
        std::static_pointer_cast<RMLiveHouseRoomViewController>(sharedController());
    dismissViewController(true, [weak, room, cover] {
        auto self = weak.lock();
        if (!self || room.empty() || room == self->roomID()) return;
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToRoomWithRoomID(room, cover);
    });
}

void RMLiveHouseRoomViewController::showSignIn() {
    std::weak_ptr<RMLiveHouseRoomViewController> weak =
        std::static_pointer_cast<RMLiveHouseRoomViewController>(sharedController());
    dismissViewController(true, [weak] {
        auto self = weak.lock();
        auto nav = self ? self->navigationController() : nullptr;
        if (nav) nav->pushViewController(std::make_shared<QVLoginViewController>(), true);
    });
}

void RMLiveHouseRoomViewController::showReport(const std::shared_ptr<QVUserCards>& user) {
    const std::string name = user ? cardsText(user->nickname()) : std::string();
    std::weak_ptr<RMLiveHouseRoomViewController> weak =
        std::static_pointer_cast<RMLiveHouseRoomViewController>(sharedController());
    dismissViewController(true, [weak, name] {
        auto self = weak.lock();
        auto nav = self ? self->navigationController() : nullptr;
        if (!nav) return;
        auto me = QVApp::sharedApp().currentUser();
        const std::string date = DateQVAdd::stringWithFormat(*base::Date::now(), "yyyy.MM.dd HH:mm");
        auto screen = RMItemsViewController::makeReportScreen(
            "举报人:" + (me ? cardsText(me->userName()) : std::string()) + "\n被举报用户:" + name,
            "举报用户" + name + " \n时间:" + date);
        if (screen) nav->pushViewController(screen, true);
    });
}

void RMLiveHouseRoomViewController::QVUserCardsViewControllerGotoRoomWithArtists(QVUserCardsViewController&,
                                                                                const std::shared_ptr<QVUserCards>& user) {
    goToRoomOf(user);
}

void RMLiveHouseRoomViewController::QVUserIsNotLoginFromUserCardsViewController(QVUserCardsViewController&) {
    showSignIn();
}

void RMLiveHouseRoomViewController::QVUserCardsViewControllerErrorOccurred(QVUserCardsViewController&,
                                                                          const base::Error*) {
    dismissViewController(false);
}

void RMLiveHouseRoomViewController::QVUserCardsViewControllerReportUser(QVUserCardsViewController&,
                                                                       const std::shared_ptr<QVUserCards>& user) {
    showReport(user);
}

void RMLiveHouseRoomViewController::LHArtistsCardsViewControllerGotoRoomWithArtists(
    QVLHArtistsCardsViewController&, const std::shared_ptr<QVLHArtistsCards>& card) {
    goToRoomOf(card);
}

void RMLiveHouseRoomViewController::LHUserIsNotLoginFromArtistsCardsViewController(QVLHArtistsCardsViewController&) {
    showSignIn();
}

void RMLiveHouseRoomViewController::LHArtistsCardsViewControllerErrorOccurred(QVLHArtistsCardsViewController&,
                                                                             const base::Error*) {
    dismissViewController(true);
}

void RMLiveHouseRoomViewController::LHArtistsCardsViewControllerReportUser(QVLHArtistsCardsViewController&,
                                                                          const std::shared_ptr<QVLHArtistsCards>& card) {
    showReport(card);
}

// The gift panel of the live house is the room's; the placeholder has none, so it only closes the carousel.
void RMLiveHouseRoomViewController::LHArtistsCardsViewControllerGiftGivingToUser(
    QVLHArtistsCardsViewController&, const std::shared_ptr<QVLHArtistsCards>&, std::int64_t) {
    dismissViewController(true);
}
