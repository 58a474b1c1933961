// The room API's administration, vote, guardian, rank, activity, show-end and
// item requests against the stand-in, which enforces rights and balances.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/LiveHouse/Activity/QVActivityManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVError.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Audience/VoteOptionsInfoObject.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/RoomUserStatusObject.h"
#include "app/Room/Star/StarInfoObject.h"
#include "app/Room/UserCards/QVImpressionInfo.h"
#include "app/Room/UserCards/QVImpressionObject.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/UserCards/QVLHArtistsCards.h"
#include "app/UserCards/QVLHArtistsCardsViewModel.h"
#include "app/UserCards/QVLHFansInArtistsCardsViewModel.h"
#include "app/Room/Models/RoomUserObject.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "tests/room/RoomActionsTesting.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using room_actions_testing::control;
using room_actions_testing::state;
using room_actions_testing::standInCoins;
using room_actions_testing::Outcome;
using Manager = LiveHouseRequestManager;
using testing_support::runUntil;

constexpr const char* kApiLiveHouse = "30001";

std::string apiArgumentName(const base::Error& error) {
    auto name = error.userInfo ? error.userInfo->objectForKeyAs<base::String>(kQVErrorArgumentNameKey) : nullptr;
    return name ? name->utf8() : std::string();
}

// Whether the stand-in recorded an action on `path` with duration `t`.
bool apiRecorded(const base::ObjectPtr& state, std::string_view path, std::int64_t t) {
    auto actions = qv_objectForKey<base::Array>(ModelValueDictionary(state), "actions");
    if (!actions) return false;
    for (const auto& action : actions->objects()) {
        ModelValueDictionary d(action);
        auto recorded = stringForKey(d, "action");
        if (recorded && recorded->utf8().ends_with(path) && longLongForKey(d, "t", -1) == t) return true;
    }
    return false;
}

// Every log line of the process, at every level, into a string.
class RoomApiCapturedLog {
public:
    RoomApiCapturedLog() : previous_(spdlog::default_logger()) {
        auto logger = std::make_shared<spdlog::logger>("captured", std::make_shared<spdlog::sinks::ostream_sink_mt>(stream_));
        logger->set_level(spdlog::level::trace);
        spdlog::set_default_logger(logger);
    }
    ~RoomApiCapturedLog() { spdlog::set_default_logger(previous_); }
    std::string text() {
        spdlog::default_logger()->flush();
        return stream_.str();
    }

private:
    std::ostringstream stream_;
    std::shared_ptr<spdlog::logger> previous_;
};

class RoomApiRequests : public room_actions_testing::StandInRoomTest {
protected:
    // Waits for a request that calls exactly one of its blocks.
    template <class Start>
    Outcome wait(Start start) {
        return run([&](auto done, auto failed) {
            start(std::move(done), std::move(failed));
            return true;
        });
    }

    std::shared_ptr<RoomUserStatusObject> status(const std::string& uid, const std::string& rid) {
        std::shared_ptr<RoomUserStatusObject> result;
        wait([&](auto done, auto failed) {
            Manager::getUserStatus(uid, rid, [&result, done](const std::shared_ptr<RoomUserStatusObject>& s) { result = s, done(); },
                                   failed);
        });
        return result;
    }
};

