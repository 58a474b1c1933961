#pragma once

#include <cstddef>

// The initial of the Mandarin reading of every character from U+4E00 to
// U+9FA5, in order: one lower-case letter each (never i, u or v, which no
// syllable starts with). Generated at build time from ICU's Han-Latin
// transliterator by Generators/PinyinInitialsGenerator.cpp.
inline constexpr char16_t kPinyinTableFirst = 0x4E00;
inline constexpr char16_t kPinyinTableLast = 0x9FA5;
inline constexpr std::size_t kPinyinTableSize = kPinyinTableLast - kPinyinTableFirst + 1;

extern const char kPinyinInitials[kPinyinTableSize + 1];
