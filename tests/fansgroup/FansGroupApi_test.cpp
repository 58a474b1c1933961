// The fans-group API against the stand-in: what each operation sends (path
// and parameters as text, read back from the stand-in's records), what its
// completion is handed, the preconditions that send nothing, and server codes
// and broken replies reaching `failed`.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGPromptInfo.h"
#include "app/FansGroup/Feed/QVFGSinglePicItemPage.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/net/HttpExchange.h"
#include "platform/net/IoThread.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

using namespace std::chrono_literals;
using Api = QVFansGroupRequestManager;
using Params = std::map<std::string, std::string>;

// What came back to one operation.
struct Outcome {
    bool completed = false;
    std::optional<base::Error> error;
    bool done() const { return completed || error.has_value(); }
};

std::string text(const base::ObjectPtr& value) { return value ? base::describe(value) : std::string("<null>"); }

std::string errorField(const base::Error& error, std::string_view key) {
    auto value = error.userInfo ? error.userInfo->objectForKey(key) : nullptr;
    return text(value);
}

class FansGroupApiStandIn : public ::testing::Test {
protected:
    // A stand-in of its own per test: the writes of one leave the next untouched.
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
    }
    void TearDown() override {
        session_.reset();
        standIn_.reset();
    }

    base::ObjectPtr hook(const std::string& path, std::uint32_t type = kQVRequestTypeGet) const {
        return session_->hook(path, type);
    }

    // A JSON body to a test hook (the request layer sends forms).
    void postJson(const std::string& path, const std::string& json) const {
        static auto io = net::IoThread::create("fansgroup-test-http");
        net::HttpExchangeRequest request;
        request.method = "POST";
        request.host = "127.0.0.1";
        request.port = static_cast<std::uint16_t>(standIn_->port());
        request.target = "/" + path;
        request.body = json;
        request.headers.emplace_back("Content-Type", "application/json");
        request.timeout = std::chrono::seconds(20);
        std::promise<int> reply;
        auto future = reply.get_future();
        auto running = net::HttpExchange::start(io, std::move(request), [&reply](net::HttpExchangeResponse response) {
            reply.set_value(response.error ? -1 : response.status);
        });
        EXPECT_EQ(future.get(), 200) << path << " " << json;
    }

    void signInAs(std::string_view userId) const { session_->signInAs(userId); }

    // The fans-group requests the stand-in took, in order.
    std::vector<std::shared_ptr<base::Dictionary>> requests() const {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto data = base::as<base::Dictionary>(hook("__test/fw/requests"));
        auto list = data ? data->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            if (auto entry = base::as<base::Dictionary>(list->objectAtIndex(i))) out.push_back(entry);
        }
        return out;
    }

    // The parameters of a recorded request as text, without the request
    // layer's own ("v", "cl").
    static Params paramsOf(const base::Dictionary& entry) {
        Params out;
        if (auto params = entry.objectForKeyAs<base::Dictionary>("params")) {
            params->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
                auto name = base::describe(key);
                if (name != "v" && name != "cl") out[name] = text(value);
            });
        }
        return out;
    }

    // Callbacks that note what came back.
    template <typename T>
    static std::function<void(const T&)> noting(Outcome& outcome) {
        return [&outcome](const T&) { outcome.completed = true; };
    }
    static Api::Failed failing(Outcome& outcome) {
        return [&outcome](const base::Error& error) { outcome.error = error; };
    }

    static bool waitFor(const Outcome& outcome) {
        return testing_support::runUntil([&] { return outcome.done(); }, 20s);
    }

    // The first page of 10201's wall as raw data.
    std::shared_ptr<base::Dictionary> firstPage() const {
        base::ObjectPtr page;
        Outcome outcome;
        Api::getPersonalPage("10201", std::nullopt, 1,
                             [&](const base::ObjectPtr& data) {
                                 page = data;
                                 outcome.completed = true;
                             },
                             failing(outcome));
        EXPECT_TRUE(waitFor(outcome));
        return base::as<base::Dictionary>(page);
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
};

// The photo posts of a page, in order.
std::vector<std::shared_ptr<base::Dictionary>> photoPosts(const std::shared_ptr<base::Dictionary>& page) {
    std::vector<std::shared_ptr<base::Dictionary>> out;
    auto items = page ? page->objectForKeyAs<base::Array>("items") : nullptr;
    for (std::size_t i = 0; items && i < items->count(); ++i) {
        auto item = base::as<base::Dictionary>(items->objectAtIndex(i));
        if (item && longLongForKey(*item, "type") == 1) out.push_back(item);
    }
    return out;
}

