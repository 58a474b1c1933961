// The anchor panel's feed merge: pages, the publish queue's local posts and
// the picture wall's rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/LiveHouse/Views/QVActorInfoFeedMerge.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

namespace {

// A post of 10201 at time t (milliseconds), fid "f<t>", bid "b<t>".
std::string postJson(std::int64_t t) {
    const std::string id = std::to_string(t);
    return R"({"type":1,"fid":"f)" + id + R"(","bid":"b)" + id + R"(","tt":)" + id +
           R"(,"aid":"10201","pid":"10201","content":"动态)" + id + R"(","pics":[]})";
}

base::ObjectPtr page(const std::vector<std::int64_t>& times, bool hasNext, int pageNo = 1, bool notice = false) {
    std::string items;
    if (notice) items = R"({"type":7,"fid":"n1","tt":99999,"content":"周末现场欢迎你"})";
    for (auto t : times) items += (items.empty() ? "" : ",") + postJson(t);
    auto text = R"({"items":[)" + items + R"(],"hasNext":)" + (hasNext ? "true" : "false") + R"(,"pageNo":)" +
                std::to_string(pageNo) + "}";
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed);
    return parsed ? *parsed : nullptr;
}

std::shared_ptr<QVFGFeedNormalItem> local(std::int64_t t, std::uint64_t status, const char* bid = nullptr) {
    auto item = std::make_shared<QVFGFeedNormalItem>();
    item->type = QVFGFeedItem::kTypeNormal;
    item->isFake = true;
    item->timestamp = t;
    item->sendStatus = status;
    item->postUid = base::String::make("20003");
    item->text = base::String::make("本地" + std::to_string(t));
    if (bid) item->bid = base::String::make(bid);
    return item;
}

std::shared_ptr<QVFGEnterInfo> enter() {
    auto info = std::make_shared<QVFGEnterInfo>();
    info->anchorId = "10201";
    info->role = QVFGEnterInfo::kRoleFan;
    return info;
}

// The sections as text: "N" notice, "R<t>" retry, "P<t>" post, "L<state>" load more.
std::vector<std::string> shape(const std::vector<std::shared_ptr<QVFGLayoutGroup>>& groups) {
    std::vector<std::string> out;
    for (const auto& group : groups) {
        auto first = group->firstLayout();
        if (!first) {
            out.push_back("?");
            continue;
        }
        auto item = std::dynamic_pointer_cast<QVFGFeedItem>(first->item());
        switch (first->type()) {
        case QVFGLayout::kTypeNotice: out.push_back("N"); break;
        case QVFGLayout::kTypeRetry: out.push_back("R" + std::to_string(item ? item->timestamp : -1)); break;
        case QVFGLayout::kTypeLoadMore: {
            auto state = std::dynamic_pointer_cast<base::Number>(first->item());
            out.push_back("L" + std::to_string(state ? state->integerValue() : -1));
            break;
        }
        default: out.push_back("P" + std::to_string(item ? item->timestamp : -1));
        }
    }
    return out;
}

std::vector<std::string> posts(std::initializer_list<std::int64_t> times) {
    std::vector<std::string> out;
    for (auto t : times) out.push_back("P" + std::to_string(t));
    return out;
}

} // namespace

