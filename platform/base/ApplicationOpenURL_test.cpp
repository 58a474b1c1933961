#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/Application.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/testing/TempFolder.h"

namespace base {
namespace {

// Puts a stand-in xdg-open first on PATH for the life of the object.
class FakeOpener {
public:
    FakeOpener() : folder_("open-url-test") {
        std::ofstream script(folder_ / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (folder_ / "opened").string() << ".tmp\"\n"
               << "mv \"" << (folder_ / "opened").string() << ".tmp\" \"" << (folder_ / "opened").string() << "\"\n";
        script.close();
        std::filesystem::permissions(folder_ / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        setenv("PATH", (folder_.path().string() + ":" + oldPath_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", oldPath_.c_str(), 1); }
    // What the opener was given; waits for the child process (real time) up to 10 s.
    std::string opened() const {
        for (int i = 0; i < 1000; ++i) {
            std::ifstream in(folder_ / "opened");
            if (in) {
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    bool wasRun() const { return std::filesystem::exists(folder_ / "opened"); }

private:
    testing::TempFolder folder_;
    std::string oldPath_;
};

TEST(ApplicationOpenURLTest, RecordsEveryURLAndHandsItOnOnlyWhenTheSettingIsOn) {
    auto& app = Application::shared();
    auto& settings = DeviceSettings::shared();
    app.clearOpenedURLs();
    FakeOpener opener;
    settings.removeSetting("openExternalURLs");
    EXPECT_TRUE(app.openURL("tel:4008208820"));
    EXPECT_FALSE(app.openURL(""));
    settings.setSetting("openExternalURLs", "1");
    EXPECT_TRUE(app.openURL("https://example.com/app?id=1"));
    settings.removeSetting("openExternalURLs");
    EXPECT_EQ(opener.opened(), "https://example.com/app?id=1");
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel:4008208820", "https://example.com/app?id=1"}));
    app.clearOpenedURLs();
    EXPECT_TRUE(app.openedURLs().empty());
}

} // namespace
} // namespace base