TEST_F(RoomApiRequests, AdministrationFollowsTheCallersRightsInTheRoom) {
    using Send = std::function<void(Manager::Done, Manager::Failed)>;
    struct Case {
        const char* caller;
        const char* name;
        Send send;
        std::string message;  // "" for accepted
    } cases[] = {
        {"10211", "level-1 kicks the anchor",
         [](auto d, auto f) { Manager::sendUserKickout("10201", kApiLiveHouse, 3600, d, f); }, "不能对主播进行操作"},
        {"10211", "level-1 appoints", [](auto d, auto f) { Manager::sendUserBecomeAdmin("10231", kApiLiveHouse, d, f); },
         "没有权限"},
        {"10231", "a viewer silences", [](auto d, auto f) { Manager::sendUserBanSpeak("10232", kApiLiveHouse, 60, d, f); },
         "没有权限"},
        {"10211", "level-1 silences", [](auto d, auto f) { Manager::sendUserBanSpeak("10232", kApiLiveHouse, 600.9, d, f); },
         ""},
        {"10201", "the anchor appoints", [](auto d, auto f) { Manager::sendUserBecomeLv2Admin("10231", kApiLiveHouse, d, f); },
         ""},
        {"10201", "the anchor kicks site-wide",
         [](auto d, auto f) { Manager::sendUserKickoutGlobal("10232", kApiLiveHouse, d, f); }, "没有权限"},
        {"10221", "the super administrator kicks site-wide",
         [](auto d, auto f) { Manager::sendUserKickoutGlobal("10232", kApiLiveHouse, d, f); }, ""},
        {"10221", "the super administrator kicks for a month",
         [](auto d, auto f) { Manager::sendUserKickout("10212", kApiLiveHouse, 2592000, d, f); }, ""},
    };
    for (const auto& c : cases) {
        session_->signInAs(c.caller);
        Outcome outcome = wait(c.send);
        EXPECT_EQ(outcome.succeeded, c.message.empty()) << c.name;
        EXPECT_EQ(outcome.message(), c.message) << c.name;
    }
    auto silenced = status("10232", kApiLiveHouse);
    ASSERT_TRUE(silenced);
    EXPECT_TRUE(silenced->isBan);
    EXPECT_TRUE(silenced->isKickoutGlobal);
    auto appointed = status("10231", kApiLiveHouse);
    ASSERT_TRUE(appointed);
    EXPECT_TRUE(appointed->isAdmin && appointed->isLv2Admin);
    auto kicked = status("10212", kApiLiveHouse);
    ASSERT_TRUE(kicked);
    EXPECT_TRUE(kicked->isKickout);
    // Durations travel as whole seconds.
    auto recorded = state(*session_, "10232", kApiLiveHouse);
    EXPECT_TRUE(apiRecorded(recorded, "v1/room/ban_speak", 600));
    EXPECT_TRUE(apiRecorded(recorded, "v1/room/kick_out", 2592000));
}

TEST_F(RoomApiRequests, FollowingFromARoomChecksItsArgumentsFirst) {
    int calls = 0;
    std::optional<base::Error> error;
    Manager::sendFollowV2RequestWithUserID("", "", [&](const base::ObjectPtr&) { ++calls; },
                                           [&](const base::Error& e) { ++calls, error = e; });
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(error);
    EXPECT_EQ(apiArgumentName(*error), "roomID");
}

TEST_F(RoomApiRequests, VotesLeaveOutClosedOnesAndCountAFreeVoteOnce) {
    session_->signInAs("10231");
    control(*session_, "balance?uid=10231&coins=100");
    std::vector<std::shared_ptr<VoteInfoObject>> votes;
    ASSERT_TRUE(wait([&](auto done, auto failed) {
                    Manager::sendGetVoteList(kApiLiveHouse, [&votes, done](const auto& v) { votes = v, done(); }, failed);
                }).succeeded);
    std::vector<std::int64_t> ids;
    for (const auto& vote : votes) ids.push_back(vote->voteId);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{501, 502, 504}));
    ASSERT_EQ(votes.size(), 3u);
    EXPECT_TRUE(votes[0]->isFree);
    EXPECT_FALSE(votes[1]->isFree);
    EXPECT_EQ(votes[1]->price, 10);

    std::vector<std::shared_ptr<VoteOptionsInfoObject>> options;
    wait([&](auto done, auto failed) {
        Manager::sendGetVoteOptions(501, [&options, done](const auto& o) { options = o, done(); }, failed);
    });
    ASSERT_EQ(options.size(), 2u);
    for (const auto& option : options) EXPECT_EQ(option->totalNum, 4);
    EXPECT_EQ(options[0]->name->utf8(), "晴天");

    struct Case {
        std::int64_t option;
        std::int64_t quantity;
        std::string message;
        std::int64_t coinsAfter;
    } cases[] = {
        {5011, 1, "", 100}, {5011, 1, "您已经投过票了", 100}, {5021, 3, "", 70}, {5022, 8, "余额不足", 70},
    };
    for (const auto& c : cases) {
        Outcome outcome = wait([&](auto done, auto failed) { Manager::sendVote(kApiLiveHouse, c.option, c.quantity, done, failed); });
        EXPECT_EQ(outcome.message(), c.message) << c.option;
        EXPECT_EQ(standInCoins(*session_, "10231"), c.coinsAfter) << c.option;
    }
}

