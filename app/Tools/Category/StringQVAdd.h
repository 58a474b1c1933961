#pragma once

// The text helpers every feature shares: digests, URL and HTML escaping,
// measuring for a font, regular expressions, emoji, trimming, image-scale
// suffixes and small conversions. Texts are UTF-8; positions and lengths
// handed out count UTF-16 code units, as base::String does.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Range.h"
#include "platform/base/TextEncoding.h"
#include "platform/gfx/Size.h"
#include "platform/typeset/LineBreakMode.h"

namespace base {
class CharacterSet;
class Data;
class Number;
class Object;
} // namespace base
namespace typeset {
class Font;
}

// Digests of the text's UTF-8 bytes, as lower-case hexadecimal.
std::string md2String(std::string_view text);
std::string md4String(std::string_view text);
std::string md5String(std::string_view text);
std::string md5(std::string_view text); // the same as md5String
std::string sha1String(std::string_view text);
std::string sha224String(std::string_view text);
std::string sha256String(std::string_view text);
std::string sha384String(std::string_view text);
std::string sha512String(std::string_view text);
std::string crc32String(std::string_view text); // 8 digits

// HMACs of the text's UTF-8 bytes under the key's UTF-8 bytes, lower-case hexadecimal.
std::string hmacMD5StringWithKey(std::string_view text, std::string_view key);
std::string hmacSHA1StringWithKey(std::string_view text, std::string_view key);
std::string hmacSHA224StringWithKey(std::string_view text, std::string_view key);
std::string hmacSHA256StringWithKey(std::string_view text, std::string_view key);
std::string hmacSHA384StringWithKey(std::string_view text, std::string_view key);
std::string hmacSHA512StringWithKey(std::string_view text, std::string_view key);

// Percent-encodes all but letters, digits, "-", ".", "_" and "~". Nothing when
// the text cannot be written in the encoding.
std::optional<std::string> stringByURLEncode(std::string_view text,
                                             base::TextEncoding encoding = base::TextEncoding::Utf8);
// Reads "+" as a space, then undoes percent escapes. Nothing on a malformed
// escape or bytes that are not valid in the encoding.
std::optional<std::string> stringByURLDecode(std::string_view text,
                                             base::TextEncoding encoding = base::TextEncoding::Utf8);
// The text with '"', "&", "'", "<" and ">" escaped as HTML entities.
std::string stringByEscapingHTML(std::string_view text);

// Measuring through the text measurer. A null font means the system font of
// 12 points.
//
// The size the text needs within `size`, each side rounded up to a whole point.
gfx::Size sizeForFont(std::string_view text, const std::shared_ptr<const typeset::Font>& font, gfx::Size size,
                      typeset::LineBreakMode mode);
// Width of the text on one unbounded line (rounded up).
double widthForFont(std::string_view text, const std::shared_ptr<const typeset::Font>& font);
// Height of the text wrapped at the width (rounded up).
double heightForFont(std::string_view text, const std::shared_ptr<const typeset::Font>& font, double width);
// Height of the text wrapped at the width, but at most that of `lines` lines;
// measured as heightForString does.
double heightForFont(std::string_view text, const std::shared_ptr<const typeset::Font>& font, double width,
                     int lines);
// Height of the text wrapped at the width plus 1 point, not rounded.
double heightForString(std::string_view text, const std::shared_ptr<const typeset::Font>& font, double width);

// Regular expressions in ICU syntax; "^" and "$" also match at line ends.
//
// True when the pattern matches anywhere; false for an invalid pattern.
bool matchesRegex(std::string_view text, std::string_view pattern);
// Called once per match in text order with the matched text, the match's
// index, its range (UTF-16) and a flag that ends the enumeration when set.
using RegexMatchBlock = std::function<void(std::string_view match, std::size_t index, base::Range range, bool& stop)>;
// An invalid pattern gives no matches.
void enumerateRegexMatches(std::string_view text, std::string_view pattern, const RegexMatchBlock& block);
void enumerateRegexMatches(std::string_view text, std::string_view pattern, bool caseInsensitive,
                           const RegexMatchBlock& block);
// Every match replaced by the template ("$1" for a group); nothing for an
// invalid pattern or template.
std::optional<std::string> stringByReplacingRegex(std::string_view text, std::string_view pattern,
                                                  std::string_view replacementTemplate);

// Emoji. A text holds an emoji when it has a character of the emoji set
// (emojiCharacterSet) or a keycap sequence: a digit, "#" or "*", an optional
// U+FE0F, then U+20E3. Bare digits are no emoji.
bool containsEmoji(std::string_view text);
// The five group texts joined in the order people, nature, object, places, symbols.
std::string_view allEmoji();
// "people", "nature", "object", "places" or "symbols"; nothing for any other name.
std::optional<std::string_view> allEmojiByGroup(std::string_view group);
// Every emoji of allEmoji() as its own text, in order.
const std::vector<std::string>& allEmojiArray();
// Null for a name that is none of the five groups.
const std::vector<std::string>* allEmojiArrayByGroup(std::string_view group);

// A new random UUID, 36 characters, upper case with hyphens.
std::string stringWithUUID();
// Without leading and trailing white space and line breaks.
std::string stringByTrim(std::string_view text);
// True when some character is neither white space nor a line break.
bool isNotBlank(std::string_view text);
// False for an empty needle.
bool containsString(std::string_view text, std::string_view needle);
// False for a null set.
bool containsCharacterSet(std::string_view text, const base::CharacterSet* set);
// The number the text spells; null when none.
std::shared_ptr<base::Number> numberValue(std::string_view text);
// The text's UTF-8 bytes.
std::shared_ptr<base::Data> dataValue(std::string_view text);
// The array or dictionary of the JSON the text holds; null when it holds none.
std::shared_ptr<base::Object> jsonValueDecoded(std::string_view text);
// The UTF-8 content of the main bundle's resource file of that full name;
// nothing when it is missing or is not valid UTF-8.
std::optional<std::string> stringNamed(std::string_view name);
// A digit text with "," every three digits from the right ("1234567" -> "1,234,567").
std::string segmentString(std::string_view digits);

// Image-scale suffixes. A scale up to 1, an empty name or one ending in "/"
// leaves the name as it is.
//
// "icon" with 2 -> "icon@2x"; 1.5 -> "icon@1.5x".
std::string stringByAppendingNameScale(std::string_view name, double scale);
// "a.png" with 2 -> "a@2x.png"; "a" -> "a@2x".
std::string stringByAppendingPathScale(std::string_view path, double scale);
// The scale of a trailing "@<n>x" suffix, before the extension if there is
// one ("icon@3x.png" -> 3, "icon@1.5x" -> 1.5); 1 without one.
double pathScale(std::string_view path);
