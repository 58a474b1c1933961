#pragma once

// The emoji character set: every character of the emoji group texts that is
// an emoji by itself. Digits, U+FE0F and U+20E3 only take part in keycap and
// presentation sequences, so they are left out (containsEmoji still finds
// keycaps).

#include <memory>

namespace base {
class CharacterSet;
class MutableCharacterSet;
} // namespace base

const std::shared_ptr<const base::CharacterSet>& emojiCharacterSet();
// One shared mutable copy of the emoji set, the same object for every caller;
// callers never change it.
const std::shared_ptr<base::MutableCharacterSet>& mutableEmojiCharacterSet();
