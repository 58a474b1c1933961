#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/Tools/Text/Component/QVTextDebugOption.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextBorderDrawing.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/base/Number.h"
#include "platform/base/Value.h"
#include "platform/gfx/ColorObject.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributeNames.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/GlyphDrawing.h"
#include "platform/typeset/TypesetLine.h"
#include "platform/typeset/TypesetRun.h"
#include "platform/ui/View.h"

namespace {

// Runs deeper than this draw their glyphs in slices, keeping the buffers on the stack.
constexpr std::size_t kQVDrawGlyphSlice = 64;

bool qvDrawCancelled(const std::function<bool()>& cancel) { return cancel && cancel(); }

std::optional<gfx::AffineTransform> qvGlyphTransform(const typeset::TypesetRun& run) {
    auto value = run.attributes().get<base::Value>(QVTextGlyphTransformAttributeName);
    if (!value) return std::nullopt;
    return value->get<gfx::AffineTransform>();
}

typeset::GlyphStyle qvGlyphStyle(const typeset::TypesetRun& run) {
    typeset::GlyphStyle style;
    style.fill = QVTextColorFromValue(run.attributes().get(typeset::attr::kTypesetForegroundColor));
    double sw = run.attributes().number(typeset::attr::kStrokeWidth).value_or(0);
    if (sw != 0) {
        auto strokeValue = run.attributes().get(typeset::attr::kStrokeColor);
        style.stroke = strokeValue ? QVTextColorFromValue(strokeValue) : style.fill;
        style.strokeWidth = run.font()->pointSize() * std::fabs(sw * 0.01);
        style.mode = sw > 0 ? typeset::GlyphDrawingMode::Stroke : typeset::GlyphDrawingMode::FillStroke;
    }
    return style;
}

// Draws one glyph run with the line's baseline origin at `origin` (y down).
void qvDrawRun(gfx::Context& context, const QVTextLine& line, const typeset::TypesetRun& run, gfx::Point origin,
               bool vertical, const std::vector<QVTextRunGlyphRange>* modes) {
    std::optional<gfx::AffineTransform> transform = qvGlyphTransform(run);
    if (!transform && !vertical) {
        run.draw(context, origin);
        return;
    }
    if (!run.font() || run.glyphCount() == 0) return;
    const typeset::Font& font = *run.font();
    typeset::GlyphStyle base = qvGlyphStyle(run);
    std::uint32_t glyphs[kQVDrawGlyphSlice];
    gfx::Point positions[kQVDrawGlyphSlice];
    gfx::Size advances[kQVDrawGlyphSlice];
    auto drawOne = [&](std::uint32_t glyph, gfx::Point at, std::optional<gfx::AffineTransform> glyphTransform) {
        typeset::GlyphStyle style = base;
        style.glyphTransform = glyphTransform;
        typeset::drawGlyphs(context, font, &glyph, &at, 1, style);
    };
    if (vertical) {
        if (!modes) return;
        const double c = (font.ascent() - font.descent()) / 2;
        for (const auto& group : *modes) {
            for (std::size_t start = group.glyphRangeInRun.location; start < group.glyphRangeInRun.end();
                 start += kQVDrawGlyphSlice) {
                std::size_t count = std::min(kQVDrawGlyphSlice, group.glyphRangeInRun.end() - start);
                run.getGlyphs({start, count}, glyphs);
                run.getPositions({start, count}, positions);
                run.getAdvances({start, count}, advances);
                for (std::size_t i = 0; i < count; ++i) {
                    gfx::Point p = positions[i];
                    double aw = advances[i].width;
                    if (group.drawMode == QVTextRunGlyphDrawModeSideways) {
                        // The line's own direction: a quarter turn clockwise on the picture.
                        gfx::AffineTransform turn = gfx::AffineTransform::rotation(std::numbers::pi / 2);
                        if (transform) turn = transform->concat(turn);
                        drawOne(glyphs[i], {origin.x + p.y, origin.y + p.x}, turn);
                    } else {
                        double x = origin.x + p.y + c - aw / 2;
                        double y = origin.y + p.x + c + aw / 2;
                        if (group.drawMode == QVTextRunGlyphDrawModeUprightShifted) {
                            x += aw / 2;
                            y -= aw / 2;
                        }
                        drawOne(glyphs[i], {x, y}, transform);
                    }
                }
            }
        }
        return;
    }
    for (std::size_t start = 0; start < run.glyphCount(); start += kQVDrawGlyphSlice) {
        std::size_t count = std::min(kQVDrawGlyphSlice, run.glyphCount() - start);
        run.getGlyphs({start, count}, glyphs);
        run.getPositions({start, count}, positions);
        for (std::size_t i = 0; i < count; ++i)
            drawOne(glyphs[i], {origin.x + positions[i].x, origin.y - positions[i].y}, transform);
    }
    (void)line;
}

const std::vector<QVTextRunGlyphRange>* qvModesOf(const QVTextLine& line, std::size_t runIndex) {
    return runIndex < line.verticalRotateRange.size() ? &line.verticalRotateRange[runIndex] : nullptr;
}

void qvDrawShadows(const QVTextLayout& layout, gfx::Context& context, gfx::Size size, gfx::Point point,
                   const std::function<bool()>& cancel) {
    const bool vertical = layout.container()->isVerticalForm();
    const double vOff = QVTextLayoutVerticalOffset(layout, size);
    const double far = size.width + 65535;
    context.save();
    context.translate(point.x, point.y);
    for (const auto& stored : layout.lines()) {
        if (qvDrawCancelled(cancel)) break;
        const QVTextLine& line = layout.lineToDraw(*stored);
        gfx::Point origin{vOff + line.position().x, line.position().y};
        const auto& runs = line.CTLine()->runs();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const auto& run = *runs[r];
            std::vector<std::shared_ptr<const QVTextShadow>> chain;
            if (auto platform = run.attributes().get<QVTextShadow>(typeset::attr::kShadow)) chain.push_back(platform);
            for (auto shadow = run.attributes().get<QVTextShadow>(QVTextShadowAttributeName); shadow;
                 shadow = shadow->subShadow)
                chain.push_back(shadow);
            for (const auto& shadow : chain) {
                if (!shadow->color) continue;
                context.save();
                // The glyphs land far to the right, outside the picture; only their shadow falls back.
                context.setShadowInBaseSpace({shadow->offset.width - far, shadow->offset.height}, shadow->radius, *shadow->color);
                context.setBlendMode(shadow->blendMode);
                context.translate(far, 0);
                qvDrawRun(context, line, run, origin, vertical, qvModesOf(line, r));
                context.restore();
            }
        }
    }
    context.restore();
}

