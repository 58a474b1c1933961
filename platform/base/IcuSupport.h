#pragma once

// ICU glue shared by the date formatter and the calendar. Includes ICU
// headers, so only .cpp files include it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace base::detail {

icu::UnicodeString toIcu(std::string_view utf8);
std::string fromIcu(const icu::UnicodeString& text);

// "en_US_POSIX" and friends; an empty identifier means the current locale.
icu::Locale icuLocale(const std::string& identifier);

// What a formatter or calendar was told about its zone: nothing (follow the
// clock) or a fixed zone with the name it reports.
struct ZoneChoice {
    std::string name; // empty: follow the clock
    std::unique_ptr<icu::TimeZone> zone;
};

// An IANA name or a GMT offset ("GMT+8", "UTC-05:30", "+0800"); nothing when
// ICU does not know the zone or the offset is out of range.
std::optional<ZoneChoice> parseZone(std::string_view nameOrOffset);
ZoneChoice zoneForOffset(int secondsFromGMT);

// The zone to use now: the chosen one, or the clock's (UTC when ICU does not
// know the clock's zone).
struct EffectiveZone {
    std::string name;
    std::unique_ptr<icu::TimeZone> zone;
};
EffectiveZone effectiveZone(const ZoneChoice& choice);

// Seconds since 1970 to ICU's milliseconds and back.
inline double toUDate(double seconds) { return seconds * 1000.0; }
inline double fromUDate(double milliseconds) { return milliseconds / 1000.0; }

} // namespace base::detail
