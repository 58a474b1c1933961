#pragma once

#include <string_view>

// The kit's own attribute names; the typesetter passes them through into its
// runs untouched. Platform names are typeset::attr's.
inline constexpr std::string_view QVTextBackedStringAttributeName = "QVTextBackedString";
inline constexpr std::string_view QVTextBindingAttributeName = "QVTextBinding";
inline constexpr std::string_view QVTextShadowAttributeName = "QVTextShadow";
inline constexpr std::string_view QVTextInnerShadowAttributeName = "QVTextInnerShadow";
inline constexpr std::string_view QVTextUnderlineAttributeName = "QVTextUnderline";
inline constexpr std::string_view QVTextStrikethroughAttributeName = "QVTextStrikethrough";
inline constexpr std::string_view QVTextBorderAttributeName = "QVTextBorder";
inline constexpr std::string_view QVTextBackgroundBorderAttributeName = "QVTextBackgroundBorder";
inline constexpr std::string_view QVTextBlockBorderAttributeName = "QVTextBlockBorder";
inline constexpr std::string_view QVTextAttachmentAttributeName = "QVTextAttachment";
inline constexpr std::string_view QVTextHighlightAttributeName = "QVTextHighlight";
inline constexpr std::string_view QVTextGlyphTransformAttributeName = "QVTextGlyphTransform";

// The one character of every attachment string, and the default truncation token.
inline constexpr std::u16string_view QVTextAttachmentPlaceholder = u"\uFFFC";
inline constexpr std::u16string_view QVTextTruncationEllipsis = u"\u2026";
