#pragma once

// Base64 on data, as the WebSocket and HTTP clients use it: a tolerant
// decoder and an encoder with optional line breaks. (CommonFunc has the
// strict decoder.)

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace base {
class Data;
}

// Reads the standard alphabet four characters at a time and skips every
// other character (white space, line breaks, anything else); the first "="
// ends the data. A last group of two or three characters without "=" is
// dropped; a text with non-ASCII characters gives no bytes. Never null.
// (The platform's initWithBase64EncodedString: is the same operation.)
std::shared_ptr<base::Data> dataWithBase64EncodedString(std::string_view text);

// Standard Base64 with "=" padding, on one line.
std::string base64Encoding(const base::Data& data);
// The same with a "\n" each time the characters written since the last one
// reach or pass `lineLength` (counted per group of four, so also after the
// last group when it gets there); 0 for one line.
std::string base64EncodingWithLineLength(const base::Data& data, std::uint32_t lineLength);
