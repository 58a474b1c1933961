#pragma once

#include <optional>
#include <string>
#include <string_view>

// Logging goes through spdlog's default logger: after setupLogging, code that
// logs includes <spdlog/spdlog.h> itself and calls spdlog::info(...) and so on.
// Never log a secret (tokens, passwords, keychain contents).

namespace base {

enum class LogLevel { trace, debug, info, warn, error, critical, off };

struct LogOptions {
    // Wins over the QUENVAR_LOG_LEVEL environment variable; info when neither is set.
    std::optional<LogLevel> level;
    bool console = true;  // coloured, on stderr
    bool systemLog = true;
    std::string name = "quenvar";  // logger name and system log ident
};

// Names as in QUENVAR_LOG_LEVEL: trace, debug, info, warn (or warning), error,
// critical, off; any letter case.
std::optional<LogLevel> parseLogLevel(std::string_view text);

// The level the options, then the environment, ask for.
LogLevel effectiveLogLevel(const LogOptions& options);

// Replaces spdlog's default logger with one named `options.name` writing to the
// chosen sinks. May be called again to change the setup.
void setupLogging(const LogOptions& options = {});

} // namespace base