std::shared_ptr<base::Dictionary> firstPost(const std::shared_ptr<base::Dictionary>& page) {
    auto posts = photoPosts(page);
    return posts.empty() ? nullptr : posts.front();
}

std::string field(const std::shared_ptr<base::Dictionary>& dic, std::string_view key) {
    return dic ? text(dic->objectForKey(key)) : std::string("<null>");
}

TEST_F(FansGroupApiStandIn, EachOperationSendsItsPathAndParametersAsText) {
    signInAs("10201");
    auto posts = photoPosts(firstPage());
    ASSERT_GE(posts.size(), 2u);
    auto post = posts.front();
    const auto fid = field(post, "fid");
    const auto bid = field(post, "bid");
    const auto otherBid = field(posts.back(), "bid");
    auto comments = post->objectForKeyAs<base::Array>("cs");
    auto sponsors = post->objectForKeyAs<base::Array>("sps");
    ASSERT_TRUE(comments && comments->count() > 0 && sponsors && sponsors->count() > 1);
    const auto commentId = field(base::as<base::Dictionary>(comments->objectAtIndex(0)), "id");
    const auto rewardId = field(base::as<base::Dictionary>(sponsors->objectAtIndex(1)), "id");

    struct Case {
        const char* name;
        std::function<Api::Request(Outcome&)> send;
        const char* method;
        const char* path;
        Params params;
    };
    using Data = base::ObjectPtr;
    using Message = std::optional<std::string>;
    const std::vector<Case> cases = {
        {"enter", [](Outcome& o) { return Api::getEnterInfo("10201", noting<std::shared_ptr<QVFGEnterInfo>>(o), failing(o)); },
         "GET", "v1/fw/enter", {{"aid", "10201"}}},
        {"roles", [](Outcome& o) { return Api::getUserRole("10201", noting<std::shared_ptr<QVFGEnterInfo>>(o), failing(o)); },
         "GET", "v1/fw/roles", {{"aid", "10201"}}},
        {"prompt", [](Outcome& o) {
             return Api::getPromptInfoWithAnchorId("10201", noting<std::shared_ptr<QVFGPromptInfo>>(o), failing(o));
         },
         "GET", "v1/fw/prompt_info", {{"aid", "10201"}}},
        {"feed v1", [](Outcome& o) { return Api::getFeedList("10201", std::nullopt, 1, noting<Data>(o), failing(o)); },
         "GET", "v1/fw/fds", {{"aid", "10201"}, {"lid", "-1"}, {"pageNo", "1"}}},
        {"feed v2", [&](Outcome& o) { return Api::getFeedList2_4("10201", fid, 2, noting<Data>(o), failing(o)); },
         "GET", "v2/fw/fds", {{"aid", "10201"}, {"lid", fid}, {"pageNo", "2"}}},
        {"personal page", [](Outcome& o) { return Api::getPersonalPage("10201", std::nullopt, 1, noting<Data>(o), failing(o)); },
         "GET", "v3/fw/fds", {{"aid", "10201"}, {"lid", "-1"}, {"pageNo", "1"}}},
        {"pictures", [](Outcome& o) {
             return Api::getFeedPicList("10201", std::nullopt, noting<std::shared_ptr<QVFGSinglePicItemPage>>(o), failing(o));
         },
         "GET", "v1/fw/fpics", {{"aid", "10201"}, {"lid", "-1"}}},
        {"detail without id", [](Outcome& o) {
             return Api::getFeedDetail(std::nullopt, 1, noting<std::shared_ptr<QVFGFeedItem>>(o), failing(o));
         },
         "GET", "v1/fw/feed_detail", {{"eid", ""}, {"etype", "1"}}},
        {"detail", [&](Outcome& o) { return Api::getFeedDetail(fid, 4, noting<std::shared_ptr<QVFGFeedItem>>(o), failing(o)); },
         "GET", "v1/fw/feed_detail", {{"eid", fid}, {"etype", "4"}}},
        {"like", [&](Outcome& o) { return Api::doLikeWithAnchorId("10201", bid, 1, noting<Data>(o), failing(o)); },
         "POST", "v1/fw/pub_like", {{"aid", "10201"}, {"bid", bid}, {"type", "1"}}},
        {"comment, empty toUser", [&](Outcome& o) {
             return Api::doCommentWithAnchorId("10201", bid, 1, "好听", "", noting<Data>(o), failing(o));
         },
         "POST", "v1/fw/pub_com", {{"aid", "10201"}, {"bid", bid}, {"type", "1"}, {"content", "好听"}}},
        {"reply", [&](Outcome& o) {
             return Api::doCommentWithAnchorId("10201", bid, 4, "谢谢", "10232", noting<Data>(o), failing(o));
         },
         "POST", "v1/fw/pub_com", {{"aid", "10201"}, {"bid", bid}, {"type", "4"}, {"content", "谢谢"}, {"toUser", "10232"}}},
        {"reward", [&](Outcome& o) { return Api::doRewardToFeed(fid, 3, noting<Message>(o), failing(o)); },
         "POST", "v1/sponsor", {{"fid", fid}, {"q", "3"}}},
        {"thanks", [&](Outcome& o) { return Api::doThanksToReward(rewardId, fid, 2, noting<Message>(o), failing(o)); },
         "POST", "v1/fw/sponsor_back", {{"srid", rewardId}, {"code", "2"}, {"fid", fid}}},
        {"price", [](Outcome& o) { return Api::getRewardPriceWithCompletion(noting<std::optional<std::int64_t>>(o), failing(o)); },
         "GET", "v1/sponsor/pr", {}},
        {"check-in v1", [](Outcome& o) { return Api::doCheckin("10201", noting<std::shared_ptr<QVFGFeedItem>>(o), failing(o)); },
         "POST", "v1/fw/check_in", {{"aid", "10201"}}},
        {"check-in", [](Outcome& o) { return Api::checkinWithPodcastID_V2("10201", noting<Data>(o), failing(o)); },
         "POST", "v2/fw/check_in", {{"aid", "10201"}}},
        {"calendar, limit 7", [](Outcome& o) { return Api::checkinDataWithPodcastID_V1("10201", 7, noting<Data>(o), failing(o)); },
         "GET", "v1/fw/check_in/all", {{"aid", "10201"}}},
        {"calendar, limit 30", [](Outcome& o) { return Api::checkinDataWithPodcastID_V1("10201", 30, noting<Data>(o), failing(o)); },
         "GET", "v1/fw/check_in/all", {{"aid", "10201"}}},
        {"mood", [](Outcome& o) { return Api::sendMood("开心 & 好", "10201", "3", noting<Data>(o), failing(o)); },
         "POST", "v1/fw/send/mood", {{"aid", "10201"}, {"moodId", "3"}, {"content", "开心 & 好"}}},
        {"delete comment", [&](Outcome& o) { return Api::deleteCommentWithId(commentId, "10201", noting<Data>(o), failing(o)); },
         "POST", "v1/fw/del_c", {{"comId", commentId}, {"aid", "10201"}}},
        {"kick out a day", [](Outcome& o) { return Api::kickoutUser("10232", "10201", 86400, noting<Data>(o), failing(o)); },
         "POST", "v1/fw/kick_out", {{"tid", "10232"}, {"aid", "10201"}, {"t", "86400"}}},
        {"kick out an hour", [](Outcome& o) { return Api::kickoutUser("10231", "10201", 3600.0, noting<Data>(o), failing(o)); },
         "POST", "v1/fw/kick_out", {{"tid", "10231"}, {"aid", "10201"}, {"t", "3600"}}},
        {"delete post", [&](Outcome& o) { return Api::deleteFeedWithBid(otherBid, 1, noting<Data>(o), failing(o)); },
         "POST", "v1/fw/del_f", {{"bid", otherBid}, {"type", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = requests().size();
        Outcome outcome;
        auto request = c.send(outcome);
        EXPECT_TRUE(request);
        ASSERT_TRUE(waitFor(outcome));
        auto taken = requests();
        ASSERT_EQ(taken.size(), before + 1);
        EXPECT_EQ(field(taken.back(), "method"), c.method);
        EXPECT_EQ(field(taken.back(), "path"), c.path);
        EXPECT_EQ(paramsOf(*taken.back()), c.params);
    }
}

TEST_F(FansGroupApiStandIn, AFailingPreconditionReturnsNullAndSendsNothing) {
    signInAs("10201");
    struct Case {
        const char* name;
        std::function<Api::Request(Outcome&)> send;
    };
    using Data = base::ObjectPtr;
    using Message = std::optional<std::string>;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"kick-out of 0 s", [](Outcome& o) { return Api::kickoutUser("10232", "10201", 0, noting<Data>(o), failing(o)); }},
        {"kick-out of -60 s", [](Outcome& o) { return Api::kickoutUser("10232", "10201", -60, noting<Data>(o), failing(o)); }},
        {"kick-out of NaN", [&](Outcome& o) { return Api::kickoutUser("10232", "10201", nan, noting<Data>(o), failing(o)); }},
        {"kick-out of nobody", [](Outcome& o) { return Api::kickoutUser(std::nullopt, "10201", 3600, noting<Data>(o), failing(o)); }},
        {"comment of nil text", [](Outcome& o) {
             return Api::doCommentWithAnchorId("10201", "1", 1, std::nullopt, "10232", noting<Data>(o), failing(o));
         }},
        {"comment without anchor", [](Outcome& o) {
             return Api::doCommentWithAnchorId(std::nullopt, "1", 1, "hi", std::nullopt, noting<Data>(o), failing(o));
         }},
        {"like without bid", [](Outcome& o) { return Api::doLikeWithAnchorId("10201", std::nullopt, 1, noting<Data>(o), failing(o)); }},
        {"delete post without bid", [](Outcome& o) { return Api::deleteFeedWithBid(std::nullopt, 1, noting<Data>(o), failing(o)); }},
        {"delete comment without anchor", [](Outcome& o) {
             return Api::deleteCommentWithId("5", std::nullopt, noting<Data>(o), failing(o));
         }},
        {"reward without feed", [](Outcome& o) { return Api::doRewardToFeed(std::nullopt, 1, noting<Message>(o), failing(o)); }},
        {"thanks without sponsorship", [](Outcome& o) {
             return Api::doThanksToReward(std::nullopt, "1", 1, noting<Message>(o), failing(o));
         }},
        {"check-in without anchor", [](Outcome& o) {
             return Api::doCheckin(std::nullopt, noting<std::shared_ptr<QVFGFeedItem>>(o), failing(o));
         }},
        {"prompt without anchor", [](Outcome& o) {
             return Api::getPromptInfoWithAnchorId(std::nullopt, noting<std::shared_ptr<QVFGPromptInfo>>(o), failing(o));
         }},
    };
    const auto before = requests().size();
    std::vector<Outcome> outcomes(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(cases[i].send(outcomes[i])) << cases[i].name;
    }
    // One request that is sent, after them: once it is answered, anything the
    // others had sent would have been taken before it.
    Outcome marker;
    Api::getRewardPriceWithCompletion(noting<std::optional<std::int64_t>>(marker), failing(marker));
    ASSERT_TRUE(waitFor(marker));
    auto taken = requests();
    ASSERT_EQ(taken.size(), before + 1);
    EXPECT_EQ(field(taken.back(), "path"), "v1/sponsor/pr");
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(outcomes[i].done()) << cases[i].name;
}

TEST_F(FansGroupApiStandIn, CompletionsReceiveTheConvertedReply) {
    postJson("__test/account/follow?userId=10231&targetUser=10201", "{}");
    signInAs("10231");
    auto post = firstPost(firstPage());
    ASSERT_TRUE(post);
    const auto fid = field(post, "fid");

    // The sponsorship hands over the server's message, not the data.
    std::optional<std::string> message;
    Outcome rewarded;
    Api::doRewardToFeed(fid, 2,
                        [&](const std::optional<std::string>& m) {
                            message = m;
                            rewarded.completed = true;
                        },
                        failing(rewarded));
    ASSERT_TRUE(waitFor(rewarded));
    ASSERT_TRUE(rewarded.completed) << (rewarded.error ? rewarded.error->description() : "");
    EXPECT_EQ(message, "感谢你的赞助");

    std::shared_ptr<QVFGEnterInfo> role;
    Outcome roleOutcome;
    Api::getUserRole("10201",
                     [&](const std::shared_ptr<QVFGEnterInfo>& info) {
                         role = info;
                         roleOutcome.completed = true;
                     },
                     failing(roleOutcome));
    ASSERT_TRUE(waitFor(roleOutcome));
    ASSERT_TRUE(role);
    EXPECT_EQ(role->anchorId, "10201");
    EXPECT_EQ(role->role, QVFGEnterInfo::kRoleFan);
    EXPECT_EQ(role->allow, 0x03u);
    EXPECT_FALSE(role->nickName);

    // Data of another shape: the role and the price are null, never `failed`.
    postJson("__test/fw/reply", R"({"path":"v1/fw/roles","data":[1,2]})");
    postJson("__test/fw/reply", R"({"path":"v1/sponsor/pr","data":"100"})");
    role = std::make_shared<QVFGEnterInfo>();
    Outcome oddRole;
    Api::getUserRole("10201",
                     [&](const std::shared_ptr<QVFGEnterInfo>& info) {
                         role = info;
                         oddRole.completed = true;
                     },
                     failing(oddRole));
    std::optional<std::int64_t> oddPrice = 1;
    Outcome oddPriceOutcome;
    Api::getRewardPriceWithCompletion(
        [&](const std::optional<std::int64_t>& price) {
            oddPrice = price;
            oddPriceOutcome.completed = true;
        },
        failing(oddPriceOutcome));
    ASSERT_TRUE(waitFor(oddRole) && waitFor(oddPriceOutcome));
    EXPECT_TRUE(oddRole.completed);
    EXPECT_FALSE(role);
    EXPECT_TRUE(oddPriceOutcome.completed);
    EXPECT_FALSE(oddPrice);

    std::optional<std::int64_t> price;
    Outcome priced;
    Api::getRewardPriceWithCompletion(
        [&](const std::optional<std::int64_t>& p) {
            price = p;
            priced.completed = true;
        },
        failing(priced));
    ASSERT_TRUE(waitFor(priced));
    EXPECT_EQ(price, 100);

    std::shared_ptr<QVFGSinglePicItemPage> pictures;
    std::shared_ptr<QVFGFeedItem> detail;
    Outcome picturesOutcome;
    Outcome detailOutcome;
    Api::getFeedPicList("10201", std::nullopt,
                        [&](const std::shared_ptr<QVFGSinglePicItemPage>& page) {
                            pictures = page;
                            picturesOutcome.completed = true;
                        },
                        failing(picturesOutcome));
    Api::getFeedDetail(fid, 1,
                       [&](const std::shared_ptr<QVFGFeedItem>& item) {
                           detail = item;
                           detailOutcome.completed = true;
                       },
                       failing(detailOutcome));
    ASSERT_TRUE(waitFor(picturesOutcome) && waitFor(detailOutcome));
    ASSERT_TRUE(pictures && pictures->items);
    EXPECT_EQ(pictures->items->count(), 7u);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->fid ? detail->fid->utf8() : "", fid);
}

