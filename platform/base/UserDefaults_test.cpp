#include "platform/base/UserDefaults.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/AppFolders.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/PropertyList.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/Values.h"
#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<std::string> filesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(UserDefaults, EveryKindSurvivesAFreshInstanceOnTheSameFile) {
    testing::TempFolder folder;
    const fs::path file = folder / "prefs.plist";
    const auto date = Date::make(1500000000);
    const auto data = Data::make(std::string_view("\0\x01\xfe", 3));
    const auto array = Array::make({String::make("a"), Number::make(1)});
    const auto nested = Dictionary::make({{"inner", Array::make({Number::make(true)})}, {"name", String::make("岚屿")}});
    {
        UserDefaults defaults(file);
        defaults.setString("hello", "string");
        defaults.setInteger(INT64_MAX, "integer");
        defaults.setInteger(-7, "negative");
        defaults.setBool(true, "bool");
        defaults.setDouble(0.1, "double");
        defaults.setFloat(1.5f, "float");
        defaults.setObject(data, "data");
        defaults.setObject(array, "array");
        defaults.setObject(nested, "dictionary");
        defaults.setObject(date, "date");
        defaults.setString("gone", "removed");
        defaults.removeObjectForKey("removed");
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_FALSE(defaults.hasUnsavedChanges());
    }
    UserDefaults fresh(file);
    ASSERT_TRUE(fresh.stringForKey("string"));
    EXPECT_EQ(fresh.stringForKey("string")->utf8(), "hello");
    EXPECT_EQ(fresh.integerForKey("integer"), INT64_MAX);
    EXPECT_EQ(fresh.integerForKey("negative"), -7);
    EXPECT_TRUE(fresh.boolForKey("bool"));
    EXPECT_EQ(fresh.doubleForKey("double"), 0.1);
    EXPECT_EQ(fresh.floatForKey("float"), 1.5f);
    ASSERT_TRUE(fresh.dataForKey("data"));
    EXPECT_TRUE(fresh.dataForKey("data")->isEqual(*data));
    ASSERT_TRUE(fresh.arrayForKey("array"));
    EXPECT_TRUE(fresh.arrayForKey("array")->isEqual(*array));
    ASSERT_TRUE(fresh.dictionaryForKey("dictionary"));
    EXPECT_TRUE(fresh.dictionaryForKey("dictionary")->isEqual(*nested));
    ASSERT_TRUE(fresh.dateForKey("date"));
    EXPECT_TRUE(fresh.dateForKey("date")->isEqual(*date));
    EXPECT_EQ(fresh.objectForKey("removed"), nullptr);
    EXPECT_EQ(fresh.dictionaryRepresentation()->count(), 10u);
}

TEST(UserDefaults, TypedReadsConvertLikeThePlatform) {
    testing::TempFolder folder;
    UserDefaults defaults(folder / "prefs.plist");
    defaults.setString("42", "numericText");
    defaults.setString("YES", "yesText");
    defaults.setInteger(3, "three");
    defaults.setDouble(2.75, "real");
    defaults.setObject(Data::make(std::string_view("x")), "data");

    EXPECT_EQ(defaults.integerForKey("numericText"), 42);
    EXPECT_EQ(defaults.doubleForKey("numericText"), 42.0);
    EXPECT_TRUE(defaults.boolForKey("yesText"));
    EXPECT_TRUE(defaults.boolForKey("three"));
    ASSERT_TRUE(defaults.stringForKey("three"));
    EXPECT_EQ(defaults.stringForKey("three")->utf8(), "3");
    EXPECT_EQ(defaults.integerForKey("real"), 2);

    struct Wrong {
        const char* key;
        std::function<bool()> isNull;
    };
    const std::vector<Wrong> wrongKinds = {
        {"data as string", [&] { return !defaults.stringForKey("data"); }},
        {"string as data", [&] { return !defaults.dataForKey("numericText"); }},
        {"number as array", [&] { return !defaults.arrayForKey("three"); }},
        {"string as dictionary", [&] { return !defaults.dictionaryForKey("yesText"); }},
        {"number as date", [&] { return !defaults.dateForKey("three"); }},
        {"missing", [&] { return !defaults.objectForKey("missing") && defaults.integerForKey("missing") == 0 &&
                                 !defaults.boolForKey("missing"); }},
    };
    for (const auto& c : wrongKinds) EXPECT_TRUE(c.isNull()) << c.key;
}

