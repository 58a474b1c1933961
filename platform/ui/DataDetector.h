#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Range.h"

namespace ui {

// The phone's data-detector bits.
using DataDetectorTypes = std::uint64_t;
inline constexpr DataDetectorTypes kDataDetectorPhoneNumber = 1;
inline constexpr DataDetectorTypes kDataDetectorLink = 2;
inline constexpr DataDetectorTypes kDataDetectorAddress = 4;
inline constexpr DataDetectorTypes kDataDetectorCalendarEvent = 8;

// Text-checking result types, as the matches report them.
inline constexpr std::int64_t kTextCheckingTypeDate = 8;
inline constexpr std::int64_t kTextCheckingTypeAddress = 16;
inline constexpr std::int64_t kTextCheckingTypeLink = 32;
inline constexpr std::int64_t kTextCheckingTypePhoneNumber = 2048;

struct DataDetectorMatch {
    std::int64_t resultType = 0;
    base::Range range;  // UTF-16
    std::string url;
};

// Finds links (by their scheme or a leading "www.") and phone numbers (by the
// platform text view's rule). Dates and addresses are accepted types that find
// nothing.
class DataDetector {
public:
    // Text-checking types to look for (a mask of the kTextCheckingType values).
    explicit DataDetector(std::int64_t checkingTypes) : types_(checkingTypes) {}
    std::int64_t checkingTypes() const { return types_; }
    // Matches in text order.
    std::vector<DataDetectorMatch> matches(std::u16string_view text) const;

private:
    std::int64_t types_;
};

} // namespace ui
