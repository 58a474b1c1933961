#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Range.h"

namespace ui {

// A phone number found in text: where it is (UTF-16) and its digits (with a
// leading + when written), for a "tel:" link.
struct DetectedPhoneNumber {
    base::Range range;
    std::string digits;
    std::string url() const { return "tel:" + digits; }
};

// Runs of 7 to 15 digits written with spaces, hyphens, parentheses or a
// leading +, as the phone's data detectors find them.
std::vector<DetectedPhoneNumber> detectPhoneNumbers(std::u16string_view text);

} // namespace ui
