#include "platform/base/Error.h"

#include <cstdio>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "platform/base/Dictionary.h"
#include "platform/base/Result.h"
#include "platform/base/String.h"

namespace base {

Error::Error(std::string domain, std::int64_t code, std::shared_ptr<const Dictionary> userInfo)
    : domain(std::move(domain)), code(code), userInfo(std::move(userInfo)) {}

Error::Error(std::string domain, std::int64_t code, std::string_view message)
    : domain(std::move(domain)), code(code),
      userInfo(Dictionary::make({{kLocalizedDescriptionKey, String::make(message)}})) {}

std::string Error::localizedDescription() const {
    if (userInfo) {
        if (auto message = userInfo->objectForKeyAs<String>(kLocalizedDescriptionKey)) return message->utf8();
    }
    return "The operation couldn't be completed. (" + domain + " error " + std::to_string(code) + ".)";
}

std::string Error::description() const {
    return domain + "(" + std::to_string(code) + "): " + localizedDescription();
}

namespace detail {

void resultAccessFailed(const Error* error) {
    // Written straight to stderr: the process is about to stop, and a log
    // sink may not get the chance to flush.
    if (error) {
        std::fprintf(stderr, "value() read from a failed Result: %s\n", error->description().c_str());
    } else {
        std::fprintf(stderr, "error() read from a successful Result\n");
    }
    spdlog::shutdown();
    std::abort();
}

} // namespace detail
} // namespace base
