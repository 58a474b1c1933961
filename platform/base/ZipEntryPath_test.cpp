#include "platform/base/ZipEntryPath.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/base/ZipArchive.h"

namespace base::zip {
namespace {

using namespace std::literals;

TEST(ZipEntryPath, AcceptsNamesThatStayInside) {
    struct Case {
        std::string_view name;
        const char* relative;
        bool directory;
    };
    const Case cases[] = {
        {"a.png", "a.png", false},
        {"frames/1.png", "frames/1.png", false},
        {"a\\b.png", "a/b.png", false}, // written on Windows
        {"dir/", "dir", true},
        {"dir\\sub\\", "dir/sub", true},
        {"./a//b/./c.png", "a/b/c.png", false},
        {"./", "", true},
        {"..a/b..", "..a/b..", false}, // dots inside names are no steps
        {"礼物/火箭.png", "礼物/火箭.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        auto path = safeEntryPath(c.name);
        ASSERT_TRUE(path.ok()) << path.error().description();
        EXPECT_EQ(path->relative(), c.relative);
        EXPECT_EQ(path->directory, c.directory);
    }
}

TEST(ZipEntryPath, RefusesNamesThatCouldLeave) {
    const std::string_view names[] = {
        "", "../evil", "a/../../evil", "a/..", "..", "..\\evil", "a\\..\\..\\evil", "/etc/passwd", "\\abs",
        "C:/Windows/x", "c:x", "a\0b"sv, "bad\xff" "name", "\xc0\xaf", ".", "./.",
    };
    for (std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        auto path = safeEntryPath(name);
        ASSERT_FALSE(path.ok());
        EXPECT_EQ(path.error().code, ZipArchive::kUnsafeEntry);
    }
}

TEST(ZipEntryPath, ListsParentFolders) {
    EXPECT_EQ(safeEntryPath("a/b/c.png")->parents(), (std::vector<std::string>{"a", "a/b"}));
    EXPECT_TRUE(safeEntryPath("c.png")->parents().empty());
}

TEST(ZipEntryPath, LinkTargetsMustResolveInsideWithoutPassingLinks) {
    const std::set<std::string> links = {"top", "sub/link"};
    auto isLink = [&](const std::string& path) { return links.count(path) > 0; };
    struct Case {
        const char* link;
        const char* target;
        bool inside;
    };
    const Case cases[] = {
        {"current", "1.png", true},
        {"sub/current", "../frames/1.png", true},
        {"sub/deeper/x", "../../a", true},
        {"chain", "top", true},                // ends at a link: that one is checked on its own
        {"up", "../outside", false},
        {"sub/up", "../../outside", false},
        {"abs", "/etc/passwd", false},
        {"through", "top/../..", false},       // "top" might point anywhere
        {"through2", "sub/link/file", false},
        {"loop", ".", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " -> " + c.target);
        EXPECT_EQ(linkTargetStaysInside(*safeEntryPath(c.link), c.target, isLink), c.inside);
    }
}

} // namespace
} // namespace base::zip
