// The gift catalogue and the level badge packs against the stand-in: the
// catalogue is fetched once and then only its sign is asked; hostile keys
// write nothing; packs install flat level images only, keep their sign, and
// hostile, damaged or untidy packs leave nothing outside their folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "app/NetWork/UserGlobalSetting.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Gift/GiftObject.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Managers/ResourceManager.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/AppEvent.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/webimage/ImageManager.h"
#include "tests/support/MainLoopWait.h"
#include "tests/support/StandIn.h"
#include "tests/support/StandInSession.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runUntil;

class GiftsAndLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(standIn_->ready());
        session_.emplace(*standIn_);
        UserGlobalSetting::resetForTesting();
        UserGlobalSetting::setCurrentGiftSign(nullptr);
        ResourceManager::shareInstance().clearImageCache();
    }
    void TearDown() override { session_.reset(); }

    std::int64_t requests(const std::string& path) const {
        auto data = session_->hook("__test/gifts/requests?path=" + path);
        return longLongForKey(ModelValueDictionary(data), "count", -1);
    }
    void switchTo(const std::string& pathAndQuery) const {
        ASSERT_TRUE(session_->hook("__test/gifts/" + pathAndQuery, kQVRequestTypePost)) << pathAndQuery;
    }
    static std::string storedGiftSign() {
        auto sign = UserGlobalSetting::currentGiftSign();
        return sign ? sign->utf8() : "<none>";
    }
    static bool installPack(std::int64_t type) {
        std::optional<bool> installed;
        LevelImageManager::checkLevelImageByType(type, [&](bool done) { installed = done; });
        EXPECT_TRUE(runUntil([&] { return installed.has_value(); }));
        return installed.value_or(false);
    }
    static std::set<std::string> filesUnder(const fs::path& folder) {
        std::set<std::string> names;
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            if (!it->is_directory()) names.insert(fs::relative(it->path(), folder).string());
        }
        return names;
    }
    std::set<std::string> signsSeen(const std::string& kind) const {
        std::set<std::string> signs;
        auto seen = std::dynamic_pointer_cast<base::Array>(
            std::dynamic_pointer_cast<base::Dictionary>(session_->hook("__test/gifts/level_signs"))->objectForKey("seen"));
        if (!seen) return signs;
        for (const auto& entry : *seen) {
            const ModelValueDictionary values(entry);
            if (stringForKey(values, "kind")->utf8() == kind) signs.insert(stringForKey(values, "sign")->utf8());
        }
        return signs;
    }

    static std::unique_ptr<testing_support::StandIn> standIn_;
    std::optional<testing_support::StandInSession> session_;
};

std::unique_ptr<testing_support::StandIn> GiftsAndLevels::standIn_;

TEST_F(GiftsAndLevels, CatalogueDownloadsOnceThenOnlyTheSignIsAsked) {
    switchTo("catalogue?mode=normal&sign=gift-sign-7");
    const auto fetchesBefore = requests("v2/gift/get");
    GiftCacheManager::shareInstance().checkGiftConfigure();
    ASSERT_TRUE(runUntil([&] { return storedGiftSign() == "gift-sign-7"; }));
    EXPECT_EQ(requests("v2/gift/get"), fetchesBefore + 1);

    auto gift = GiftCacheManager::shareInstance().getGiftObjectForkey("100");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->giftPrice, 100);
    auto sections = GiftCacheManager::shareInstance().getGiftsSectionObjectArray("1");
    ASSERT_TRUE(sections);
    EXPECT_EQ(sections->count(), 2u);

    // Another manager on the same data folder, as a second process would be.
    GiftCacheManager second;
    const auto signsBefore = requests("v2/gift/sign");
    second.checkGiftConfigure();
    ASSERT_TRUE(runUntil([&] { return requests("v2/gift/sign") == signsBefore + 1; }));
    EXPECT_EQ(requests("v2/gift/get"), fetchesBefore + 1);
    EXPECT_TRUE(second.getGiftObjectForkey("100"));

    // A new sign fetches again.
    switchTo("catalogue?sign=gift-sign-8");
    second.checkGiftConfigure();
    ASSERT_TRUE(runUntil([&] { return storedGiftSign() == "gift-sign-8"; }));
    EXPECT_EQ(requests("v2/gift/get"), fetchesBefore + 2);
}

