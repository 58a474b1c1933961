#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace base {

class Dictionary;

// Key in an error's userInfo under which the readable message is kept.
inline constexpr std::string_view kLocalizedDescriptionKey = "NSLocalizedDescription";

// A failure as a value: a domain, a code within it and optional details.
struct Error {
    std::string domain;
    std::int64_t code = 0;
    std::shared_ptr<const Dictionary> userInfo;

    Error() = default;
    Error(std::string domain, std::int64_t code, std::shared_ptr<const Dictionary> userInfo = nullptr);
    // Stores `message` in userInfo under kLocalizedDescriptionKey.
    Error(std::string domain, std::int64_t code, std::string_view message);

    // The message from userInfo, or a generic text naming domain and code.
    std::string localizedDescription() const;
    // "domain(code): message", for logs.
    std::string description() const;

    bool operator==(const Error& other) const { return domain == other.domain && code == other.code; }
};

} // namespace base