TEST(AnchorPanelMerge, PagesAndLocalPosts) {
    struct Case {
        const char* name;
        std::vector<std::int64_t> first;
        bool firstHasNext;
        std::vector<std::shared_ptr<QVFGFeedNormalItem>> queue;
        std::vector<std::string> firstShape;
        std::vector<std::int64_t> second;  // empty: no second page
        bool secondHasNext;
        std::vector<std::string> secondShape;
        std::size_t published;
    };
    std::vector<std::string> tenShape = posts({1100, 1090, 1080, 1070, 1060, 1050, 1040, 1030, 1020, 1010});
    tenShape.insert(tenShape.begin(), "N");
    tenShape.push_back("L1");
    std::vector<Case> cases{
        {"ten with a next page", {1010, 1020, 1030, 1040, 1050, 1060, 1070, 1080, 1090, 1100}, true, {}, tenShape, {}, false, {}, 0},
        {"newer local post on top", {900, 800}, true, {local(950, 0)}, {"N", "P950", "P900", "P800", "L1"}, {}, false, {}, 0},
        {"older local post waits for its page", {900, 800}, true, {local(500, 1)}, {"N", "P900", "P800", "L1"},
         {700, 600}, false, {"N", "P900", "P800", "P700", "P600", "P500", "L0"}, 0},
        {"server copy replaces the local post", {900, 800}, false, {local(901, 2, "b900"), local(850, 1, "b800")},
         {"N", "P900", "P800", "L0"}, {}, false, {}, 1},
        {"failed post gets a retry row, sent post nothing", {900, 800}, true, {local(300, 3), local(950, 2)},
         {"N", "R300", "P900", "P800", "L1"}, {}, false, {}, 0},
        {"three straddling the window all placed", {900, 800}, true, {local(500, 1), local(850, 1), local(990, 1)},
         {"N", "P990", "P900", "P850", "P800", "L1"}, {600}, false, {"N", "P990", "P900", "P850", "P800", "P600", "P500", "L0"}, 0},
    };
    for (auto& c : cases) {
        QVActorInfoFeedMergeInput input;
        input.reply = page(c.first, c.firstHasNext, 1, true);
        input.fakeItems = c.queue;
        input.enterInfo = enter();
        auto out = QVActorInfoFeedMerge::merge(input);
        EXPECT_EQ(shape(out.groups), c.firstShape) << c.name;
        EXPECT_EQ(out.notice.value_or(""), "周末现场欢迎你") << c.name;
        EXPECT_EQ(out.publishedFakes.size(), c.published) << c.name;
        EXPECT_EQ(out.pageNo, 1u);
        // The cursor is the last post in reply order.
        EXPECT_EQ(out.lastFeedId.value_or(""), "f" + std::to_string(c.first.back())) << c.name;
        if (c.second.empty()) continue;
        QVActorInfoFeedMergeInput next;
        next.reply = page(c.second, c.secondHasNext, 2);
        next.loadMore = true;
        next.fakeItems = out.fakeItems;
        next.lastRealItem = out.lastRealItem;
        next.groups = out.groups;
        next.notice = out.notice;
        next.enterInfo = enter();
        auto second = QVActorInfoFeedMerge::merge(next);
        EXPECT_EQ(shape(second.groups), c.secondShape) << c.name;
        EXPECT_TRUE(second.fakeItems.empty()) << c.name;
        EXPECT_EQ(second.pageNo, 2u);
    }
}

TEST(AnchorPanelMerge, BadRepliesEndTheList) {
    for (const char* reply : {R"("a text")", R"([1,2])", R"({"items":[{"type":99,"fid":"x","tt":5}],"hasNext":true})"}) {
        QVActorInfoFeedMergeInput input;
        base::JsonReadingOptions options;
        options.allowFragments = true;
        input.reply = *base::Json::parse(reply, options);
        input.enterInfo = enter();
        auto out = QVActorInfoFeedMerge::merge(input);
        auto got = shape(out.groups);
        ASSERT_FALSE(got.empty()) << reply;
        // Only the load-more row (an unknown type is skipped).
        EXPECT_EQ(got.front()[0], 'L') << reply;
        EXPECT_EQ(got.size(), 1u) << reply;
    }
}

TEST(AnchorPanelMerge, PictureRows) {
    struct Case {
        std::size_t pictures;
        bool noMore;
        std::size_t pictureRows, rows;
        bool placeholder;
    };
    for (const Case& c : {Case{7, false, 2, 3, false}, Case{7, true, 3, 4, false}, Case{0, true, 0, 1, true},
                          Case{0, false, 0, 1, false}, Case{9, false, 3, 4, false}}) {
        auto rows = QVActorInfoFeedMerge::pictureRows(c.pictures, c.noMore);
        EXPECT_EQ(rows.pictureRows, c.pictureRows) << c.pictures << c.noMore;
        EXPECT_EQ(rows.rows, c.rows) << c.pictures << c.noMore;
        EXPECT_EQ(rows.placeholder, c.placeholder) << c.pictures << c.noMore;
    }
}