TEST_F(RoomApiRequests, GuardianAndPresenceBuysCheckTheBalance) {
    session_->signInAs("10231");
    control(*session_, "balance?uid=10231&coins=6000");
    base::ObjectPtr reply;
    ASSERT_TRUE(wait([&](auto done, auto failed) {
                    Manager::v2BuyPatronsaintWithAnchorID("10201", 12, [&reply, done](const base::ObjectPtr& r) { reply = r, done(); },
                                                          failed);
                }).succeeded);
    EXPECT_EQ(longLongForKey(ModelValueDictionary(reply), "months", 0), 12);
    EXPECT_EQ(standInCoins(*session_, "10231"), 1000);
    EXPECT_EQ(wait([&](auto d, auto f) { Manager::sendPending(kApiLiveHouse, d, f); }).message(), "");
    EXPECT_EQ(standInCoins(*session_, "10231"), 0);
    EXPECT_EQ(wait([&](auto d, auto f) { Manager::sendBuyPatron("10201", d, f); }).message(), "余额不足");
}

TEST_F(RoomApiRequests, RankingPathsTakeOnlyDecimalIds) {
    struct Case {
        std::string roomId;
        bool fails;
        std::size_t entries;
    } cases[] = {{"20001", false, 3}, {"99999", false, 0}, {"12a", true, 0}, {"../x", true, 0}, {"", true, 0}};
    for (const auto& c : cases) {
        int calls = 0;
        std::optional<base::Error> error;
        Manager::RankList ranks;
        Manager::sendGetScreenRanking(c.roomId, [&](const Manager::RankList& r) { ++calls, ranks = r; },
                                      [&](const base::Error& e) { ++calls, error = e; });
        if (c.fails) {
            // At once, without a request.
            EXPECT_EQ(calls, 1) << c.roomId;
            ASSERT_TRUE(error) << c.roomId;
            EXPECT_EQ(error->code, 1);
            EXPECT_EQ(apiArgumentName(*error), "roomID");
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return calls > 0; }));
        EXPECT_FALSE(error) << c.roomId;
        EXPECT_EQ(ranks.size(), c.entries) << c.roomId;
    }
}

TEST_F(RoomApiRequests, ArtistsCardsComeInReplyOrderWithTheOperatingUsersRights) {
    struct Case {
        const char* caller;
        std::uint64_t rights;  // of the operating user as the room reported it
        bool keepUser;
    } cases[] = {{"10221", 15, true}, {"10231", 0, true}, {"10221", 15, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caller);
        session_->signInAs(c.caller);
        auto user = std::make_shared<RoomUserObject>();
        user->rights = c.rights;
        std::optional<Manager::ArtistsCardList> cards;
        Manager::requestArtistsListWithRoomID(
            kApiLiveHouse, user, [&](const Manager::ArtistsCardList& list) { cards = list; },
            [&](const base::Error& e) { ADD_FAILURE() << titleForError(e); });
        // Dropped before the reply: the cards are given no operating user.
        if (!c.keepUser) user.reset();
        ASSERT_TRUE(runUntil([&] { return cards.has_value(); }));
        ASSERT_EQ(cards->size(), 3u);
        const char* ids[] = {"10201", "10202", "10203"};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& card = (*cards)[i];
            EXPECT_EQ(card->artistsCards()->ID()->utf8(), ids[i]);
            EXPECT_EQ(card->artistsCards()->roomID->utf8(), kApiLiveHouse);
            // The room's owner can never be managed; the others by any right.
            bool manageable = i > 0 && (!c.keepUser || c.rights != 0);
            EXPECT_EQ(card->isAdmins(), manageable) << i;
            // Top fans 3, 2 and 1, padded to five rows.
            ASSERT_EQ(card->fansViewModels().size(), 5u);
            EXPECT_NE(card->fansViewModels()[2 - i]->model(), nullptr);
            EXPECT_EQ(card->fansViewModels()[3]->nickname(), "虚位以待");
        }
        EXPECT_EQ((*cards)[1]->harvestText(), "本场收获24,690星币");
        EXPECT_EQ((*cards)[0]->fansViewModels()[0]->coinsText(), "3,000星币");
    }
}

