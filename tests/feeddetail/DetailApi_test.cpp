// The post detail's requests against the stand-in: the pages of likes,
// comments and sponsorships and all comments, what each sends (read back from
// the stand-in's records), the page its completion is handed, the requests
// refused before sending, and broken replies reaching `failed`.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/FansGroup/Detail/QVFGCommentPage.h"
#include "app/FansGroup/Detail/QVFGLikePage.h"
#include "app/FansGroup/Detail/QVFGRewardPage.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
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

constexpr const char* kAnchor = "10001"; // 星光小鹿
constexpr const char* kWang = "10101";   // 看客老王, her follower

// What came back to one request.
struct Reply {
    bool completed = false;
    base::ObjectPtr page;
    std::optional<base::Error> error;
    bool done() const { return completed || error.has_value(); }
};

std::string shown(const base::ObjectPtr& value) { return value ? base::describe(value) : std::string("<null>"); }

// A seeded post as GET __test/fw/seeds names it.
struct Seed {
    std::string fid, bid;
};

class FeedDetailApiStandIn : public ::testing::Test {
protected:
    // A stand-in of its own per test: the writes of one leave the next untouched.
    void SetUp() override {
        standIn_ = std::make_unique<testing_support::StandIn>();
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        session_->signInAs(kWang);
        auto seeds = base::as<base::Dictionary>(session_->hook("__test/fw/seeds"));
        ASSERT_TRUE(seeds);
        for (const char* name : {"A", "B", "D"}) {
            auto seed = seeds->objectForKeyAs<base::Dictionary>(name);
            ASSERT_TRUE(seed) << name;
            seeds_[name] = {shown(seed->objectForKey("fid")), shown(seed->objectForKey("bid"))};
        }
    }
    void TearDown() override {
        session_.reset();
        standIn_.reset();
    }

    // A JSON body to a test hook (the request layer sends forms).
    void postJson(const std::string& path, const std::string& json) const {
        static auto io = net::IoThread::create("feeddetail-test-http");
        net::HttpExchangeRequest request;
        request.method = "POST";
        request.host = "127.0.0.1";
        request.port = static_cast<std::uint16_t>(standIn_->port());
        request.target = "/" + path;
        request.body = json;
        request.headers.emplace_back("Content-Type", "application/json");
        request.timeout = std::chrono::seconds(60);
        std::promise<int> reply;
        auto future = reply.get_future();
        auto running = net::HttpExchange::start(io, std::move(request), [&reply](net::HttpExchangeResponse response) {
            reply.set_value(response.error ? -1 : response.status);
        });
        EXPECT_EQ(future.get(), 200) << path << " " << json;
    }

    // The fans-group requests the stand-in took, in order.
    std::vector<std::shared_ptr<base::Dictionary>> requests() const {
        std::vector<std::shared_ptr<base::Dictionary>> out;
        auto data = base::as<base::Dictionary>(session_->hook("__test/fw/requests"));
        auto list = data ? data->objectForKeyAs<base::Array>("requests") : nullptr;
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            if (auto entry = base::as<base::Dictionary>(list->objectAtIndex(i))) out.push_back(entry);
        }
        return out;
    }

    // A recorded request's path and parameters as text, without the request layer's own ("v", "cl").
    static std::pair<std::string, Params> taken(const base::Dictionary& entry) {
        Params out;
        if (auto params = entry.objectForKeyAs<base::Dictionary>("params")) {
            params->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
                auto name = base::describe(key);
                if (name != "v" && name != "cl") out[name] = shown(value);
            });
        }
        return {shown(entry.objectForKey("path")), out};
    }

    static Api::PageCompletion noting(Reply& reply) {
        return [&reply](const base::ObjectPtr& page) {
            reply.page = page;
            reply.completed = true;
        };
    }
    static std::function<void(const std::shared_ptr<QVFGCommentPage>&)> notingComments(Reply& reply) {
        return [&reply](const std::shared_ptr<QVFGCommentPage>& page) {
            reply.page = page;
            reply.completed = true;
        };
    }
    static Api::Failed failing(Reply& reply) {
        return [&reply](const base::Error& error) { reply.error = error; };
    }
    static bool waitFor(const Reply& reply) { return testing_support::runUntil([&] { return reply.done(); }, 90s); }

    // One page of post A or B as 看客老王 sees it.
    Api::Request page(const base::Class* cls, const Seed& post, std::optional<std::string> lastId, Reply& reply) const {
        return Api::getDetailItemsWithClass(cls, post.bid, 1, kAnchor, lastId, noting(reply), failing(reply));
    }

    std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
    std::map<std::string, Seed> seeds_;
};

