#include "platform/base/Log.h"

#include <syslog.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/sinks/syslog_sink.h>
#include <spdlog/spdlog.h>

#include "platform/base/Ascii.h"

namespace base {
namespace {

spdlog::level::level_enum toSpdlog(LogLevel level) {
    switch (level) {
    case LogLevel::trace: return spdlog::level::trace;
    case LogLevel::debug: return spdlog::level::debug;
    case LogLevel::info: return spdlog::level::info;
    case LogLevel::warn: return spdlog::level::warn;
    case LogLevel::error: return spdlog::level::err;
    case LogLevel::critical: return spdlog::level::critical;
    case LogLevel::off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

// openlog keeps the ident pointer, so the text must outlive the logger.
std::mutex identMutex;
std::vector<std::unique_ptr<std::string>> idents;

const std::string& keptIdent(const std::string& name) {
    std::lock_guard lock(identMutex);
    for (const auto& ident : idents)
        if (*ident == name) return *ident;
    idents.push_back(std::make_unique<std::string>(name));
    return *idents.back();
}

} // namespace

std::optional<LogLevel> parseLogLevel(std::string_view text) {
    std::string lower = asciiLowered(text);
    struct Name {
        std::string_view text;
        LogLevel level;
    };
    static constexpr Name names[] = {
        {"trace", LogLevel::trace}, {"debug", LogLevel::debug},       {"info", LogLevel::info},
        {"warn", LogLevel::warn},   {"warning", LogLevel::warn},      {"error", LogLevel::error},
        {"err", LogLevel::error},   {"critical", LogLevel::critical}, {"off", LogLevel::off},
    };
    for (const auto& name : names)
        if (name.text == lower) return name.level;
    return std::nullopt;
}

LogLevel effectiveLogLevel(const LogOptions& options) {
    if (options.level) return *options.level;
    if (const char* env = std::getenv("QUENVAR_LOG_LEVEL"); env && *env) {
        if (auto level = parseLogLevel(env)) return *level;
    }
    return LogLevel::info;
}

void setupLogging(const LogOptions& options) {
    std::vector<spdlog::sink_ptr> sinks;
    if (options.console) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (options.systemLog) {
        const std::string& ident = keptIdent(options.name);
        sinks.push_back(std::make_shared<spdlog::sinks::syslog_sink_mt>(ident, LOG_PID, LOG_USER, false));
    }
    auto logger = std::make_shared<spdlog::logger>(options.name, sinks.begin(), sinks.end());
    auto level = toSpdlog(effectiveLogLevel(options));
    logger->set_level(level);
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);

    // An unknown level in the environment is worth one line once the logger exists.
    if (!options.level) {
        if (const char* env = std::getenv("QUENVAR_LOG_LEVEL"); env && *env && !parseLogLevel(env))
            logger->warn("QUENVAR_LOG_LEVEL={} is not a level; using info", env);
    }
}

} // namespace base
