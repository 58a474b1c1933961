#pragma once

// Texts of the check-in screens. Formats from the string table are filled
// by position ("{}" placeholders), their count checked against the
// arguments; an argument (an anchor's name) goes in as written, so "%@" or
// "{}" in it shows unchanged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace typeset {
class AttributedString;
}
class QVFGCheckinTableData;

namespace checkin_text {

// The localized text of a key of the "QuenVar" table (the key when missing).
std::string localized(std::string_view key);
// Nothing when the format's "{}" count differs from the arguments'.
std::optional<std::string> fill(std::string_view format, const std::vector<std::string>& arguments);
// "昨日共有N人签到" for the viewer's own group, else with the anchor's name;
// empty when the table's format does not take the arguments.
std::string yesterdayLine(bool ownGroup, const std::string& podcastName, std::int64_t yesterdayCount);
// The rank prompt of list 0 (day) or 1 (month), its numbers coloured;
// nothing for another list. Zeros before the first reply (data null).
std::shared_ptr<typeset::AttributedString> prompt(std::int64_t list, const QVFGCheckinTableData* data);

} // namespace checkin_text
