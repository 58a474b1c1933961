#pragma once

// Pictures in room events and replies arrive either as full addresses or as
// paths on the platform's image server; this completes the latter.

#include <optional>
#include <string>
#include <string_view>

// `value` unchanged when it starts with "http://" or "https://" (any case);
// otherwise, when not empty, the image server's base address followed by it
// (exactly one "/" between them); "" for "".
std::string QVImageAddressForValue(std::string_view value);

// The image server's base address, ending in "/": the configuration's
// (AppConfig), unless set here (tests); nothing goes back to the configuration.
std::string QVImageServerBaseAddress();
void QVSetImageServerBaseAddress(std::optional<std::string> baseAddress);
