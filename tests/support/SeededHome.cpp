#include "tests/support/SeededHome.h"

#include <fstream>

#include "platform/base/Bundle.h"

namespace testing_support {

std::filesystem::path markGuideSeen(const std::filesystem::path& home) {
    std::filesystem::create_directories(home / "Library" / "Preferences");
    std::ofstream(home / "Library" / "Preferences" / "com.korvu.quenvar.plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n\t<key>com.korvu.quenvar.firstOpened."
        << base::Bundle::main()->version() << "</key>\n\t<true/>\n</dict>\n</plist>\n";
    return home;
}

} // namespace testing_support