TEST_F(FansGroupApiStandIn, ServerCodesReachFailedWithCodeAndMessage) {
    signInAs("10232"); // follows nobody, holds no coins
    auto post = firstPost(firstPage());
    ASSERT_TRUE(post);
    struct Case {
        const char* name;
        std::function<Api::Request(Outcome&)> send;
        const char* code;
        const char* message;
    };
    const auto fid = field(post, "fid");
    const auto bid = field(post, "bid");
    const std::vector<Case> cases = {
        {"comment of a stranger", [&](Outcome& o) {
             return Api::doCommentWithAnchorId("10201", bid, 1, "你好", std::nullopt, noting<base::ObjectPtr>(o), failing(o));
         },
         "FANS_INNEED", "需要先关注才可以与其互动"},
        {"reward without coins", [&](Outcome& o) {
             return Api::doRewardToFeed(fid, 1, noting<std::optional<std::string>>(o), failing(o));
         },
         "COIN_INNEED", "星币不足"},
        {"kick-out without right", [](Outcome& o) {
             return Api::kickoutUser("10231", "10201", 3600, noting<base::ObjectPtr>(o), failing(o));
         },
         "NO_RIGHT", "没有权限"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        ASSERT_TRUE(c.send(outcome));
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_FALSE(outcome.completed);
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(errorField(*outcome.error, "error_code"), c.code);
        EXPECT_EQ(errorField(*outcome.error, "error_msg"), c.message);
    }
}

TEST_F(FansGroupApiStandIn, BrokenFeedRepliesReachFailed) {
    signInAs("10231");
    for (const char* fault : {R"({"path":"v3/fw/fds","mode":"garbage","count":1})",
                              R"({"path":"v3/fw/fds","mode":"truncate","count":1})",
                              R"({"path":"v3/fw/fds","mode":"status","status":502,"count":1})"}) {
        SCOPED_TRACE(fault);
        postJson("__test/fault", fault);
        Outcome outcome;
        ASSERT_TRUE(Api::getPersonalPage("10201", std::nullopt, 1, noting<base::ObjectPtr>(outcome), failing(outcome)));
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_FALSE(outcome.completed);
        EXPECT_TRUE(outcome.error);
    }
    // The fault used up, the same request succeeds.
    Outcome again;
    Api::getPersonalPage("10201", std::nullopt, 1, noting<base::ObjectPtr>(again), failing(again));
    ASSERT_TRUE(waitFor(again));
    EXPECT_TRUE(again.completed);
}

} // namespace
