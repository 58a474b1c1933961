// Fuzzes the gift catalogue store: the bytes are a catalogue reply (JSON)
// stored in a scratch data folder. Whatever the reply, storing must not
// crash and may only write "giftObject_<key>" files in the three catalogue
// folders (and the preferences file for the sign).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "app/Room/Gift/GiftCacheManager.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/testing/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const base::testing::TempFolder& giftFuzzRoot() {
    static const base::testing::TempFolder folder("qv-gift-fuzz");
    return folder;
}

bool giftFuzzAllowed(const fs::path& relative) {
    auto part = relative.begin();
    if (part == relative.end()) return false;
    if (*part != "Documents") return true; // preferences and the app's other folders
    const std::string parts[] = {"gift", "giftSegmentConfig", "giftConfigure"};
    if (++part == relative.end()) return true;
    if (*part != "v2") return false;
    if (++part == relative.end()) return true;
    bool known = false;
    for (const auto& name : parts) known = known || *part == name;
    if (!known) return false;
    if (++part == relative.end()) return true;
    const std::string file = part->string();
    if (file.rfind("giftObject_", 0) != 0) return false;
    if (!GiftCacheManager::isUsableKey(std::string_view(file).substr(11))) return false;
    return ++part == relative.end();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::off;
    quiet.console = false;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    base::AppFolders::setDataRoot(giftFuzzRoot().path() / "home");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path home = giftFuzzRoot().path() / "home";
    std::error_code error;
    fs::remove_all(home / "Documents", error);
    auto reply = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply) return 0;
    GiftCacheManager store(home / "Documents");
    store.storeGiftConfigure(*reply);

    for (const fs::directory_entry& item : fs::directory_iterator(giftFuzzRoot().path(), error)) {
        if (item.path() != home) std::abort();
    }
    for (auto it = fs::recursive_directory_iterator(home, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!giftFuzzAllowed(fs::relative(it->path(), home))) std::abort();
    }
    return 0;
}
