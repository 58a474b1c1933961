#include "app/FansGroup/QVFGEnterInfo.h"

#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/base/Number.h"

namespace {

base::ObjectPtr enterInfoJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : nullptr;
}

TEST(QVFGEnterInfoTest, ReadsTopLevelAndAnchorFields) {
    auto info = QVFGEnterInfo::initWithDic(enterInfoJson(R"({"role":"64","right":3,"checkRank":2,"prompt":true,
        "timestamp":1700000000123,"anchor":{"roomId":123,"anchorId":"77","nickName":"小岚","al":9,"fansNum":5000000000,
        "attrNum":12,"psNum":3,"nextShow":0,"faceUrl":"http://a/f.jpg","faceUrl600":"http://a/f6.jpg","coverUrl":"http://a/c.jpg",
        "birthday":"631152000000","city":110101,"checkNum":4,"signature":"hi","age":"20","gender":1,"type":8,
        "phone":"138","firstPlayTimeStr":"2016-01-01 10:00:00","fanBlack":false,"show":1,"relation":true}})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->role, QVFGEnterInfo::kRoleFan);
    EXPECT_EQ(info->allow, 3u);
    EXPECT_EQ(info->checkRank, 2u);
    EXPECT_TRUE(info->showPrompt);
    EXPECT_EQ(info->timestamp, 1700000000123);
    EXPECT_EQ(info->roomId, "123");
    EXPECT_EQ(info->nickName, "小岚");
    EXPECT_EQ(info->fansNum, 5000000000);
    EXPECT_EQ(info->loyalNum, 3u);
    EXPECT_EQ(info->avatarURL, "http://a/f.jpg");
    ASSERT_TRUE(info->birthday);
    EXPECT_EQ(info->birthday->longLongValue(), 631152000000);
    EXPECT_EQ(info->cityID, "110101");
    EXPECT_EQ(info->city, "东城区");
    EXPECT_EQ(info->rmType, 8u);
    EXPECT_TRUE(info->isPlaying);
    EXPECT_TRUE(info->isRelation);
    EXPECT_FALSE(info->fanBlack);
}

TEST(QVFGEnterInfoTest, EdgeCases) {
    EXPECT_EQ(QVFGEnterInfo::initWithDic(nullptr), nullptr);
    EXPECT_EQ(QVFGEnterInfo::initWithDic(enterInfoJson("[1]")), nullptr);

    auto bare = QVFGEnterInfo::initWithDic(enterInfoJson(R"({"role":4,"checkRank":1,"anchor":[1]})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->role, QVFGEnterInfo::kRoleAnchor);
    EXPECT_EQ(bare->checkRank, 1u);
    EXPECT_FALSE(bare->roomId);
    EXPECT_FALSE(bare->nickName);

    auto odd = QVFGEnterInfo::initWithDic(enterInfoJson(R"({"anchor":{"birthday":[1],"city":999999}})"));
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->birthday);
    EXPECT_EQ(odd->cityID, "999999");
    EXPECT_FALSE(odd->city);
    EXPECT_EQ(QVFGEnterInfo::cityName(110102), "西城区");
}

} // namespace
