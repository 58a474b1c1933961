#include "platform/base/Log.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace base {
namespace {

TEST(Log, ParsesLevelNames) {
    struct Case {
        const char* text;
        std::optional<LogLevel> expected;
    };
    const std::vector<Case> cases = {
        {"trace", LogLevel::trace}, {"DEBUG", LogLevel::debug}, {"Info", LogLevel::info},
        {"warn", LogLevel::warn},   {"warning", LogLevel::warn}, {"error", LogLevel::error},
        {"critical", LogLevel::critical}, {"off", LogLevel::off}, {"", std::nullopt},
        {"verbose", std::nullopt},  {"info ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseLogLevel(c.text), c.expected);
    }
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) saved_ = old;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1); else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(Log, OptionsWinOverTheEnvironmentWhichWinsOverTheDefault) {
    struct Case {
        std::optional<LogLevel> option;
        const char* env;
        LogLevel expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, nullptr, LogLevel::info},
        {std::nullopt, "debug", LogLevel::debug},
        {std::nullopt, "nonsense", LogLevel::info},
        {LogLevel::error, "debug", LogLevel::error},
        {LogLevel::trace, nullptr, LogLevel::trace},
    };
    for (const auto& c : cases) {
        ScopedEnv env("QUENVAR_LOG_LEVEL", c.env);
        LogOptions options;
        options.level = c.option;
        EXPECT_EQ(effectiveLogLevel(options), c.expected);
    }
}

TEST(Log, SetupInstallsTheNamedDefaultLogger) {
    auto previous = spdlog::default_logger();
    LogOptions options;
    options.name = "quenvar-test";
    options.level = LogLevel::warn;
    options.systemLog = false;
    setupLogging(options);
    auto logger = spdlog::default_logger();
    EXPECT_EQ(logger->name(), "quenvar-test");
    EXPECT_EQ(logger->level(), spdlog::level::warn);
    EXPECT_EQ(logger->sinks().size(), 1u);

    options.level = LogLevel::debug;
    options.systemLog = true;
    setupLogging(options);  // again, same name: replaces rather than clashing
    EXPECT_EQ(spdlog::default_logger()->level(), spdlog::level::debug);
    EXPECT_EQ(spdlog::default_logger()->sinks().size(), 2u);
    spdlog::set_default_logger(previous);
}

} // namespace
} // namespace base