void qvDrawText(const QVTextLayout& layout, gfx::Context& context, gfx::Size size, gfx::Point point,
                const std::function<bool()>& cancel) {
    const bool vertical = layout.container()->isVerticalForm();
    const double vOff = QVTextLayoutVerticalOffset(layout, size);
    context.save();
    context.translate(point.x, point.y);
    context.clearShadow();
    // Lines well outside the area being painted put no pixels in it: a long
    // text drawn for the part on screen skips them.
    const gfx::Rect painted = context.clipBounds();
    for (const auto& stored : layout.lines()) {
        const QVTextLine& line = layout.lineToDraw(*stored);
        const gfx::Rect bounds = line.bounds();
        const double reach = std::min(bounds.size.width, bounds.size.height) + 16;
        if (!painted.isEmpty() && !gfx::Rect{bounds.origin.x + vOff, bounds.origin.y, bounds.size.width, bounds.size.height}
                                      .insetBy(-reach, -reach)
                                      .intersects(painted))
            continue;
        gfx::Point origin{vOff + line.position().x, line.position().y};
        const auto& runs = line.CTLine()->runs();
        for (std::size_t r = 0; r < runs.size(); ++r) qvDrawRun(context, line, *runs[r], origin, vertical, qvModesOf(line, r));
        if (qvDrawCancelled(cancel)) break;
    }
    context.restore();
}

