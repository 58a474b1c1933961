#include "tests/support/HeadlessAppTest.h"

#include <fstream>

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "tests/support/SignedInHome.h"
#include "tests/support/StandInSession.h"

namespace testing_support {

namespace fs = std::filesystem;

std::unique_ptr<StandIn> HeadlessAppTest::standIn_;

fs::path HeadlessAppTest::signedInHome(const std::string& userId, const std::string& name,
                                       const std::string& displayName, std::int64_t coins) {
    const auto home = folder_.path() / name;
    EXPECT_TRUE(makeSignedInHome(*standIn_, userId, home, displayName, coins));
    return home;
}

std::vector<std::string> HeadlessAppTest::statsAndHosts() const {
    StandInSession session(*standIn_);
    auto stats = base::as<base::Dictionary>(session.hook("__test/stats"));
    auto url = stats ? stringForKey(stats, "url") : nullptr;
    return withStandInHosts(*standIn_, {"--stats", url ? url->utf8() : std::string()});
}

pid_t HeadlessAppTest::startNamedScript(const std::string& app, const fs::path& home, const std::string& name,
                                        const std::string& script, const std::vector<std::string>& between,
                                        const std::vector<std::string>& after) {
    const auto file = folder_.path() / (name + ".script");
    std::ofstream(file) << script;
    return startWithLog(app, headlessArguments(home, standIn_->baseUrl(), file, between, after),
                        folder_.path() / (name + ".log"));
}

pid_t HeadlessAppTest::startScriptFile(const std::string& app, const fs::path& home, const fs::path& script,
                                       const std::vector<std::string>& after) {
    const auto file = scriptWithShotsIn(script, folder_.path());
    return startWithLog(app, headlessArguments(home, standIn_->baseUrl(), file, {}, after),
                        folder_.path() / (script.filename().string() + ".log"));
}

} // namespace testing_support
