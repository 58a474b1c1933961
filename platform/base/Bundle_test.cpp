#include "platform/base/Bundle.h"
#include "platform/base/SourceDirectory.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {
namespace fs = std::filesystem;

void touch(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(Bundle, ScaledImageLookup) {
    struct Case {
        const char* name;
        std::vector<const char*> files;
        double scale;
        const char* lookup;
        const char* expected;  // nullptr: not found
        double expectedScale;
    };
    const std::vector<Case> cases = {
        {"exact scale", {"a.png", "a@2x.png", "a@3x.png"}, 2, "a", "a@2x.png", 2},
        {"three wanted", {"a.png", "a@2x.png", "a@3x.png"}, 3, "a", "a@3x.png", 3},
        {"one wanted", {"a.png", "a@2x.png", "a@3x.png"}, 1, "a", "a.png", 1},
        {"nearest is below", {"a.png", "a@2x.png"}, 3, "a", "a@2x.png", 2},
        {"nearest is above", {"a@3x.png"}, 1, "a", "a@3x.png", 3},
        {"tie prefers larger", {"a.png", "a@3x.png"}, 2, "a", "a@3x.png", 3},
        {"only plain", {"a.png"}, 2, "a", "a.png", 1},
        {"extension given", {"a@2x.png"}, 2, "a.png", "a@2x.png", 2},
        {"jpeg", {"a.jpg", "a@2x.jpg"}, 2, "a.jpg", "a@2x.jpg", 2},
        {"explicit suffix", {"a.png", "a@2x.png", "a@3x.png"}, 3, "a@2x", "a@2x.png", 2},
        {"explicit suffix missing", {"a.png"}, 2, "a@2x.png", nullptr, 0},
        {"fractional device scale", {"a.png", "a@2x.png", "a@3x.png"}, 2.6, "a", "a@3x.png", 3},
        {"missing", {"b.png"}, 2, "a", nullptr, 0},
        {"other type is not an image variant", {"a@2x.jpg"}, 2, "a", nullptr, 0},
        {"in subdirectory", {"Images/emotions/e1@2x.png"}, 2, "Images/emotions/e1", "Images/emotions/e1@2x.png", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        for (const char* file : c.files) touch(folder / file);
        Bundle bundle(folder.path());
        auto image = bundle.pathForImage(c.lookup, {}, c.scale);
        if (!c.expected) {
            EXPECT_FALSE(image.has_value());
            continue;
        }
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->path, folder / c.expected);
        EXPECT_EQ(image->scale, c.expectedScale);
    }
}

TEST(Bundle, ResourceLookup) {
    testing::TempFolder folder;
    touch(folder / "emotionmap.plist");
    touch(folder / "Images/emotions/e1.png");
    touch(folder / "noext");
    fs::create_directories(folder / "dir.plist");
    Bundle bundle(folder.path());

    struct Case {
        const char* name;
        const char* type;
        const char* subdirectory;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"emotionmap", "plist", "", "emotionmap.plist"},
        {"emotionmap", ".plist", "", "emotionmap.plist"},
        {"emotionmap.plist", "", "", "emotionmap.plist"},
        {"e1", "png", "Images/emotions", "Images/emotions/e1.png"},
        {"noext", "", "", "noext"},
        {"emotionmap", "json", "", nullptr},
        {"dir", "plist", "", nullptr},
        {"e1", "png", "Images", nullptr},
        {"../x", "txt", "", nullptr},
        {"e1", "png", "../../etc", nullptr},
        {"", "", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.subdirectory) + "/" + c.name + "." + c.type);
        auto path = bundle.pathForResource(c.name, c.type, c.subdirectory);
        if (c.expected) EXPECT_EQ(path, folder / c.expected);
        else EXPECT_EQ(path, std::nullopt);
    }
}

