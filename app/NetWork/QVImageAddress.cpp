#include "app/NetWork/QVImageAddress.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

#include "app/QVCore/AppConfig.h"

namespace {

std::mutex& baseAddressMutex() {
    static std::mutex mutex;
    return mutex;
}

// Set only to point pictures elsewhere than the configuration says.
std::optional<std::string>& baseAddressOverride() {
    static std::optional<std::string> address;
    return address;
}

std::string withTrailingSlash(std::string address) {
    if (!address.empty() && address.back() != '/') address.push_back('/');
    return address;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

std::string QVImageServerBaseAddress() {
    {
        std::lock_guard lock(baseAddressMutex());
        if (baseAddressOverride()) return *baseAddressOverride();
    }
    return withTrailingSlash(AppConfig::imageServerBaseUrl());
}

void QVSetImageServerBaseAddress(std::optional<std::string> baseAddress) {
    std::lock_guard lock(baseAddressMutex());
    if (baseAddress) baseAddress = withTrailingSlash(std::move(*baseAddress));
    baseAddressOverride() = std::move(baseAddress);
}

std::string QVImageAddressForValue(std::string_view value) {
    if (value.empty()) return {};
    if (startsWithNoCase(value, "http://") || startsWithNoCase(value, "https://")) return std::string(value);
    std::string base = QVImageServerBaseAddress();
    while (!value.empty() && value.front() == '/' && !base.empty()) value.remove_prefix(1);
    return base + std::string(value);
}
