// The overlay's user card: the current card over the room, and what its
// blocks ask of the room (close, homepage, report).
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Screens/Overlay/RMItemsViewController.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/UserCards/QVUserCards.h"
#include "app/UserCards/QVUserCardsViewControllerV2.h"
#include "platform/base/Date.h"
#include "platform/base/String.h"
#include "platform/ui/NavigationController.h"

namespace {

std::string cardText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

} // namespace

void RMItemsViewController::presentUserCard(const std::string& userId) {
    auto host = hostController();
    if (!host || userId.empty()) return;
    const std::string kind = roomType_ == 8 ? "PeopleLiveCardInfo" : "ZamLiveCardInfo";
    const std::string anchor = room_ ? cardText(room_->anchorUserID()) : std::string();
    auto card = QVUserCardsViewControllerV2::initWithType(kind, roomID_, userId, anchor);
    std::weak_ptr<ui::ViewController> weakHost = host;
    std::weak_ptr<RMItemsViewController> weakSelf = std::static_pointer_cast<RMItemsViewController>(self());
    std::weak_ptr<QVUserCardsViewControllerV2> weakCard = card;
    // The card is presented by the root of the room's family (the navigation
    // controller in the app), not by the room: ask the card who shows it.
    auto closeCard = [weakHost, weakCard](std::function<void()> then) {
        auto shown = weakCard.lock();
        if (!shown || !shown->presentingViewController() || shown->isBeingDismissed()) return;
        if (auto holder = weakHost.lock(); holder && userCardsViewController(*holder) == shown)
            setUserCardsViewController(*holder, nullptr);
        shown->dismissViewController(true, std::move(then));
    };
    card->clickedCloseBlock = [closeCard](const std::shared_ptr<ui::View>&) { closeCard(nullptr); };
    card->clickedToHomepageBlock = [closeCard, weakHost](const std::shared_ptr<ui::Button>&,
                                                          const std::shared_ptr<QVFGEnterInfo>& info) {
        closeCard([weakHost, info] {
            auto holder = weakHost.lock();
            auto nav = holder ? holder->navigationController() : nullptr;
            if (!nav) return;
            auto page = std::make_shared<QVPersonalPageViewController>();
            page->setEnterInfo(info);
            nav->pushViewController(page, true);
        });
    };
    card->clickedReportBlock = [closeCard, weakSelf](const std::shared_ptr<QVUserCards>& user) {
        const std::string name = user ? cardText(user->nickname()) : std::string();
        closeCard([weakSelf, name] {
            if (auto self = weakSelf.lock()) self->showReportForCardUser(name);
        });
    };
    host->presentViewController(card, true);
    // Refused while something else is shown: nothing to remember then.
    if (card->presentingViewController()) setUserCardsViewController(*host, card);
}

void RMItemsViewController::showReportForCardUser(const std::string& nickname) {
    auto user = QVApp::sharedApp().currentUser();
    const std::string me = user ? cardText(user->userName()) : std::string();
    const std::string date = DateQVAdd::stringWithFormat(*base::Date::now(), "yyyy.MM.dd HH:mm");
    auto screen = makeReportScreen("举报人:" + me + "\n被举报用户:" + nickname, "举报用户" + nickname + " \n时间:" + date);
    auto host = hostController();
    auto nav = host ? host->navigationController() : nullptr;
    if (screen && nav) nav->pushViewController(screen, true);
}
