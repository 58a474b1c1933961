// Storing catalogue replies: one archive per member under its key, lookups
// reading the files, keys that may not name files and members of another
// kind skipped, and the sign stored only once every accepted member is on disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Gift/GiftSegmentInfo.h"
#include "app/Room/Gift/GiftsSectionObject.h"
#include "platform/base/Array.h"
#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

base::ObjectPtr giftCacheJson(std::string_view text) {
    auto parsed = base::Json::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed : nullptr;
}

std::string giftCacheStoredSign() {
    auto sign = UserGlobalSetting::currentGiftSign();
    return sign ? sign->utf8() : "<none>";
}

class GiftCacheStore : public ::testing::Test {
protected:
    void SetUp() override { UserGlobalSetting::setCurrentGiftSign(nullptr); }
    fs::path documents() const { return root_.root() / "Documents"; }

    base::testing::ScopedDataRoot root_;
    GiftCacheManager manager_{documents()};
};

TEST_F(GiftCacheStore, FreshInstallWritesOneFilePerMember) {
    ASSERT_TRUE(manager_.storeGiftConfigure(giftCacheJson(
        R"({"sign": "abc", "gifts": {"7": {"id": 7, "name": "x", "price": 10}},
            "show": {"1": [{"gid": 1, "name": "x", "giftIds": [7]}]}})")));
    EXPECT_EQ(giftCacheStoredSign(), "abc");
    EXPECT_TRUE(fs::is_regular_file(documents() / "v2/gift/giftObject_7"));
    EXPECT_TRUE(fs::is_regular_file(documents() / "v2/giftConfigure/giftObject_1"));
    EXPECT_FALSE(fs::exists(documents() / "v2/giftSegmentConfig"));

    auto gift = manager_.getGiftObjectForkey("7");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->giftPrice, 10);
    EXPECT_EQ(gift->groupID->utf8(), "0");
    EXPECT_FALSE(manager_.getGiftsSegmentInfoArray("0"));
    auto sections = manager_.getGiftsSectionObjectArray("1");
    ASSERT_TRUE(sections);
    ASSERT_EQ(sections->count(), 1u);
    auto section = std::dynamic_pointer_cast<GiftsSectionObject>((*sections)[0]);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->giftsArray->count(), 1u);
}

TEST_F(GiftCacheStore, CountListsAndAMissingSign) {
    ASSERT_TRUE(manager_.storeGiftConfigure(
        giftCacheJson(R"({"multiConf": {"1": [{"num": 1, "name": "一心一意"}, {"num": 520, "name": "我爱你"}]}})")));
    EXPECT_EQ(giftCacheStoredSign(), "");
    auto counts = manager_.getGiftsSegmentInfoArray("1");
    ASSERT_TRUE(counts);
    ASSERT_EQ(counts->count(), 2u);
    auto second = std::dynamic_pointer_cast<GiftSegmentInfo>((*counts)[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->number, 520);
}

TEST_F(GiftCacheStore, UnusableKeysAndOtherKindsAreSkipped) {
    const std::string longKey(65, 'k');
    const std::string reply = R"({"sign": "s2", "gifts": {"../x": {"id": 1}, "a/b": {"id": 2}, ")" + longKey +
                              R"(": {"id": 3}, "": {"id": 4}, "ok_1-A": {"id": 5}, "904": [1, 2], "905": "x"},
        "multiConf": {"../../evil": [{"num": 1}], "7": {"num": 1}}, "show": {"9": [{"gid": 1}, 5]}, "extra": 1})";
    EXPECT_TRUE(manager_.storeGiftConfigure(giftCacheJson(reply)));
    EXPECT_EQ(giftCacheStoredSign(), "s2");
    EXPECT_TRUE(manager_.getGiftObjectForkey("ok_1-A"));
    EXPECT_FALSE(manager_.getGiftObjectForkey("904"));
    EXPECT_FALSE(manager_.getGiftsSegmentInfoArray("7"));
    EXPECT_FALSE(manager_.getGiftsSectionObjectArray("9"));
    EXPECT_FALSE(manager_.getGiftObjectForkey("../x"));
    // Nothing but the one good gift was written anywhere under the data root.
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root_.root())) {
        if (entry.is_regular_file() && entry.path().filename().string().rfind("giftObject_", 0) == 0) ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_FALSE(fs::exists(root_.root() / "evil"));
    EXPECT_FALSE(fs::exists(documents() / "v2" / "x"));
}

TEST_F(GiftCacheStore, AFailedWriteKeepsTheOldSignForARetry) {
    ASSERT_TRUE(manager_.storeGiftConfigure(giftCacheJson(R"({"sign": "old", "gifts": {"1": {"id": 1}}})")));
    // The gift folder cannot be made: a file stands in its place.
    fs::remove_all(documents() / "v2" / "gift");
    std::ofstream(documents() / "v2" / "gift") << "in the way";
    EXPECT_FALSE(manager_.storeGiftConfigure(
        giftCacheJson(R"({"sign": "new", "gifts": {"2": {"id": 2}}, "show": {"1": [{"gid": 1}]}})")));
    EXPECT_EQ(giftCacheStoredSign(), "old");
    EXPECT_TRUE(manager_.getGiftsSectionObjectArray("1"));

    fs::remove(documents() / "v2" / "gift");
    EXPECT_TRUE(manager_.storeGiftConfigure(giftCacheJson(R"({"sign": "new", "gifts": {"2": {"id": 2}}})")));
    EXPECT_EQ(giftCacheStoredSign(), "new");
    EXPECT_TRUE(manager_.getGiftObjectForkey("2"));
}

TEST_F(GiftCacheStore, DamagedFilesReadAsMissing) {
    ASSERT_TRUE(manager_.storeGiftConfigure(giftCacheJson(R"({"gifts": {"3": {"id": 3}}})")));
    const auto file = documents() / "v2/gift/giftObject_3";
    const auto size = fs::file_size(file);
    fs::resize_file(file, size / 2);
    EXPECT_FALSE(manager_.getGiftObjectForkey("3"));
    std::ofstream(file, std::ios::trunc) << "not an archive";
    EXPECT_FALSE(manager_.getGiftObjectForkey("3"));
    // A file of another kind under a gift key is not a gift.
    ASSERT_TRUE(manager_.storeGiftConfigure(giftCacheJson(R"({"show": {"3": [{"gid": 1}]}})")));
    fs::copy_file(documents() / "v2/giftConfigure/giftObject_3", file, fs::copy_options::overwrite_existing);
    EXPECT_FALSE(manager_.getGiftObjectForkey("3"));
}

TEST(GiftCacheKeys, OnlyPlainNamesAreUsable) {
    struct Case {
        std::string key;
        bool usable;
    };
    const Case cases[] = {{"1024", true}, {"a_B-9", true}, {std::string(64, 'x'), true},
                          {std::string(65, 'x'), false}, {"", false}, {"..", false}, {"a/b", false},
                          {"a b", false}, {"ü", false}, {std::string("a\0b", 3), false}};
    for (const auto& c : cases) EXPECT_EQ(GiftCacheManager::isUsableKey(c.key), c.usable) << c.key;
    GiftCacheManager scratch(fs::path("/tmp/none"));
    EXPECT_FALSE(scratch.giftDataFilePathForKey("1", "elsewhere"));
    EXPECT_EQ(scratch.giftDataFilePathForKey("1024", "gift")->string(), "/tmp/none/v2/gift/giftObject_1024");
}

} // namespace
