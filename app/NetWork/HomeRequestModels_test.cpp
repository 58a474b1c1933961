// Mapping of the models the shared request manager delivers, from JSON
// fixtures as the server sends them.

#include <gtest/gtest.h>

#include "app/Broadcast/QVLiveStream.h"
#include "app/Discover/RankActorObject.h"
#include "app/Discover/SquareSearchActorsObject.h"
#include "app/Discover/UserVisitHistoryObject.h"
#include "app/FansGroup/QVCommunityMedalConfigObject.h"
#include "app/FansGroup/QVCommunityMedalRankObject.h"
#include "app/HomeSource/QVFollowLivingUser.h"
#include "app/LiveHouse/UserAnchorFansObject.h"
#include "app/LiveHouse/UserAnchorInfoObject.h"
#include "app/Room/QVUserPackObject.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/Date.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyValueCoding.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/base/Value.h"

namespace {

base::ObjectPtr modelsJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed.ok()) << text;
    return parsed.ok() ? parsed.value() : nullptr;
}

std::string textOf(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : "<null>"; }

TEST(QVLiveStreamMapping, RenamedKeysAndOwnNames) {
    auto stream = modelWithJSON<QVLiveStream>(modelsJson(
        R"({"r":123,"ln":"abc","upT":"t0k","upUrl":"http://up.example/lookup","uid":456,"csId":"7","csPar":"p",)"
        R"("streamId":"","port":9000,"roomId":"ignored"})"));
    ASSERT_TRUE(stream);
    EXPECT_EQ(textOf(stream->roomId), "123");
    EXPECT_EQ(textOf(stream->alias), "abc");
    EXPECT_EQ(textOf(stream->uptoken), "t0k");
    EXPECT_EQ(textOf(stream->url), "http://up.example/lookup");
    EXPECT_EQ(textOf(stream->userId), "456");
    EXPECT_EQ(textOf(stream->csPar), "p");
    EXPECT_EQ(stream->port, 9000);
    EXPECT_EQ(textOf(stream->streamId), "");
    EXPECT_FALSE(stream->host);
    EXPECT_FALSE(stream->token);
    stream->setVideoSize(gfx::Size{1, 2});
    EXPECT_EQ(stream->videoSize().width, 360);
    EXPECT_EQ(stream->videoSize().height, 640);
    // Key-value reading answers the same size.
    auto boxed = base::valueForKey(*stream, "videoSize");
    ASSERT_TRUE(boxed);
    auto value = std::dynamic_pointer_cast<base::Value>(*boxed);
    ASSERT_TRUE(value);
    gfx::Size read;
    value->getValue(&read, sizeof read);
    EXPECT_EQ(read.width, 360);
    EXPECT_EQ(read.height, 640);
}

