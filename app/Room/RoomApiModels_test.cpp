// The models the room API's requests build: votes and their options, the
// free-star status and the impression question, read from replies of every shape.
#include <gtest/gtest.h>

#include <string>

#include "app/Room/Audience/VoteInfoObject.h"
#include "app/Room/Audience/VoteOptionsInfoObject.h"
#include "app/Room/Star/StarInfoObject.h"
#include "app/Room/UserCards/QVImpressionInfo.h"
#include "app/Room/UserCards/QVImpressionObject.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"

namespace {

base::ObjectPtr apiModelJson(std::string_view text) {
    auto parsed = base::Json::parse(text, {.allowFragments = true});
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : nullptr;
}

TEST(RoomApiModels, VoteFieldsAndTheirDefaults) {
    struct Case {
        const char* json;
        std::int64_t id;
        const char* owner;
        bool isFree;
        std::uint64_t status;
        bool voted;
        bool shown;
    } cases[] = {
        {R"({"id":501,"owner":10201,"title":"t","isFree":1,"status":2,"voted":1,"show":3})", 501, "10201", true, 2, true, true},
        {R"({"id":"502","owner":"7","isFree":0,"price":10,"status":"3"})", 502, "7", false, 3, false, false},
        {R"({"isFree":2})", 0, "0", false, 0, false, false},  // free only when exactly 1
        {R"({})", 0, "0", true, 0, false, false},             // a missing flag means free
    };
    for (const auto& c : cases) {
        auto vote = VoteInfoObject::initWithDic(apiModelJson(c.json));
        ASSERT_TRUE(vote) << c.json;
        EXPECT_EQ(vote->voteId, c.id) << c.json;
        EXPECT_EQ(vote->ownerId->utf8(), c.owner) << c.json;
        EXPECT_EQ(vote->isFree, c.isFree) << c.json;
        EXPECT_EQ(vote->status, c.status) << c.json;
        EXPECT_EQ(vote->isVoted, c.voted) << c.json;
        EXPECT_EQ(vote->isShowResult, c.shown) << c.json;
        EXPECT_TRUE(vote->items().empty());
    }
    EXPECT_FALSE(VoteInfoObject::initWithDic(apiModelJson("[1]")));
}

TEST(RoomApiModels, VoteOptionsReadTheirKeys) {
    auto option = VoteOptionsInfoObject::initWithDic(
        apiModelJson(R"({"id":5011,"num":"3","quantity":2,"percent":37.5,"url":"u","description":"晴天"})"));
    ASSERT_TRUE(option);
    EXPECT_EQ(option->voteId, 5011);
    EXPECT_EQ(option->num, 3);
    EXPECT_EQ(option->voteNumberOfPerson, 2);
    EXPECT_DOUBLE_EQ(option->percent, 37.5);
    EXPECT_EQ(option->name->utf8(), "晴天");
    EXPECT_EQ(option->totalNum, 0);
}

TEST(RoomApiModels, StarStatusReadsNumbersAndNumericTexts) {
    auto star = StarInfoObject::initWithDic(apiModelJson(
        R"({"userId":"10231","starAvail":-1,"starTodayGain":"2","leftSeconds":180,"starTotalMax":99,"starTodayMax":20,"starGap":null})"));
    EXPECT_EQ(star->userId->utf8(), "10231");
    EXPECT_EQ(star->starAvail, -1);
    EXPECT_EQ(star->todayGain, 2);
    EXPECT_EQ(star->needSeconds, 180);
    EXPECT_EQ(star->starGap, 0);
    auto empty = StarInfoObject::initWithDic(apiModelJson("\"not an object\""));
    EXPECT_EQ(empty->userId->utf8(), "0");
    EXPECT_EQ(empty->starAvail, 0);
}

TEST(RoomApiModels, ImpressionTagsOnlyWhenAsked) {
    auto asked = QVImpressionObject::initWithDic(apiModelJson(
        R"({"needed":1,"imprg":{"desc":"d","name":"n","imprs":[{"id":1,"name":"唱功好"},"skip",{"id":"2"}]}})"));
    ASSERT_TRUE(asked->needed);
    EXPECT_EQ(asked->impressionDesc->utf8(), "d");
    ASSERT_EQ(asked->impressionArray.size(), 2u);
    EXPECT_EQ(asked->impressionArray[0]->impresssionName->utf8(), "唱功好");
    EXPECT_EQ(asked->impressionArray[1]->impressionId->utf8(), "2");
    EXPECT_EQ(asked->impressionArray[1]->impresssionName->utf8(), "");

    auto notAsked = QVImpressionObject::initWithDic(apiModelJson(R"({"needed":0,"imprg":{"imprs":[{"id":1}]}})"));
    EXPECT_FALSE(notAsked->needed);
    EXPECT_TRUE(notAsked->impressionArray.empty());
    EXPECT_FALSE(QVImpressionObject::initWithDic(apiModelJson(R"({"needed":1,"imprg":[]})"))->impressionArray.size());
}

} // namespace
