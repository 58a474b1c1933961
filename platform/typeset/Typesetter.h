#pragma once

// The typesetter in one include. What is where:
//
// AttributedString.h   UTF-16 text with attributes by name (any base::Object
//                      value); replacement, range setters, longest effective
//                      ranges, enumeration, substrings, composed characters.
// TextAttributes.h     one run's attributes: get/set/remove by name, font(),
//                      foregroundColor().
// AttributeNames.h     the names (attr::kFont, attr::kTypesetForegroundColor,
//                      attr::kRunDelegate, ...) and which ones are honoured.
// ParagraphStyle.h     ParagraphStyle (every setting has a value), and
//                      TypesetParagraphStyle (settings by specifier, each
//                      present or not; getValue(specifier, byteWidth, out)).
// RunDelegate.h        RunDelegate (ascent/descent/width callbacks, payload
//                      released once) and RubyAnnotation.
// Font.h               fonts with metrics (x-height, underline), traits
//                      (colour glyphs 1 << 13) and cached fallback.
// Framesetter.h        Framesetter::create(text) -> createFrame(range, path or
//                      rect, FrameAttributes{evenOdd, pathWidth, progression}),
//                      lineBreak, line(range), suggestFrameSize.
// TypesetFrame.h       lines, origins (y up from the path box's bottom left),
//                      visible range.
// TypesetLine.h        runs in visual order, metrics, trailing white space,
//                      carets, hit testing, truncated(width, type, token), draw.
// TypesetRun.h         glyphs, positions, advances, string indices (bulk or
//                      into caller buffers), attributes with the used font,
//                      delegate, RTL flag, bounds, draw.
// GlyphDrawing.h       glyphs filled, stroked or both, per-glyph transforms,
//                      colour glyphs, through the context's effects.
// AttributedTextDrawing.h  a label's layout, measuring and drawing of
//                      attributed text (UI colour, underline, strikethrough,
//                      background colour, last-line truncation).
// TypesetTextMeasurer.h    TextMeasurer on the typesetter.
//
// Coordinates: runs and lines are y up from the baseline; every draw call takes
// a baseline origin in the context's y-down coordinates.

#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/AttributedTextDrawing.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/Framesetter.h"
#include "platform/typeset/GlyphDrawing.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/typeset/RunDelegate.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/typeset/TypesetFrame.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/TypesetRun.h"
#include "platform/typeset/TypesetTextMeasurer.h"