TEST(UserDefaults, StoresImmutableCopies) {
    testing::TempFolder folder;
    UserDefaults defaults(folder / "prefs.plist");
    auto list = MutableArray::make();
    list->addObject(MutableString::make("first"));
    defaults.setObject(list, "list");
    list->addObject(String::make("second"));
    as<MutableString>(list->objectAtIndex(0))->appendString("-edited");

    auto stored = defaults.arrayForKey("list");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->count(), 1u);
    EXPECT_FALSE(is<MutableArray>(stored));
    auto first = as<String>(stored->objectAtIndex(0));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->utf8(), "first");
    EXPECT_FALSE(is<MutableString>(first));
}

TEST(UserDefaults, RefusesWhatAPropertyListCannotHold) {
    testing::TempFolder folder;
    UserDefaults defaults(folder / "prefs.plist");
    EXPECT_FALSE(defaults.setObject(Null::null(), "null"));
    EXPECT_FALSE(defaults.setObject(Array::make({String::make("ok"), Null::null()}), "nested null"));
    EXPECT_EQ(defaults.objectForKey("null"), nullptr);
    EXPECT_EQ(defaults.objectForKey("nested null"), nullptr);
    EXPECT_FALSE(defaults.hasUnsavedChanges());
}

TEST(UserDefaults, RegisteredDefaultsAreFallbacksNeverWritten) {
    testing::TempFolder folder;
    const fs::path file = folder / "prefs.plist";
    {
        UserDefaults defaults(file);
        defaults.registerDefaults(*Dictionary::make({{"volume", Number::make(5)}, {"name", String::make("guest")}}));
        defaults.setInteger(9, "volume");
        EXPECT_EQ(defaults.integerForKey("volume"), 9);
        EXPECT_EQ(defaults.stringForKey("name")->utf8(), "guest");
        auto all = defaults.dictionaryRepresentation();
        EXPECT_EQ(all->count(), 2u);
        EXPECT_EQ(as<Number>(all->objectForKey("volume"))->integerValue(), 9);
        defaults.removeObjectForKey("volume");
        EXPECT_EQ(defaults.integerForKey("volume"), 5) << "back to the registered value";
        defaults.setInteger(1, "kept");
        ASSERT_TRUE(defaults.synchronize());
    }
    auto onDisk = PropertyList::readFile(file);
    ASSERT_TRUE(onDisk);
    auto dictionary = as<Dictionary>(*onDisk);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(dictionary->count(), 1u);
    EXPECT_TRUE(dictionary->objectForKey("kept"));
}

TEST(UserDefaults, DamagedFileIsSetAsideAndDefaultsStartEmpty) {
    struct Case {
        const char* name;
        std::string contents;
    };
    const std::vector<Case> cases = {
        {"not xml", "volume = 5\n"},
        {"empty", ""},
        {"binary junk", std::string("\x00\xff\x10\x80garbage", 11)},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>volume</key><integer>5"},
        {"array at the top", "<plist version=\"1.0\"><array><integer>5</integer></array></plist>"},
        {"string at the top", "<plist version=\"1.0\"><string>volume</string></plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        const fs::path file = folder / "prefs.plist";
        ASSERT_TRUE(writeFileAtomically(file, c.contents));

        UserDefaults defaults(file);
        EXPECT_EQ(defaults.objectForKey("volume"), nullptr);
        EXPECT_EQ(defaults.dictionaryRepresentation()->count(), 0u);
        auto names = filesIn(folder.path());
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind("prefs.plist.damaged-", 0), 0u) << names[0];
        std::ifstream kept(folder.path() / names[0], std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.contents) << "set aside untouched";

        defaults.setInteger(1, "volume");
        ASSERT_TRUE(defaults.synchronize());
        EXPECT_EQ(UserDefaults(file).integerForKey("volume"), 1);
    }
}