void qvDrawAttachments(const QVTextLayout& layout, gfx::Context* context, gfx::Size size, gfx::Point point,
                       ui::View* targetView, const std::function<bool()>& cancel) {
    const bool vertical = layout.container()->isVerticalForm();
    const double vOff = QVTextLayoutVerticalOffset(layout, size);
    const auto& attachments = layout.attachments();
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const auto& attachment = *attachments[i];
        auto image = std::dynamic_pointer_cast<gfx::Image>(attachment.content);
        auto view = std::dynamic_pointer_cast<ui::View>(attachment.content);
        if (!(image && context) && !(view && targetView)) continue;
        if (qvDrawCancelled(cancel)) break;
        gfx::Size contentSize = image ? image->size() : view->frame().size;
        gfx::Rect box = layout.attachmentRects()[i];
        const gfx::EdgeInsets& in = attachment.contentInsets;
        box = vertical ? gfx::Rect{box.origin.x + in.bottom, box.origin.y + in.left, box.size.width - (in.top + in.bottom),
                                   box.size.height - (in.left + in.right)}
                       : gfx::Rect{box.origin.x + in.left, box.origin.y + in.top, box.size.width - (in.left + in.right),
                                   box.size.height - (in.top + in.bottom)};
        gfx::Rect rect = QVTextPixelRoundRect(QVCGRectFitWithContentMode(attachment.contentMode, box, contentSize)).standardized();
        rect.origin.x += point.x + vOff;
        rect.origin.y += point.y;
        if (image) {
            context->drawImage(*image, rect);
        } else {
            view->setFrame(rect);
            if (view->superview().get() != targetView) targetView->addSubview(view);
        }
    }
}

void qvDrawInnerShadows(const QVTextLayout& layout, gfx::Context& context, gfx::Size size, gfx::Point point,
                        const std::function<bool()>& cancel) {
    const bool vertical = layout.container()->isVerticalForm();
    const double vOff = QVTextLayoutVerticalOffset(layout, size);
    context.save();
    context.translate(point.x, point.y);
    for (const auto& stored : layout.lines()) {
        if (qvDrawCancelled(cancel)) break;
        const QVTextLine& line = layout.lineToDraw(*stored);
        gfx::Point origin{vOff + line.position().x, line.position().y};
        const auto& runs = line.CTLine()->runs();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const auto& run = *runs[r];
            if (run.glyphCount() == 0) continue;
            for (auto shadow = run.attributes().get<QVTextShadow>(QVTextInnerShadowAttributeName); shadow;
                 shadow = shadow->subShadow) {
                if (!shadow->color) continue;
                gfx::Rect ink = run.imageBounds();  // relative to the line origin, y up
                if (ink.size.width < 0.1 || ink.size.height < 0.1) continue;
                gfx::Rect clip = qvGlyphTransform(run) ? gfx::Rect{0, 0, size.width, size.height}
                                                       : gfx::Rect{origin.x + ink.origin.x, origin.y - ink.maxY(),
                                                                   ink.size.width, ink.size.height};
                gfx::Color opaque = shadow->color->withAlpha(1);
                context.save();
                context.setBlendMode(shadow->blendMode);
                context.clearShadow();
                context.setAlpha(shadow->color->alpha);
                context.clipToRect(clip);
                context.beginTransparencyLayer();
                // The glyphs, then the box with the glyphs cut out casting its
                // shadow, composed source-in: only the shadow inside the glyphs stays.
                qvDrawRun(context, line, run, origin, vertical, qvModesOf(line, r));
                context.save();
                context.setShadowInBaseSpace(shadow->offset, shadow->radius, opaque);
                context.setBlendMode(gfx::BlendMode::SourceIn);
                context.beginTransparencyLayer();
                context.setFillColor(opaque);
                context.fillRect(clip);
                context.setBlendMode(gfx::BlendMode::DestinationOut);
                qvDrawRun(context, line, run, origin, vertical, qvModesOf(line, r));
                context.endTransparencyLayer();
                context.restore();
                context.endTransparencyLayer();
                context.restore();
            }
        }
    }
    context.restore();
}

void qvStrokeRectPath(gfx::Context& context, const gfx::Rect& rect, double width) {
    gfx::Path path = gfx::Path::withRect(rect);
    path.lineWidth = width;
    context.strokePath(path);
}

void qvDrawDebugNumber(gfx::Context& context, std::size_t number, gfx::Point at, const gfx::Color& color) {
    typeset::TextAttributes attributes;
    attributes.setFont(typeset::Font::systemFont(6));
    attributes.setForegroundColor(color);
    auto text = typeset::AttributedString::make(std::to_string(number), attributes);
    if (auto line = typeset::TypesetLine::create(*text)) line->draw(context, at);
}

