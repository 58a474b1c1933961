// Fuzzes the room's socket messages that carry numbers the views add,
// subtract or multiply: the bytes are one message or an array of them
// ({"type": …, "roomid": …, "body": {…}}), read as the room reads them and
// handed to the hotness, the gift board, the community panel (rank circles,
// the day's end, the pond), the chat's gift row and the red-packet composer.
// The seeds and the dictionary hold the 64-bit edges. Whatever the numbers,
// nothing overflows (the sanitizers watch) and what is shown stays in range.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/FansGroup/Community/QVCommunityDataSource.h"
#include "app/FansGroup/Community/QVCommunityView.h"
#include "app/FansGroup/QVComunityRankCircleObject.h"
#include "app/LiveHouse/Views/LiveHouseGiftBoardView.h"
#include "app/Room/Message/RMMessageBaseObject.h"
#include "app/NetWork/Socket/SocketIO/SocketIORoomFilter.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Audience/QVAudienceView.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/RedPacket/Views/QVRedEnvelopesSendView.h"
#include "app/Room/Views/RMChatGiftLayout.h"
#include "app/Room/Views/RMChatGiftViewCell.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

namespace {

constexpr std::string_view kNumbersFuzzRoom = "30001";

struct NumbersFuzzViews {
    std::shared_ptr<RoomObject> room;
    std::shared_ptr<QVAudienceView> audience;
    std::shared_ptr<LiveHouseGiftBoardView> board;
    std::shared_ptr<QVCommunityView> community;
    std::shared_ptr<RMChatGiftViewCell> giftRow;
    std::shared_ptr<QVRedEnvelopesSendView> composer;
};

const base::testing::TempFolder& numbersFuzzRoot() {
    static const base::testing::TempFolder folder("qv-numbers-fuzz");
    return folder;
}

// A signed-in viewer with a name, so the gift board works out the viewer's gap.
NumbersFuzzViews numbersFuzzMakeViews() {
    base::AppFolders::setDataRoot(numbersFuzzRoot().path() / "home");
    QVAccessToken::setCurrentAccessToken(QVAccessToken::make("20003", kQVAccessTokenPlatformQuenVarSignIn, "t", "s"), false);
    auto profile = QVProfile::initWithUserID("20003");
    profile->isLogged = true;
    profile->username = base::String::make("观众乙");
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());

    NumbersFuzzViews made;
    auto parsed = base::Json::parse(
        R"({"room":{"id":"30001","type":3,"hotShow":true},"anchor":{"id":"10001"},"screen":{"hot":7}})");
    made.room = RoomObject::initWithDic(parsed ? *parsed : nullptr);
    made.audience = QVAudienceView::create({0, 0, 375, 500});
    made.audience->setLiveHouseObject(made.room);
    made.board = LiveHouseGiftBoardView::create();
    // The panel's requests go nowhere; only pushes change it here.
    QVCommunityView::setSenderForTesting([](std::string_view, const std::shared_ptr<base::Dictionary>&,
                                            std::function<void(const std::shared_ptr<QVSocketIOResponse>&)>) {});
    made.community = QVCommunityView::create({0, 0, 375, 603});
    made.community->setRoomId(std::string(kNumbersFuzzRoom));
    made.community->loadData();
    made.giftRow = RMChatGiftViewCell::create();
    made.composer = QVRedEnvelopesSendView::create();
    return made;
}

// Made once: the panel's first load queues work that a fuzzer never runs.
NumbersFuzzViews& numbersFuzzViews() {
    static base::NoDestructor<NumbersFuzzViews> views(numbersFuzzMakeViews());
    return *views;
}

bool numbersFuzzShowsNegative(const std::string& text) { return text.find('-') != std::string::npos; }

void numbersFuzzCheckCircles(const QVCommunityDataSource& source) {
    for (std::uint64_t kind : {0u, 1u}) {
        auto circle = source.getCommunityRankCircleObject(kind);
        if (!circle) continue;
        const double progress = circle->progress();
        if (!std::isfinite(progress) || progress < 0) std::abort();
        (void)circle->toast();
    }
}

