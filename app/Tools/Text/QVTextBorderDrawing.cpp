#include "app/Tools/Text/QVTextBorderDrawing.h"

#include <algorithm>
#include <cmath>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Context.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/TypesetRun.h"

namespace {

bool qvBorderCancelled(const std::function<bool()>& cancel) { return cancel && cancel(); }

gfx::Rect qvInsetBox(const gfx::Rect& r, const gfx::EdgeInsets& i, bool vertical) {
    if (vertical) return {r.origin.x + i.bottom, r.origin.y + i.left, r.size.width - (i.top + i.bottom),
                          r.size.height - (i.left + i.right)};
    return {r.origin.x + i.left, r.origin.y + i.top, r.size.width - (i.left + i.right),
            r.size.height - (i.top + i.bottom)};
}

gfx::Rect qvGrow(const gfx::Rect& r, double by) {
    return {r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

// A run's string range in the layout's text (a line moved by an edit shifts its runs').
base::Range qvRunRange(const QVTextLine& line, const typeset::TypesetRun& run) {
    base::Range r = run.stringRange();
    r.location += line.stringShift();
    return r;
}

// A valid run string range inside the text.
bool qvRunRangeValid(const QVTextLine& line, const typeset::TypesetRun& run, std::size_t textLength) {
    base::Range r = qvRunRange(line, run);
    return r.length > 0 && r.location + r.length <= textLength;
}

gfx::Rect qvRunRect(const QVTextLine& line, const typeset::TypesetRun& run, bool vertical, double vOff) {
    gfx::Point p0 = run.positions().front();
    typeset::TypographicBounds b = run.typographicBounds();
    gfx::Point lp = line.position();
    if (vertical) return {vOff + lp.x - b.descent, lp.y + p0.x, b.ascent + b.descent, b.width};
    return {lp.x + p0.x, lp.y - b.ascent, b.width, b.ascent + b.descent};
}

gfx::Rect qvUnionRect(const gfx::Rect& a, const gfx::Rect& b) {
    if (a == gfx::Rect{}) return b;
    double x0 = std::min(a.minX(), b.minX()), y0 = std::min(a.minY(), b.minY());
    double x1 = std::max(a.maxX(), b.maxX()), y1 = std::max(a.maxY(), b.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

bool qvIsLoneLineBreak(const typeset::AttributedString& text, base::Range r) {
    const auto& u = text.utf16();
    if (r.length == 1) {
        char16_t c = u[r.location];
        return c == 0x0A || c == 0x0D || c == 0x2028 || c == 0x2029;
    }
    return r.length == 2 && u[r.location] == 0x0D && u[r.location + 1] == 0x0A;
}

} // namespace

double QVTextPixelRound(double value) {
    double s = QVScreenScale();
    return std::round(value * s) / s;
}

double QVTextPixelCenter(double value) {
    double s = QVScreenScale();
    return (std::floor(value * s) + 0.5) / s;
}

gfx::Rect QVTextPixelRoundRect(const gfx::Rect& r) {
    double x0 = QVTextPixelRound(r.minX()), y0 = QVTextPixelRound(r.minY());
    double x1 = QVTextPixelRound(r.maxX()), y1 = QVTextPixelRound(r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

gfx::Rect QVTextPixelCenterRect(const gfx::Rect& r) {
    double x0 = QVTextPixelCenter(r.minX()), y0 = QVTextPixelCenter(r.minY());
    double x1 = QVTextPixelCenter(r.maxX()), y1 = QVTextPixelCenter(r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

void QVTextSetLinePattern(QVTextLineStyle style, gfx::Path& path, double w, double phase) {
    path.lineWidth = w;
    path.lineCapStyle = gfx::LineCap::Butt;
    path.lineJoinStyle = gfx::LineJoin::Miter;
    switch (style & 0xF00) {
    case QVTextLineStylePatternSolid: path.setLineDash({}, 0); break;
    case QVTextLineStylePatternDot: path.setLineDash({5 * w, 3 * w}, phase); break;
    case QVTextLineStylePatternDash: path.setLineDash({12 * w, 3 * w}, phase); break;
    case QVTextLineStylePatternDashDot: path.setLineDash({12 * w, 3 * w, 5 * w, 3 * w}, phase); break;
    case QVTextLineStylePatternDashDotDot: path.setLineDash({12 * w, 3 * w, 5 * w, 3 * w, 5 * w, 3 * w}, phase); break;
    case QVTextLineStylePatternCircleDot:
        path.setLineDash({0, 3 * w}, phase);
        path.lineCapStyle = gfx::LineCap::Round;
        path.lineJoinStyle = gfx::LineJoin::Round;
        break;
    default: break;
    }
}

gfx::Color QVTextColorFromValue(const base::ConstObjectPtr& value) {
    if (auto color = std::dynamic_pointer_cast<const gfx::ColorObject>(value)) return color->color();
    return gfx::Color::blackColor();
}

void QVTextPaintBorderRects(gfx::Context& context, const QVTextBorder& border, const std::vector<gfx::Rect>& rects,
                            bool vertical, gfx::Size size) {
    if (rects.empty()) return;
    const bool shadowLayer = border.shadow && border.shadow->color;
    if (shadowLayer) {
        context.save();
        context.setShadowInBaseSpace(border.shadow->offset, border.shadow->radius, *border.shadow->color);
        context.beginTransparencyLayer();
    }
    std::vector<gfx::Rect> boxes;
    std::vector<gfx::Path> paths;
    for (const auto& rect : rects) {
        gfx::Rect box = qvInsetBox(rect, border.insets, vertical);
        boxes.push_back(box);
        gfx::Path path = gfx::Path::withRoundedRect(QVTextPixelRoundRect(box), border.cornerRadius);
        path.closePath();
        paths.push_back(std::move(path));
    }
    if (border.fillColor) {
        context.save();
        context.setFillColor(*border.fillColor);
        gfx::Path all;
        for (const auto& path : paths) all.append(path);
        all.usesEvenOddFillRule = false;
        context.fillPath(all);
        context.restore();
    }
    const double w = border.strokeWidth;
    const QVTextLineStyle kind = border.lineStyle & 0xFF;
    if (border.strokeColor && border.lineStyle > 0 && w > 0) {
        context.save();
        for (const auto& path : paths) {
            gfx::Path outside = gfx::Path::withRect({0, 0, size.width, size.height});
            outside.append(path);
            outside.usesEvenOddFillRule = true;
            context.clipToPath(outside);
        }
        context.setStrokeColor(*border.strokeColor);
        double lineWidth = kind == QVTextLineStyleThick ? 2 * w : w;
        double outset = kind == QVTextLineStyleThick ? w : w / 2;
        for (const auto& box : boxes) {
            double radius = border.cornerRadius > 0 ? border.cornerRadius + outset : border.cornerRadius;
            gfx::Path stroke = gfx::Path::withRoundedRect(qvGrow(box, outset), radius);
            stroke.closePath();
            QVTextSetLinePattern(border.lineStyle, stroke, w, 0);
            stroke.lineWidth = lineWidth;
            stroke.lineJoinStyle = static_cast<gfx::LineJoin>(std::clamp(border.lineJoin, 0, 2));
            context.strokePath(stroke);
        }
        context.restore();
        if (kind == QVTextLineStyleDouble) {
            context.save();
            for (const auto& box : boxes) {
                gfx::Path outside = gfx::Path::withRect({0, 0, size.width, size.height});
                outside.append(gfx::Path::withRoundedRect(qvGrow(box, 2 * w), border.cornerRadius + 2 * w));
                outside.usesEvenOddFillRule = true;
                context.clipToPath(outside);
            }
            context.setStrokeColor(*border.strokeColor);
            for (const auto& box : boxes) {
                double radius = border.cornerRadius > 0 ? border.cornerRadius + 2 * w : border.cornerRadius;
                gfx::Path stroke = gfx::Path::withRoundedRect(qvGrow(box, 2.5 * w), radius);
                stroke.closePath();
                QVTextSetLinePattern(border.lineStyle, stroke, w, 0);
                stroke.lineJoinStyle = static_cast<gfx::LineJoin>(std::clamp(border.lineJoin, 0, 2));
                context.strokePath(stroke);
            }
            context.restore();
        }
    }
    if (shadowLayer) {
        context.endTransparencyLayer();
        context.restore();
    }
}

void QVTextDrawDecorationLine(gfx::Context& context, QVTextLineStyle style, const gfx::Color& color, bool vertical,
                              double length, double t, gfx::Point start) {
    const QVTextLineStyle kind = style & 0xFF;
    if (kind == 0) return;
    if (kind != QVTextLineStyleSingle && kind != QVTextLineStyleThick && kind != QVTextLineStyleDouble) return;
    const double s = QVScreenScale();
    const double w = kind == QVTextLineStyleThick ? 2 * t : t;
    auto snapAcross = [&](double v) {
        double pixels = w * s;
        double whole = std::floor(pixels);
        if (pixels - whole >= 0.1) return v;
        long n = static_cast<long>(whole);
        return n % 2 == 1 || n == 0 ? (std::floor(v * s) + 0.5) / s : std::floor(v * s) / s;
    };
    context.save();
    context.setStrokeColor(color);
    gfx::Path path;
    if (!vertical) {
        double x0 = QVTextPixelRound(start.x), x1 = QVTextPixelRound(start.x + length);
        double y = snapAcross(start.y);
        if (kind == QVTextLineStyleDouble) {
            path.moveTo({x0, y - w});
            path.lineTo({x1, y - w});
            path.moveTo({x0, y + w});
            path.lineTo({x1, y + w});
        } else {
            path.moveTo({x0, y});
            path.lineTo({x1, y});
        }
        QVTextSetLinePattern(style, path, t, start.x);
    } else {
        double y0 = QVTextPixelRound(start.y), y1 = QVTextPixelRound(start.y + length);
        double x = snapAcross(start.x);
        if (kind == QVTextLineStyleDouble) {
            path.moveTo({x - w, y0});
            path.lineTo({x - w, y1});
            path.moveTo({x + w, y0});
            path.lineTo({x + w, y1});
        } else {
            path.moveTo({x, y0});
            path.lineTo({x, y1});
        }
        QVTextSetLinePattern(style, path, t, start.y);
    }
    path.lineWidth = w;
    context.strokePath(path);
    context.restore();
}

double QVTextLayoutVerticalOffset(const QVTextLayout& layout, gfx::Size size) {
    if (!layout.container()->isVerticalForm()) return 0;
    return size.width - layout.container()->size().width;
}

void QVTextLayoutDrawBorders(const QVTextLayout& layout, gfx::Context& context, int kind,
                             const std::function<bool()>& cancel, gfx::Size size, gfx::Point point) {
    std::string_view key = kind == 1 ? QVTextBackgroundBorderAttributeName : QVTextBorderAttributeName;
    const bool vertical = layout.container()->isVerticalForm();
    const double vOff = QVTextLayoutVerticalOffset(layout, size);
    const std::size_t textLength = layout.text()->length();
    const auto& lines = layout.lines();
    context.save();
    context.translate(point.x, point.y);
    std::size_t li = 0, ri = 0;
    while (li < lines.size()) {
        if (qvBorderCancelled(cancel)) break;
        const QVTextLine& line = layout.lineToDraw(*lines[li]);
        const auto& runs = line.CTLine()->runs();
        bool advancedLine = false;
        for (; ri < runs.size(); ++ri) {
            const auto& run = *runs[ri];
            auto border = run.attributes().get<QVTextBorder>(key);
            if (run.glyphCount() == 0 || !border || !qvRunRangeValid(line, run, textLength)) continue;
            // Take runs while they carry this very border, across line ends.
            std::vector<gfx::Rect> lineRects;
            gfx::Rect current{};
            std::size_t endLine = li, endRun = ri;
            std::size_t gl = li, gr = ri;
            bool stop = false;
            while (gl < lines.size() && !stop) {
                const QVTextLine& groupLine = gl == li ? line : *lines[gl];
                const auto& groupRuns = groupLine.CTLine()->runs();
                gfx::Rect lineRect{};
                for (; gr < groupRuns.size(); ++gr) {
                    const auto& candidate = *groupRuns[gr];
                    if (candidate.attributes().get<QVTextBorder>(key) != border) {
                        stop = true;
                        break;
                    }
                    if (candidate.glyphCount() > 0) lineRect = qvUnionRect(lineRect, qvRunRect(groupLine, candidate, vertical, vOff));
                    endLine = gl;
                    endRun = gr;
                }
                if (!(lineRect == gfx::Rect{})) lineRects.push_back(lineRect);
                if (!stop) {
                    ++gl;
                    gr = 0;
                }
            }
            // Lines of one row merge into one box.
            std::vector<gfx::Rect> boxes;
            for (const auto& rect : lineRects) {
                if (current == gfx::Rect{}) {
                    current = rect;
                    continue;
                }
                if (!vertical && std::fabs(rect.origin.y - current.origin.y) < 1) {
                    double x0 = std::min(current.minX(), rect.minX()), x1 = std::max(current.maxX(), rect.maxX());
                    current = {x0, rect.origin.y, x1 - x0, std::max(current.size.height, rect.size.height)};
                } else if (vertical && std::fabs(rect.origin.x - current.origin.x) < 1) {
                    double y0 = std::min(current.minY(), rect.minY()), y1 = std::max(current.maxY(), rect.maxY());
                    current = {rect.origin.x, y0, std::max(current.size.width, rect.size.width), y1 - y0};
                } else {
                    boxes.push_back(current);
                    current = rect;
                }
            }
            if (!(current == gfx::Rect{})) boxes.push_back(current);
            QVTextPaintBorderRects(context, *border, boxes, vertical, size);
            if (endLine != li) {
                li = endLine;
                ri = endRun + 1;
                advancedLine = true;
                break;
            }
            ri = endRun;
        }
        if (!advancedLine) {
            ++li;
            ri = 0;
        }
    }
    context.restore();
}

void QVTextLayoutDrawDecorations(const QVTextLayout& layout, gfx::Context& context, int kind,
                                 const std::function<bool()>& cancel, gfx::Size size, gfx::Point point) {
    std::string_view key = kind == 1 ? QVTextUnderlineAttributeName : QVTextStrikethroughAttributeName;
    const bool vertical = layout.container()->isVerticalForm();
    const double vOff = QVTextLayoutVerticalOffset(layout, size);
    const auto& text = *layout.text();
    context.save();
    context.translate(point.x, point.y);
    context.translate(vOff, 0);
    for (const auto& stored : layout.lines()) {
        if (qvBorderCancelled(cancel)) break;
        const QVTextLine& line = layout.lineToDraw(*stored);
        const auto& runs = line.CTLine()->runs();
        double xHeight = 0, underlinePosition = 0, underlineThickness = 0;
        for (const auto& run : runs) {
            if (!run->font()) continue;
            xHeight = std::max(xHeight, run->font()->xHeight());
            underlinePosition = std::min(underlinePosition, run->font()->underlinePosition());
            underlineThickness = std::max(underlineThickness, run->font()->underlineThickness());
        }
        gfx::Point lp = line.position();
        for (const auto& runPtr : runs) {
            const auto& run = *runPtr;
            if (run.glyphCount() == 0) continue;
            auto decoration = run.attributes().get<QVTextDecoration>(key);
            if (!decoration || decoration->style <= 0 || !qvRunRangeValid(line, run, text.length())) continue;
            if (qvIsLoneLineBreak(text, qvRunRange(line, run))) continue;
            gfx::Point p0 = run.positions().front();
            gfx::Point start;
            if (kind == 1) {
                start = vertical ? gfx::Point{lp.x + underlinePosition, lp.y + p0.x}
                                 : gfx::Point{lp.x + p0.x, lp.y - underlinePosition};
            } else {
                start = vertical ? gfx::Point{lp.x + xHeight / 2, lp.y + p0.x} : gfx::Point{lp.x + p0.x, lp.y - xHeight / 2};
            }
            double length = run.typographicBounds().width;
            gfx::Color color = decoration->color ? *decoration->color
                                                 : QVTextColorFromValue(run.attributes().get(typeset::attr::kTypesetForegroundColor));
            double thickness = decoration->width ? static_cast<float>(*decoration->width) : underlineThickness;
            for (auto shadow = decoration->shadow; shadow; shadow = shadow->subShadow) {
                if (!shadow->color) continue;
                context.save();
                context.save();
                double far = size.width + 65535;
                context.setShadowInBaseSpace({shadow->offset.width - far, shadow->offset.height}, shadow->radius, *shadow->color);
                context.setBlendMode(shadow->blendMode);
                context.translate(far, 0);
                QVTextDrawDecorationLine(context, decoration->style, color, vertical, length, thickness, start);
                context.restore();
                context.restore();
            }
            QVTextDrawDecorationLine(context, decoration->style, color, vertical, length, thickness, start);
        }
    }
    context.restore();
}

void QVTextLayoutDrawBlockBorders(const QVTextLayout& layout, gfx::Context& context,
                                  const std::function<bool()>& cancel, gfx::Size size, gfx::Point point) {
    const auto& lines = layout.lines();
    const auto& container = *layout.container();
    const bool vertical = container.isVerticalForm();
    const double vOff = QVTextLayoutVerticalOffset(layout, size);
    context.save();
    context.translate(point.x, point.y);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        if (qvBorderCancelled(cancel)) break;
        const QVTextLine& line = layout.lineToDraw(*lines[li]);
        std::shared_ptr<const QVTextBorder> border;
        for (const auto& run : line.CTLine()->runs()) {
            if (run->glyphCount() == 0) continue;
            if ((border = run->attributes().get<QVTextBorder>(QVTextBlockBorderAttributeName))) break;
        }
        if (!border) continue;
        std::size_t first = li;
        while (first > 0 && lines[first - 1]->row == lines[li]->row) --first;
        std::size_t row = lines[first]->row;
        gfx::Rect unionRect = lines[first]->bounds();
        std::size_t last = first;
        for (std::size_t next = first + 1; next < lines.size(); ++next) {
            if (lines[next]->row == row) {
            } else if (QVTextAttributeAtIndex(*layout.text(), QVTextBlockBorderAttributeName,
                                              lines[next]->range().location) == border) {
                ++row;
            } else {
                break;
            }
            unionRect = qvUnionRect(unionRect, lines[next]->bounds());
            last = next;
        }
        gfx::Size csize = container.size();
        gfx::EdgeInsets insets = container.insets();
        gfx::Rect box = vertical ? gfx::Rect{unionRect.origin.x, insets.top, unionRect.size.width,
                                             csize.height - insets.top - insets.bottom}
                                 : gfx::Rect{insets.left, unionRect.origin.y, csize.width - insets.left - insets.right,
                                             unionRect.size.height};
        box.origin.x += vOff;
        QVTextPaintBorderRects(context, *border, {box}, vertical, size);
        li = last;
    }
    context.restore();
}