// Each page class asks its own path with "bid", "aid", "lid" and "type" as
// text, and the completion receives that class's page of the reply.
TEST_F(FeedDetailApiStandIn, EachPageClassAsksItsPathAndGetsItsPage) {
    const Seed& a = seeds_["A"];
    const Seed& b = seeds_["B"];
    struct Case {
        const char* name;
        const base::Class* cls;
        const Seed* post;
        const char* path;
        std::size_t rows;
        bool hasNext;
    };
    const Case cases[] = {
        {"likes", &QVFGLikePage::classObject(), &a, "v1/fw/scan_likes", 20, true},
        {"comments", &QVFGCommentPage::classObject(), &a, "v1/fw/scan_comments", 20, true},
        {"sponsors", &QVFGRewardPage::classObject(), &b, "v1/fw/scan_sponsor", 6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = requests().size();
        Reply reply;
        ASSERT_TRUE(page(c.cls, *c.post, "-1", reply));
        ASSERT_TRUE(waitFor(reply));
        ASSERT_TRUE(reply.completed) << (reply.error ? reply.error->description() : "");
        ASSERT_TRUE(reply.page);
        EXPECT_EQ(&reply.page->objectClass(), c.cls);
        auto all = requests();
        ASSERT_EQ(all.size(), before + 1);
        EXPECT_EQ(taken(*all.back()), std::make_pair(std::string(c.path),
                                                     Params{{"bid", c.post->bid}, {"aid", kAnchor}, {"lid", "-1"}, {"type", "1"}}));
        std::size_t rows = 0;
        bool hasNext = false;
        if (auto likes = base::as<QVFGLikePage>(reply.page)) {
            rows = likes->likes.size();
            hasNext = likes->hasNext;
        } else if (auto comments = base::as<QVFGCommentPage>(reply.page)) {
            rows = comments->comments.size();
            hasNext = comments->hasNext;
            EXPECT_EQ(comments->commentCount, 45u);
            EXPECT_EQ(shown(comments->bid), a.bid);
        } else if (auto rewards = base::as<QVFGRewardPage>(reply.page)) {
            rows = rewards->rewards.size();
            hasNext = rewards->hasNext;
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(hasNext, c.hasNext);
    }

    // All comments: "fid" alone, the header with every comment.
    const auto before = requests().size();
    Reply all;
    ASSERT_TRUE(Api::getCommentsWithFid(a.fid, notingComments(all), failing(all)));
    ASSERT_TRUE(waitFor(all));
    auto comments = base::as<QVFGCommentPage>(all.page);
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->comments.size(), 45u);
    EXPECT_EQ(shown(comments->fid), a.fid);
    auto list = requests();
    ASSERT_EQ(list.size(), before + 1);
    EXPECT_EQ(taken(*list.back()), std::make_pair(std::string("v1/fw/all_comments"), Params{{"fid", a.fid}}));
}

// Following the last id shown, the comments of post A come whole, once each.
TEST_F(FeedDetailApiStandIn, PagingByTheLastIdShownReachesEveryComment) {
    std::set<std::string> seen;
    std::vector<std::size_t> sizes;
    std::string lastId = "-1";
    for (int guard = 0; guard < 10; ++guard) {
        Reply reply;
        ASSERT_TRUE(page(&QVFGCommentPage::classObject(), seeds_["A"], lastId, reply));
        ASSERT_TRUE(waitFor(reply));
        auto comments = base::as<QVFGCommentPage>(reply.page);
        ASSERT_TRUE(comments);
        sizes.push_back(comments->comments.size());
        for (const auto& comment : comments->comments) seen.insert(shown(comment->cid));
        if (!comments->hasNext) break;
        ASSERT_FALSE(comments->comments.empty());
        lastId = shown(comments->comments.back()->cid);
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{20, 20, 5}));
    EXPECT_EQ(seen.size(), 45u);
}

