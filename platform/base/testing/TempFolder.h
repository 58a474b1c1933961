#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/base/AppFolders.h"
#include "platform/base/UserDefaults.h"

namespace base::testing {

// A fresh folder under the system temp folder, removed with everything in it
// when the object goes away.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "qv-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

// Points AppFolders at a temp folder for the life of a test, then back at the
// default root, and removes the folder.
class ScopedDataRoot {
public:
    ScopedDataRoot() : folder_("qv-root") { AppFolders::setDataRoot(folder_.path() / "home"); }
    ~ScopedDataRoot() {
        // Unsaved defaults are written into this root now; owed later, they
        // would make its folder again once it is gone.
        UserDefaults::standard().synchronize();
        AppFolders::setDataRoot({});
    }
    ScopedDataRoot(const ScopedDataRoot&) = delete;
    ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;

    std::filesystem::path root() const { return folder_.path() / "home"; }

private:
    TempFolder folder_;
};

} // namespace base::testing
