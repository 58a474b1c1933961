#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/QVAsyncLayer.h"
#include "app/Tools/Text/QVTextAttribute.h"
#include "platform/base/Coding.h"
#include "platform/base/Range.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Path.h"

namespace base {
class Timer;
}
namespace typeset {
class Font;
}
class QVTextContainer;
class QVTextDebugOption;
class QVTextLayout;
class QVTextLinePositionModifier;
class QVTextParser;

// Alignments and line-break modes as the interface kit numbers them.
using QVTextAlignment = std::int64_t;  // 0 left, 1 centre, 2 right, 3 justified, 4 natural
using QVLineBreakMode = std::int64_t;  // 0 word, 1 char, 2 clip, 3 head, 4 tail, 5 middle "…"

// A view that shows rich text through a text layout, rendered into its own
// contents (on a pool queue when it displays asynchronously), with tappable
// and long-pressable highlights. Either a label with text properties, or, with
// ignoreCommonProperties, a view that only shows the layouts it is handed.
// Archived (through the kit's archiver) with its frame, text and container.
// Main thread only.
class QVLabel : public QVAsyncLayer, public QVAsyncLayerDelegate, public base::Coding {
    QV_CLASS(QVLabel, QVAsyncLayer)
public:
    static std::shared_ptr<QVLabel> create(const gfx::Rect& frame = {});
    QVLabel();
    ~QVLabel() override;

    // ---- Text (mirrored into the inner text)
    const std::optional<std::string>& text() const { return text_; }
    void setText(const std::optional<std::string>& text);
    const std::shared_ptr<const typeset::Font>& font() const { return font_; }
    void setFont(std::shared_ptr<const typeset::Font> font);  // null: system font of 17
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(std::optional<gfx::Color> color);  // none: black
    const std::optional<gfx::Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> color);
    gfx::Size shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(gfx::Size offset);
    double shadowBlurRadius() const { return shadowBlurRadius_; }
    void setShadowBlurRadius(double radius);
    QVTextAlignment textAlignment() const { return textAlignment_; }
    void setTextAlignment(QVTextAlignment alignment);
    QVTextVerticalAlignment textVerticalAlignment() const { return textVerticalAlignment_; }
    void setTextVerticalAlignment(QVTextVerticalAlignment alignment);
    // The inner text itself (not a copy); setting always relays out.
    std::shared_ptr<typeset::AttributedString> attributedText() const { return attributedText_; }
    void setAttributedText(const std::shared_ptr<const typeset::AttributedString>& text);
    QVLineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(QVLineBreakMode mode);
    const std::shared_ptr<const typeset::AttributedString>& truncationToken() const { return truncationToken_; }
    void setTruncationToken(const std::shared_ptr<const typeset::AttributedString>& token);
    // 0: no limit.
    std::uint64_t numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(std::uint64_t lines);
    const std::shared_ptr<QVTextParser>& textParser() const { return textParser_; }
    void setTextParser(std::shared_ptr<QVTextParser> parser);

    // ---- Layout
    // The current layout (built now when an update is due).
    std::shared_ptr<const QVTextLayout> textLayout();
    void setTextLayout(std::shared_ptr<const QVTextLayout> layout);

    // ---- Container (mirrored into the inner container)
    const std::optional<gfx::Path>& textContainerPath() const { return textContainerPath_; }
    void setTextContainerPath(const std::optional<gfx::Path>& path);
    const std::vector<gfx::Path>& exclusionPaths() const { return exclusionPaths_; }
    void setExclusionPaths(std::vector<gfx::Path> paths);
    gfx::EdgeInsets textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(gfx::EdgeInsets insets);
    bool isVerticalForm() const { return verticalForm_; }
    void setVerticalForm(bool vertical);
    const std::shared_ptr<const QVTextLinePositionModifier>& linePositionModifier() const { return linePositionModifier_; }
    void setLinePositionModifier(std::shared_ptr<const QVTextLinePositionModifier> modifier);
    const std::shared_ptr<const QVTextDebugOption>& debugOption() const { return debugOption_; }
    void setDebugOption(const std::shared_ptr<const QVTextDebugOption>& option);

    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);

    // ---- Actions: (label, its inner text, range, rectangle in the label)
    QVTextAction textTapAction;
    QVTextAction textLongPressAction;
    QVTextAction highlightTapAction;
    QVTextAction highlightLongPressAction;

    // ---- Display
    // displaysAsynchronously() / setDisplaysAsynchronously() come from the layer (default NO here).
    bool clearContentsBeforeAsynchronouslyDisplay = true;
    bool fadeOnAsynchronouslyDisplay = true;
    bool fadeOnHighlight = true;
    // Only show layouts handed to setTextLayout(); the text properties are ignored.
    bool ignoreCommonProperties = false;

    // ---- Interface-file setters
    void setFontName_(const std::optional<std::string>& name);
    void setFontSize_(double size);
    void setFontIsBold_(bool bold);
    void setInsetTop_(double value);
    void setInsetBottom_(double value);
    void setInsetLeft_(double value);
    void setInsetRight_(double value);
    void setDebugEnabled_(bool enabled);

    // ---- View behaviour
    gfx::Size sizeThatFits(gfx::Size size) const override;
    gfx::Size intrinsicContentSize() const override;
    std::string displayedText() const override;
    std::string dumpClassName() const override { return "QVLabel"; }
    std::string accessibilityLabel() const;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    std::shared_ptr<QVAsyncLayerDisplayTask> newAsyncDisplayTask() override;

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

    // A fallback of one row for a layout that holds text but no line (its
    // container is lower than the first line); null otherwise.
    static std::shared_ptr<const QVTextLayout> shrinkLayoutWithLayout(const std::shared_ptr<const QVTextLayout>& layout);

    // How many layouts this label built on the main thread (for checks that
    // precomputed layouts are only shown).
    std::uint64_t mainThreadLayoutCount() const { return mainThreadLayouts_; }

    // The frame and bounds setters also resize the inner container.
    void setFrame(const gfx::Rect& frame);
    void setBounds(const gfx::Rect& bounds);
    void layoutSubviews() override;

