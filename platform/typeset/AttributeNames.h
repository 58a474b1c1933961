#pragma once

#include <string_view>

// Names of the attributes the typesetter reads, with the strings the phone
// platform uses, so archived and pasted text keeps its meaning. Where the
// interface kit and the typesetter name an attribute alike (font, kern,
// paragraph style, ...) there is one constant.
//
// Honoured by the typesetter: font, CT foreground colour (a gfx::ColorObject;
// the interface kit's colour under kForegroundColor is ignored, the label seam
// maps it), stroke width (percent of the font size; negative fills too) and
// stroke colour, kern, ligature (0 turns ligatures off), superscript, paragraph
// style (ParagraphStyle or TypesetParagraphStyle), run delegate, writing
// direction (an array of numbers: embedding 0/override 2, plus 0 LTR / 1 RTL),
// language, vertical forms, ruby annotation (metrics only).
// Stored and ignored: baseline class and info, glyph info, character shape,
// and every other name (the text kit's own attributes pass through into runs).
namespace typeset::attr {

inline constexpr std::string_view kFont = "NSFont";
inline constexpr std::string_view kForegroundColor = "NSColor";             // interface kit's colour
inline constexpr std::string_view kTypesetForegroundColor = "CTForegroundColor";
inline constexpr std::string_view kForegroundColorFromContext = "CTForegroundColorFromContext";
inline constexpr std::string_view kBackgroundColor = "NSBackgroundColor";   // label seam
inline constexpr std::string_view kStrokeWidth = "NSStrokeWidth";
inline constexpr std::string_view kStrokeColor = "NSStrokeColor";
inline constexpr std::string_view kKern = "NSKern";
inline constexpr std::string_view kLigature = "NSLigature";
inline constexpr std::string_view kSuperscript = "NSSuperScript";
inline constexpr std::string_view kParagraphStyle = "NSParagraphStyle";
inline constexpr std::string_view kRunDelegate = "CTRunDelegate";
inline constexpr std::string_view kWritingDirection = "NSWritingDirection";
inline constexpr std::string_view kLanguage = "NSLanguage";
inline constexpr std::string_view kVerticalForms = "CTVerticalForms";
inline constexpr std::string_view kRubyAnnotation = "CTRubyAnnotation";
inline constexpr std::string_view kUnderlineStyle = "NSUnderline";          // label seam
inline constexpr std::string_view kUnderlineColor = "NSUnderlineColor";     // label seam
inline constexpr std::string_view kTypesetUnderlineColor = "CTUnderlineColor";
inline constexpr std::string_view kStrikethroughStyle = "NSStrikethrough";  // label seam
inline constexpr std::string_view kStrikethroughColor = "NSStrikethroughColor";
inline constexpr std::string_view kBaselineClass = "CTBaselineClass";       // stored, ignored
inline constexpr std::string_view kBaselineInfo = "CTBaselineInfo";         // stored, ignored
inline constexpr std::string_view kBaselineReferenceInfo = "CTBaselineReferenceInfo";
inline constexpr std::string_view kGlyphInfo = "NSGlyphInfo";               // stored, ignored
inline constexpr std::string_view kCharacterShape = "NSCharacterShape";     // stored, ignored
inline constexpr std::string_view kBaselineOffset = "NSBaselineOffset";
inline constexpr std::string_view kShadow = "NSShadow";
inline constexpr std::string_view kAttachment = "NSAttachment";
inline constexpr std::string_view kLink = "NSLink";
inline constexpr std::string_view kTextEffect = "NSTextEffect";             // stored, ignored
inline constexpr std::string_view kObliqueness = "NSObliqueness";           // stored, ignored
inline constexpr std::string_view kExpansion = "NSExpansion";               // stored, ignored

} // namespace typeset::attr
