#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/AppFolders.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/base/testing/TempFolder.h"

namespace qvcore_testing {

// Every test gets its own home folder and a process without a current token,
// profile or app object. restartProcess() drops everything held in memory
// and reads the stores back from the same home folder, as a new launch would.
class CoreTestEnvironment : public ::testing::Test {
protected:
    void SetUp() override { forgetInMemoryState(); }
    void TearDown() override { forgetInMemoryState(); }

    void restartProcess() {
        base::UserDefaults::standard().synchronize();
        restartProcessAsIs();
    }
    // The same without saving first, for tests that damage the files.
    void restartProcessAsIs() {
        base::AppFolders::setDataRoot(home_.root());  // stores reload from disk
        forgetInMemoryState();
    }

    static void forgetInMemoryState() {
        QVAccessToken::resetCurrentForTesting();
        QVProfile::resetCurrentForTesting();
        QVApp::resetForTesting();
        UserGlobalSetting::resetForTesting();
        AppConfig::setApiUrlOverride("");
    }

    // Names of the files under the home folder whose bytes contain `needle`.
    std::vector<std::string> filesContaining(std::string_view needle) const {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.root())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (bytes.find(needle) != std::string::npos) found.push_back(entry.path().string());
        }
        return found;
    }

    const base::testing::ScopedDataRoot& home() const { return home_; }

private:
    base::testing::ScopedDataRoot home_;
};

// Records the notifications of some names, in order.
class NotificationLog {
public:
    explicit NotificationLog(std::vector<std::string> names) {
        for (auto& name : names) {
            tokens_.push_back(base::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this](const base::Notification& n) { seen.push_back(n); }));
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& n : seen) result.push_back(n.name);
        return result;
    }
    std::vector<base::Notification> seen;

private:
    std::vector<base::ObserverToken> tokens_;
};

} // namespace qvcore_testing