void qvDrawDebug(const QVTextLayout& layout, gfx::Context& context, const QVTextDebugOption& op, gfx::Size size,
                 gfx::Point point) {
    const auto& container = *layout.container();
    const bool vertical = container.isVerticalForm();
    const double vOff = QVTextLayoutVerticalOffset(layout, size);
    const double hairline = 1 / QVScreenScale();
    context.save();
    context.translate(point.x, point.y);
    context.translate(vOff, 0);
    if (op.CTFrameBorderColor || op.CTFrameFillColor) {
        gfx::Path outline;
        if (auto path = container.path()) {
            outline = *path;
        } else {
            gfx::Size s = container.size();
            gfx::EdgeInsets in = container.insets();
            gfx::Rect frame{in.left, in.top, s.width - in.left - in.right, s.height - in.top - in.bottom};
            outline = gfx::Path::withRect(op.CTFrameBorderColor ? QVTextPixelCenterRect(frame) : QVTextPixelRoundRect(frame));
        }
        outline.closePath();
        for (const auto& exclusion : container.exclusionPaths()) outline.append(exclusion);
        outline.usesEvenOddFillRule = container.isPathFillEvenOdd();
        const double band = container.pathLineWidth();
        if (op.CTFrameFillColor) {
            context.save();
            if (band > 0) context.beginTransparencyLayer();
            context.setFillColor(*op.CTFrameFillColor);
            context.fillPath(outline);
            if (band > 0) {
                context.setBlendMode(gfx::BlendMode::DestinationOut);
                context.setStrokeColor(gfx::Color::blackColor());
                gfx::Path punched = outline;
                punched.lineWidth = band;
                context.strokePath(punched);
                context.endTransparencyLayer();
            }
            context.restore();
        }
        if (op.CTFrameBorderColor) {
            context.setStrokeColor(*op.CTFrameBorderColor);
            gfx::Path stroked = outline;
            stroked.lineWidth = band > 0 ? band : hairline;
            context.strokePath(stroked);
        }
    }
    const bool runMarks = op.CTRunFillColor || op.CTRunBorderColor || op.CTRunNumberColor || op.CGGlyphFillColor ||
                          op.CGGlyphBorderColor;
    for (const auto& stored : layout.lines()) {
        const QVTextLine& line = layout.lineToDraw(*stored);
        gfx::Point lp = line.position();
        if (op.CTLineFillColor) {
            context.setFillColor(*op.CTLineFillColor);
            context.fillRect(QVTextPixelRoundRect(line.bounds()));
        }
        if (op.CTLineBorderColor) {
            context.setStrokeColor(*op.CTLineBorderColor);
            qvStrokeRectPath(context, QVTextPixelCenterRect(line.bounds()), hairline);
        }
        if (op.baselineColor) {
            context.setStrokeColor(*op.baselineColor);
            gfx::Path baseline;
            if (vertical) {
                double x = QVTextPixelCenter(lp.x);
                baseline.moveTo({x, line.top()});
                baseline.lineTo({x, line.bottom()});
            } else {
                double y = QVTextPixelCenter(lp.y);
                baseline.moveTo({line.left(), y});
                baseline.lineTo({line.right(), y});
            }
            baseline.lineWidth = hairline;
            context.strokePath(baseline);
        }
        if (op.CTLineNumberColor)
            qvDrawDebugNumber(context, line.index, {lp.x, vertical ? lp.y - 1 : lp.y - 6}, *op.CTLineNumberColor);
        if (!runMarks) continue;
        const auto& runs = line.CTLine()->runs();
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const auto& run = *runs[r];
            if (run.glyphCount() == 0) continue;
            gfx::Point p0 = run.positions().front();
            typeset::TypographicBounds b = run.typographicBounds();
            gfx::Rect rect = vertical ? gfx::Rect{lp.x - b.descent, lp.y + p0.x, b.ascent + b.descent, b.width}
                                      : gfx::Rect{lp.x + p0.x, lp.y - b.ascent, b.width, b.ascent + b.descent};
            if (op.CTRunFillColor) {
                context.setFillColor(*op.CTRunFillColor);
                context.fillRect(QVTextPixelRoundRect(rect));
            }
            if (op.CTRunBorderColor) {
                context.setStrokeColor(*op.CTRunBorderColor);
                qvStrokeRectPath(context, QVTextPixelCenterRect(rect), hairline);
            }
            if (op.CTRunNumberColor)
                qvDrawDebugNumber(context, r, {rect.origin.x, rect.origin.y - 1}, *op.CTRunNumberColor);
            if (op.CGGlyphFillColor || op.CGGlyphBorderColor) {
                for (std::size_t g = 0; g < run.glyphCount(); ++g) {
                    gfx::Point p = run.positions()[g];
                    double aw = run.advances()[g].width;
                    gfx::Rect glyphRect = vertical ? gfx::Rect{lp.x - b.descent, lp.y + p.x, b.ascent + b.descent, aw}
                                                   : gfx::Rect{lp.x + p.x, lp.y - p0.y - b.ascent, aw, b.ascent + b.descent};
                    if (op.CGGlyphFillColor) {
                        context.setFillColor(*op.CGGlyphFillColor);
                        context.fillRect(QVTextPixelRoundRect(glyphRect));
                    }
                    if (op.CGGlyphBorderColor) {
                        context.setStrokeColor(*op.CGGlyphBorderColor);
                        qvStrokeRectPath(context, QVTextPixelCenterRect(glyphRect), hairline);
                    }
                }
            }
        }
    }
    context.restore();
}

} // namespace

