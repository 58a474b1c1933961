#include "platform/base/ZipArchive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/base/Date.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/base/ZipWriter.h"
#include "platform/base/testing/StreamedZip.h"
#include "platform/base/testing/TempFolder.h"
#include "platform/base/testing/ZipFixture.h"

namespace base {
namespace {

namespace fs = std::filesystem;
using testing::buildZip;
using testing::readBytes;
using testing::snapshotTree;
using testing::writeBytes;
using testing::zipLink;
using testing::ZipFixtureEntry;

constexpr std::uint32_t kFile = 0100644;

template <class Change>
ZipExtractOptions options(Change change) {
    ZipExtractOptions options;
    change(options);
    return options;
}

class ZipArchiveTest : public ::testing::Test {
protected:
    fs::path archive(const std::string& name, const std::vector<ZipFixtureEntry>& entries) {
        fs::path path = temp_ / "archives" / name;
        writeBytes(path, buildZip(entries));
        return path;
    }

    // Everything beside the destination, so a test sees anything written
    // outside it (or a staging folder left behind).
    std::vector<std::string> besideDestination() const {
        std::vector<std::string> names;
        for (const auto& item : fs::directory_iterator(workspace())) names.push_back(item.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path workspace() const { return temp_ / "work"; }
    fs::path destination() const { return workspace() / "pack"; }

    void SetUp() override {
        fs::create_directories(workspace());
        writeBytes(workspace() / "outside.txt", "keep me");
    }

    testing::TempFolder temp_{"qv-zip"};
};

TEST_F(ZipArchiveTest, UnpacksAPackWrittenByOurWriter) {
    const fs::path source = temp_ / "source";
    writeBytes(source / "config.json", "{\"frames\":3}");
    writeBytes(source / "frames" / "1.png", std::string(3000, '\x89'));
    writeBytes(source / "frames" / "礼物.png", "gift");
    writeBytes(source / "empty.txt", "");
    ASSERT_TRUE(ZipWriter::createWithDirectory(temp_ / "pack.zip", source));

    auto entries = ZipArchive::entries(temp_ / "pack.zip");
    ASSERT_TRUE(entries.ok());
    ASSERT_EQ(entries->size(), 4u);
    EXPECT_EQ(entries->front().name, "config.json"); // sorted walk, no folder entries
    EXPECT_EQ(entries->front().compressionMethod, 8);

    auto result = ZipArchive::extract(temp_ / "pack.zip", destination());
    ASSERT_TRUE(result.ok()) << result.error().description();
    EXPECT_EQ(snapshotTree(destination()), snapshotTree(source));
    EXPECT_EQ(besideDestination(), (std::vector<std::string>{"outside.txt", "pack"}));
}

TEST_F(ZipArchiveTest, KeepsDatesAndPermissions) {
    ScopedVirtualClock clock;
    clock->setTimeZone("Asia/Shanghai");
    const fs::path source = temp_ / "dated.txt";
    writeBytes(source, "dated");
    ::chmod(source.c_str(), 0640);
    const auto when = std::chrono::sys_seconds(std::chrono::seconds(1462339378)); // even seconds: DOS keeps 2 s steps
    fs::last_write_time(source, std::chrono::file_clock::from_sys(when));
    ZipWriter writer(temp_ / "dated.zip");
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.addFile(source, "dir/dated.txt"));
    ASSERT_TRUE(writer.addData(std::span<const std::uint8_t>(), "dir/", when));
    ASSERT_TRUE(writer.close());

    ASSERT_TRUE(ZipArchive::extract(temp_ / "dated.zip", destination()).ok());
    const fs::path out = destination() / "dir" / "dated.txt";
    EXPECT_EQ(std::chrono::file_clock::to_sys(fs::last_write_time(out)), when);
    EXPECT_EQ(fs::status(out).permissions() & fs::perms::mask, fs::perms(0640));
    EXPECT_EQ(std::chrono::file_clock::to_sys(fs::last_write_time(destination() / "dir")), when);
}

TEST_F(ZipArchiveTest, ReadsWindowsNamesFoldersAndLinksThatStayInside) {
    auto path = archive("mixed.zip", {
                                         {"a\\b.png", "b"},
                                         {"empty/", ""},
                                         {"frames/1.png", "one", kFile},
                                         zipLink("frames/current", "1.png"),
                                         zipLink("latest", "frames/current"),
                                     });
    auto result = ZipArchive::extract(path, destination());
    ASSERT_TRUE(result.ok()) << result.error().description();
    EXPECT_EQ(readBytes(destination() / "a" / "b.png"), "b");
    EXPECT_TRUE(fs::is_directory(destination() / "empty"));
    EXPECT_TRUE(fs::is_empty(destination() / "empty"));
    EXPECT_EQ(fs::read_symlink(destination() / "frames" / "current"), "1.png");
    EXPECT_EQ(readBytes(destination() / "latest"), "one");
}

// Every bad archive fails cleanly: nothing outside the destination, the pack
// already there untouched, no staging folder left behind.
TEST_F(ZipArchiveTest, BadArchivesChangeNothing) {
    const std::string good = buildZip({{"frames/1.png", "old one"}, {"config.json", "{}"}});
    std::string truncated = buildZip({{"a.png", std::string(500, 'a')}, {"b.png", "b"}});
    truncated.resize(truncated.size() / 2);
    std::string badLocalHeader = good;
    badLocalHeader[0] = 'X';
    std::string badDirectory = good;
    const std::size_t directoryOffset = static_cast<std::uint8_t>(good[good.size() - 6]) |
                                        static_cast<std::uint8_t>(good[good.size() - 5]) << 8;
    badDirectory[directoryOffset] = 'X';

    struct Case {
        const char* what;
        std::string bytes;
        ZipArchive::ErrorCode code;
    };
    const Case cases[] = {
        {"parent step", buildZip({{"ok.png", "fine"}, {"../evil", "x"}}), ZipArchive::kUnsafeEntry},
        {"deeper parent step", buildZip({{"a/../../evil", "x"}}), ZipArchive::kUnsafeEntry},
        {"backslash parent step", buildZip({{"..\\evil", "x"}}), ZipArchive::kUnsafeEntry},
        {"absolute path", buildZip({{"ok.png", "fine"}, {(temp_ / "work" / "abs").string(), "x"}}),
         ZipArchive::kUnsafeEntry},
        {"drive letter", buildZip({{"C:/evil", "x"}}), ZipArchive::kUnsafeEntry},
        {"link escaping", buildZip({{"ok.png", "fine"}, zipLink("escape", "../outside.txt")}), ZipArchive::kUnsafeEntry},
        {"absolute link", buildZip({zipLink("passwd", "/etc/passwd")}), ZipArchive::kUnsafeEntry},
        {"write through own link", buildZip({{"sub/", ""}, zipLink("here", "sub"), {"here/x", "x"}}),
         ZipArchive::kUnsafeEntry},
        {"link through own link",
         buildZip({{"sub/", ""}, zipLink("up", "sub"), zipLink("sneak", "up/../..")}), ZipArchive::kUnsafeEntry},
        {"not UTF-8", buildZip({{"bad\xff.png", "x"}}), ZipArchive::kUnsafeEntry},
        {"wrong CRC", buildZip({{"ok.png", "fine"}, {"broken.png", "damaged bytes", 0, 0, true}}),
         ZipArchive::kDamagedEntry},
        {"damaged local header", badLocalHeader, ZipArchive::kDamagedEntry},
        {"damaged directory", badDirectory, ZipArchive::kNoFirstEntry},
        {"truncated", truncated, ZipArchive::kOpenFailed},
        {"not a zip", std::string(300, 'z'), ZipArchive::kOpenFailed},
        {"empty file", "", ZipArchive::kOpenFailed},
        {"no entries", buildZip({}), ZipArchive::kOpenFailed}, // minizip cannot open an archive with no entries
        {"file where the pack has a folder", buildZip({{"frames", "x"}}), ZipArchive::kWriteFailed},
        {"folder below a file of the pack", buildZip({{"config.json/x", "x"}}), ZipArchive::kWriteFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(destination());
        writeBytes(temp_ / "good.zip", good);
        ASSERT_TRUE(ZipArchive::extract(temp_ / "good.zip", destination()).ok());
        const auto before = snapshotTree(destination());

        writeBytes(temp_ / "bad.zip", c.bytes);
        auto result = ZipArchive::extract(temp_ / "bad.zip", destination());
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain, ZipArchive::kErrorDomain);
        EXPECT_EQ(result.error().code, c.code) << result.error().description();
        EXPECT_EQ(snapshotTree(destination()), before);
        EXPECT_EQ(besideDestination(), (std::vector<std::string>{"outside.txt", "pack"}));
        EXPECT_EQ(readBytes(workspace() / "outside.txt"), "keep me");
        EXPECT_FALSE(fs::exists(temp_ / "evil"));
    }
}

TEST_F(ZipArchiveTest, FailedUpdateLeavesTheOldPackWhole) {
    ASSERT_TRUE(ZipArchive::extract(archive("v1.zip", {{"frames/1.png", "v1"}, {"config.json", "v1"}}), destination()).ok());
    const auto v1 = snapshotTree(destination());
    auto v2 = archive("v2.zip", {{"frames/1.png", "v2"}, {"frames/2.png", "v2"}, {"config.json", "v2", 0, 0, true}});
    EXPECT_EQ(ZipArchive::extract(v2, destination()).error().code, ZipArchive::kDamagedEntry);
    EXPECT_EQ(snapshotTree(destination()), v1);
}

TEST_F(ZipArchiveTest, UpdateMergesIntoTheExistingPack) {
    ASSERT_TRUE(ZipArchive::extract(archive("v1.zip", {{"frames/1.png", "v1"}, {"keep.txt", "v1"},
                                                      zipLink("current", "keep.txt")}),
                                    destination())
                    .ok());
    auto result = ZipArchive::extract(archive("v2.zip", {{"frames/1.png", "v2"}, {"frames/2.png", "v2"},
                                                         {"current", "now a file"}}),
                                      destination());
    ASSERT_TRUE(result.ok()) << result.error().description();
    EXPECT_EQ(snapshotTree(destination()), (std::vector<std::pair<std::string, std::string>>{
                                               {"current", "now a file"},
                                               {"frames/", ""},
                                               {"frames/1.png", "v2"},
                                               {"frames/2.png", "v2"},
                                               {"keep.txt", "v1"},
                                           }));
    EXPECT_EQ(besideDestination(), (std::vector<std::string>{"outside.txt", "pack"}));
}

TEST_F(ZipArchiveTest, RefusesToWriteThroughALinkAlreadyInTheDestination) {
    fs::create_directories(destination());
    fs::create_directory_symlink(workspace(), destination() / "escape");
    auto result = ZipArchive::extract(archive("through.zip", {{"escape/evil.txt", "x"}}), destination());
    EXPECT_EQ(result.error().code, ZipArchive::kUnsafeEntry);
    EXPECT_FALSE(fs::exists(workspace() / "evil.txt"));
}

TEST_F(ZipArchiveTest, CapsEntriesAndSize) {
    auto three = archive("three.zip", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    EXPECT_EQ(ZipArchive::extract(three, destination(), options([](auto& o) { o.maxEntries = 2; })).error().code, ZipArchive::kTooLarge);
    auto big = archive("big.zip", {{"a", std::string(600, 'a')}, {"b", std::string(600, 'b')}});
    EXPECT_EQ(ZipArchive::extract(big, destination(), options([](auto& o) { o.maxTotalBytes = 1000; })).error().code, ZipArchive::kTooLarge);
    EXPECT_FALSE(fs::exists(destination()));
    EXPECT_TRUE(ZipArchive::extract(big, destination(), options([](auto& o) { o.maxTotalBytes = 1200; })).ok());
}

// Bytes that deflate about as photographs do: grey noise in runs of four
// pixels, so they shrink a little but never by much.
void fillImageLike(std::uint64_t seed, std::uint64_t offset, std::span<unsigned char> piece) {
    for (std::size_t i = 0; i < piece.size();) {
        const std::uint64_t group = (offset + i) / 12; // four pixels of three bytes
        std::uint64_t grey = (group + 1) * 0x9E3779B97F4A7C15ull ^ seed * 0xff51afd7ed558ccdull;
        grey ^= grey >> 29;
        grey *= 0xbf58476d1ce4e5b9ull;
        const std::size_t end = std::min<std::size_t>(piece.size(), (group + 1) * 12 - offset);
        std::fill(piece.begin() + static_cast<std::ptrdiff_t>(i), piece.begin() + static_cast<std::ptrdiff_t>(end),
                  static_cast<unsigned char>(grey >> 56));
        i = end;
    }
}

void fillZeros(std::uint64_t, std::span<unsigned char> piece) { std::fill(piece.begin(), piece.end(), 0); }

constexpr std::uint64_t kMiB = 1 << 20;

// 512 MiB of zeros in about half a MiB: refused under the default caps,
// and under the old 1 GiB one by its expansion, before anything is written.
TEST_F(ZipArchiveTest, ABombOfZerosIsRefused) {
    const fs::path bomb = temp_ / "bomb.zip";
    ASSERT_TRUE(testing::writeStreamedZip(bomb, {{"frames/1.png", 512 * kMiB, fillZeros}}));
    ASSERT_LT(fs::file_size(bomb), 2 * kMiB);
    struct Case {
        const char* what;
        ZipExtractOptions options;
        ZipArchive::ErrorCode code;
    };
    const Case cases[] = {
        {"default caps", {}, ZipArchive::kTooLarge},
        {"a cap the bomb fits under", options([](auto& o) { o.maxTotalBytes = std::uint64_t{1} << 30; }),
         ZipArchive::kDamagedEntry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto result = ZipArchive::extract(bomb, destination(), c.options);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code, c.code) << result.error().description();
        EXPECT_FALSE(fs::exists(destination()));
        EXPECT_EQ(besideDestination(), (std::vector<std::string>{"outside.txt"}));
    }
}

// An entry whose record claims a compressed size that makes its expansion
// look ordinary is caught on the bytes as they inflate; small entries may
// expand as far as they like.
TEST_F(ZipArchiveTest, EntriesThatExpandMoreThanTwoHundredfoldAreRefusedAsDamaged) {
    const auto wide = options([](auto& o) { o.maxTotalBytes = std::uint64_t{1} << 30; });
    struct Case {
        const char* what;
        testing::StreamedZipEntry entry;
        bool unpacks;
    };
    const Case cases[] = {
        {"a MiB of zeros", {"zeros.bin", kMiB, fillZeros}, true},
        {"three MiB of zeros", {"zeros.bin", 3 * kMiB, fillZeros}, false},
        // 512 MiB recorded as 4 MiB compressed (128:1); the stream is far smaller.
        {"a bomb claiming a larger stream", {"zeros.bin", 512 * kMiB, fillZeros, 4 * kMiB}, false},
        {"a large image", {"big.png", 40 * kMiB, [](auto offset, auto piece) { fillImageLike(1, offset, piece); }},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = temp_ / "entry.zip";
        ASSERT_TRUE(testing::writeStreamedZip(path, {c.entry}));
        auto result = ZipArchive::extract(path, destination(), wide);
        ASSERT_EQ(result.ok(), c.unpacks) << (result ? "" : result.error().description());
        if (c.unpacks) {
            EXPECT_EQ(fs::file_size(destination() / c.entry.name), c.entry.size);
        } else {
            EXPECT_EQ(result.error().code, ZipArchive::kDamagedEntry);
            EXPECT_NE(result.error().description().find("expands"), std::string::npos);
            EXPECT_EQ(besideDestination(), (std::vector<std::string>{"outside.txt"}));
        }
        fs::remove_all(destination());
    }
}

// A gift effect pack of large photographic frames unpacks whole under the
// default caps.
TEST_F(ZipArchiveTest, APackOfLargeImagesUnpacksUnderTheDefaultCaps) {
    std::vector<testing::StreamedZipEntry> frames;
    for (std::uint64_t i = 0; i < 6; ++i) {
        frames.push_back({"frames/" + std::to_string(i) + ".png", 8 * kMiB + i * 4099,
                          [i](auto offset, auto piece) { fillImageLike(i, offset, piece); }});
    }
    const fs::path pack = temp_ / "effect.zip";
    ASSERT_TRUE(testing::writeStreamedZip(pack, frames));
    EXPECT_LT(fs::file_size(pack), 48 * kMiB); // it did compress, a little
    auto result = ZipArchive::extract(pack, destination());
    ASSERT_TRUE(result.ok()) << result.error().description();
    std::vector<unsigned char> expected, got;
    for (std::uint64_t i = 0; i < frames.size(); ++i) {
        const auto& frame = frames[i];
        SCOPED_TRACE(frame.name);
        expected.resize(frame.size);
        frame.fill(0, expected);
        const std::string written = readBytes(destination() / frame.name);
        ASSERT_EQ(written.size(), frame.size);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), reinterpret_cast<const unsigned char*>(written.data())));
    }
}

TEST_F(ZipArchiveTest, RefusesADestinationThatIsAFile) {
    writeBytes(destination(), "a file");
    auto result = ZipArchive::extract(archive("a.zip", {{"a", "1"}}), destination());
    EXPECT_EQ(result.error().code, ZipArchive::kDestinationInvalid);
    EXPECT_EQ(readBytes(destination()), "a file");
}

class ZipRecordingObserver : public ZipExtractObserver {
public:
    void willExtractArchive(const fs::path&, const ZipArchiveInfo& info) override {
        events.push_back("will archive " + std::to_string(info.entryCount));
    }
    void progress(std::uint64_t position, std::uint64_t total) override {
        events.push_back("progress " + std::to_string(position) + "/" + std::to_string(total));
    }
    void willExtractEntry(std::size_t index, std::size_t total, const fs::path&, const ZipEntryInfo& info) override {
        events.push_back("will " + std::to_string(index) + "/" + std::to_string(total) + " " + info.name);
    }
    void didExtractEntry(std::size_t index, std::size_t, const fs::path&, const ZipEntryInfo& info) override {
        events.push_back("did " + std::to_string(index) + " " + info.name);
    }
    void didExtractArchive(const fs::path&, const ZipArchiveInfo&, const fs::path&) override {
        events.push_back("did archive");
    }
    std::vector<std::string> events;
};

TEST_F(ZipArchiveTest, ReportsProgressAndKeepsExistingFilesWithoutOverwrite) {
    writeBytes(destination() / "b", "mine");
    auto path = archive("abc.zip", {{"a", "11"}, {"b", "2222"}, {"c", "333333"}});
    const std::string size = std::to_string(fs::file_size(path));
    auto observer = std::make_shared<ZipRecordingObserver>();
    ASSERT_TRUE(ZipArchive::extract(path, destination(), options([&](auto& o) {
                                        o.overwrite = false;
                                        o.observer = observer;
                                    })).ok());
    EXPECT_EQ(readBytes(destination() / "b"), "mine");
    EXPECT_EQ(readBytes(destination() / "c"), "333333");
    // Stored entries: each one's compressed size is its length.
    EXPECT_EQ(observer->events, (std::vector<std::string>{
                                    "will archive 3",
                                    "progress 0/" + size,
                                    "will 0/3 a",
                                    "progress 2/" + size,
                                    "did 0 a",
                                    "will 1/3 b",
                                    "progress 6/" + size,
                                    "will 1/3 c", // the kept file gave up its index
                                    "progress 12/" + size,
                                    "did 1 c",
                                    "did archive",
                                    "progress " + size + "/" + size,
                                }));
}

TEST_F(ZipArchiveTest, UnpacksWhatTheZipToolMakes) {
    if (std::system("command -v zip >/dev/null 2>&1") != 0) GTEST_SKIP() << "the zip tool is not installed";
    const fs::path source = temp_ / "tool";
    writeBytes(source / "frames" / "1.png", std::string(20000, 'p'));
    writeBytes(source / "config.json", "{\"loop\":true}");
    fs::create_symlink("frames/1.png", source / "poster.png");
    // -y keeps the link as a link; "-" streams, so entries carry data descriptors.
    const std::string command = "cd '" + source.string() + "' && zip -q -r -y - . > ../tool.zip";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto result = ZipArchive::extract(temp_ / "tool.zip", destination());
    ASSERT_TRUE(result.ok()) << result.error().description();
    EXPECT_EQ(snapshotTree(destination()), snapshotTree(source));
}

TEST_F(ZipArchiveTest, OpensPasswordProtectedEntriesWithTheRightPasswordOnly) {
    if (std::system("command -v zip >/dev/null 2>&1") != 0) GTEST_SKIP() << "the zip tool is not installed";
    writeBytes(temp_ / "secret.txt", "secret contents");
    const std::string command = "cd '" + temp_.path().string() + "' && zip -q -P hunter2 locked.zip secret.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // A wrong password fails the header's check byte, or (1 time in 256) the CRC after it.
    EXPECT_FALSE(ZipArchive::extract(temp_ / "locked.zip", destination(), options([](auto& o) { o.password = "wrong"; })).ok());
    EXPECT_EQ(ZipArchive::extract(temp_ / "locked.zip", destination()).error().code, ZipArchive::kWrongPassword);
    EXPECT_FALSE(fs::exists(destination()));
    ASSERT_TRUE(ZipArchive::extract(temp_ / "locked.zip", destination(), options([](auto& o) { o.password = "hunter2"; })).ok());
    EXPECT_EQ(readBytes(destination() / "secret.txt"), "secret contents");
}

TEST(ZipDates, ConvertsMsDosFieldsAsLocalTime) {
    ScopedVirtualClock clock;
    struct Case {
        const char* zone;
        std::uint32_t dos;
        double seconds; // worked out by hand from the fields and the zone's offset
    };
    auto dos = [](unsigned y, unsigned mo, unsigned d, unsigned h, unsigned mi, unsigned s) {
        return ((y - 1980) << 25) | (mo << 21) | (d << 16) | (h << 11) | (mi << 5) | (s / 2);
    };
    const Case cases[] = {
        {"Asia/Shanghai", dos(2016, 5, 4, 13, 22, 58), 1462339378},
        {"America/New_York", dos(2016, 5, 4, 13, 22, 58), 1462382578},
        {"Asia/Shanghai", 0, 312739200},                           // 1980, month 0, day 0: 1979-11-30 local
        {"UTC", dos(2020, 2, 30, 0, 0, 0), 1583020800},             // 30 February rolls over to 1 March
        {"UTC", dos(2107, 12, 31, 23, 59, 58), 4354819198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        clock->setTimeZone(c.zone);
        EXPECT_EQ(ZipArchive::dateFromDosDateTime(c.dos)->timeIntervalSince1970(), c.seconds);
    }
}

TEST(ZipWriterTest, WritingNeedsAnOpenArchive) {
    testing::TempFolder temp;
    ZipWriter writer(temp / "w.zip");
    const std::uint8_t byte = 1;
    EXPECT_FALSE(writer.addData({&byte, 1}, "x"));
    ASSERT_TRUE(writer.open());
    EXPECT_FALSE(writer.addFile(temp / "missing.txt"));
    EXPECT_TRUE(writer.addData({&byte, 1}, "x"));
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(writer.addData({&byte, 1}, "y"));
    EXPECT_TRUE(writer.close());
    EXPECT_EQ(ZipArchive::entries(temp / "w.zip")->size(), 1u);
}

} // namespace
} // namespace base
