#pragma once

#include <cstdint>
#include <string_view>

#include "platform/base/Error.h"

namespace webimage {

// Errors of the image library. A reply with an HTTP error status carries the
// status as its code in this domain.
inline constexpr std::string_view kWebImageErrorDomain = "WebImageErrorDomain";
// Transport failures keep the URL-loading system's domain and codes.
inline constexpr std::string_view kURLErrorDomain = "NSURLErrorDomain";

enum WebImageErrorCode : std::int64_t {
    WebImageUnsupportedURL = 1000,  // not http or https
    WebImageBadData = 1001,         // empty reply, or bytes that are no image
    WebImageTooLarge = 1002,        // bytes, pixels or frames past the decoding bounds
    WebImageFailedBefore = 1003,    // the URL failed earlier in this run
};

enum URLErrorCode : std::int64_t {
    URLErrorCancelled = -999,
    URLErrorTimedOut = -1001,
    URLErrorCannotConnectToHost = -1004,
    URLErrorNetworkConnectionLost = -1005,
};

base::Error webImageError(std::int64_t code, std::string_view message);

} // namespace webimage
