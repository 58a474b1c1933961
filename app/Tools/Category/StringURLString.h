#pragma once

// The URL side of the text helpers: the strict encoding every query string
// the client builds goes through, its decoding, query parsing, a
// null-or-blank test and URL conversion. Texts are UTF-8.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/TextEncoding.h"

namespace base {
class Dictionary;
class Object;
class URL;
} // namespace base

// Percent-encodes everything but A-Z, a-z, 0-9 and "."; a space becomes
// "%20", never "+". Nothing when the text cannot be written in the encoding
// (or is not valid UTF-8).
std::optional<std::string> urlEncode2(std::string_view text, base::TextEncoding encoding = base::TextEncoding::Utf8);

// Undoes urlEncode2 ("+" stays "+"). Nothing on a malformed escape or when the
// bytes are not valid in the encoding.
std::optional<std::string> urlDecode(std::string_view text, base::TextEncoding encoding = base::TextEncoding::Utf8);

// The pairs of a query ("a=1&b=2;c=3"), keys and values percent-decoded.
// Pairs split at runs of "&" or ";"; a pair without exactly one "=" or that
// does not decode is left out; a later key replaces an earlier one.
std::shared_ptr<base::Dictionary> queryContentsDicUsingEncoding(
    std::string_view query, base::TextEncoding encoding = base::TextEncoding::Utf8);

// True for no text, for "" or "(null)", also once white space and line breaks
// are trimmed. An object that is not a text counts as no text.
bool stringIsNull(std::string_view text);
bool stringIsNull(const base::Object* text);
template <class T>
bool stringIsNull(const std::shared_ptr<T>& text) {
    return stringIsNull(static_cast<const base::Object*>(text.get()));
}

// The URL the whole text spells; null for a blank text or one that is no valid URL.
std::shared_ptr<base::URL> toURL(std::string_view text);
