#pragma once

// The fixture of the acceptance tests that start the headless app against
// the stand-in and pace its script from the test.

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/testing/TempFolder.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/StandIn.h"

namespace testing_support {

// One stand-in for a suite (starting it is slow); a folder for each test with
// the homes, scripts, logs and screenshots.
class HeadlessAppTest : public ::testing::Test {
protected:
    HeadlessAppTest() = default;
    explicit HeadlessAppTest(const std::string& folderPrefix) : folder_(folderPrefix) {}

    static void SetUpTestSuite() { standIn_ = std::make_unique<StandIn>(); }
    static void TearDownTestSuite() { standIn_.reset(); }

    // A home in the test's folder as a launch after signing in finds it.
    std::filesystem::path signedInHome(const std::string& userId, const std::string& name,
                                       const std::string& displayName = {}, std::int64_t coins = 0);
    // The statistics host the stand-in keeps, then its content and binding hosts, as the app's arguments.
    std::vector<std::string> statsAndHosts() const;
    // Writes `script` to NAME.script and starts `app` on it over `home`, its
    // log appended to NAME.log. The process id, or -1.
    pid_t startNamedScript(const std::string& app, const std::filesystem::path& home, const std::string& name,
                           const std::string& script, const std::vector<std::string>& between,
                           const std::vector<std::string>& after = {});
    // Starts `app` over `home` on a copy of the script file whose "SHOTS" are
    // the test's folder, its log appended to FILENAME.log.
    pid_t startScriptFile(const std::string& app, const std::filesystem::path& home,
                          const std::filesystem::path& script, const std::vector<std::string>& after = {});
    static int finish(pid_t pid) { return waitForExit(pid); }
    // The log of the run named `name` (a script's name, or its file's).
    std::string log(const std::string& name) const { return readTextFile(folder_.path() / (name + ".log")); }
    std::filesystem::path shot(const std::string& name) const { return folder_.path() / name; }
    std::string shotPath(const std::string& name) const { return shot(name).string(); }

    static std::unique_ptr<StandIn> standIn_;
    base::testing::TempFolder folder_;
};

} // namespace testing_support
