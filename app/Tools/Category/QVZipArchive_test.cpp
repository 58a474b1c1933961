#include "app/Tools/Category/QVZipArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>

#include "app/Tools/Category/QVZipArchiveDelegate.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/Error.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/testing/StreamedZip.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/base/testing/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
using base::testing::buildZip;
using base::testing::readBytes;
using base::testing::snapshotTree;
using base::testing::writeBytes;

class QVZipArchiveTest : public ::testing::Test {
protected:
    std::string path(const std::string& relative) const { return (temp_ / relative).string(); }
    base::testing::TempFolder temp_{"qv-zip-app"};
};

TEST_F(QVZipArchiveTest, WritesAndUnpacksALevelPack) {
    writeBytes(temp_ / "src" / "level_1.png", "one");
    writeBytes(temp_ / "src" / "big" / "level_2.png", std::string(5000, '2'));
    ASSERT_TRUE(QVZipArchive::createZipFileAtPathWithContentsOfDirectory(path("levels.zip"), path("src")));
    ASSERT_TRUE(QVZipArchive::unzipFileAtPath(path("levels.zip"), path("out")));
    EXPECT_EQ(snapshotTree(temp_ / "out"), snapshotTree(temp_ / "src"));
}

TEST_F(QVZipArchiveTest, InstanceWritingFollowsOpenAndClose) {
    auto archive = QVZipArchive::create(path("made.zip"));
    EXPECT_EQ(archive->path(), path("made.zip"));
    const auto data = base::Data::make(std::string_view("from memory"));
    EXPECT_FALSE(archive->writeData(data, "early.txt")); // not open yet
    ASSERT_TRUE(archive->open());
    EXPECT_FALSE(archive->writeData(nullptr, "null.txt"));
    EXPECT_TRUE(archive->writeData(data, "memory.txt"));
    writeBytes(temp_ / "file.txt", "from a file");
    EXPECT_TRUE(archive->writeFile(path("file.txt")));
    EXPECT_TRUE(archive->writeFileAtPath(path("file.txt"), std::string("renamed/file.txt")));
    EXPECT_FALSE(archive->writeFile(path("missing.txt")));
    EXPECT_TRUE(archive->close());
    EXPECT_FALSE(archive->writeData(data, "late.txt"));
    EXPECT_TRUE(archive->close());

    ASSERT_TRUE(QVZipArchive::unzipFileAtPath(path("made.zip"), path("out")));
    EXPECT_EQ(readBytes(temp_ / "out" / "memory.txt"), "from memory");
    EXPECT_EQ(readBytes(temp_ / "out" / "file.txt"), "from a file");
    EXPECT_EQ(readBytes(temp_ / "out" / "renamed" / "file.txt"), "from a file");
    EXPECT_FALSE(fs::exists(temp_ / "out" / "early.txt"));
}

TEST_F(QVZipArchiveTest, ListedFilesKeepTheirNamesAndUnreadableOnesAreLeftOut) {
    writeBytes(temp_ / "a" / "x.png", "x");
    writeBytes(temp_ / "b" / "y.png", "y");
    ASSERT_TRUE(QVZipArchive::createZipFileAtPathWithFilesAtPaths(
        path("list.zip"), {path("a/x.png"), path("missing.png"), path("b/y.png")}));
    ASSERT_TRUE(QVZipArchive::unzipFileAtPath(path("list.zip"), path("out")));
    EXPECT_EQ(snapshotTree(temp_ / "out"),
              (std::vector<std::pair<std::string, std::string>>{{"x.png", "x"}, {"y.png", "y"}}));
}

