#pragma once

// The cards' texts: looked up in the "QuenVar" strings table by the text
// itself, which shows when the table has no entry.

#include <string>
#include <string_view>

std::string userCardsLocalized(std::string_view text);
// `pattern` with its one "%@" replaced by `value`.
std::string userCardsSubstitute(std::string_view pattern, std::string_view value);
