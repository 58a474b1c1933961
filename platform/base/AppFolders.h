#pragma once

#include <cstdint>
#include <filesystem>

namespace base {

// The folders the app keeps its files in, all below one data root.
// Each accessor creates its folder on first use (the root with mode 0700) and
// returns its path; creation failures are logged and the path still returned,
// so the caller's own file operation reports the real error.
class AppFolders {
public:
    // Moves every folder below `root` (the `--home DIR` option); an empty path
    // restores the default, $XDG_DATA_HOME/quenvar or ~/.local/share/quenvar.
    static void setDataRoot(const std::filesystem::path& root);

    static std::filesystem::path dataRoot();
    static std::filesystem::path documents();
    static std::filesystem::path library();
    static std::filesystem::path libraryCaches();
    static std::filesystem::path preferences();  // Library/Preferences
    static std::filesystem::path keychains();    // Library/Keychains
    static std::filesystem::path tmp();

    // Changes every time the data root moves; stores that follow the data
    // root compare it to notice that they must reopen.
    static std::uint64_t generation();

    // The root used when none is set, from the environment.
    static std::filesystem::path defaultDataRoot();
};

} // namespace base
