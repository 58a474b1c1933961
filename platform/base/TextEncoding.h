#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace base {

// Byte encodings of text that the app reads and writes besides UTF-8.
enum class TextEncoding {
    Utf8,
    Ascii,
    IsoLatin1,
    Gb18030, // simplified Chinese; a superset of GBK and GB 2312
};

// The UTF-8 text in the encoding's bytes; nothing when the text is not valid
// UTF-8 or holds a character the encoding cannot represent.
std::optional<std::string> encodeText(std::string_view utf8, TextEncoding encoding);

// The bytes, read in the encoding, as UTF-8 text; nothing when they are not
// valid in that encoding.
std::optional<std::string> decodeText(std::string_view bytes, TextEncoding encoding);

} // namespace base