void numbersFuzzMessage(NumbersFuzzViews& views, const std::shared_ptr<base::Dictionary>& message) {
    const ModelValueDictionary values(message);
    auto typeText = stringForKey(values, "type");
    auto body = message->objectForKeyAs<base::Dictionary>("body");
    if (!typeText || !body) return;
    const std::string type = typeText->utf8();
    const ModelValueDictionary fields(body);

    if (type == "room_hot") {
        const std::int64_t before = views.room->hotValue;
        const std::int64_t added = longLongForKey(fields, "ht", 0);
        views.audience->setCurHotValue(added);
        const std::int64_t after = views.room->hotValue;
        // Shown only: it stops at the range's end, never wraps.
        if ((added > 0 && after < before) || (added < 0 && after > before) || (added == 0 && after != 0)) std::abort();
    } else if (type == "fansRank") {
        LiveHouseGiftBoardView::RankList list;
        if (auto rank = body->objectForKeyAs<base::Array>("rank"))
            for (std::size_t i = 0; i < rank->count() && i < 20; ++i)
                if (auto entry = LivingRankUserObject::initWithDic(rank->objectAtIndex(i))) list.push_back(entry);
        views.board->setRankUsers(list);
        if (numbersFuzzShowsNegative(views.board->curRankLabel()->text())) std::abort();
    } else if (type == "sendGift") {
        auto object = RMMessageBaseObject::messageWithBody(body);
        if (!object) return;
        auto layout = std::make_shared<RMChatGiftLayout>();
        layout->obj = object;
        layout->giftCount = object->giftCount > 0 ? static_cast<std::uint64_t>(object->giftCount) : 0;
        views.giftRow->setLayout(layout);
        views.giftRow->tick();
        if (numbersFuzzShowsNegative(views.giftRow->countLabel()->text())) std::abort();
    } else if (type == "pond") {
        // The composer with the pond, the count and the coins of a reply.
        views.composer->setTotalCoin(longLongForKey(fields, "rc", 0));
        // The fields take digits only, as typing allows.
        views.composer->countTextField()->setText(std::to_string(std::max<std::int64_t>(longLongForKey(fields, "p", 0), 0)));
        views.composer->coinTextField()->setText(std::to_string(std::max<std::int64_t>(longLongForKey(fields, "c", 0), 0)));
        views.composer->setCurrentTabIndex(static_cast<std::uint64_t>(longLongForKey(fields, "t", 0) & 1));
        views.composer->setCurrentTabIndex(static_cast<std::uint64_t>(longLongForKey(fields, "t", 0) & 1) ^ 1);
        if (numbersFuzzShowsNegative(views.composer->tipsLabel1()->text())) std::abort();
    } else {
        // The community panel's pushes, as its observer takes them.
        auto data = base::Dictionary::make({{"body", body}});
        if (auto room = message->objectForKey("roomid")) data = base::Dictionary::make({{"body", body}, {"roomid", room}});
        if (!socketMessageIsForRoom(data, views.community->roomId())) return;
        views.community->handleCommunityMessage(type, body);
        numbersFuzzCheckCircles(*views.community->dataSource());
        views.community->stopTimer();
        views.community->stopTeamTaskTimer();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::off;
    quiet.console = false;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto parsed = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed || !*parsed) return 0;
    auto& views = numbersFuzzViews();
    std::vector<std::shared_ptr<base::Dictionary>> messages;
    if (auto one = base::as<base::Dictionary>(*parsed)) messages.push_back(one);
    if (auto many = base::as<base::Array>(*parsed))
        for (std::size_t i = 0; i < many->count() && i < 32; ++i)
            if (auto one = base::as<base::Dictionary>(many->objectAtIndex(i))) messages.push_back(one);
    for (const auto& message : messages) numbersFuzzMessage(views, message);
    return 0;
}