TEST(Bundle, NamedSubBundlesLiveInTheMainBundle) {
    testing::TempFolder folder;
    touch(folder / "skin_common.bundle/Images/close@2x.png");
    Bundle::setResourcePath(folder.path());
    auto skin = Bundle::named("skin_common");
    auto missing = Bundle::named("skin_missing");
    auto sameAgain = Bundle::named("skin_common");
    Bundle::setResourcePath({});

    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->resourcePath(), folder / "skin_common.bundle");
    EXPECT_EQ(skin, sameAgain);
    EXPECT_FALSE(missing);
    auto image = skin->pathForImage("close", "Images", 2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->path, folder / "skin_common.bundle/Images/close@2x.png");
}

TEST(Bundle, MainBundleFollowsTheEnvironmentAndOverride) {
    testing::TempFolder folder;
    const char* saved = std::getenv("QUENVAR_RESOURCES");
    std::string savedValue = saved ? saved : "";

    ::setenv("QUENVAR_RESOURCES", folder.path().c_str(), 1);
    Bundle::setResourcePath({});
    EXPECT_EQ(Bundle::main()->resourcePath(), folder.path());

    Bundle::setResourcePath(folder / "elsewhere");
    EXPECT_EQ(Bundle::main()->resourcePath(), folder / "elsewhere");

    ::unsetenv("QUENVAR_RESOURCES");
    Bundle::setResourcePath({});
    EXPECT_EQ(Bundle::main()->resourcePath(), base::sourceDirectory() / "resources");
    if (saved) ::setenv("QUENVAR_RESOURCES", savedValue.c_str(), 1);
    Bundle::setResourcePath({});
}

TEST(Bundle, InfoDictionaryOfTheAppResources) {
    Bundle bundle(base::sourceDirectory() / "resources");
    EXPECT_EQ(bundle.bundleIdentifier(), "com.korvu.quenvar");
    EXPECT_EQ(bundle.version(), "3.2.0");
    EXPECT_EQ(bundle.buildNumber(), "320");
    auto name = as<String>(bundle.objectForInfoDictionaryKey("CFBundleDisplayName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->utf8(), "岚屿直播");
}

TEST(Bundle, MissingOrDamagedInfoGivesAnEmptyDictionary) {
    struct Case {
        const char* name;
        const char* contents;  // nullptr: no file
    };
    const std::vector<Case> cases = {
        {"missing", nullptr},
        {"not a plist", "CFBundleVersion=320"},
        {"wrong top level", "<plist version=\"1.0\"><string>320</string></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        if (c.contents) std::ofstream(folder / "Info.plist") << c.contents;
        Bundle bundle(folder.path());
        ASSERT_TRUE(bundle.infoDictionary());
        EXPECT_TRUE(bundle.infoDictionary()->empty());
        EXPECT_EQ(bundle.buildNumber(), "");
    }
}

TEST(Bundle, StringTablesTranslateOrFallBackToTheValueThenTheKey) {
    testing::TempFolder folder;
    fs::create_directories(folder / "zh-Hans.lproj");
    fs::create_directories(folder / "en.lproj");
    std::ofstream(folder / "zh-Hans.lproj" / "QuenVar.strings")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
           "<key>关注</key><string>关注了</string></dict></plist>";
    std::ofstream(folder / "en.lproj" / "Localizable.strings")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>ok</key><string>OK</string></dict></plist>";
    std::ofstream(folder / "zh-Hans.lproj" / "Broken.strings") << "not a property list";
    Bundle bundle(folder.path());
    EXPECT_EQ(bundle.localizedString("关注", "", "QuenVar"), "关注了");
    EXPECT_EQ(bundle.localizedString("取消", "", "QuenVar"), "取消");
    EXPECT_EQ(bundle.localizedString("取消", "Cancel", "QuenVar"), "Cancel");
    EXPECT_EQ(bundle.localizedString("ok"), "OK");  // Localizable, from the next language that has it
    EXPECT_EQ(bundle.localizedString("x", "", "Broken"), "x");
    EXPECT_EQ(bundle.localizedString("x", "", "Missing"), "x");
    // The app's own tables exist and translate nothing yet.
    auto main = Bundle::main();
    EXPECT_TRUE(main->pathForResource("QuenVar", "strings", "zh-Hans.lproj"));
    EXPECT_EQ(main->localizedString("我的"), "我的");
}

} // namespace
} // namespace base