TEST_F(RoomApiRequests, AnEmptyArtistsListFailsWithNoData) {
    session_->signInAs("10231");
    int calls = 0;
    std::optional<base::Error> error;
    Manager::requestArtistsListWithRoomID(
        "20001", nullptr, [&](const Manager::ArtistsCardList&) { ++calls; },
        [&](const base::Error& e) { ++calls, error = e; });
    ASSERT_TRUE(runUntil([&] { return calls > 0; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(codeForError(*error), "-1");
    EXPECT_EQ(titleForError(*error), "没有获取到数据");
    EXPECT_EQ(calls, 1);
}

TEST_F(RoomApiRequests, ShowEndStatisticsPickTheirPathByRoomType) {
    struct Case {
        std::string roomId;
        std::int64_t type;
        std::int64_t expectType;  // -1: refused at once
    } cases[] = {{"20003", 8, 8}, {"20001", 0, 0}, {"20001", 3, -1}, {"x1", 0, -1}};
    for (const auto& c : cases) {
        int calls = 0;
        base::ObjectPtr data;
        std::optional<base::Error> error;
        Manager::sendGetRoomStateInfo(c.roomId, c.type, [&](const base::ObjectPtr& d) { ++calls, data = d; },
                                      [&](const base::Error& e) { ++calls, error = e; });
        if (c.expectType < 0) {
            EXPECT_EQ(calls, 1);
            EXPECT_TRUE(error);
            continue;
        }
        ASSERT_TRUE(runUntil([&] { return calls > 0; }));
        ASSERT_FALSE(error) << error->description();
        EXPECT_EQ(longLongForKey(ModelValueDictionary(data), "type", -1), c.expectType);
    }
}

TEST_F(RoomApiRequests, ActivitiesAreFetchedBySignAndKeptOnC304) {
    auto& defaults = base::UserDefaults::standard();
    defaults.removeObjectForKey(kActivitySignKey);
    control(*session_, "activity?sign=act-1");
    ASSERT_TRUE(wait([&](auto d, auto f) { Manager::sendGetActivitys(d, f); }).succeeded);
    ASSERT_TRUE(defaults.stringForKey(kActivitySignKey));
    EXPECT_EQ(defaults.stringForKey(kActivitySignKey)->utf8(), "act-1");
    auto stored = QVActivityManager::getPlistDictionary();
    ASSERT_TRUE(stored);
    auto list = stored->objectForKeyAs<base::Array>(QVActivityManager::kActivityListKey);
    ASSERT_TRUE(list);
    const std::size_t seeded = list->count();
    EXPECT_GE(seeded, 1u);
    // The same sign: "C304", a success that stores nothing.
    ASSERT_TRUE(wait([&](auto d, auto f) { Manager::sendGetActivitys(d, f); }).succeeded);
    EXPECT_EQ(defaults.stringForKey(kActivitySignKey)->utf8(), "act-1");
    // The first request after installation sent "-1", the next the stored sign.
    auto signs = qv_objectForKey<base::Array>(ModelValueDictionary(state(*session_, "10231")), "activitySigns");
    ASSERT_TRUE(signs);
    ASSERT_EQ(signs->count(), 2u);
    EXPECT_EQ(base::as<base::String>(signs->objectAtIndex(0))->utf8(), "-1");
    EXPECT_EQ(base::as<base::String>(signs->objectAtIndex(1))->utf8(), "act-1");
    // An empty list from the server keeps the stored one.
    QVActivityManager::writeFile(base::Array::make());
    EXPECT_EQ(QVActivityManager::getPlistDictionary()->objectForKeyAs<base::Array>("Activity_key")->count(), seeded);
    // A new sign with no items: the sign is stored, the activities stay.
    control(*session_, "activity?sign=act-2&empty=1");
    ASSERT_TRUE(wait([&](auto d, auto f) { Manager::sendGetActivitys(d, f); }).succeeded);
    EXPECT_EQ(defaults.stringForKey(kActivitySignKey)->utf8(), "act-2");
    EXPECT_EQ(QVActivityManager::getPlistDictionary()->objectForKeyAs<base::Array>("Activity_key")->count(), seeded);
    control(*session_, "activity?sign=act-1&empty=0");
}

TEST_F(RoomApiRequests, APacketsLeftCountArrivesAsANumberFromTextOrNumberButNotFromAList) {
    session_->signInAs("10231");
    auto useOne = [&] {
        base::ObjectPtr left;
        EXPECT_TRUE(wait([&](auto done, auto failed) {
                        Manager::sendPack(std::string("5"), std::string("10201"), kApiLiveHouse, 1,
                                          [&left, done](const base::ObjectPtr& l) { left = l, done(); }, failed);
                    }).succeeded);
        return left;
    };
    control(*session_, "pack?leftAs=text&uid=10231&gid=5&count=12");
    auto fromText = base::as<base::Number>(useOne());
    control(*session_, "pack?leftAs=number");
    auto fromNumber = base::as<base::Number>(useOne());
    ASSERT_TRUE(fromText && fromNumber);
    EXPECT_EQ(fromNumber->longLongValue(), fromText->longLongValue() - 1);
    control(*session_, "pack?leftAs=list");
    EXPECT_EQ(useOne(), nullptr);
    control(*session_, "pack?leftAs=text&uid=10231&gid=5&count=12");  // as seeded
}

TEST_F(RoomApiRequests, ItemsStarsAndImpressions) {
    session_->signInAs("10231");
    base::ObjectPtr left;
    ASSERT_TRUE(wait([&](auto done, auto failed) {
                    Manager::sendPack(std::string("5"), std::string("10201"), kApiLiveHouse, 2,
                                      [&left, done](const base::ObjectPtr& l) { left = l, done(); }, failed);
                }).succeeded);
    auto number = base::as<base::Number>(left);
    ASSERT_TRUE(number);  // the server's text "10" arrives as a number
    EXPECT_EQ(number->longLongValue(), 10);
    int calls = 0;
    Manager::sendPack(std::string("5"), std::nullopt, kApiLiveHouse, 1, [&](const base::ObjectPtr&) { ++calls; },
                      [&](const base::Error&) { ++calls; });
    runUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 0);

    control(*session_, "stars?uid=10231&stars=8&notReady=1");
    std::vector<std::int64_t> avail;
    for (int i = 0; i < 2; ++i) {
        wait([&](auto done, auto failed) {
            Manager::getStar([&avail, done](const std::shared_ptr<StarInfoObject>& s) { avail.push_back(s->starAvail), done(); },
                             failed);
        });
    }
    EXPECT_EQ(avail, (std::vector<std::int64_t>{-1, 8}));
    base::ObjectPtr leftStars;
    wait([&](auto done, auto failed) {
        Manager::sendStar(kApiLiveHouse, [&leftStars, done](const base::ObjectPtr& l) { leftStars = l, done(); }, failed);
    });
    ASSERT_TRUE(base::as<base::Number>(leftStars));
    EXPECT_EQ(base::as<base::Number>(leftStars)->longLongValue(), 7);

    std::shared_ptr<QVImpressionObject> impression;
    wait([&](auto done, auto failed) {
        Manager::sendGetImpression("10201", [&impression, done](const auto& i) { impression = i, done(); }, failed);
    });
    ASSERT_TRUE(impression && impression->needed);
    ASSERT_EQ(impression->impressionArray.size(), 3u);
    EXPECT_EQ(impression->impressionArray[1]->impressionId->utf8(), "2");
    EXPECT_TRUE(wait([&](auto d, auto f) { Manager::sendUserImpression("2", "10201", d, f); }).succeeded);

    // A line over HTTP: the server's refusal is logged, then goes to the failure block.
    std::string longLine(102, 'x');
    RoomApiCapturedLog log;
    std::string loggedBeforeFailure;
    EXPECT_EQ(wait([&](auto d, auto f) {
                  Manager::sendChatMessage("20001", longLine, d, [&log, &loggedBeforeFailure, f](const base::Error& e) {
                      loggedBeforeFailure = log.text();
                      f(e);
                  });
              }).message(),
              "留言不能超过50个字");
    EXPECT_NE(loggedBeforeFailure.find("sendMessage error: 留言不能超过50个字"), std::string::npos) << loggedBeforeFailure;
}

} // namespace
