#include <gtest/gtest.h>

#include <string>

#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeYeEearnModel.h"
#include "app/Me/SetBlackModel.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/String.h"

namespace {

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : "<nil>"; }

TEST(MeListModels, PagesMapTheirRowsOrHaveNone) {
    auto page = modelWithJSON<MeAttentionModel>(std::string_view(
        R"({"pageNo":2,"nextPageNo":3,"lastPageNo":3,"dataList":[{"userId":"10001","nickName":"星光小鹿","relation":"2",)"
        R"("state":"1","showTime":5400000,"timeStamp":1463443200000,"showType":"1","nextShow":""},"garbage",{"userId":"10811"}]})"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pageNo, 2u);
    EXPECT_EQ(page->nextPageNo, 3u);
    EXPECT_EQ(page->lastPageNo, 3u);
    ASSERT_TRUE(page->sourceArray);
    ASSERT_EQ(page->sourceArray->size(), 2u);
    const auto& first = *page->sourceArray->front();
    EXPECT_EQ(text(first.nickName), "星光小鹿");
    EXPECT_EQ(first.showTime, 5400000u);
    EXPECT_EQ(first.timeStamp, 1463443200000u);
    EXPECT_EQ(text(page->sourceArray->back()->relation), "<nil>");

    const char* withoutRows[] = {R"({"pageNo":1,"lastPageNo":1})", R"({"pageNo":1,"dataList":{"a":1}})"};
    for (const char* json : withoutRows) {
        auto empty = modelWithJSON<MeAttentionModel>(std::string_view(json));
        ASSERT_TRUE(empty) << json;
        EXPECT_FALSE(empty->sourceArray) << json;
        auto black = modelWithJSON<SetBlackModel>(std::string_view(json));
        ASSERT_TRUE(black) << json;
        EXPECT_FALSE(black->sourceArray) << json;
    }
    auto black = modelWithJSON<SetBlackModel>(std::string_view(
        R"({"pageNo":1,"nextPageNo":1,"lastPageNo":1,"dataList":[{"userId":"10891","faceUrl":"u","nickName":"黑名单01"}]})"));
    ASSERT_TRUE(black && black->sourceArray);
    ASSERT_EQ(black->sourceArray->size(), 1u);
    EXPECT_EQ(text(black->sourceArray->front()->nickName), "黑名单01");
}

TEST(MeListModels, EarningsRowsAreTexts) {
    auto row = modelWithJSON<MeYeEearnModel>(std::string_view(
        R"({"userId":"10101","roomId":"","nickName":"看客老王","faceUrl":"f","relation":"0","coins":"1234567"})"));
    ASSERT_TRUE(row);
    EXPECT_EQ(text(row->coins), "1234567");
    EXPECT_EQ(text(row->relation), "0");
    EXPECT_EQ(text(row->roomId), "");
}

} // namespace
