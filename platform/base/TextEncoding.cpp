#include "platform/base/TextEncoding.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <climits>
#include <memory>

#include "platform/base/String.h"

namespace base {
namespace {

const char* converterName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Ascii: return "US-ASCII";
    case TextEncoding::IsoLatin1: return "ISO-8859-1";
    case TextEncoding::Gb18030: return "GB18030";
    }
    return "UTF-8";
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// A converter that stops at the first unmappable or illegal sequence instead
// of substituting, so a lossy conversion is reported rather than hidden.
Converter strictConverter(TextEncoding encoding) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(converterName(encoding), &status));
    if (U_FAILURE(status)) return nullptr;
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

} // namespace

std::optional<std::string> encodeText(std::string_view utf8, TextEncoding encoding) {
    if (!isValidUtf8(utf8)) return std::nullopt;
    if (encoding == TextEncoding::Utf8) return std::string(utf8);
    // Keeps ICU's 32-bit buffer sizes from overflowing.
    if (utf8.size() > static_cast<std::size_t>(INT32_MAX / 8)) return std::nullopt;
    Converter converter = strictConverter(encoding);
    if (!converter) return std::nullopt;
    icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
    std::string bytes(static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(text.length(), ucnv_getMaxCharSize(converter.get()))) + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t written = ucnv_fromUChars(converter.get(), bytes.data(), static_cast<std::int32_t>(bytes.size()),
                                           text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(written));
    return bytes;
}

std::optional<std::string> decodeText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        if (!isValidUtf8(bytes)) return std::nullopt;
        return std::string(bytes);
    }
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX / 2)) return std::nullopt;
    Converter converter = strictConverter(encoding);
    if (!converter) return std::nullopt;
    // Each byte gives at most two UTF-16 units (a four-byte GB18030 sequence gives a pair).
    std::u16string units(bytes.size() * 2 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t length = ucnv_toUChars(converter.get(), units.data(), static_cast<std::int32_t>(units.size()),
                                        bytes.data(), static_cast<std::int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    units.resize(static_cast<std::size_t>(length));
    return String::fromUtf16(units)->utf8();
}

} // namespace base
