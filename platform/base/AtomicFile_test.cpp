#include "platform/base/AtomicFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {
namespace fs = std::filesystem;

std::size_t entriesIn(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(AtomicFile, ReplacesTheWholeFileWithTheRequestedMode) {
    testing::TempFolder folder;
    const fs::path file = folder / "f";
    ASSERT_TRUE(writeFileAtomically(file, "a much longer first version"));
    ASSERT_TRUE(writeFileAtomically(file, std::string("sec\0nd", 6), 0640));
    auto read = readWholeFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, std::string("sec\0nd", 6));
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(AtomicFile, FailuresAreErrorsAndLeaveNothingBehind) {
    testing::TempFolder folder;
    auto missingFolder = writeFileAtomically(folder / "no/such/folder/f", "x");
    ASSERT_FALSE(missingFolder);
    EXPECT_EQ(missingFolder.error().domain, kFileErrorDomain);
    EXPECT_EQ(missingFolder.error().code, ENOENT);

    fs::create_directory(folder / "taken");
    auto ontoFolder = writeFileAtomically(folder / "taken", "x");
    EXPECT_FALSE(ontoFolder);
    EXPECT_EQ(entriesIn(folder.path()), 1u) << "the temp file was removed";

    auto unreadable = readWholeFile(folder / "absent");
    ASSERT_FALSE(unreadable);
    EXPECT_EQ(unreadable.error().code, ENOENT);
}

TEST(AtomicFile, DamagedFilesAreSetAsideUnderDistinctNames) {
    testing::TempFolder folder;
    const fs::path file = folder / "store";
    std::vector<fs::path> asides;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(writeFileAtomically(file, "version " + std::to_string(i)));
        auto aside = setAsideDamagedFile(file);
        ASSERT_TRUE(aside);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(aside->filename().string().rfind("store.damaged-", 0), 0u);
        EXPECT_EQ(readWholeFile(*aside).valueOr(""), "version " + std::to_string(i));
        asides.push_back(*aside);
    }
    EXPECT_NE(asides[0], asides[1]);
    EXPECT_NE(asides[1], asides[2]);
    EXPECT_FALSE(setAsideDamagedFile(folder / "absent"));
}

} // namespace
} // namespace base
