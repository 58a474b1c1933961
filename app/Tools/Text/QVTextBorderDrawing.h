#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "app/Tools/Text/QVTextAttribute.h"
#include "platform/base/Object.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

namespace gfx {
class Context;
}
class QVTextLayout;

// Pixel snapping at the screen's scale: to the nearest edge, or onto a pixel's centre.
double QVTextPixelRound(double value);
double QVTextPixelCenter(double value);
gfx::Rect QVTextPixelRoundRect(const gfx::Rect& rect);
gfx::Rect QVTextPixelCenterRect(const gfx::Rect& rect);

// Width, caps, joins and dashes of a line style (dash lengths in multiples of `width`).
void QVTextSetLinePattern(QVTextLineStyle style, gfx::Path& path, double width, double phase);
// A colour attribute value (a colour object), black for none.
gfx::Color QVTextColorFromValue(const base::ConstObjectPtr& value);

// Fills and strokes one border over its boxes, under one shadow layer.
void QVTextPaintBorderRects(gfx::Context& context, const QVTextBorder& border, const std::vector<gfx::Rect>& rects,
                            bool vertical, gfx::Size size);
// One underline or strikethrough segment.
void QVTextDrawDecorationLine(gfx::Context& context, QVTextLineStyle style, const gfx::Color& color, bool vertical,
                              double length, double thickness, gfx::Point start);

// Passes of layout drawing: borders (kind 1 background, 2 border), decorations
// (kind 1 underline, 2 strikethrough), block borders. Each polls `cancel`
// before every line; true ends the pass.
void QVTextLayoutDrawBorders(const QVTextLayout& layout, gfx::Context& context, int kind,
                             const std::function<bool()>& cancel, gfx::Size size, gfx::Point point);
void QVTextLayoutDrawDecorations(const QVTextLayout& layout, gfx::Context& context, int kind,
                                 const std::function<bool()>& cancel, gfx::Size size, gfx::Point point);
void QVTextLayoutDrawBlockBorders(const QVTextLayout& layout, gfx::Context& context,
                                  const std::function<bool()>& cancel, gfx::Size size, gfx::Point point);
// The vertical-form shift: the drawing width minus the container width.
double QVTextLayoutVerticalOffset(const QVTextLayout& layout, gfx::Size size);