void QVTextLayout::drawInContext(gfx::Context* context, gfx::Size size, gfx::Point point, ui::View* view,
                                 const QVTextDebugOption* debug, const std::function<bool()>& cancel) const {
    if (context && needDrawBlockBorder_) {
        if (qvDrawCancelled(cancel)) return;
        QVTextLayoutDrawBlockBorders(*this, *context, cancel, size, point);
    }
    if (context && needDrawBackgroundBorder_) {
        if (qvDrawCancelled(cancel)) return;
        QVTextLayoutDrawBorders(*this, *context, 1, cancel, size, point);
    }
    if (context && needDrawShadow_) {
        if (qvDrawCancelled(cancel)) return;
        qvDrawShadows(*this, *context, size, point, cancel);
    }
    if (context && needDrawUnderline_) {
        if (qvDrawCancelled(cancel)) return;
        QVTextLayoutDrawDecorations(*this, *context, 1, cancel, size, point);
    }
    if (context && needDrawText_) {
        if (qvDrawCancelled(cancel)) return;
        qvDrawText(*this, *context, size, point, cancel);
    }
    if (needDrawAttachment_ && (context || view)) {
        if (qvDrawCancelled(cancel)) return;
        qvDrawAttachments(*this, context, size, point, view, cancel);
    }
    if (context && needDrawInnerShadow_) {
        if (qvDrawCancelled(cancel)) return;
        qvDrawInnerShadows(*this, *context, size, point, cancel);
    }
    if (context && needDrawStrikethrough_) {
        if (qvDrawCancelled(cancel)) return;
        QVTextLayoutDrawDecorations(*this, *context, 2, cancel, size, point);
    }
    if (context && needDrawBorder_) {
        if (qvDrawCancelled(cancel)) return;
        QVTextLayoutDrawBorders(*this, *context, 2, cancel, size, point);
    }
    if (context && debug && debug->needDrawDebug()) {
        if (qvDrawCancelled(cancel)) return;
        qvDrawDebug(*this, *context, *debug, size, point);
    }
}

void QVTextLayout::drawInContext(gfx::Context* context, gfx::Size size, const QVTextDebugOption* debug) const {
    drawInContext(context, size, {}, nullptr, debug, nullptr);
}

void QVTextLayout::addAttachmentToView(ui::View* view) const {
    // The drawing area is the container, so vertical form keeps its offset at zero.
    drawInContext(nullptr, container_ ? container_->size() : gfx::Size{}, {}, view, nullptr, nullptr);
}

void QVTextLayout::removeAttachmentFromView() const {
    for (const auto& attachment : attachments_)
        if (auto view = std::dynamic_pointer_cast<ui::View>(attachment->content)) view->removeFromSuperview();
}