TEST(UserDefaults, WritesLeaveOnlyTheFileOwnerOnly) {
    testing::TempFolder folder;
    const fs::path file = folder / "prefs.plist";
    UserDefaults defaults(file);
    for (int i = 0; i < 5; ++i) {
        defaults.setInteger(i, "counter");
        ASSERT_TRUE(defaults.synchronize());
    }
    EXPECT_EQ(filesIn(folder.path()), std::vector<std::string>{"prefs.plist"});
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(UserDefaults, ChangesAreWrittenTogetherAfterTheFlushDelay) {
    ScopedVirtualClock clock;
    testing::TempFolder folder;
    const fs::path file = folder / "prefs.plist";
    UserDefaults defaults(file);

    defaults.setInteger(1, "a");
    clock.advance(UserDefaults::kFlushDelay / 2);
    defaults.setInteger(2, "b");
    EXPECT_FALSE(defaults.waitUntilSaved(0ms));
    EXPECT_FALSE(fs::exists(file)) << "nothing is written before the delay";

    clock.advance(UserDefaults::kFlushDelay / 2);
    ASSERT_TRUE(defaults.waitUntilSaved(10s));
    UserDefaults reader(file);
    EXPECT_EQ(reader.integerForKey("a"), 1);
    EXPECT_EQ(reader.integerForKey("b"), 2) << "the later change rode along with the first";
}

TEST(UserDefaults, SettingTheStoredValueAgainWritesNothing) {
    testing::TempFolder folder;
    const fs::path file = folder / "prefs.plist";
    UserDefaults defaults(file);
    defaults.setInteger(1, "count");
    defaults.setObject(Data::make(std::string("profile bytes")), "profile");
    ASSERT_TRUE(defaults.synchronize());
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    struct SameValueCase {
        const char* name;
        std::function<void(UserDefaults&)> set;
        bool changes;
    };
    const std::vector<SameValueCase> cases = {
        {"the same integer", [](UserDefaults& d) { d.setInteger(1, "count"); }, false},
        {"equal bytes", [](UserDefaults& d) { d.setObject(Data::make(std::string("profile bytes")), "profile"); }, false},
        {"removing an absent key", [](UserDefaults& d) { d.removeObjectForKey("absent"); }, false},
        {"a bool where the integer 1 is", [](UserDefaults& d) { d.setBool(true, "count"); }, true},
        {"other bytes", [](UserDefaults& d) { d.setObject(Data::make(std::string("other")), "profile"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(defaults);
        EXPECT_EQ(defaults.hasUnsavedChanges(), c.changes);
        ASSERT_TRUE(defaults.synchronize());
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        // Every write replaces the file, so an untouched file keeps its inode.
        EXPECT_EQ(after.st_ino != before.st_ino, c.changes);
        before = after;
    }
}

TEST(UserDefaults, UnsavedChangesAreWrittenWhenTheDefaultsGoAway) {
    ScopedVirtualClock clock;  // the scheduled write never falls due
    testing::TempFolder folder;
    const fs::path file = folder / "prefs.plist";
    {
        UserDefaults defaults(file);
        defaults.setString("bye", "last");
    }
    EXPECT_EQ(UserDefaults(file).stringForKey("last")->utf8(), "bye");
}

TEST(UserDefaults, ConcurrentWritersAndReaders) {
    testing::TempFolder folder;
    UserDefaults defaults(folder / "prefs.plist");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&defaults, t] {
            for (int i = 0; i < 200; ++i) {
                defaults.setInteger(i, "key" + std::to_string(t));
                (void)defaults.integerForKey("key" + std::to_string((t + 1) % 4));
                if (i % 50 == 0) defaults.synchronize();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    ASSERT_TRUE(defaults.synchronize());
    UserDefaults reader(folder / "prefs.plist");
    for (int t = 0; t < 4; ++t) EXPECT_EQ(reader.integerForKey("key" + std::to_string(t)), 199);
}

TEST(UserDefaults, StandardDefaultsLiveBelowTheDataRoot) {
    testing::ScopedDataRoot first;
    UserDefaults::standard().setString("one", "where");
    {
        testing::ScopedDataRoot second;
        EXPECT_EQ(UserDefaults::standard().objectForKey("where"), nullptr);
        UserDefaults::standard().setString("two", "where");
        ASSERT_TRUE(UserDefaults::standard().synchronize());
    }
    // Moving the root wrote what the first root still owed.
    const fs::path firstFile = first.root() / "Library/Preferences" / UserDefaults::kStandardFileName;
    EXPECT_EQ(UserDefaults(firstFile).stringForKey("where")->utf8(), "one");
    AppFolders::setDataRoot(first.root());
    EXPECT_EQ(UserDefaults::standard().stringForKey("where")->utf8(), "one");
    AppFolders::setDataRoot({});
}

// A test's data root takes its unsaved defaults with it: written into it
// before it goes, not later into a folder made again where it was.
TEST(UserDefaults, AScopedDataRootLeavesNothingOnceGone) {
    fs::path gone;
    {
        testing::ScopedDataRoot root;
        gone = root.root().parent_path();
        UserDefaults::standard().setString("unsaved", "where");
    }
    {
        testing::ScopedDataRoot next;  // the next test's root: the defaults move on
        EXPECT_EQ(UserDefaults::standard().objectForKey("where"), nullptr);
    }
    EXPECT_FALSE(fs::exists(gone));
}

} // namespace
} // namespace base