TEST(QVUserPackObjectMapping, ReadsItemsAndRefusesNonDictionaries) {
    auto item = QVUserPackObject::initWithDic(
        modelsJson(R"({"id":"p1","gid":31,"n":"棒棒糖","price":"10","count":3,"desc":"d","type":"1"})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(textOf(item->pid), "p1");
    EXPECT_EQ(textOf(item->gid), "31");
    EXPECT_EQ(textOf(item->name), "棒棒糖");
    EXPECT_EQ(item->price, 10u);
    EXPECT_EQ(item->count, 3u);
    EXPECT_FALSE(item->isSelect);
    EXPECT_FALSE(QVUserPackObject::initWithDic(modelsJson(R"(["id"])")));
    EXPECT_FALSE(QVUserPackObject::initWithDic(nullptr));

    auto empty = QVUserPackObject::initWithDic(modelsJson("{}"));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->pid);
    EXPECT_EQ(empty->count, 0u);

    item->isSelect = true;
    auto copy = std::dynamic_pointer_cast<QVUserPackObject>(item->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(textOf(copy->name), "棒棒糖");
    EXPECT_TRUE(copy->isSelect);
}

TEST(QVCommunityMedalConfigObjectMapping, DerivesTheKindFromTheRawType) {
    struct Case {
        const char* json;
        std::uint64_t type;
        std::int64_t metaType;
    };
    const Case cases[] = {
        {R"({"medalId":"1","type":7})", 2, 7},   {R"({"medalId":"1","type":8})", 2, 8},
        {R"({"medalId":"1","type":9})", 2, 9},   {R"({"medalId":"1","type":10})", 1, 10},
        {R"({"medalId":"1","type":4})", 4, 4},   {R"({"medalId":"1","type":5})", 0, 5},
        {R"({"medalId":"1","type":"8"})", 2, 8}, {R"({"medalId":"1"})", 0, 0},
    };
    for (const auto& c : cases) {
        auto medal = modelWithJSON<QVCommunityMedalConfigObject>(modelsJson(c.json));
        ASSERT_TRUE(medal) << c.json;
        EXPECT_EQ(medal->type, c.type) << c.json;
        EXPECT_EQ(medal->metaType, c.metaType) << c.json;
        EXPECT_EQ(textOf(medal->medalId), "1");
    }
}

TEST(QVCommunityMedalConfigObjectMapping, SurvivesAKeyedArchive) {
    auto medal = modelWithJSON<QVCommunityMedalConfigObject>(modelsJson(R"({"medalId":"12","url":"u","type":8})"));
    ASSERT_TRUE(medal);
    auto bytes = base::KeyedArchiver::archivedBytes(medal);
    ASSERT_TRUE(bytes.ok());
    auto back = base::KeyedUnarchiver::unarchivedObjectOfClass<QVCommunityMedalConfigObject>(
        bytes.value(), {"QVCommunityMedalConfigObject"});
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(textOf(back.value()->medalId), "12");
    EXPECT_EQ(textOf(back.value()->url), "u");
    EXPECT_EQ(back.value()->type, 2u);
    EXPECT_EQ(back.value()->metaType, 8);
    EXPECT_FALSE(base::KeyedUnarchiver::unarchivedObject("not an archive", {"QVCommunityMedalConfigObject"}).ok());
}

TEST(QVCommunityMedalRankObjectMapping, ReadsShortKeysAndDescribesTheAmount) {
    auto rows = modelArrayWithClassJson(
        &QVCommunityMedalRankObject::classObject(),
        modelsJson(R"([{"un":"老王","le":3,"exp":15000,"rank":1,"userId":"10101","medal":"101","as":"铁粉"},"junk"])"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->count(), 1u);
    auto row = base::as<QVCommunityMedalRankObject>(rows->objectAtIndex(0));
    EXPECT_EQ(textOf(row->userName), "老王");
    EXPECT_EQ(row->level, 3);
    EXPECT_EQ(row->rank, 1);
    EXPECT_EQ(textOf(row->medalId), "101");
    EXPECT_EQ(textOf(row->activeStage), "铁粉");
    row->medalType = QVCommunityMedalRankObject::ConsumeRank;
    EXPECT_EQ(row->rightDesc(), "1.5万星币");
    row->medalType = QVCommunityMedalRankObject::ActiveRank;
    EXPECT_EQ(row->rightDesc(), "1.5万活跃值");
}

TEST(UserAnchorInfoObjectMapping, ReadsFiguresAndFanLists) {
    auto info = UserAnchorInfoObject::initWithDic(modelsJson(
        R"({"aid":"10001","nn":"小鹿","fansNum":1830,"al":12,"hasBeans":4200,"needBean":800,"needBeans":1,)"
        R"("allBeans":5000,"firstShow":1000,"totalSec":360000,"nextShow":0,)"
        R"("patrons":["junk",{"userId":1,"faceUrl":"f","nickName":"a","level":2,"endTime":99,"uid":7,"coins":5,"rank":1}],)"
        R"("sfans":[{"uid":3,"rank":3},{"uid":1,"rank":1},{"uid":2,"rank":2},{"nn":"no id"}]})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(textOf(info->aid), "10001");
    EXPECT_EQ(info->fansCount, 1830u);
    EXPECT_EQ(info->needBeans, 800);
    ASSERT_TRUE(info->firstShowTime);
    EXPECT_DOUBLE_EQ(info->firstShowTime->timeIntervalSince1970(), 1.0);
    EXPECT_FALSE(info->nextShowTime);

    ASSERT_TRUE(info->patrons);
    ASSERT_EQ(info->patrons->count(), 1u);
    auto patron = base::as<UserAnchorFansObject>(info->patrons->objectAtIndex(0));
    EXPECT_EQ(textOf(patron->uid), "1");
    EXPECT_EQ(patron->endTime, 99u);
    EXPECT_EQ(patron->consumeCoins, 0u);  // long form only
    EXPECT_EQ(patron->fansRank, 0u);

    ASSERT_TRUE(info->superFans);
    ASSERT_EQ(info->superFans->count(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(base::as<UserAnchorFansObject>(info->superFans->objectAtIndex(i))->fansRank, i + 1);
    }
    auto bare = UserAnchorInfoObject::initWithDic(modelsJson(R"({"patrons":"none"})"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->patrons);
    EXPECT_FALSE(bare->superFans);
    EXPECT_FALSE(UserAnchorInfoObject::initWithDic(modelsJson("[1]")));
}

TEST(QVFollowLivingUserMapping, ShowTimeTexts) {
    struct Case {
        std::uint64_t milliseconds;
        const char* text;
    };
    const Case cases[] = {{0, ""},           {500, "1秒"},         {60000, "60秒"},
                          {61000, "1分钟"},  {3600000, "60分钟"},  {5400000, "1.5小时"}};
    for (const auto& c : cases) EXPECT_EQ(QVFollowLivingUser::showTimeText(c.milliseconds), c.text);

    auto users = modelArrayWithClassJson(
        &QVFollowLivingUser::classObject(),
        modelsJson(R"([{"rid":"20001","anchorId":"10001","nickName":"小鹿","showTime":61000,"onlineNum":3,"link":"l"},)"
             R"({"rid":"20002","showTime":0}])"));
    ASSERT_TRUE(users);
    ASSERT_EQ(users->count(), 2u);
    auto first = base::as<QVFollowLivingUser>(users->objectAtIndex(0));
    EXPECT_EQ(textOf(first->rid), "20001");
    EXPECT_EQ(first->onlineNum, 3u);
    EXPECT_EQ(textOf(first->showTimeDesc), "1分钟");
    EXPECT_FALSE(base::as<QVFollowLivingUser>(users->objectAtIndex(1))->showTimeDesc);
}

TEST(SearchModelsMapping, PageOfAnchorsAndVisits) {
    auto page = SquareSearchActorsObject::initWithDic(
        modelsJson(R"({"items":[{"id":"10001","nickName":"小鹿","living":1,"nextShow":5},7],"hasNext":true,"pageNo":2})"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->hasNext);
    EXPECT_EQ(page->pageNo, 2);
    ASSERT_EQ(page->actorSectionArray->count(), 1u);
    auto actor = base::as<RankActorObject>(page->actorSectionArray->objectAtIndex(0));
    EXPECT_EQ(textOf(actor->anchorId), "10001");
    EXPECT_TRUE(actor->isLiving);
    EXPECT_EQ(actor->nextShow, 5);

    auto none = SquareSearchActorsObject::initWithDic(modelsJson("{}"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->actorSectionArray->count(), 0u);
    EXPECT_FALSE(SquareSearchActorsObject::initWithDic(modelsJson("[3]")));

    // A page that brings no anchor is the last, whatever "hasNext" says.
    for (const char* reply : {R"({"hasNext":true})", R"({"items":null,"hasNext":1})", R"({"items":"x","hasNext":true})",
                              R"({"items":{"id":"10001"},"hasNext":true})", R"({"items":[],"hasNext":true})",
                              R"({"items":[7,"a"],"hasNext":true})"}) {
        auto empty = SquareSearchActorsObject::initWithDic(modelsJson(reply));
        ASSERT_TRUE(empty) << reply;
        EXPECT_EQ(empty->actorSectionArray->count(), 0u) << reply;
        EXPECT_FALSE(empty->hasNext) << reply;
    }

    auto visit = UserVisitHistoryObject::initWithDic(modelsJson(R"({"id":10003,"nextShow":86400000,"timestamp":1000})"));
    ASSERT_TRUE(visit);
    EXPECT_EQ(textOf(visit->anchorId), "10003");
    EXPECT_EQ(visit->nextShow, 86400000);
    EXPECT_EQ(visit->visitTime, 1000);
}

} // namespace
