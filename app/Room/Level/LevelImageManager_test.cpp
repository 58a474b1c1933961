#include "app/Room/Level/LevelImageManager.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "app/QVCore/testing/CoreTestEnvironment.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Managers/ResourceManager.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/SourceDirectory.h"
#include "platform/gfx/Image.h"

namespace {

namespace fs = std::filesystem;

fs::path levelTestBadge(const char* key) {
    return base::sourceDirectory() / "resources" / "skin_common.bundle" / "Images" / (std::string(key) + "@2x.png");
}

class LevelBadgesTest : public qvcore_testing::CoreTestEnvironment {
protected:
    void SetUp() override {
        CoreTestEnvironment::SetUp();
        ResourceManager::shareInstance().clearImageCache();
    }
    void TearDown() override {
        ResourceManager::shareInstance().clearImageCache();
        CoreTestEnvironment::TearDown();
    }
    static fs::path kindFolder(std::int64_t type) {
        auto folder = ToolsHelper::documentPath() / std::string(LevelImageManager::kRootFolder) /
                      std::string(LevelImageManager::kindName(type));
        fs::create_directories(folder);
        return folder;
    }
};

TEST_F(LevelBadgesTest, TheSkinDrawsFiftyBadgesOfEachKind) {
    for (int level = 1; level <= 50; ++level) {
        for (std::int64_t type : {0, 1}) {
            const auto key = LevelImageManager::imageKey(type, level);
            EXPECT_TRUE(fs::is_regular_file(levelTestBadge(key.c_str()))) << key;
        }
    }
    EXPECT_FALSE(fs::exists(levelTestBadge("level_51")));
}

TEST_F(LevelBadgesTest, LevelsBelowOneGiveNothingAndCacheNothing) {
    for (std::int64_t level : {0, -1, -50}) {
        EXPECT_EQ(LevelImageManager::getLevelImage(level, 0), nullptr);
        EXPECT_EQ(LevelImageManager::getLevelImage(level, 1), nullptr);
    }
    EXPECT_EQ(ResourceManager::shareInstance().cachedImageCount(), 0u);
}

TEST_F(LevelBadgesTest, WithoutAPackTheBuiltInBadgeStaysForTheRun) {
    auto builtIn = LevelImageManager::getLevelImage(7, 0);
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(builtIn, ImageResource::imageForKey("alevel_7"));
    // A pack installed later is seen only once the cache is emptied.
    fs::copy_file(levelTestBadge("level_3"), kindFolder(0) / "7.png");
    EXPECT_EQ(LevelImageManager::getLevelImage(7, 0), builtIn);
    ResourceManager::shareInstance().clearImageCache();
    auto fromPack = LevelImageManager::getLevelImage(7, 0);
    ASSERT_TRUE(fromPack);
    EXPECT_NE(fromPack, builtIn);
}

TEST_F(LevelBadgesTest, APngWinsOverAJpegOfTheSameLevel) {
    const auto folder = kindFolder(1);
    std::ofstream(folder / "7.jpg") << "jpeg";
    EXPECT_EQ(LevelImageManager::getImagePath(1, 7), folder / "7.jpg");
    std::ofstream(folder / "7.png") << "png";
    EXPECT_EQ(LevelImageManager::getImagePath(1, 7), folder / "7.png");
    EXPECT_EQ(LevelImageManager::getImagePath(0, 7), std::nullopt);
    EXPECT_EQ(LevelImageManager::getImagePath(1, 8), std::nullopt);
}

TEST_F(LevelBadgesTest, OnlyFlatLevelImagesAreAdopted) {
    struct Row {
        const char* name;
        bool level;
    };
    for (const Row& row : {Row{"1.png", true}, Row{"9999.jpg", true}, Row{"50.png", true}, Row{"0.png", false},
                           Row{"07.png", false}, Row{"10000.png", false}, Row{"7.gif", false}, Row{"7.PNG", false},
                           Row{"a.png", false}, Row{".png", false}, Row{"7", false}, Row{"7.png.txt", false}}) {
        EXPECT_EQ(LevelImageManager::isLevelFileName(row.name), row.level) << row.name;
    }
    const auto staged = ToolsHelper::documentPath() / "staged";
    fs::create_directories(staged / "__MACOSX");
    fs::create_directories(staged / "nested");
    std::ofstream(staged / "3.png") << "three";
    std::ofstream(staged / "stray.txt") << "stray";
    std::ofstream(staged / "__MACOSX" / "._3.png") << "fork";
    std::ofstream(staged / "nested" / "4.png") << "four";
    fs::create_directory(staged / "5.png");
    fs::create_symlink("/etc/hostname", staged / "6.png");
    const auto folder = kindFolder(1);
    EXPECT_EQ(LevelImageManager::adoptLevelFiles(staged, folder), 1u);
    std::set<std::string> adopted;
    for (const auto& entry : fs::directory_iterator(folder)) adopted.insert(entry.path().filename().string());
    EXPECT_EQ(adopted, std::set<std::string>{"3.png"});
}

} // namespace