TEST_F(GiftsAndLevels, HostileCatalogueKeysAndWrongKindsWriteNothingElse) {
    for (const char* mode : {"hostile-keys", "wrong-kinds"}) {
        switchTo(std::string("catalogue?sign=hostile-") + mode + "&mode=" + mode);
        bool done = false;
        GiftCacheManager::shareInstance().getGiftConfigure([&](const base::ObjectPtr&) { done = true; }, nullptr);
        ASSERT_TRUE(runUntil([&] { return done; })) << mode;
        EXPECT_EQ(storedGiftSign(), std::string("hostile-") + mode);
        const auto documents = ToolsHelper::documentPath();
        for (const auto& name : filesUnder(documents)) {
            EXPECT_TRUE(name.rfind("v2/gift/giftObject_", 0) == 0 || name.rfind("v2/giftConfigure/giftObject_", 0) == 0 ||
                        name.rfind("v2/giftSegmentConfig/giftObject_", 0) == 0)
                << name;
        }
        EXPECT_FALSE(fs::exists(documents / "v2" / "x"));
        EXPECT_FALSE(fs::exists(documents / "evil"));
        EXPECT_FALSE(GiftCacheManager::shareInstance().getGiftObjectForkey("904"));
        EXPECT_TRUE(GiftCacheManager::shareInstance().getGiftObjectForkey("100"));
    }
    switchTo("catalogue?mode=normal");
}

