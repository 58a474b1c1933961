#pragma once

// Scalars that make emoji only together with others.

inline constexpr char32_t kVariationSelector16 = 0xFE0F; // emoji presentation
inline constexpr char32_t kCombiningKeycap = 0x20E3;

inline bool isKeycapBase(char32_t scalar) { return (scalar >= '0' && scalar <= '9') || scalar == '#' || scalar == '*'; }

inline bool isRegionalIndicator(char32_t scalar) { return scalar >= 0x1F1E6 && scalar <= 0x1F1FF; }

// Digits, U+FE0F and U+20E3 appear in the group texts only inside sequences.
inline bool isEmojiSequencePart(char32_t scalar) {
    return isKeycapBase(scalar) || scalar == kVariationSelector16 || scalar == kCombiningKeycap;
}
