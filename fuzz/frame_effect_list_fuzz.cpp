// Fuzzes the reply of "v2/gift/show_resources": the bytes are the reply's
// data (JSON). Whatever it holds, the configuration made of it names only
// pack folders that are safe names and http or https links.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/Room/GiftEffect/QVFrameEffectManager.h"
#include "app/Room/GiftEffect/QVFrameOperation.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/String.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::LogOptions quiet;
    quiet.level = base::LogLevel::off;
    quiet.console = false;
    quiet.systemLog = false;
    base::setupLogging(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reply = base::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reply) return 0;
    auto config = QVFrameEffectManager::configurationFromReply(reply.value());
    if (!config) return 0;
    auto code = config->objectForKeyAs<base::String>("code");
    if (!code || code->utf8().empty()) std::abort();
    auto resources = config->objectForKeyAs<base::Dictionary>("resources");
    if (!resources) std::abort();
    for (const auto& [key, value] : resources->entries()) {
        auto id = base::as<base::String>(key);
        auto resource = base::as<base::Dictionary>(value);
        if (!id || !resource || !QVFrameOperation::isSafeFolderName(id->utf8())) std::abort();
        auto time = resource->objectForKeyAs<base::String>("time");
        auto link = resource->objectForKeyAs<base::String>("link");
        if (!time || !link || !QVFrameOperation::isSafeFolderName(time->utf8())) std::abort();
        if (!QVFrameOperation::isWebLink(link->utf8())) std::abort();
    }
    return 0;
}
