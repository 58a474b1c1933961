#pragma once

#include <string_view>

#include "platform/base/Error.h"

inline constexpr std::string_view kQVTPPErrorDomain = "com.korvu.quenvar.third_party_platform.error";

// Errors of the outside-platform layer: code -1, the message as the
// localized description. (The adapters report through QVError.)
class QVTPPError {
public:
    QVTPPError() = delete;
    static base::Error errorWithMessage(std::string_view message);
};