TEST_F(QVZipArchiveTest, FailuresFillTheErrorInTheArchiveDomain) {
    struct Case {
        const char* what;
        std::string bytes;
        std::int64_t code;
    };
    const Case cases[] = {
        {"not a zip", "not a zip at all", -1},
        {"escaping entry", buildZip({{"../evil.png", "x"}}), -3},
        {"damaged entry", buildZip({{"a.png", "bytes", 0, 0, true}}), -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(temp_ / "bad.zip", c.bytes);
        base::Error error;
        EXPECT_FALSE(QVZipArchive::unzipFileAtPath(path("bad.zip"), path("out/pack"), true, "", &error));
        EXPECT_EQ(error.domain, "RVZipArchiveErrorDomain");
        EXPECT_EQ(error.code, c.code);
        EXPECT_FALSE(error.localizedDescription().empty());
        EXPECT_FALSE(QVZipArchive::unzipFileAtPath(path("bad.zip"), path("out/pack"))); // no error out: just NO
        EXPECT_FALSE(fs::exists(temp_ / "out" / "pack"));
        EXPECT_FALSE(fs::exists(temp_ / "out" / "evil.png"));
    }
    base::Error error;
    EXPECT_FALSE(QVZipArchive::unzipFileAtPath(path("missing.zip"), path("out"), true, "", &error));
    EXPECT_EQ(error.code, -1);
    EXPECT_EQ(error.localizedDescription(), "failed to open zip file");
}

// Each kind of pack is held to its own cap; a bomb gets past none.
TEST_F(QVZipArchiveTest, PacksAreHeldToTheCapOfTheirKind) {
    constexpr std::uint64_t kMiB = 1 << 20;
    auto noise = [](std::uint64_t offset, std::span<unsigned char> piece) {
        for (std::size_t i = 0; i < piece.size(); ++i) {
            std::uint64_t x = (offset + i) * 0x9E3779B97F4A7C15ull;
            x ^= x >> 31;
            piece[i] = static_cast<unsigned char>(x * 0xbf58476d1ce4e5b9ull >> 56);
        }
    };
    auto zeros = [](std::uint64_t, std::span<unsigned char> piece) { std::fill(piece.begin(), piece.end(), 0); };
    ASSERT_TRUE(base::testing::writeStreamedZip(temp_ / "frames.zip", {{"1.png", 10 * kMiB, noise},
                                                                        {"2.png", 10 * kMiB, noise}}));
    ASSERT_TRUE(base::testing::writeStreamedZip(temp_ / "bomb.zip", {{"1.png", 80 * kMiB, zeros}}));
    struct Case {
        const char* what;
        const char* archive;
        std::uint64_t cap;
        std::int64_t code; // 0: unpacks
    };
    const Case cases[] = {
        {"frames as an effect pack", "frames.zip", QVZipArchive::kGiftEffectPackMaxBytes, 0},
        {"frames as a level pack", "frames.zip", QVZipArchive::kLevelPackMaxBytes, -6},
        {"bomb as an effect pack", "bomb.zip", QVZipArchive::kGiftEffectPackMaxBytes, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        base::Error error;
        const bool unpacked = QVZipArchive::unzipFileAtPath(path(c.archive), path("out"), c.cap, &error);
        EXPECT_EQ(unpacked, c.code == 0);
        if (c.code) {
            EXPECT_EQ(error.code, c.code);
            EXPECT_FALSE(fs::exists(temp_ / "out"));
        } else {
            EXPECT_EQ(fs::file_size(temp_ / "out" / "2.png"), 10 * kMiB);
        }
        fs::remove_all(temp_ / "out");
    }
    // The forms without a cap take the default one, which the bomb exceeds.
    base::Error error;
    EXPECT_FALSE(QVZipArchive::unzipFileAtPath(path("bomb.zip"), path("out"), true, "", &error));
    EXPECT_EQ(error.code, -6);
}

class RecordingDelegate : public QVZipArchiveDelegate {
public:
    void zipArchiveWillUnzipArchiveAtPath(const std::string&, const base::ZipArchiveInfo& info) override {
        events.push_back("will " + std::to_string(info.entryCount));
    }
    void zipArchiveDidUnzipFileAtIndex(std::size_t index, std::size_t total, const std::string&,
                                       const base::ZipEntryInfo& info) override {
        events.push_back(std::to_string(index) + "/" + std::to_string(total) + " " + info.name);
    }
    void zipArchiveDidUnzipArchiveAtPath(const std::string&, const base::ZipArchiveInfo&,
                                         const std::string& unzippedPath) override {
        events.push_back("did " + fs::path(unzippedPath).filename().string());
    }
    void zipArchiveProgressEvent(std::uint64_t loaded, std::uint64_t total) override {
        if (loaded == total) events.push_back("complete");
    }
    std::vector<std::string> events;
};

TEST_F(QVZipArchiveTest, TellsTheDelegateOnlyWhileItLives) {
    writeBytes(temp_ / "pack.zip", buildZip({{"a.png", "a"}, {"b.png", "b"}}));
    auto delegate = std::make_shared<RecordingDelegate>();
    ASSERT_TRUE(QVZipArchive::unzipFileAtPath(path("pack.zip"), path("gift"), delegate));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"will 2", "0/2 a.png", "1/2 b.png", "did gift", "complete"}));

    std::weak_ptr<QVZipArchiveDelegate> gone;
    {
        auto shortLived = std::make_shared<RecordingDelegate>();
        gone = shortLived;
    }
    EXPECT_TRUE(QVZipArchive::unzipFileAtPath(path("pack.zip"), path("gift2"), gone));
}

TEST_F(QVZipArchiveTest, OverwriteOffKeepsFilesAlreadyThere) {
    writeBytes(temp_ / "pack.zip", buildZip({{"a.png", "new a"}, {"b.png", "new b"}}));
    writeBytes(temp_ / "out" / "a.png", "old a");
    base::Error error;
    ASSERT_TRUE(QVZipArchive::unzipFileAtPath(path("pack.zip"), path("out"), false, "", &error));
    EXPECT_EQ(readBytes(temp_ / "out" / "a.png"), "old a");
    EXPECT_EQ(readBytes(temp_ / "out" / "b.png"), "new b");
    ASSERT_TRUE(QVZipArchive::unzipFileAtPath(path("pack.zip"), path("out")));
    EXPECT_EQ(readBytes(temp_ / "out" / "a.png"), "new a");
}

TEST(QVZipArchiveDates, MsDosDateZeroIsTheLastDayOfNovember1979) {
    base::ScopedVirtualClock clock;
    clock->setTimeZone("UTC");
    // 1980, month 0, day 0 is 1979-11-30 00:00:00: 1980-01-01 (315532800) less 32 days.
    EXPECT_EQ(QVZipArchive::_dateWithMSDOSFormat(0)->timeIntervalSince1970(), 312768000);
}

} // namespace
