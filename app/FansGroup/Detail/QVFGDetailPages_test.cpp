#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/FansGroup/Detail/QVFGCommentPage.h"
#include "app/FansGroup/Detail/QVFGLikePage.h"
#include "app/FansGroup/Detail/QVFGRewardPage.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"

namespace {

enum class PageKind { Likes, Comments, Rewards };

// What every page kind has in common, read back for comparison.
struct PageSummary {
    bool made = false;
    bool hasNext = false;
    std::uint64_t pageNo = 0;
    std::int64_t timestamp = 0;
    std::string ids; // the rows' ids in order, each followed by a space

    bool operator==(const PageSummary&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PageSummary& s) {
    return out << "{made " << s.made << ", hasNext " << s.hasNext << ", pageNo " << s.pageNo << ", timestamp "
               << s.timestamp << ", ids '" << s.ids << "'}";
}

std::string pageText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "(null)"; }

base::ObjectPtr replyJson(std::string_view json) {
    if (json.empty()) return nullptr;
    base::JsonReadingOptions options;
    options.allowFragments = true;
    auto parsed = base::Json::parse(json, options);
    EXPECT_TRUE(parsed) << json;
    return parsed ? *parsed : nullptr;
}

template <class Page, class Rows, class Id>
PageSummary summarize(const std::shared_ptr<Page>& page, Rows Page::*rows, Id id) {
    PageSummary s;
    if (!page) return s;
    s.made = true;
    s.hasNext = page->hasNext;
    s.pageNo = page->pageNo;
    s.timestamp = page->timestamp;
    for (const auto& row : (*page).*rows) s.ids += pageText(id(*row)) + " ";
    return s;
}

PageSummary summarize(PageKind kind, const base::ObjectPtr& reply) {
    switch (kind) {
    case PageKind::Likes:
        return summarize(QVFGLikePage::pageWithDic(reply), &QVFGLikePage::likes,
                         [](const QVFGLikeItem& like) { return like.lid; });
    case PageKind::Comments:
        return summarize(QVFGCommentPage::pageWithDic(reply), &QVFGCommentPage::comments,
                         [](const QVFGCommentItem& comment) { return comment.cid; });
    case PageKind::Rewards:
        return summarize(QVFGRewardPage::pageWithDic(reply), &QVFGRewardPage::rewards,
                         [](const QVFGRewardItem& reward) { return reward.rid; });
    }
    return {};
}

struct DetailPageCase {
    const char* name;
    PageKind kind;
    const char* json;
    PageSummary expected;
};

std::ostream& operator<<(std::ostream& out, const DetailPageCase& c) { return out << c.name; }

class FGDetailPageTable : public testing::TestWithParam<DetailPageCase> {};

TEST_P(FGDetailPageTable, BuildsThePage) {
    const auto& c = GetParam();
    EXPECT_EQ(summarize(c.kind, replyJson(c.json)), c.expected) << c.json;
}

const PageSummary none{};
PageSummary page(bool hasNext, std::string ids = {}, std::uint64_t pageNo = 0, std::int64_t timestamp = 0) {
    return {true, hasNext, pageNo, timestamp, std::move(ids)};
}

// Every kind reads "hasNext", "pageNo" and "timestamp" alike; the cases spread
// the flag's forms over the three.
const DetailPageCase kDetailPageCases[] = {
    {"hasNextTrueText", PageKind::Likes, R"({"hasNext":"true"})", page(true)},
    {"hasNextUpperText", PageKind::Rewards, R"({"hasNext":"TRUE"})", page(true)},
    {"hasNextBoolean", PageKind::Comments, R"({"hasNext":true,"items":[]})", page(true)},
    {"hasNextOne", PageKind::Likes, R"({"hasNext":1})", page(true)},
    {"hasNextYesIsNo", PageKind::Comments, R"({"hasNext":"yes"})", page(false)},
    {"hasNextZero", PageKind::Rewards, R"({"hasNext":0})", page(false)},
    {"hasNextFalseText", PageKind::Likes, R"({"hasNext":"false"})", page(false)},
    {"hasNextMissing", PageKind::Likes, R"({"items":[]})", page(false)},
    {"pageNumbers", PageKind::Rewards, R"({"pageNo":3,"timestamp":1700000000999})", page(false, "", 3, 1700000000999)},
    {"negativePageNoIsZero", PageKind::Likes, R"({"pageNo":-4})", page(false)},
    {"likesSkipNonDictionaries", PageKind::Likes,
     R"({"hasNext":"true","items":[{"id":"l1","uid":"7"},"garbage",12,null,[{"id":"x"}],{"id":"l2"}]})",
     page(true, "l1 l2 ")},
    {"rewardsSkipNonDictionaries", PageKind::Rewards, R"({"items":[{"id":"r1","q":3},true,{"id":"r2","q":1}]})",
     page(false, "r1 r2 ")},
    {"commentsUnderHeader", PageKind::Comments,
     R"({"hasNext":true,"items":{"fid":"f1","cs":[{"id":"c1","con":"好看"},"garbage",{"id":"c2"}]}})",
     page(true, "c1 c2 ")},
    {"commentsAsBareArray", PageKind::Comments, R"({"items":[{"id":"c3"},7,{"id":"c4"}]})", page(false, "c3 c4 ")},
    {"emptyCsGivesEmptyList", PageKind::Comments, R"({"items":{"fid":"f1","cs":[]}})", page(false)},
    {"headerWithoutCs", PageKind::Comments, R"({"items":{"fid":"f1"}})", page(false)},
    {"itemsNotAList", PageKind::Likes, R"({"items":"nonsense"})", page(false)},
    {"itemsScalarForComments", PageKind::Comments, R"({"items":5,"hasNext":"True"})", page(true)},
    {"likesArrayReply", PageKind::Likes, R"([{"id":"l1"}])", none},
    {"commentsArrayReply", PageKind::Comments, R"([{"id":"c1"}])", none},
    {"rewardsTextReply", PageKind::Rewards, R"("items")", none},
    {"commentsNumberReply", PageKind::Comments, "12", none},
    {"likesNullReply", PageKind::Likes, "null", none},
    {"rewardsNoReply", PageKind::Rewards, "", none},
};

INSTANTIATE_TEST_SUITE_P(Pages, FGDetailPageTable, testing::ValuesIn(kDetailPageCases),
                         [](const testing::TestParamInfo<DetailPageCase>& info) { return info.param.name; });

// The header's fields as the detail could read them; the empty list is a list.
TEST(FGDetailPageHeader, ReadsThePostHeader) {
    auto page = QVFGCommentPage::pageWithDic(replyJson(R"({"items":{
        "fid":"f9","aid":10001,"pid":"10001","bid":"b9","role":4,"ln":23,"liked":true,"cn":"45",
        "nn":"星光小鹿","al":12,"tt":1700000000123,"spNum":3,
        "cs":[{"id":"c1","uid":"10101","nn":"看客老王","con":"今晚见","tuid":"10001","tnn":"星光小鹿"}]}})"));
    ASSERT_TRUE(page);
    EXPECT_EQ(pageText(page->fid), "f9");
    EXPECT_EQ(pageText(page->aid), "10001");
    EXPECT_EQ(pageText(page->pid), "10001");
    EXPECT_EQ(pageText(page->bid), "b9");
    EXPECT_EQ(page->posterRole, 4u);
    EXPECT_EQ(page->likeCount, 23u);
    EXPECT_TRUE(page->isLiked);
    EXPECT_EQ(page->commentCount, 45u);
    EXPECT_EQ(pageText(page->posterName), "星光小鹿");
    EXPECT_EQ(page->anchorLevel, 12u);
    EXPECT_EQ(page->postTime, 1700000000123);
    EXPECT_EQ(page->rewardCount, 3u);
    ASSERT_EQ(page->comments.size(), 1u);
    EXPECT_EQ(pageText(page->comments[0]->toName), "星光小鹿");
    EXPECT_EQ(pageText(page->comments[0]->text), "今晚见");

    // A bare array carries no header; negative counts read as none.
    auto bare = QVFGCommentPage::pageWithDic(replyJson(R"({"items":[],"ln":5})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->fid, nullptr);
    EXPECT_EQ(bare->likeCount, 0u);
    EXPECT_FALSE(bare->isLiked);
    auto negative = QVFGCommentPage::pageWithDic(replyJson(R"({"items":{"ln":-3,"cn":-1,"spNum":-9}})"));
    ASSERT_TRUE(negative);
    EXPECT_EQ(negative->likeCount, 0u);
    EXPECT_EQ(negative->commentCount, 0u);
    EXPECT_EQ(negative->rewardCount, 0u);
}

} // namespace
