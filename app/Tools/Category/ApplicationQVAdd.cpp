#include "app/Tools/Category/ApplicationQVAdd.h"

#include "platform/base/AppFolders.h"
#include "platform/base/Bundle.h"
#include "platform/base/String.h"
#include "platform/base/SystemInfo.h"

namespace {

std::string infoString(std::string_view key) {
    auto text = base::as<base::String>(base::Bundle::main()->objectForInfoDictionaryKey(key));
    return text ? text->utf8() : std::string();
}

} // namespace

std::filesystem::path ApplicationQVAdd::documentsURL() { return base::AppFolders::documents(); }
std::filesystem::path ApplicationQVAdd::cachesURL() { return base::AppFolders::libraryCaches(); }
std::filesystem::path ApplicationQVAdd::libraryURL() { return base::AppFolders::library(); }

std::string ApplicationQVAdd::appBundleName() { return infoString("CFBundleName"); }
std::string ApplicationQVAdd::appBundleID() { return infoString("CFBundleIdentifier"); }
std::string ApplicationQVAdd::appVersion() { return infoString("CFBundleShortVersionString"); }
std::string ApplicationQVAdd::appBuildVersion() { return infoString("CFBundleVersion"); }

std::int64_t ApplicationQVAdd::memoryUsage() { return base::SystemInfo::residentMemory().value_or(-1); }

double ApplicationQVAdd::cpuUsage() { return base::SystemInfo::cpuUsage().value_or(-1); }
