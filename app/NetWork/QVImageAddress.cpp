#include "app/NetWork/QVImageAddress.h"

#include <mutex>
#include <optional>

#include "app/QVCore/AppConfig.h"
#include "platform/base/Ascii.h"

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
    if (base::startsWithIgnoringAsciiCase(value, "http://") || base::startsWithIgnoringAsciiCase(value, "https://"))
        return std::string(value);
    std::string base = QVImageServerBaseAddress();
    while (!value.empty() && value.front() == '/' && !base.empty()) value.remove_prefix(1);
    return base + std::string(value);
}
