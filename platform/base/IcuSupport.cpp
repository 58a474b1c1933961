#include "platform/base/IcuSupport.h"

#include <cstdio>
#include <cstdlib>

#include <spdlog/spdlog.h>
#include <unicode/simpletz.h>
#include <unicode/ucal.h>

#include "platform/base/Clock.h"
#include "platform/base/Locale.h"

namespace base::detail {
namespace {

constexpr int kMaxOffsetSeconds = 18 * 3600;

std::string offsetName(int seconds) {
    const char sign = seconds < 0 ? '-' : '+';
    const int magnitude = std::abs(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "GMT%c%02d%02d", sign, magnitude / 3600, magnitude / 60 % 60);
    return text;
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int digitsValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// "+8", "+08", "+0800", "+08:00", "-5:30" (after an optional GMT/UTC prefix)
// to seconds; nothing when the text is not an offset.
std::optional<int> parseOffset(std::string_view text) {
    for (std::string_view prefix : {"GMT", "UTC"}) {
        if (text.substr(0, prefix.size()) == prefix) {
            text.remove_prefix(prefix.size());
            break;
        }
    }
    if (text.empty() || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    const int sign = text[0] == '-' ? -1 : 1;
    text.remove_prefix(1);
    std::string_view hours = text, minutes;
    if (const auto colon = text.find(':'); colon != std::string_view::npos) {
        hours = text.substr(0, colon);
        minutes = text.substr(colon + 1);
        if (minutes.size() != 2) return std::nullopt;
    } else if (text.size() == 4) {
        hours = text.substr(0, 2);
        minutes = text.substr(2);
    }
    if (hours.empty() || hours.size() > 2 || !allDigits(hours)) return std::nullopt;
    if (!minutes.empty() && !allDigits(minutes)) return std::nullopt;
    const int minuteValue = minutes.empty() ? 0 : digitsValue(minutes);
    if (minuteValue >= 60) return std::nullopt;
    const int seconds = digitsValue(hours) * 3600 + minuteValue * 60;
    if (seconds > kMaxOffsetSeconds) return std::nullopt;
    return sign * seconds;
}

std::unique_ptr<icu::TimeZone> knownZone(std::string_view name) {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(name)));
    icu::UnicodeString id;
    if (!zone || zone->getID(id) == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return nullptr;
    return zone;
}

} // namespace

icu::UnicodeString toIcu(std::string_view utf8) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
}

std::string fromIcu(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

icu::Locale icuLocale(const std::string& identifier) {
    const std::string id = identifier.empty() ? currentLocaleIdentifier() : identifier;
    return icu::Locale::createFromName(id.c_str());
}

ZoneChoice zoneForOffset(int secondsFromGMT) {
    if (secondsFromGMT > kMaxOffsetSeconds) secondsFromGMT = kMaxOffsetSeconds;
    if (secondsFromGMT < -kMaxOffsetSeconds) secondsFromGMT = -kMaxOffsetSeconds;
    std::string name = offsetName(secondsFromGMT);
    auto zone = std::make_unique<icu::SimpleTimeZone>(secondsFromGMT * 1000, toIcu(name));
    return {std::move(name), std::move(zone)};
}

std::optional<ZoneChoice> parseZone(std::string_view nameOrOffset) {
    if (auto offset = parseOffset(nameOrOffset)) return zoneForOffset(*offset);
    auto zone = knownZone(nameOrOffset);
    if (!zone) return std::nullopt;
    return ZoneChoice{std::string(nameOrOffset), std::move(zone)};
}

EffectiveZone effectiveZone(const ZoneChoice& choice) {
    if (choice.zone) return {choice.name, std::unique_ptr<icu::TimeZone>(choice.zone->clone())};
    std::string name = Clock::current().timeZone();
    if (auto parsed = parseZone(name)) return {std::move(name), std::move(parsed->zone)};
    spdlog::warn("time zone \"{}\" of the clock is unknown; using UTC", name);
    return {"UTC", std::unique_ptr<icu::TimeZone>(icu::TimeZone::getGMT()->clone())};
}

} // namespace base::detail