// Without a class of the three, a business id, an anchor id or a last id
// nothing is sent, no block runs and the caller gets no request.
TEST_F(FeedDetailApiStandIn, ARefusedRequestSendsNothing) {
    const std::string bid = seeds_["A"].bid;
    struct Case {
        const char* name;
        std::function<Api::Request(Reply&)> send;
    };
    const std::vector<Case> cases = {
        {"no class", [&](Reply& r) { return Api::getDetailItemsWithClass(nullptr, bid, 1, kAnchor, "-1", noting(r), failing(r)); }},
        {"another class", [&](Reply& r) {
             return Api::getDetailItemsWithClass(&QVFGFeedItem::classObject(), bid, 1, kAnchor, "-1", noting(r), failing(r));
         }},
        {"no bid", [&](Reply& r) {
             return Api::getDetailItemsWithClass(&QVFGLikePage::classObject(), std::nullopt, 1, kAnchor, "-1", noting(r), failing(r));
         }},
        {"empty bid", [&](Reply& r) {
             return Api::getDetailItemsWithClass(&QVFGCommentPage::classObject(), "", 1, kAnchor, "-1", noting(r), failing(r));
         }},
        {"no anchor", [&](Reply& r) {
             return Api::getDetailItemsWithClass(&QVFGRewardPage::classObject(), bid, 1, std::nullopt, "-1", noting(r), failing(r));
         }},
        {"no last id", [&](Reply& r) {
             return Api::getDetailItemsWithClass(&QVFGCommentPage::classObject(), bid, 1, kAnchor, std::nullopt, noting(r), failing(r));
         }},
        {"empty last id", [&](Reply& r) {
             return Api::getDetailItemsWithClass(&QVFGLikePage::classObject(), bid, 1, kAnchor, "", noting(r), failing(r));
         }},
        {"all comments without a feed id", [](Reply& r) { return Api::getCommentsWithFid(std::nullopt, notingComments(r), failing(r)); }},
        {"all comments of an empty feed id", [](Reply& r) { return Api::getCommentsWithFid("", notingComments(r), failing(r)); }},
    };
    const auto before = requests().size();
    std::vector<Reply> replies(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(cases[i].send(replies[i])) << cases[i].name;
    // One request sent after them: once it is answered, anything the others had
    // sent would have been taken before it.
    Reply marker;
    ASSERT_TRUE(page(&QVFGLikePage::classObject(), seeds_["A"], "-1", marker));
    ASSERT_TRUE(waitFor(marker));
    auto all = requests();
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(taken(*all.back()).first, "v1/fw/scan_likes");
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(replies[i].done()) << cases[i].name;
}

// Server codes reach `failed` with their code; data of another shape gives no
// page (or post), never `failed`.
TEST_F(FeedDetailApiStandIn, RefusalsFailAndOddDataGivesNoPage) {
    const Seed& d = seeds_["D"];
    Reply deleted;
    ASSERT_TRUE(page(&QVFGCommentPage::classObject(), d, "-1", deleted));
    ASSERT_TRUE(waitFor(deleted));
    ASSERT_TRUE(deleted.error);
    EXPECT_EQ(shown(deleted.error->userInfo ? deleted.error->userInfo->objectForKey("error_code") : nullptr), "DATA_DEL");

    postJson("__test/fw/reply", R"({"path":"v1/fw/scan_comments","data":[1,2]})");
    postJson("__test/fw/reply", R"({"path":"v1/fw/scan_likes","data":"items"})");
    Reply oddComments;
    Reply oddLikes;
    page(&QVFGCommentPage::classObject(), seeds_["A"], "-1", oddComments);
    page(&QVFGLikePage::classObject(), seeds_["A"], "-1", oddLikes);
    ASSERT_TRUE(waitFor(oddComments) && waitFor(oddLikes));
    EXPECT_TRUE(oddComments.completed);
    EXPECT_FALSE(oddComments.page);
    EXPECT_TRUE(oddLikes.completed);
    EXPECT_FALSE(oddLikes.page);
}

// Broken replies of the detail and of the comment pages reach `failed`; once
// the fault is used up the same request succeeds.
TEST_F(FeedDetailApiStandIn, BrokenDetailAndCommentRepliesReachFailed) {
    const Seed& a = seeds_["A"];
    for (const char* path : {"v1/fw/feed_detail", "v1/fw/scan_comments"}) {
        for (const char* mode : {"garbage", "truncate"}) {
            SCOPED_TRACE(std::string(path) + " " + mode);
            postJson("__test/fault",
                     std::string(R"({"path":")") + path + R"(","mode":")" + mode + R"(","count":1})");
            Reply broken;
            std::shared_ptr<QVFGFeedItem> item;
            if (std::string(path) == "v1/fw/feed_detail") {
                ASSERT_TRUE(Api::getFeedDetail(a.fid, 1,
                                               [&](const std::shared_ptr<QVFGFeedItem>& detail) {
                                                   item = detail;
                                                   broken.completed = true;
                                               },
                                               failing(broken)));
            } else {
                ASSERT_TRUE(page(&QVFGCommentPage::classObject(), a, "-1", broken));
            }
            ASSERT_TRUE(waitFor(broken));
            EXPECT_FALSE(broken.completed);
            EXPECT_FALSE(item);
            EXPECT_TRUE(broken.error);
        }
    }
    Reply detail;
    std::shared_ptr<QVFGFeedItem> item;
    Api::getFeedDetail(a.fid, 1,
                       [&](const std::shared_ptr<QVFGFeedItem>& got) {
                           item = got;
                           detail.completed = true;
                       },
                       failing(detail));
    Reply comments;
    page(&QVFGCommentPage::classObject(), a, "-1", comments);
    ASSERT_TRUE(waitFor(detail) && waitFor(comments));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->commentCount, 45u);
    auto first = base::as<QVFGCommentPage>(comments.page);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->comments.size(), 20u);
}

} // namespace
