// Gift catalogue models from catalogue dictionaries, their archives (with the
// stored key spellings) and their copies.

#include <gtest/gtest.h>

#include <string>

#include "app/Room/Gift/GiftGroupInfo.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftRedPacketObject.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/Gift/GiftsSectionObject.h"
#include "app/Room/QVUserPackObject.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/KeyedArchiveFormat.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"

namespace {

base::ObjectPtr giftModelsJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : nullptr;
}

std::string giftModelsText(const std::shared_ptr<base::String>& s) { return s ? s->utf8() : "<null>"; }

template <class T>
std::shared_ptr<T> giftModelsRoundTrip(const base::ObjectPtr& object, const std::vector<std::string>& allowed) {
    auto bytes = base::KeyedArchiver::archivedBytes(object);
    EXPECT_TRUE(bytes);
    if (!bytes) return nullptr;
    auto back = base::KeyedUnarchiver::unarchivedObjectOfClass<T>(*bytes, allowed);
    EXPECT_TRUE(back);
    return back ? *back : nullptr;
}

TEST(GiftModels, GiftReadsTextNumbersAndDefaults) {
    struct Case {
        const char* json;
        const char* id;
        std::int64_t price;
        bool lucky;
        const char* group;
        std::int64_t type;
    };
    const Case cases[] = {
        {R"({"id": "1024", "price": "30", "lucky": 0})", "1024", 30, false, "0", 0},
        {R"({"id": 7, "price": 10, "lucky": "1", "multi": 3, "type": 2})", "7", 10, true, "3", 2},
        {R"({"name": null, "price": "abc"})", "0", 0, false, "0", 0},
    };
    for (const auto& c : cases) {
        auto gift = GiftObject::initWithDic(giftModelsJson(c.json));
        ASSERT_TRUE(gift) << c.json;
        EXPECT_EQ(giftModelsText(gift->giftId), c.id) << c.json;
        EXPECT_EQ(gift->giftPrice, c.price) << c.json;
        EXPECT_EQ(gift->isLucky, c.lucky) << c.json;
        EXPECT_EQ(giftModelsText(gift->groupID), c.group) << c.json;
        EXPECT_EQ(gift->type, c.type) << c.json;
        EXPECT_EQ(giftModelsText(gift->giftLittleImageUrl), "") << c.json;
        EXPECT_EQ(giftModelsText(gift->giftName), "") << c.json;
    }
    EXPECT_FALSE(GiftObject::initWithDic(giftModelsJson("[1]")));
}

TEST(GiftModels, GiftArchiveKeepsEverythingButTheMark) {
    auto gift = GiftObject::initWithDic(giftModelsJson(
        R"({"id": 55, "name": "玫瑰", "price": 99, "bIcon": "b", "mIcon": "m", "sIcon": "s", "lucky": 1,
            "weak": 1, "multi": 2, "type": 1})"));
    gift->isSelect = true;
    auto back = giftModelsRoundTrip<GiftObject>(gift, {"GiftObject"});
    ASSERT_TRUE(back);
    EXPECT_EQ(giftModelsText(back->giftId), "55");
    EXPECT_EQ(giftModelsText(back->giftName), "玫瑰");
    EXPECT_EQ(back->giftPrice, 99);
    EXPECT_EQ(giftModelsText(back->giftLargeImageUrl), "b");
    EXPECT_EQ(giftModelsText(back->giftMidImageUrl), "m");
    EXPECT_EQ(giftModelsText(back->giftLittleImageUrl), "s");
    EXPECT_TRUE(back->isLucky);
    EXPECT_TRUE(back->isWeakStar);
    EXPECT_EQ(giftModelsText(back->groupID), "2");
    EXPECT_EQ(back->type, 1);
    EXPECT_FALSE(back->isSelect);

    auto copy = std::dynamic_pointer_cast<GiftObject>(gift->copy());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isSelect);
    EXPECT_EQ(giftModelsText(copy->giftName), "玫瑰");
}

