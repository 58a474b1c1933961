#include "app/Tools/Category/ApplicationQVAdd.h"

#include <gtest/gtest.h>

#include "platform/base/AppFolders.h"
#include "platform/base/testing/TempFolder.h"

namespace {

TEST(ApplicationQVAddTest, FoldersLieUnderTheDataRoot) {
    base::testing::ScopedDataRoot root;
    auto home = base::AppFolders::dataRoot();
    EXPECT_EQ(ApplicationQVAdd::documentsURL(), home / "Documents");
    EXPECT_EQ(ApplicationQVAdd::cachesURL(), home / "Library" / "Caches");
    EXPECT_EQ(ApplicationQVAdd::libraryURL(), home / "Library");
}

TEST(ApplicationQVAddTest, BundleStringsComeFromTheInfoList) {
    EXPECT_EQ(ApplicationQVAdd::appBundleID(), "com.korvu.quenvar");
    EXPECT_EQ(ApplicationQVAdd::appBundleName(), "quenvar");
    EXPECT_FALSE(ApplicationQVAdd::appVersion().empty());
    EXPECT_FALSE(ApplicationQVAdd::appBuildVersion().empty());
}

TEST(ApplicationQVAddTest, OwnMemoryAndProcessorUse) {
    EXPECT_GT(ApplicationQVAdd::memoryUsage(), 1 << 20);
    double usage = ApplicationQVAdd::cpuUsage();
    EXPECT_GE(usage, 0);
    EXPECT_LT(usage, 1024);
}

} // namespace
