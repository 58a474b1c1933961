#include "app/Room/Screens/RMLiveHouseRoomViewController.h"

#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/Room/Audience/OnlineUserObject.h"
#include "app/Room/Audience/QVAudienceAnchorRankShowItem.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

RM_ROOM_CLASS(RMLiveHouseRoomViewController, 3);

namespace {

constexpr double kLineTop = 330;
constexpr double kLineHeight = 36;

std::string liveHouseText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// A rank's entries: the reply's list, or its "rank" list.
std::shared_ptr<base::Array> liveHouseRankList(const base::ObjectPtr& data) {
    if (auto list = base::as<base::Array>(data)) return list;
    return qv_objectForKey<base::Array>(ModelValueDictionary(data), "rank");
}

} // namespace

RMLiveHouseRoomViewController::RMLiveHouseRoomViewController() = default;
RMLiveHouseRoomViewController::~RMLiveHouseRoomViewController() = default;

void RMLiveHouseRoomViewController::viewDidLoad() {
    RMRoomViewController::viewDidLoad();
    loadRanks();
}

void RMLiveHouseRoomViewController::loadRanks() {
    if (roomID().empty()) return;
    std::weak_ptr<RMLiveHouseRoomViewController> weak =
        std::static_pointer_cast<RMLiveHouseRoomViewController>(sharedController());
    // Anchors first, then the fans, one request after the other so the lines keep that order.
    LiveHouseRequestManager::getLiveHouseAnchorsRankWithRoomID(
        roomID(),
        [weak](const base::ObjectPtr& data) {
            auto self = weak.lock();
            if (!self || self->isRoomDestroyed()) return;
            if (auto items = QVAudienceAnchorRankShowItem::itemsWithRank(liveHouseRankList(data))) {
                for (std::size_t i = 0; i < items->count(); ++i) {
                    auto item = base::as<QVAudienceAnchorRankShowItem>(items->objectAtIndex(i));
                    if (!item) continue;
                    self->anchors_.push_back(item);
                    const auto index = static_cast<std::int64_t>(i);
                    std::weak_ptr<QVAudienceAnchorRankShowItem> weakItem = item;
                    self->addLine(liveHouseText(item->anchorName), [weak, weakItem, index] {
                        auto self = weak.lock();
                        auto item = weakItem.lock();
                        if (self && item) self->audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(nullptr, item, index);
                    });
                }
            }
            LiveHouseRequestManager::getLiveHouseFansRankWithRoomID(
                self->roomID(),
                [weak](const base::ObjectPtr& data) {
                    auto self = weak.lock();
                    auto list = liveHouseRankList(data);
                    if (!self || self->isRoomDestroyed() || !list) return;
                    for (std::size_t i = 0; i < list->count(); ++i) {
                        const ModelValueDictionary entry(list->objectAtIndex(i));
                        auto id = stringForKey(entry, "userId");
                        auto name = stringForKey(entry, "nickName");
                        if (!name) continue;
                        const std::string userId = liveHouseText(id);
                        self->addLine(name->utf8(), [weak, userId] {
                            if (auto self = weak.lock()) self->audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(nullptr, userId);
                        });
                    }
                },
                [](const base::Error&) {});
        },
        [](const base::Error&) {});
}

void RMLiveHouseRoomViewController::addLine(const std::string& title, std::function<void()> action) {
    if (!isViewLoaded()) return;
    const double width = view()->bounds().width();
    auto line = ui::Button::create(ui::ButtonType::Custom,
                                   {16, kLineTop + kLineHeight * static_cast<double>(rankLines_.size()), width - 32, kLineHeight - 4});
    line->setTitle(title);
    line->setTitleColor(gfx::Color::whiteColor());
    line->titleLabel()->setFont(typeset::Font::systemFont(16));
    line->setBackgroundColor(gfx::Color::fromRgb(0xFFFFFF, 0.12));
    line->setCornerRadius(4);
    line->addHandler(ui::ControlEvent::TouchUpInside, [action = std::move(action)](ui::Control&) { action(); });
    view()->addSubview(line);
    rankLines_.push_back(line);
}

// ---- the face taps

void RMLiveHouseRoomViewController::audienceAnchorRankShowCellDelegateAnchorFaceTapEventWithModel(
    const base::ObjectPtr&, const std::shared_ptr<QVAudienceAnchorRankShowItem>& item, std::int64_t) {
    if (!item || presentedViewController()) return;
    auto info = room() ? room()->roomInfoObject : nullptr;
    if (!info) {
        info = std::make_shared<RoomInfoObject>();
        info->roomID = base::String::make(roomID());
        info->type = 3;
    }
    auto carousel = QVLHArtistsCardsViewController::initWithRoom(info);
    carousel->setOperationUser(room() ? room()->userObject : nullptr);
    carousel->setSelectedUserID(liveHouseText(item->anchorId));
    carousel->setDelegate(std::weak_ptr<QVLHArtistsCardsViewControllerDelegate>(
        std::static_pointer_cast<RMLiveHouseRoomViewController>(sharedController())));
    presentViewController(carousel, true);
}

void RMLiveHouseRoomViewController::audienceNormalRankShowCellDelegateAnchorFaceTapEventWithModel(
    const base::ObjectPtr&, const std::string& userId) {
    openOlderCard(userId);
}

void RMLiveHouseRoomViewController::audienceOnlineRankCellDelegateAnchorFaceTapEventWithModel(
    const base::ObjectPtr&, const std::shared_ptr<OnlineUserObject>& item) {
    if (item) openOlderCard(liveHouseText(item->userId));
}

void RMLiveHouseRoomViewController::openOlderCard(const std::string& userId) {
    if (userId.empty() || userId == "0" || roomID().empty() || presentedViewController()) return;
    auto card = QVUserCardsViewController::initWithUserID(userId, "", roomID(),
                                                         "quenvar://room/" + roomID() + "?isLiveHouse=1");
    card->setDelegate(std::weak_ptr<QVUserCardsViewControllerDelegate>(
        std::static_pointer_cast<RMLiveHouseRoomViewController>(sharedController())));
    presentViewController(card, true);
}