protected:
    void displayRequested() override;

private:
    void initLabel();
    void syncBoundsSize();
    void ensureLayerDelegate();
    // Private steps, named as the label's own developer knows them.
    void setLayoutNeedUpdate();
    void setLayoutNeedRedraw();
    void updateIfNeeded();
    void updateLayout();
    void clearInnerLayout();
    void clearContents();
    void endTouch();
    void commonChange(bool endsTouch, bool invalidates);
    void clearContentsIfAsync();
    std::shared_ptr<const QVTextLayout> innerLayout() const;
    std::shared_ptr<const QVTextLayout> highlightLayout() const;
    std::shared_ptr<const QVTextShadow> shadowFromProperties() const;
    void updateOuterTextProperties();
    void updateOuterContainerProperties();
    void updateOuterLineBreakMode();
    void applyLineBreakModeToText(QVLineBreakMode mode);
    typeset::AttributedString& mutableInnerText();
    std::shared_ptr<const QVTextHighlight> getHighlightAtPoint(gfx::Point point, base::Range* range);
    void showHighlightAnimated(bool animated);
    void hideHighlightAnimated(bool animated);
    void removeHighlightAnimated(bool animated);
    void startLongPressTimer();
    void endLongPressTimer();
    void trackDidLongPress();
    gfx::Point convertPointToLayout(gfx::Point point) const;
    gfx::Point convertPointFromLayout(gfx::Point point) const;
    gfx::Rect convertRectToLayout(gfx::Rect rect) const;
    gfx::Rect convertRectFromLayout(gfx::Rect rect) const;
    static gfx::Point drawingOrigin(const QVTextLayout& layout, gfx::Size size, QVTextVerticalAlignment alignment);
    std::shared_ptr<const QVTextLayout> layoutOnMainThread(const std::shared_ptr<const QVTextContainer>& container,
                                                           const std::shared_ptr<const typeset::AttributedString>& text) const;
    class DebugTarget;
    std::shared_ptr<DebugTarget> debugTarget_;
    void invalidateIntrinsicContentSize() {}

    // Mirrored properties
    std::optional<std::string> text_;
    std::shared_ptr<const typeset::Font> font_;
    gfx::Color textColor_;
    std::optional<gfx::Color> shadowColor_;
    gfx::Size shadowOffset_;
    double shadowBlurRadius_ = 0;
    QVTextAlignment textAlignment_ = 0;
    QVTextVerticalAlignment textVerticalAlignment_ = QVTextVerticalAlignmentCenter;
    std::shared_ptr<typeset::AttributedString> attributedText_;
    QVLineBreakMode lineBreakMode_ = 4;
    std::shared_ptr<const typeset::AttributedString> truncationToken_;
    std::uint64_t numberOfLines_ = 1;
    std::shared_ptr<QVTextParser> textParser_;
    std::optional<gfx::Path> textContainerPath_;
    std::vector<gfx::Path> exclusionPaths_;
    gfx::EdgeInsets textContainerInset_;
    bool verticalForm_ = false;
    std::shared_ptr<const QVTextLinePositionModifier> linePositionModifier_;
    std::shared_ptr<const QVTextDebugOption> debugOption_;
    double preferredMaxLayoutWidth_ = 0;

    // Inner state
    std::shared_ptr<typeset::AttributedString> innerText_;
    std::shared_ptr<QVTextContainer> innerContainer_;
    std::shared_ptr<const QVTextLayout> innerLayout_;
    std::shared_ptr<const QVTextLayout> shrinkInnerLayout_;
    std::shared_ptr<const QVTextLayout> highlightLayout_;
    std::shared_ptr<const QVTextLayout> shrinkHighlightLayout_;
    std::shared_ptr<const QVTextHighlight> highlight_;
    base::Range highlightRange_;
    std::vector<std::shared_ptr<ui::View>> attachmentViews_;
    std::shared_ptr<base::Timer> longPressTimer_;
    gfx::Point touchBeganPoint_;
    gfx::Size lastBoundsSize_;
    mutable std::uint64_t mainThreadLayouts_ = 0;
    bool delegateSet_ = false;

    bool layoutNeedUpdate_ = false;
    bool showingHighlight_ = false;
    bool trackingTouch_ = false;
    bool swallowTouch_ = false;
    bool touchMoved_ = false;
    bool hasTapAction_ = false;
    bool hasLongPressAction_ = false;
    bool contentsNeedFade_ = false;
};
