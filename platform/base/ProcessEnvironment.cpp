#include "platform/base/ProcessEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/base/NoDestructor.h"

extern char** environ;

namespace base {
namespace {

// Written before main only, read afterwards from any thread.
std::vector<std::string>& namesSetForLibraries() {
    static NoDestructor<std::vector<std::string>> names;
    return *names;
}

} // namespace

void setEnvironmentForLibraries(const char* name, const char* value) {
    if (std::getenv(name)) return;
    if (::setenv(name, value, 0) == 0) namesSetForLibraries().emplace_back(name);
}

std::vector<std::string> environmentForPrograms() {
    const auto& own = namesSetForLibraries();
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        if (std::find(own.begin(), own.end(), name) == own.end()) entries.emplace_back(text);
    }
    return entries;
}

} // namespace base
