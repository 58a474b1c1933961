#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/base/Range.h"
#include "platform/gfx/BlendMode.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Rect.h"
#include "platform/gfx/Size.h"

namespace base {
class Dictionary;
class MutableDictionary;
}
namespace ui {
class View;
}
namespace typeset {
class AttributedString;
class Font;
}

// The kit's own effects, stored in attributed strings as values of the small
// classes below. They compare by identity (drawing joins runs that carry the
// same border object), copy and archive every stored field; blocks are never
// archived or copied.

// A line kind in the low byte and a pattern in the next nibble.
using QVTextLineStyle = std::int64_t;
inline constexpr QVTextLineStyle QVTextLineStyleNone = 0x00;
inline constexpr QVTextLineStyle QVTextLineStyleSingle = 0x01;
inline constexpr QVTextLineStyle QVTextLineStyleThick = 0x02;
inline constexpr QVTextLineStyle QVTextLineStyleDouble = 0x09;
inline constexpr QVTextLineStyle QVTextLineStylePatternSolid = 0x000;
inline constexpr QVTextLineStyle QVTextLineStylePatternDot = 0x100;
inline constexpr QVTextLineStyle QVTextLineStylePatternDash = 0x200;
inline constexpr QVTextLineStyle QVTextLineStylePatternDashDot = 0x300;
inline constexpr QVTextLineStyle QVTextLineStylePatternDashDotDot = 0x400;
inline constexpr QVTextLineStyle QVTextLineStylePatternCircleDot = 0x900;

// Taken when a highlighted range is tapped or long-pressed: the view, the
// whole text, the range and its box in the view.
using QVTextAction = std::function<void(ui::View* view, const std::shared_ptr<typeset::AttributedString>& text,
                                        base::Range range, gfx::Rect rect)>;

// The text a replaced range stands for (an emoticon code behind its image).
class QVTextBackedString : public base::Object, public base::Coding {
    QV_CLASS(QVTextBackedString, base::Object)
public:
    std::optional<std::string> string;

    static std::shared_ptr<QVTextBackedString> stringWithString(std::optional<std::string> string);
    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// A range the text view edits as one unit.
class QVTextBinding : public base::Object, public base::Coding {
    QV_CLASS(QVTextBinding, base::Object)
public:
    bool deleteConfirm = false;

    static std::shared_ptr<QVTextBinding> bindingWithDeleteConfirm(bool deleteConfirm);
    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// An outer or inner text shadow; drawing draws the receiver, then its sub-shadow chain.
class QVTextShadow : public base::Object, public base::Coding {
    QV_CLASS(QVTextShadow, base::Object)
public:
    std::optional<gfx::Color> color;  // none: skipped when drawing
    gfx::Size offset;
    double radius = 0;
    gfx::BlendMode blendMode = gfx::BlendMode::Normal;
    std::shared_ptr<QVTextShadow> subShadow;

    static std::shared_ptr<QVTextShadow> shadowWithColor(std::optional<gfx::Color> color, gfx::Size offset, double radius);
    // A copy, the whole chain copied.
    std::shared_ptr<QVTextShadow> copyShadow() const;
    base::ObjectPtr copy() const override { return copyShadow(); }
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// An underline or strikethrough drawn by the kit.
class QVTextDecoration : public base::Object, public base::Coding {
    QV_CLASS(QVTextDecoration, base::Object)
public:
    QVTextLineStyle style = QVTextLineStyleSingle;
    std::optional<double> width;        // none: the font's underline thickness
    std::optional<gfx::Color> color;    // none: the run's text colour
    std::shared_ptr<QVTextShadow> shadow;

    static std::shared_ptr<QVTextDecoration> decorationWithStyle(QVTextLineStyle style);
    static std::shared_ptr<QVTextDecoration> decorationWithStyle(QVTextLineStyle style, std::optional<double> width,
                                                                 std::optional<gfx::Color> color);
    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// A stroked and/or filled rounded box around text.
class QVTextBorder : public base::Object, public base::Coding {
    QV_CLASS(QVTextBorder, base::Object)
public:
    QVTextLineStyle lineStyle = QVTextLineStyleSingle;
    double strokeWidth = 0;
    std::optional<gfx::Color> strokeColor;
    std::int32_t lineJoin = 0;  // miter 0, round 1, bevel 2
    gfx::EdgeInsets insets;
    double cornerRadius = 0;
    std::shared_ptr<QVTextShadow> shadow;
    std::optional<gfx::Color> fillColor;

    static std::shared_ptr<QVTextBorder> borderWithLineStyle(QVTextLineStyle lineStyle, double lineWidth,
                                                             std::optional<gfx::Color> strokeColor);
    // Grows the box by 2 points upward and to the right.
    static std::shared_ptr<QVTextBorder> borderWithFillColor(std::optional<gfx::Color> color, double cornerRadius);
    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// An image, view or layer shown in place of a placeholder character.
class QVTextAttachment : public base::Object, public base::Coding {
    QV_CLASS(QVTextAttachment, base::Object)
public:
    base::ObjectPtr content;  // gfx::Image or ui::View; anything else is not drawn
    std::int64_t contentMode = 0;
    gfx::EdgeInsets contentInsets;
    std::shared_ptr<base::Dictionary> userInfo;

    static std::shared_ptr<QVTextAttachment> attachmentWithContent(base::ObjectPtr content);
    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;
};

// Attributes shown while a range is pressed, and the actions of a tap or long
// press. A null object in the attributes marks an attribute taken away while pressed.
class QVTextHighlight : public base::Object, public base::Coding {
    QV_CLASS(QVTextHighlight, base::Object)
public:
    static std::shared_ptr<QVTextHighlight> highlightWithAttributes(const std::shared_ptr<const base::Dictionary>& attributes);

    // The stored (mutable) dictionary; null until something is set.
    const std::shared_ptr<base::MutableDictionary>& attributes() const { return attributes_; }
    // Stores a mutable copy.
    void setAttributes(const std::shared_ptr<const base::Dictionary>& attributes);

    // Nothing stores the null object (the attribute goes away while pressed).
    void setFont(const std::shared_ptr<const typeset::Font>& font);
    void setColor(const std::optional<gfx::Color>& color);
    void setStrokeWidth(std::optional<double> width);
    void setStrokeColor(const std::optional<gfx::Color>& color);
    void setTextAttribute(std::string_view name, const base::ObjectPtr& value);
    void setShadow(const std::shared_ptr<QVTextShadow>& shadow);
    void setInnerShadow(const std::shared_ptr<QVTextShadow>& shadow);
    void setUnderline(const std::shared_ptr<QVTextDecoration>& underline);
    void setStrikethrough(const std::shared_ptr<QVTextDecoration>& strikethrough);
    void setBackgroundBorder(const std::shared_ptr<QVTextBorder>& border);
    void setBorder(const std::shared_ptr<QVTextBorder>& border);
    void setAttachment(const std::shared_ptr<QVTextAttachment>& attachment);

    std::shared_ptr<base::Dictionary> userInfo;
    QVTextAction tapAction;
    QVTextAction longPressAction;

    base::ObjectPtr copy() const override;
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

private:
    base::MutableDictionary& mutableAttributes();
    std::shared_ptr<base::MutableDictionary> attributes_;
};