TEST_F(GiftsAndLevels, GiftImagesComeFromTheDiskCacheAfterAMemoryWarning) {
    GiftCacheManager images;
    const std::string url = standIn_->baseUrl() + "img/gift/7.png";
    const auto downloadsBefore = requests("img/gift");
    std::shared_ptr<gfx::Image> first;
    images.getGiftImageForKey(url, [&](const std::shared_ptr<gfx::Image>& image) { first = image; });
    ASSERT_TRUE(runUntil([&] { return first != nullptr; }));
    EXPECT_EQ(requests("img/gift"), downloadsBefore + 1);
    EXPECT_EQ(images.cachedImageCount(), 1u);
    // The image library writes the file after it hands the image over.
    auto& library = webimage::ImageManager::shared();
    ASSERT_TRUE(runUntil([&] { return library.diskImageExists(library.cacheKey(url)); }));

    base::NotificationCenter::defaultCenter().post(std::string(base::ApplicationDidReceiveMemoryWarningNotification));
    EXPECT_EQ(images.cachedImageCount(), 0u);
    // Found on disk at once, before any download.
    std::shared_ptr<gfx::Image> again;
    images.getGiftImageForKey(url, [&](const std::shared_ptr<gfx::Image>& image) { again = image; });
    ASSERT_TRUE(again);
    EXPECT_EQ(requests("img/gift"), downloadsBefore + 1);

    // A failed download calls nothing.
    int calls = 0;
    images.getGiftImageForKey(standIn_->baseUrl() + "img/gift/none.png", [&](const auto&) { ++calls; });
    ASSERT_TRUE(runUntil([&] { return requests("img/gift") == downloadsBefore + 2; }));
    runUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 0);
    images.getGiftImageForKey(std::nullopt, [&](const auto&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(GiftsAndLevels, FirstLaunchSendsNoSignThenThePacksSign) {
    switchTo("level_pack?kind=anchor&mode=flat&sign=anchor-pack-3&levels=12");
    switchTo("level_pack?kind=user&mode=flat&sign=user-pack-3&levels=12");
    EXPECT_EQ(LevelImageManager::storedSign(0), "-1");
    EXPECT_EQ(LevelImageManager::storedSign(1), "-1");
    // The start-up check: both kinds ask with "-1" and install their packs.
    LevelImageManager::checkUpdateLevelImage();
    ASSERT_TRUE(runUntil([] {
        return LevelImageManager::storedSign(0) == "anchor-pack-3" && LevelImageManager::storedSign(1) == "user-pack-3";
    }));
    EXPECT_EQ(signsSeen("anchor"), std::set<std::string>{"-1"});
    EXPECT_EQ(signsSeen("user"), std::set<std::string>{"-1"});

    const auto folder = ToolsHelper::documentPath() / "LevelResouceImage";
    auto path = LevelImageManager::getImagePath(0, 7);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename(), "7.png");
    EXPECT_FALSE(fs::exists(folder / "anchor.zip"));
    EXPECT_FALSE(LevelImageManager::getImagePath(1, 13));

    // A current sign gets an empty link: nothing is downloaded, the sign stays.
    EXPECT_FALSE(installPack(0));
    EXPECT_TRUE(signsSeen("anchor").count("anchor-pack-3"));
    EXPECT_EQ(LevelImageManager::storedSign(0), "anchor-pack-3");

    // The pack's image wins over the built-in badge; level 0 gives nothing.
    auto image = LevelImageManager::getLevelImage(7, 0);
    ASSERT_TRUE(image);
    EXPECT_FALSE(LevelImageManager::getLevelImage(0, 0));
    EXPECT_FALSE(LevelImageManager::getLevelImage(-3, 1));
}

TEST_F(GiftsAndLevels, AfterOnePackTheNextCheckSendsItsSignAndStillNoneForTheOther) {
    switchTo("level_pack?kind=user&mode=flat&sign=user-next-1&levels=5");
    switchTo("level_pack?kind=anchor&mode=damaged&sign=anchor-next-1");
    ASSERT_TRUE(installPack(1));
    EXPECT_FALSE(installPack(0));
    const auto folder = ToolsHelper::documentPath() / "LevelResouceImage";
    // The damaged zip is not kept; the old sign stays.
    EXPECT_FALSE(fs::exists(folder / "anchor.zip"));
    EXPECT_EQ(LevelImageManager::storedSign(0), "-1");

    auto seenBefore = std::dynamic_pointer_cast<base::Array>(
        std::dynamic_pointer_cast<base::Dictionary>(session_->hook("__test/gifts/level_signs"))->objectForKey("seen"));
    const std::size_t before = seenBefore ? seenBefore->count() : 0;
    switchTo("level_pack?kind=anchor&mode=flat&sign=anchor-next-2&levels=5");
    ASSERT_FALSE(installPack(1));  // current: nothing to fetch
    ASSERT_TRUE(installPack(0));   // the good pack installs after the damaged one
    auto seen = std::dynamic_pointer_cast<base::Array>(
        std::dynamic_pointer_cast<base::Dictionary>(session_->hook("__test/gifts/level_signs"))->objectForKey("seen"));
    ASSERT_TRUE(seen);
    ASSERT_EQ(seen->count(), before + 2);
    std::set<std::string> asked;
    for (std::size_t i = before; i < seen->count(); ++i) {
        const ModelValueDictionary values(seen->objectAtIndex(i));
        asked.insert(stringForKey(values, "kind")->utf8() + "=" + stringForKey(values, "sign")->utf8());
    }
    EXPECT_EQ(asked, (std::set<std::string>{"user=user-next-1", "anchor=-1"}));
    EXPECT_EQ(LevelImageManager::storedSign(0), "anchor-next-2");
    EXPECT_TRUE(LevelImageManager::getImagePath(0, 5));
}

TEST_F(GiftsAndLevels, UntidyPackYieldsOnlyFlatLevelImages) {
    switchTo("level_pack?kind=user&mode=messy&sign=user-messy&levels=3");
    ASSERT_TRUE(installPack(1));
    const auto folder = ToolsHelper::documentPath() / "LevelResouceImage";
    EXPECT_EQ(filesUnder(folder), (std::set<std::string>{"user/1.png", "user/2.png", "user/3.png"}));
    EXPECT_EQ(LevelImageManager::storedSign(1), "user-messy");
}

TEST_F(GiftsAndLevels, RefusedEmptyOrMissingPacksLeaveNothingAndStoreNoSign) {
    const auto documents = ToolsHelper::documentPath();
    const auto dataRoot = documents.parent_path();
    const auto before = filesUnder(documents);
    // Hostile and damaged zips are refused, an empty one holds no level
    // image, a missing one is answered 404 with an empty body.
    for (const char* mode : {"hostile", "damaged", "empty", "missing"}) {
        switchTo(std::string("level_pack?kind=user&sign=user-") + mode + "&mode=" + mode);
        EXPECT_FALSE(installPack(1)) << mode;
        EXPECT_EQ(LevelImageManager::storedSign(1), "-1") << mode;
        EXPECT_EQ(filesUnder(documents), before) << mode;
        EXPECT_FALSE(fs::exists(documents / "LevelResouceImage" / "user")) << mode;
        EXPECT_FALSE(fs::exists(dataRoot.parent_path() / "escaped.png"));
        EXPECT_FALSE(fs::exists("/tmp/quenvar-absolute.png"));
    }
    // Still asked with no sign: the next check can repair it.
    switchTo("level_pack?kind=user&mode=flat&sign=user-repaired&levels=2");
    EXPECT_TRUE(installPack(1));
    EXPECT_EQ(LevelImageManager::storedSign(1), "user-repaired");
    EXPECT_TRUE(LevelImageManager::getImagePath(1, 2));
    // A link that is not http or https is not fetched.
    std::optional<bool> installed;
    LevelImageManager::DownloadLevelImageZip("file:///etc/hostname", 1, "x", [&](bool done) { installed = done; });
    ASSERT_TRUE(installed.has_value());
    EXPECT_FALSE(*installed);
    switchTo("level_pack?kind=user&mode=flat");
}

} // namespace