TEST(GiftModels, SectionKeepsOnlyNumericIds) {
    auto section = GiftsSectionObject::initWithDic(giftModelsJson(R"({"gid": 3, "name": "热门", "giftIds": [12, "13", 14]})"));
    ASSERT_TRUE(section);
    ASSERT_EQ(section->giftsArray->count(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<base::String>((*section->giftsArray)[0])->utf8(), "12");
    EXPECT_EQ(std::dynamic_pointer_cast<base::String>((*section->giftsArray)[1])->utf8(), "14");
    auto bare = GiftsSectionObject::initWithDic(giftModelsJson(R"({"gid": 1})"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->giftsArray->count(), 0u);

    auto back = giftModelsRoundTrip<GiftsSectionObject>(section, {"GiftsSectionObject"});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sectionId, 3);
    EXPECT_EQ(giftModelsText(back->sectionName), "热门");
    EXPECT_EQ(back->giftsArray->count(), 2u);
}

TEST(GiftModels, GroupAndSegmentArchivesRoundTrip) {
    auto group = GiftGroupInfo::initWithDic(giftModelsJson(R"({"id": 9, "multipleSelect": 1, "multiConfKey": "k", "isW": 1})"));
    ASSERT_TRUE(group);
    EXPECT_TRUE(group->isMultiSelect);
    auto back = giftModelsRoundTrip<GiftGroupInfo>(group, {"GiftGroupInfo"});
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isMultiSelect);
    EXPECT_TRUE(back->isWeakStar);
    EXPECT_EQ(giftModelsText(back->giftId), "9");

    auto segment = GiftSegmentInfo::initWithName("自定义", 77);
    auto segmentBack = giftModelsRoundTrip<GiftSegmentInfo>(segment, {"GiftSegmentInfo"});
    ASSERT_TRUE(segmentBack);
    EXPECT_EQ(segmentBack->number, 77);
    EXPECT_EQ(giftModelsText(segmentBack->name), "自定义");
}

// The group's multiple-choice flag is archived under the key's stored
// spelling "isMutiSelect"; an archive written with "isMultiSelect" instead
// reads as no multiple choice.
TEST(GiftModels, GroupArchiveKeepsTheStoredKeySpelling) {
    namespace ka = base::detail::keyed_archive;
    auto group = GiftGroupInfo::initWithDic(giftModelsJson(R"({"id": 9, "multipleSelect": 1})"));
    ASSERT_TRUE(group);
    auto bytes = base::KeyedArchiver::archivedBytes(group);
    ASSERT_TRUE(bytes);
    std::string archive = bytes.value();
    const std::string stored = std::string(1, '\x0c') + "isMutiSelect";
    auto at = archive.find(stored);
    ASSERT_NE(at, std::string::npos);
    // The same archive with the other spelling: symbol, body length and checksum rewritten.
    archive.replace(at, stored.size(), std::string(1, '\x0d') + "isMultiSelect");
    const std::uint64_t bodyLength = archive.size() - ka::kHeaderSize;
    for (int i = 0; i < 8; ++i) archive[ka::kBodyLengthOffset + i] = static_cast<char>((bodyLength >> (8 * i)) & 0xff);
    ka::resealChecksum(archive);
    auto renamed = base::KeyedUnarchiver::unarchivedObjectOfClass<GiftGroupInfo>(archive, {"GiftGroupInfo"});
    ASSERT_TRUE(renamed);
    ASSERT_TRUE(renamed.value());
    EXPECT_FALSE(renamed.value()->isMultiSelect);
    EXPECT_EQ(giftModelsText(renamed.value()->giftId), "9");
}

TEST(GiftModels, RedPacketCopyLeavesTheSplitKindOut) {
    auto item = GiftRedPacketObject::initWithDic(giftModelsJson(
        R"({"id": 3, "name": "红包", "coin": 500, "copies": 10, "allocType": "random", "sIcon": "s", "mIcon": "m", "bIcon": "b"})"));
    ASSERT_TRUE(item);
    item->isSelect = true;
    auto copy = std::dynamic_pointer_cast<GiftRedPacketObject>(item->copy());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->coin, 500);
    EXPECT_EQ(copy->num, 10);
    EXPECT_EQ(giftModelsText(copy->bIcon), "b");
    EXPECT_FALSE(copy->pacType);
    EXPECT_FALSE(copy->isSelect);
    auto back = giftModelsRoundTrip<GiftRedPacketObject>(item, {"GiftRedPacketObject"});
    ASSERT_TRUE(back);
    EXPECT_EQ(giftModelsText(back->pacType), "random");
    EXPECT_EQ(back->num, 10);
}

TEST(GiftModels, PackItemCopiesItsGift) {
    auto item = QVUserPackObject::initWithDic(giftModelsJson(R"({"id": 5, "gid": "100", "count": 3})"));
    ASSERT_TRUE(item);
    EXPECT_EQ(giftModelsText(item->pid), "5");
    item->gift = GiftObject::initWithDic(giftModelsJson(R"({"id": 100, "price": 100})"));
    auto copy = std::dynamic_pointer_cast<QVUserPackObject>(item->copy());
    ASSERT_TRUE(copy && copy->gift);
    EXPECT_NE(copy->gift, item->gift);
    EXPECT_EQ(copy->gift->giftPrice, 100);
    EXPECT_FALSE(QVUserPackObject::initWithDic(giftModelsJson("[]")));
    EXPECT_FALSE(QVUserPackObject::initWithDic(nullptr));
}

} // namespace
