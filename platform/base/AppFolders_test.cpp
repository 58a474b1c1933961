#include "platform/base/AppFolders.h"

#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {
namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    std::function<fs::path()> accessor;
    fs::path relative;
};

TEST(AppFolders, EachFolderIsCreatedOnDemandBelowTheRoot) {
    testing::ScopedDataRoot scoped;
    ASSERT_FALSE(fs::exists(scoped.root()));

    const std::vector<FolderCase> cases = {
        {"root", &AppFolders::dataRoot, ""},
        {"documents", &AppFolders::documents, "Documents"},
        {"library", &AppFolders::library, "Library"},
        {"caches", &AppFolders::libraryCaches, "Library/Caches"},
        {"preferences", &AppFolders::preferences, "Library/Preferences"},
        {"keychains", &AppFolders::keychains, "Library/Keychains"},
        {"tmp", &AppFolders::tmp, "tmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path expected = c.relative.empty() ? scoped.root() : scoped.root() / c.relative;
        if (!c.relative.empty()) {
            EXPECT_FALSE(fs::exists(expected)) << "created before it was asked for";
        }
        fs::path got = c.accessor();
        EXPECT_EQ(got, expected);
        EXPECT_TRUE(fs::is_directory(got));
    }
    struct stat info {};
    ASSERT_EQ(::stat(scoped.root().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(AppFolders, RecreatesAFolderRemovedWhileRunning) {
    testing::ScopedDataRoot scoped;
    fs::path caches = AppFolders::libraryCaches();
    fs::remove_all(scoped.root() / "Library");
    EXPECT_EQ(AppFolders::libraryCaches(), caches);
    EXPECT_TRUE(fs::is_directory(caches));
}

TEST(AppFolders, MovingTheRootChangesTheGeneration) {
    testing::TempFolder folder;
    auto before = AppFolders::generation();
    AppFolders::setDataRoot(folder / "a");
    EXPECT_NE(AppFolders::generation(), before);
    EXPECT_EQ(AppFolders::documents(), folder / "a" / "Documents");
    AppFolders::setDataRoot({});
    EXPECT_EQ(AppFolders::dataRoot(), AppFolders::defaultDataRoot());
}

TEST(AppFolders, RelativeRootIsMadeAbsolute) {
    testing::TempFolder folder;
    fs::path previous = fs::current_path();
    fs::current_path(folder.path());
    AppFolders::setDataRoot("home/");
    fs::path root = AppFolders::dataRoot();
    fs::current_path(previous);
    AppFolders::setDataRoot({});
    EXPECT_TRUE(root.is_absolute());
    EXPECT_EQ(root, fs::weakly_canonical(folder / "home"));
}

TEST(AppFolders, DefaultRootFollowsTheEnvironment) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    std::string xdg = savedXdg ? savedXdg : "";
    std::string home = savedHome ? savedHome : "";

    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        fs::path expected;
    };
    const std::vector<Case> cases = {
        {"/data/xdg", "/home/u", "/data/xdg/quenvar"},
        {nullptr, "/home/u", "/home/u/.local/share/quenvar"},
        {"", "/home/u", "/home/u/.local/share/quenvar"},
        {"relative/xdg", "/home/u", "/home/u/.local/share/quenvar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1); else ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(AppFolders::defaultDataRoot(), c.expected);
    }

    if (savedXdg) ::setenv("XDG_DATA_HOME", xdg.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");
    if (savedHome) ::setenv("HOME", home.c_str(), 1); else ::unsetenv("HOME");
}

TEST(AppFolders, ConcurrentFirstUseCreatesEveryFolderOnce) {
    testing::ScopedDataRoot scoped;
    std::vector<std::thread> threads;
    std::vector<fs::path> results(8);
    for (std::size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&results, i] { results[i] = i % 2 ? AppFolders::libraryCaches() : AppFolders::keychains(); });
    }
    for (auto& t : threads) t.join();
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_TRUE(fs::is_directory(results[i]));
    }
}

} // namespace
} // namespace base
