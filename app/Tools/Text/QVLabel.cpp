#include "app/Tools/Text/QVLabel.h"

#include <algorithm>
#include <cmath>

#include "app/Tools/Category/FontQVAdd.h"
#include "app/Tools/Text/Component/QVTextDebugOption.h"
#include "app/Tools/Text/ParagraphStyleQVAdd.h"
#include "app/Tools/Text/QVDispatchQueuePool.h"
#include "app/Tools/Text/QVTextAttributeNames.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextInput.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextLine.h"
#include "app/Tools/Text/QVTextParser.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/base/Ascii.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/ParagraphStyle.h"
#include "platform/ui/Animation.h"
#include "platform/ui/TimingFunction.h"
#include "platform/ui/Touch.h"

namespace {

constexpr double kLabelLongPressDelay = 0.5;
constexpr double kLabelLongPressAllowableMovement = 9.0;
constexpr double kLabelFadeDuration = 0.15;
constexpr double kLabelAsyncFadeDuration = 0.08;
constexpr double kLabelMaxSize = 1048576;
constexpr const char* kLabelContentsKey = "contents";

std::shared_ptr<const typeset::Font> qvLabelDefaultFont() { return typeset::Font::systemFont(17); }

bool qvLabelSameObject(const base::ConstObjectPtr& a, const base::ConstObjectPtr& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->isEqual(*b);
}

bool qvLabelOnMainThread() { return base::RunLoop::isMainThread(); }

// Truncating modes become word wrapping on the text; the container truncates.
int qvLabelTextModeFor(QVLineBreakMode mode) { return mode >= 3 && mode <= 5 ? 0 : static_cast<int>(mode); }

} // namespace

// Told of every new shared debug option, maybe on another thread: the label
// takes it on the main queue.
class QVLabel::DebugTarget : public QVTextDebugTarget {
public:
    explicit DebugTarget(std::weak_ptr<QVLabel> label) : label_(std::move(label)) {}
    void setDebugOption(const std::shared_ptr<const QVTextDebugOption>& option) override {
        base::DispatchQueue::main().async([label = label_, option] {
            if (auto strong = label.lock()) strong->setDebugOption(option);
        });
    }

private:
    std::weak_ptr<QVLabel> label_;
};

std::shared_ptr<QVLabel> QVLabel::create(const gfx::Rect& frame) {
    auto label = std::make_shared<QVLabel>();
    label->ensureLayerDelegate();
    label->setFrame(frame);
    return label;
}

QVLabel::QVLabel() {
    setBackgroundColor(gfx::Color::clearColor());
    setOpaque(false);
    initLabel();
}

QVLabel::~QVLabel() {
    if (debugTarget_) QVTextDebugOption::removeDebugTarget(debugTarget_.get());
    if (longPressTimer_) longPressTimer_->invalidate();
}

void QVLabel::initLabel() {
    QVAsyncLayer::setDisplaysAsynchronously(false);
    setContentsScale(QVScreenScale());
    setContentMode(ui::ContentMode::Redraw);
    debugOption_ = QVTextDebugOption::sharedDebugOption();
    font_ = qvLabelDefaultFont();
    textColor_ = gfx::Color::blackColor();
    innerText_ = std::make_shared<typeset::AttributedString>();
    attributedText_ = innerText_;
    innerContainer_ = std::make_shared<QVTextContainer>();
    innerContainer_->setTruncationType(QVTextTruncationTypeEnd);
    innerContainer_->setMaximumNumberOfRows(numberOfLines_);
    lastBoundsSize_ = bounds().size;
    innerContainer_->setSize(lastBoundsSize_);
}

void QVLabel::ensureLayerDelegate() {
    if (delegateSet_ || !self()) return;
    delegateSet_ = true;
    auto me = std::static_pointer_cast<QVLabel>(self());
    setDelegate(std::weak_ptr<QVAsyncLayerDelegate>(std::static_pointer_cast<QVAsyncLayerDelegate>(me)));
    debugTarget_ = std::make_shared<DebugTarget>(me);
    QVTextDebugOption::addDebugTarget(debugTarget_);
}

void QVLabel::displayRequested() {
    ensureLayerDelegate();
    QVAsyncLayer::displayRequested();
}

// ---- Geometry

void QVLabel::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    syncBoundsSize();
}

void QVLabel::setBounds(const gfx::Rect& bounds) {
    ui::View::setBounds(bounds);
    syncBoundsSize();
}

void QVLabel::layoutSubviews() {
    QVAsyncLayer::layoutSubviews();
    syncBoundsSize();
}

void QVLabel::syncBoundsSize() {
    gfx::Size size = bounds().size;
    if (size == lastBoundsSize_) return;
    lastBoundsSize_ = size;
    innerContainer_->setSize(size);
    // The current layout stays until the new one is ready.
    if (!ignoreCommonProperties) layoutNeedUpdate_ = true;
    if (displaysAsynchronously() && clearContentsBeforeAsynchronouslyDisplay) clearContents();
    setLayoutNeedRedraw();
}

// ---- Private steps

void QVLabel::setLayoutNeedUpdate() {
    layoutNeedUpdate_ = true;
    clearInnerLayout();
    setLayoutNeedRedraw();
}

void QVLabel::setLayoutNeedRedraw() { setNeedsDisplay(); }

void QVLabel::updateIfNeeded() {
    syncBoundsSize();
    if (!layoutNeedUpdate_) return;
    layoutNeedUpdate_ = false;
    updateLayout();
    setNeedsDisplay();
}

std::shared_ptr<const QVTextLayout> QVLabel::layoutOnMainThread(
    const std::shared_ptr<const QVTextContainer>& container,
    const std::shared_ptr<const typeset::AttributedString>& text) const {
    if (qvLabelOnMainThread()) ++mainThreadLayouts_;
    return QVTextLayout::layoutWithContainer(container, text);
}

void QVLabel::updateLayout() {
    innerLayout_ = layoutOnMainThread(innerContainer_, innerText_);
    shrinkInnerLayout_ = shrinkLayoutWithLayout(innerLayout_);
}

void QVLabel::clearInnerLayout() {
    if (!innerLayout_) return;
    auto layout = std::move(innerLayout_);
    innerLayout_ = nullptr;
    shrinkInnerLayout_ = nullptr;
    QVTextLayoutReleaseInBackground(std::move(layout));
}

void QVLabel::clearContents() {
    auto image = contents();
    performWithoutAnimation([&] { setContents(nullptr); });
    if (image) QVQueueForQOS(QVQualityOfServiceUtility).async([image = std::move(image)]() mutable { image.reset(); });
}

void QVLabel::endTouch() {
    endLongPressTimer();
    removeHighlightAnimated(true);
    trackingTouch_ = false;
}

void QVLabel::clearContentsIfAsync() {
    if (displaysAsynchronously() && clearContentsBeforeAsynchronouslyDisplay) clearContents();
}

void QVLabel::commonChange(bool endsTouch, bool invalidates) {
    if (innerText_->length() == 0 || ignoreCommonProperties) return;
    clearContentsIfAsync();
    setLayoutNeedUpdate();
    if (endsTouch) endTouch();
    if (invalidates) invalidateIntrinsicContentSize();
}

std::shared_ptr<const QVTextLayout> QVLabel::innerLayout() const {
    return shrinkInnerLayout_ ? shrinkInnerLayout_ : innerLayout_;
}

std::shared_ptr<const QVTextLayout> QVLabel::highlightLayout() const {
    return shrinkHighlightLayout_ ? shrinkHighlightLayout_ : highlightLayout_;
}

std::shared_ptr<const QVTextShadow> QVLabel::shadowFromProperties() const {
    if (!shadowColor_ || shadowBlurRadius_ < 0) return nullptr;
    return QVTextShadow::shadowWithColor(shadowColor_, shadowOffset_, shadowBlurRadius_);
}

std::shared_ptr<const QVTextLayout> QVLabel::shrinkLayoutWithLayout(const std::shared_ptr<const QVTextLayout>& layout) {
    if (!layout || !layout->text() || layout->text()->length() == 0 || !layout->lines().empty()) return nullptr;
    auto container = layout->container() ? layout->container()->copyContainer() : std::make_shared<QVTextContainer>();
    container->setMaximumNumberOfRows(1);
    gfx::Size size = container->size();
    if (container->isVerticalForm()) size.width = kLabelMaxSize; else size.height = kLabelMaxSize;
    container->setSize(size);
    return QVTextLayout::layoutWithContainer(container, layout->text());
}

// ---- Mirrors

void QVLabel::updateOuterTextProperties() {
    auto plain = QVTextPlainTextForRange(*innerText_, {0, innerText_->length()});
    text_ = plain ? plain : std::optional<std::string>(std::string());
    auto font = QVTextFontAtIndex(*innerText_, 0);
    font_ = font ? font : qvLabelDefaultFont();
    auto color = QVTextColorAtIndex(*innerText_, 0);
    textColor_ = color ? *color : gfx::Color::blackColor();
    std::shared_ptr<const typeset::ParagraphStyle> holder;
    const typeset::ParagraphStyle& style = QVTextEffectiveParagraphStyle(*innerText_, 0, holder);
    textAlignment_ = typeset::interfaceAlignmentFromAlignment(style.alignment);
    lineBreakMode_ = static_cast<QVLineBreakMode>(style.lineBreakMode);
    auto shadow = QVTextShadowAtIndex(*innerText_, 0);
    shadowColor_ = shadow ? shadow->color : std::nullopt;
    shadowOffset_ = shadow ? shadow->offset : gfx::Size{};
    shadowBlurRadius_ = shadow ? shadow->radius : 0;
    attributedText_ = innerText_;
    updateOuterLineBreakMode();
}

void QVLabel::updateOuterContainerProperties() {
    truncationToken_ = innerContainer_->truncationToken();
    numberOfLines_ = innerContainer_->maximumNumberOfRows();
    textContainerPath_ = innerContainer_->path();
    exclusionPaths_ = innerContainer_->exclusionPaths();
    textContainerInset_ = innerContainer_->insets();
    verticalForm_ = innerContainer_->isVerticalForm();
    linePositionModifier_ = innerContainer_->linePositionModifier();
    updateOuterLineBreakMode();
}

void QVLabel::updateOuterLineBreakMode() {
    QVTextTruncationType type = innerContainer_->truncationType();
    if (type == QVTextTruncationTypeStart) lineBreakMode_ = 3;
    else if (type == QVTextTruncationTypeEnd) lineBreakMode_ = 4;
    else if (type == QVTextTruncationTypeMiddle) lineBreakMode_ = 5;
    else if (type == QVTextTruncationTypeNone) {
        std::shared_ptr<const typeset::ParagraphStyle> holder;
        lineBreakMode_ = static_cast<QVLineBreakMode>(QVTextEffectiveParagraphStyle(*innerText_, 0, holder).lineBreakMode);
    }
}

typeset::AttributedString& QVLabel::mutableInnerText() {
    // A shown layout's text is never changed under it (it may be drawing on
    // another thread): the label takes its own copy first.
    if (innerLayout_ && innerLayout_->text() == innerText_) {
        innerText_ = std::make_shared<typeset::AttributedString>(*innerText_);
        attributedText_ = innerText_;
    }
    return *innerText_;
}

void QVLabel::applyLineBreakModeToText(QVLineBreakMode mode) {
    if (mode < 0 || mode > 5) return;
    QVTextSetLineBreakMode(mutableInnerText(), qvLabelTextModeFor(mode), {0, innerText_->length()});
}

// ---- Text setters

void QVLabel::setText(const std::optional<std::string>& text) {
    if (text == text_) return;
    text_ = text;
    bool needsAttributes = innerText_->length() == 0 && text && !text->empty();
    mutableInnerText().replaceCharacters(base::Range{0, innerText_->length()}, std::string_view(text ? *text : std::string()));
    QVTextRemoveDiscontinuousAttributesInRange(mutableInnerText(), {0, innerText_->length()});
    if (needsAttributes) {
        base::Range all{0, innerText_->length()};
        QVTextSetFont(mutableInnerText(), font_, all);
        QVTextSetColor(mutableInnerText(), textColor_, all);
        QVTextSetTextShadow(mutableInnerText(), shadowFromProperties(), all);
        QVTextSetAlignment(mutableInnerText(), static_cast<int>(textAlignment_), all);
        applyLineBreakModeToText(lineBreakMode_);
    }
    if (textParser_ && textParser_->parseText(*innerText_, nullptr)) updateOuterTextProperties();
    if (!ignoreCommonProperties) {
        clearContentsIfAsync();
        setLayoutNeedUpdate();
        endTouch();
        invalidateIntrinsicContentSize();
    }
}

void QVLabel::setFont(std::shared_ptr<const typeset::Font> font) {
    if (!font) font = qvLabelDefaultFont();
    if (qvLabelSameObject(font, font_)) return;
    font_ = font;
    QVTextSetFont(mutableInnerText(), font_, {0, innerText_->length()});
    commonChange(true, true);
}

void QVLabel::setTextColor(std::optional<gfx::Color> color) {
    gfx::Color value = color ? *color : gfx::Color::blackColor();
    if (value == textColor_) return;
    textColor_ = value;
    QVTextSetColor(mutableInnerText(), textColor_, {0, innerText_->length()});
    commonChange(false, false);
}

void QVLabel::setShadowColor(std::optional<gfx::Color> color) {
    if (color == shadowColor_) return;
    shadowColor_ = color;
    QVTextSetTextShadow(mutableInnerText(), shadowFromProperties(), {0, innerText_->length()});
    commonChange(false, false);
}

void QVLabel::setShadowOffset(gfx::Size offset) {
    if (offset == shadowOffset_) return;
    shadowOffset_ = offset;
    QVTextSetTextShadow(mutableInnerText(), shadowFromProperties(), {0, innerText_->length()});
    commonChange(false, false);
}

void QVLabel::setShadowBlurRadius(double radius) {
    if (radius == shadowBlurRadius_) return;
    shadowBlurRadius_ = radius;
    QVTextSetTextShadow(mutableInnerText(), shadowFromProperties(), {0, innerText_->length()});
    commonChange(false, false);
}

void QVLabel::setTextAlignment(QVTextAlignment alignment) {
    if (alignment == textAlignment_) return;
    textAlignment_ = alignment;
    QVTextSetAlignment(mutableInnerText(), static_cast<int>(alignment), {0, innerText_->length()});
    commonChange(true, true);
}

void QVLabel::setTextVerticalAlignment(QVTextVerticalAlignment alignment) {
    if (alignment == textVerticalAlignment_) return;
    textVerticalAlignment_ = alignment;
    commonChange(true, true);
}

void QVLabel::setLineBreakMode(QVLineBreakMode mode) {
    if (mode == lineBreakMode_) return;
    lineBreakMode_ = mode;
    QVTextSetLineBreakMode(mutableInnerText(), static_cast<int>(mode), {0, innerText_->length()});
    if (mode >= 0 && mode <= 5) {
        QVTextTruncationType type = mode == 3 ? QVTextTruncationTypeStart
                                    : mode == 4 ? QVTextTruncationTypeEnd
                                    : mode == 5 ? QVTextTruncationTypeMiddle
                                                : QVTextTruncationTypeNone;
        innerContainer_->setTruncationType(type);
        applyLineBreakModeToText(mode);
    }
    commonChange(true, true);
}

void QVLabel::setTruncationToken(const std::shared_ptr<const typeset::AttributedString>& token) {
    if (qvLabelSameObject(token, truncationToken_)) return;
    truncationToken_ = token ? std::static_pointer_cast<const typeset::AttributedString>(token->copy()) : nullptr;
    innerContainer_->setTruncationToken(truncationToken_);
    commonChange(true, true);
}

void QVLabel::setNumberOfLines(std::uint64_t lines) {
    if (lines == numberOfLines_) return;
    numberOfLines_ = lines;
    innerContainer_->setMaximumNumberOfRows(lines);
    commonChange(true, true);
}

void QVLabel::setAttributedText(const std::shared_ptr<const typeset::AttributedString>& text) {
    if (text && text->length() > 0) {
        innerText_ = std::make_shared<typeset::AttributedString>(*text);
        applyLineBreakModeToText(lineBreakMode_);
    } else {
        innerText_ = std::make_shared<typeset::AttributedString>();
    }
    if (textParser_) textParser_->parseText(*innerText_, nullptr);
    attributedText_ = innerText_;
    if (!ignoreCommonProperties) {
        clearContentsIfAsync();
        updateOuterTextProperties();
        setLayoutNeedUpdate();
        endTouch();
        invalidateIntrinsicContentSize();
    }
}

void QVLabel::setTextParser(std::shared_ptr<QVTextParser> parser) {
    if (parser == textParser_) return;
    textParser_ = std::move(parser);
    if (textParser_ && textParser_->parseText(mutableInnerText(), nullptr)) {
        updateOuterTextProperties();
        if (!ignoreCommonProperties) {
            clearContentsIfAsync();
            setLayoutNeedUpdate();
            endTouch();
            invalidateIntrinsicContentSize();
        }
    }
}

// ---- Container setters

void QVLabel::setTextContainerPath(const std::optional<gfx::Path>& path) {
    if (path == textContainerPath_) return;
    textContainerPath_ = path;
    innerContainer_->setPath(path);
    if (!path) {
        innerContainer_->setSize(bounds().size);
        innerContainer_->setInsets(textContainerInset_);
    }
    commonChange(true, true);
}

void QVLabel::setExclusionPaths(std::vector<gfx::Path> paths) {
    if (paths == exclusionPaths_) return;
    exclusionPaths_ = paths;
    innerContainer_->setExclusionPaths(std::move(paths));
    commonChange(true, true);
}

void QVLabel::setTextContainerInset(gfx::EdgeInsets insets) {
    if (insets == textContainerInset_) return;
    textContainerInset_ = insets;
    innerContainer_->setInsets(insets);
    commonChange(true, true);
}

void QVLabel::setVerticalForm(bool vertical) {
    if (vertical == verticalForm_) return;
    verticalForm_ = vertical;
    innerContainer_->setVerticalForm(vertical);
    commonChange(true, true);
}

void QVLabel::setLinePositionModifier(std::shared_ptr<const QVTextLinePositionModifier> modifier) {
    if (modifier == linePositionModifier_) return;
    linePositionModifier_ = std::move(modifier);
    innerContainer_->setLinePositionModifier(linePositionModifier_);
    commonChange(true, true);
}

void QVLabel::setDebugOption(const std::shared_ptr<const QVTextDebugOption>& option) {
    bool before = debugOption_ && debugOption_->needDrawDebug();
    debugOption_ = option ? option->copy() : nullptr;
    bool after = debugOption_ && debugOption_->needDrawDebug();
    if (before != after) setLayoutNeedRedraw();
}

void QVLabel::setPreferredMaxLayoutWidth(double width) {
    if (width == preferredMaxLayoutWidth_) return;
    preferredMaxLayoutWidth_ = width;
    invalidateIntrinsicContentSize();
}

// ---- Layout

std::shared_ptr<const QVTextLayout> QVLabel::textLayout() {
    updateIfNeeded();
    return innerLayout_;
}

void QVLabel::setTextLayout(std::shared_ptr<const QVTextLayout> layout) {
    syncBoundsSize();
    innerLayout_ = layout;
    shrinkInnerLayout_ = nullptr;
    if (ignoreCommonProperties) {
        innerText_ = layout && layout->text()
                         ? std::const_pointer_cast<typeset::AttributedString>(layout->text())
                         : std::make_shared<typeset::AttributedString>();
        attributedText_ = innerText_;
        innerContainer_ = layout && layout->container() ? layout->container()->copyContainer()
                                                        : std::make_shared<QVTextContainer>();
    } else {
        innerText_ = layout && layout->text() ? std::make_shared<typeset::AttributedString>(*layout->text())
                                              : std::make_shared<typeset::AttributedString>();
        updateOuterTextProperties();
        if (layout && layout->container()) {
            innerContainer_ = layout->container()->copyContainer();
        } else {
            innerContainer_ = QVTextContainer::containerWithSize(bounds().size, textContainerInset_);
        }
        updateOuterContainerProperties();
    }
    clearContentsIfAsync();
    layoutNeedUpdate_ = false;
    setLayoutNeedRedraw();
    endTouch();
    invalidateIntrinsicContentSize();
}

// ---- Sizing

gfx::Size QVLabel::sizeThatFits(gfx::Size size) const {
    if (ignoreCommonProperties) return innerLayout_ ? innerLayout_->textBoundingSize() : gfx::Size{};
    bool vertical = verticalForm_;
    if (!vertical && size.width <= 0) size.width = kLabelMaxSize;
    if (vertical && size.height <= 0) size.height = kLabelMaxSize;
    gfx::Size boundsSize = bounds().size;
    if ((!vertical && size.width == boundsSize.width) || (vertical && size.height == boundsSize.height)) {
        auto self = const_cast<QVLabel*>(this);
        self->updateIfNeeded();
        auto layout = innerLayout();
        if (layout) {
            std::uint64_t rows = layout->container() ? layout->container()->maximumNumberOfRows() : 0;
            if ((rows > 0 && layout->rowCount() <= rows) || (rows == 0 && !layout->truncatedLine())) {
                return layout->textBoundingSize();
            }
        }
    }
    auto container = innerContainer_->copyContainer();
    container->setSize(vertical ? gfx::Size{kLabelMaxSize, size.height} : gfx::Size{size.width, kLabelMaxSize});
    auto layout = layoutOnMainThread(container, innerText_);
    return layout ? layout->textBoundingSize() : gfx::Size{};
}

gfx::Size QVLabel::intrinsicContentSize() const {
    auto container = innerContainer_->copyContainer();
    if (preferredMaxLayoutWidth_ == 0) {
        container->setSize({kLabelMaxSize, kLabelMaxSize});
    } else if (verticalForm_) {
        container->setSize({kLabelMaxSize, preferredMaxLayoutWidth_});
    } else {
        container->setSize({preferredMaxLayoutWidth_, kLabelMaxSize});
    }
    auto layout = layoutOnMainThread(container, innerText_);
    return layout ? layout->textBoundingSize() : gfx::Size{};
}

std::string QVLabel::accessibilityLabel() const {
    if (!innerLayout_ || !innerLayout_->text()) return {};
    auto text = QVTextPlainTextForRange(*innerLayout_->text(), {0, innerLayout_->text()->length()});
    return text ? *text : std::string();
}

std::string QVLabel::displayedText() const {
    auto text = QVTextPlainTextForRange(*innerText_, {0, innerText_->length()});
    return text ? *text : std::string();
}

// ---- Drawing

gfx::Point QVLabel::drawingOrigin(const QVTextLayout& layout, gfx::Size size, QVTextVerticalAlignment alignment) {
    gfx::Size b = layout.textBoundingSize();
    bool vertical = layout.container() && layout.container()->isVerticalForm();
    gfx::Point point;
    if (alignment == QVTextVerticalAlignmentCenter) {
        if (vertical) point.x = -(size.width - b.width) * 0.5; else point.y = (size.height - b.height) * 0.5;
    } else if (alignment == QVTextVerticalAlignmentBottom) {
        if (vertical) point.x = -(size.width - b.width); else point.y = size.height - b.height;
    }
    double scale = QVScreenScale();
    point.x = std::round(point.x * scale) / scale;
    point.y = std::round(point.y * scale) / scale;
    return point;
}

std::shared_ptr<QVAsyncLayerDisplayTask> QVLabel::newAsyncDisplayTask() {
    syncBoundsSize();
    const bool needUpdate = layoutNeedUpdate_;
    const bool textEmpty = innerText_->length() == 0;
    std::shared_ptr<const typeset::AttributedString> text;
    std::shared_ptr<const QVTextContainer> container;
    if (needUpdate) {
        text = std::make_shared<typeset::AttributedString>(*innerText_);
        container = innerContainer_->copyContainer();
    }
    const QVTextVerticalAlignment verticalAlignment = textVerticalAlignment_;
    std::shared_ptr<const QVTextDebugOption> debug = debugOption_;
    const bool contentsNeedFade = contentsNeedFade_;
    const bool fadeForAsync = displaysAsynchronously() && fadeOnAsynchronouslyDisplay;
    std::shared_ptr<const QVTextLayout> drawLayout =
        showingHighlight_ && highlightLayout() ? highlightLayout() : innerLayout();

    struct Shared {
        std::shared_ptr<const QVTextLayout> layout;
        std::shared_ptr<const QVTextLayout> shrink;
        bool updated = false;
        std::shared_ptr<const QVTextLayout> drawn() const { return updated && shrink ? shrink : layout; }
    };
    auto shared = std::make_shared<Shared>();
    shared->layout = drawLayout;

    std::weak_ptr<QVLabel> weakSelf = std::static_pointer_cast<QVLabel>(self());
    auto task = std::make_shared<QVAsyncLayerDisplayTask>();

    task->willDisplay = [weakSelf, needUpdate, drawLayout](QVAsyncLayer& layer) {
        layer.removeAnimationForKey(kLabelContentsKey);
        auto label = weakSelf.lock();
        if (!label) return;
        const auto& keep = drawLayout ? drawLayout->attachmentContentsSet() : std::vector<base::ObjectPtr>{};
        for (const auto& view : label->attachmentViews_) {
            bool kept = std::any_of(keep.begin(), keep.end(), [&](const base::ObjectPtr& o) { return o == view; });
            if ((needUpdate || !kept) && view->superview().get() == label.get()) view->removeFromSuperview();
        }
        label->attachmentViews_.clear();
    };

    task->display = [shared, needUpdate, textEmpty, text, container, verticalAlignment, debug](
                        gfx::Context& context, gfx::Size size, const std::function<bool()>& isCancelled) {
        if (isCancelled() || textEmpty) return;
        if (needUpdate) {
            auto layout = QVTextLayout::layoutWithContainer(container, text);
            auto shrink = shrinkLayoutWithLayout(layout);
            if (isCancelled()) return;
            shared->layout = layout;
            shared->shrink = shrink;
            shared->updated = true;
        }
        auto drawn = shared->drawn();
        if (!drawn) return;
        gfx::Point point = drawingOrigin(*drawn, size, verticalAlignment);
        drawn->drawInContext(&context, size, point, nullptr, debug.get(), isCancelled);
    };

    task->didDisplay = [weakSelf, shared, verticalAlignment, contentsNeedFade, fadeForAsync](QVAsyncLayer& layer,
                                                                                            bool finished) {
        auto label = weakSelf.lock();
        auto drawn = shared->drawn();
        if (!finished) {
            if (drawn && label) {
                for (const auto& content : drawn->attachmentContentsSet()) {
                    auto view = std::dynamic_pointer_cast<ui::View>(content);
                    if (view && view->superview().get() == label.get()) view->removeFromSuperview();
                }
            }
            return;
        }
        layer.removeAnimationForKey(kLabelContentsKey);
        if (!label) return;
        if (label->layoutNeedUpdate_ && shared->updated) {
            label->innerLayout_ = shared->layout;
            label->shrinkInnerLayout_ = shared->shrink;
            label->layoutNeedUpdate_ = false;
        }
        if (drawn) {
            gfx::Point point = label->drawingOrigin(*drawn, label->bounds().size, verticalAlignment);
            drawn->drawInContext(nullptr, label->bounds().size, point, label.get(), nullptr, nullptr);
            for (const auto& content : drawn->attachmentContentsSet()) {
                if (auto view = std::dynamic_pointer_cast<ui::View>(content)) label->attachmentViews_.push_back(view);
            }
        }
        if (contentsNeedFade || fadeForAsync) {
            auto fade = ui::Transition::create(ui::Transition::Type::Fade);
            fade->duration = contentsNeedFade ? kLabelFadeDuration : kLabelAsyncFadeDuration;
            fade->timingFunction = ui::TimingFunction::named(ui::TimingFunction::Name::EaseOut);
            layer.addAnimation(*fade, kLabelContentsKey);
        }
    };
    return task;
}

// ---- Highlights

std::shared_ptr<const QVTextHighlight> QVLabel::getHighlightAtPoint(gfx::Point point, base::Range* range) {
    auto layout = innerLayout();
    if (!layout || !layout->containsHighlight()) return nullptr;
    auto textRange = layout->textRangeAtPoint(convertPointToLayout(point));
    if (!textRange) return nullptr;
    auto index = static_cast<std::size_t>(std::max<std::int64_t>(textRange->start()->offset(), 0));
    if (index == innerText_->length() && index > 0) --index;
    base::Range found;
    auto value = innerText_->attribute(QVTextHighlightAttributeName, index, &found, {0, innerText_->length()});
    auto highlight = std::dynamic_pointer_cast<const QVTextHighlight>(value);
    if (!highlight) return nullptr;
    if (range) *range = found;
    return highlight;
}

void QVLabel::showHighlightAnimated(bool animated) {
    if (!highlight_) return;
    if (!highlightLayout_) {
        auto text = std::make_shared<typeset::AttributedString>(*innerText_);
        if (auto attributes = highlight_->attributes()) {
            attributes->enumerateKeysAndObjects([&](const base::ObjectPtr& key, const base::ObjectPtr& value, bool&) {
                if (auto name = std::dynamic_pointer_cast<const base::String>(key)) {
                    QVTextSetAttribute(*text, name->utf8(), value, highlightRange_);
                }
            });
        }
        highlightLayout_ = layoutOnMainThread(innerContainer_, text);
        shrinkHighlightLayout_ = shrinkLayoutWithLayout(highlightLayout_);
        if (!highlightLayout_) {
            highlight_ = nullptr;
            return;
        }
    }
    if (!showingHighlight_) {
        showingHighlight_ = true;
        contentsNeedFade_ = animated;
        setLayoutNeedRedraw();
    }
}

void QVLabel::hideHighlightAnimated(bool animated) {
    if (!showingHighlight_) return;
    showingHighlight_ = false;
    contentsNeedFade_ = animated;
    setLayoutNeedRedraw();
}

void QVLabel::removeHighlightAnimated(bool animated) {
    hideHighlightAnimated(animated);
    highlight_ = nullptr;
    highlightLayout_ = nullptr;
    shrinkHighlightLayout_ = nullptr;
}

// ---- Coordinates

gfx::Point QVLabel::convertPointToLayout(gfx::Point point) const {
    auto layout = innerLayout();
    gfx::Size b = layout ? layout->textBoundingSize() : gfx::Size{};
    double W = bounds().size.width, H = bounds().size.height;
    if (verticalForm_) {
        point.x += innerContainer_->size().width - std::max(b.width, W);
        if (textVerticalAlignment_ == QVTextVerticalAlignmentBottom) point.x += W - b.width;
        else if (textVerticalAlignment_ == QVTextVerticalAlignmentCenter) point.x += (W - b.width) * 0.5;
    } else {
        if (textVerticalAlignment_ == QVTextVerticalAlignmentBottom) point.y -= H - b.height;
        else if (textVerticalAlignment_ == QVTextVerticalAlignmentCenter) point.y -= (H - b.height) * 0.5;
    }
    return point;
}

gfx::Point QVLabel::convertPointFromLayout(gfx::Point point) const {
    auto layout = innerLayout();
    gfx::Size b = layout ? layout->textBoundingSize() : gfx::Size{};
    double W = bounds().size.width, H = bounds().size.height;
    if (verticalForm_) {
        point.x -= innerContainer_->size().width - std::max(b.width, W);
        if (b.width < W) {
            if (textVerticalAlignment_ == QVTextVerticalAlignmentBottom) point.x -= W - b.width;
            else if (textVerticalAlignment_ == QVTextVerticalAlignmentCenter) point.x -= (W - b.width) * 0.5;
        }
    } else if (b.height < H) {
        if (textVerticalAlignment_ == QVTextVerticalAlignmentBottom) point.y += H - b.height;
        else if (textVerticalAlignment_ == QVTextVerticalAlignmentCenter) point.y += (H - b.height) * 0.5;
    }
    return point;
}

gfx::Rect QVLabel::convertRectToLayout(gfx::Rect rect) const {
    if (QVTextRectIsNull(rect)) return rect;
    rect.origin = convertPointToLayout(rect.origin);
    return rect;
}

gfx::Rect QVLabel::convertRectFromLayout(gfx::Rect rect) const {
    if (QVTextRectIsNull(rect)) return rect;
    rect.origin = convertPointFromLayout(rect.origin);
    return rect;
}

// ---- Touches

void QVLabel::startLongPressTimer() {
    endLongPressTimer();
    std::weak_ptr<QVLabel> weakSelf = std::static_pointer_cast<QVLabel>(self());
    longPressTimer_ = base::Timer::scheduled(
        base::fromSeconds(kLabelLongPressDelay), false,
        [weakSelf](base::Timer& timer) {
            if (auto label = weakSelf.lock()) label->trackDidLongPress();
            else timer.invalidate();
        },
        base::RunLoopMode::Common);
}

void QVLabel::endLongPressTimer() {
    if (!longPressTimer_) return;
    longPressTimer_->invalidate();
    longPressTimer_ = nullptr;
}

void QVLabel::trackDidLongPress() {
    endLongPressTimer();
    if (hasLongPressAction_ && textLongPressAction) {
        auto range = innerLayout() ? innerLayout()->textRangeAtPoint(convertPointToLayout(touchBeganPoint_)) : nullptr;
        base::Range nsRange{base::kNotFound, 0};
        gfx::Rect rect = QVTextRectNull;
        if (range) {
            nsRange = range->asRange();
            rect = convertRectFromLayout(innerLayout()->rectForRange(range));
        }
        auto action = textLongPressAction;
        action(this, innerText_, nsRange, rect);
    }
    if (highlight_) {
        QVTextAction action = highlight_->longPressAction ? highlight_->longPressAction : highlightLongPressAction;
        if (action) {
            auto start = QVTextPosition::positionWithOffset(static_cast<std::int64_t>(highlightRange_.location));
            auto end = QVTextPosition::positionWithOffset(static_cast<std::int64_t>(highlightRange_.end()),
                                                          QVTextAffinityBackward);
            auto range = QVTextRange::rangeWithStart(start, end);
            gfx::Rect rect = innerLayout() ? convertRectFromLayout(innerLayout()->rectForRange(range)) : QVTextRectNull;
            action(this, innerText_, highlightRange_, rect);
            removeHighlightAnimated(true);
            trackingTouch_ = false;
        }
    }
}

void QVLabel::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    updateIfNeeded();
    gfx::Point point = touches.empty() ? gfx::Point{} : touches.front()->locationInView(this);
    highlight_ = getHighlightAtPoint(point, &highlightRange_);
    highlightLayout_ = nullptr;
    shrinkHighlightLayout_ = nullptr;
    hasTapAction_ = static_cast<bool>(textTapAction);
    hasLongPressAction_ = static_cast<bool>(textLongPressAction);
    if (highlight_ || hasTapAction_ || hasLongPressAction_) {
        touchBeganPoint_ = point;
        trackingTouch_ = true;
        swallowTouch_ = true;
        touchMoved_ = false;
        startLongPressTimer();
        if (highlight_) showHighlightAnimated(false);
    } else {
        trackingTouch_ = false;
        swallowTouch_ = false;
        touchMoved_ = false;
    }
    if (!swallowTouch_) QVAsyncLayer::touchesBegan(touches, event);
}

void QVLabel::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    updateIfNeeded();
    gfx::Point point = touches.empty() ? gfx::Point{} : touches.front()->locationInView(this);
    if (trackingTouch_) {
        if (!touchMoved_) {
            double dx = std::fabs(point.x - touchBeganPoint_.x), dy = std::fabs(point.y - touchBeganPoint_.y);
            if (std::max(dx, dy) > kLabelLongPressAllowableMovement) {
                touchMoved_ = true;
                endLongPressTimer();
            }
        }
        if (touchMoved_ && highlight_) {
            auto here = getHighlightAtPoint(point, nullptr);
            if (here == highlight_) showHighlightAnimated(fadeOnHighlight);
            else hideHighlightAnimated(fadeOnHighlight);
        }
    }
    if (!swallowTouch_) QVAsyncLayer::touchesMoved(touches, event);
}

void QVLabel::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    gfx::Point point = touches.empty() ? gfx::Point{} : touches.front()->locationInView(this);
    if (trackingTouch_) {
        endLongPressTimer();
        if (!touchMoved_ && textTapAction) {
            auto layout = innerLayout();
            auto range = layout ? layout->textRangeAtPoint(convertPointToLayout(touchBeganPoint_)) : nullptr;
            base::Range nsRange{base::kNotFound, 0};
            gfx::Rect rect = QVTextRectNull;
            if (range) {
                nsRange = range->asRange();
                rect = convertRectFromLayout(layout->rectForRange(range));
            }
            auto action = textTapAction;
            action(this, innerText_, nsRange, rect);
        }
        if (highlight_) {
            if (!touchMoved_ || getHighlightAtPoint(point, nullptr) == highlight_) {
                QVTextAction action = highlight_->tapAction ? highlight_->tapAction : highlightTapAction;
                if (action) {
                    auto start = QVTextPosition::positionWithOffset(static_cast<std::int64_t>(highlightRange_.location));
                    auto end = QVTextPosition::positionWithOffset(static_cast<std::int64_t>(highlightRange_.end()),
                                                                  QVTextAffinityBackward);
                    auto range = QVTextRange::rangeWithStart(start, end);
                    auto layout = innerLayout();
                    gfx::Rect rect = layout ? convertRectFromLayout(layout->rectForRange(range)) : QVTextRectNull;
                    action(this, innerText_, highlightRange_, rect);
                }
            }
            removeHighlightAnimated(fadeOnHighlight);
        }
    }
    if (!swallowTouch_) QVAsyncLayer::touchesEnded(touches, event);
}

void QVLabel::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    endTouch();
    if (!swallowTouch_) QVAsyncLayer::touchesCancelled(touches, event);
}

// ---- Interface-file setters

void QVLabel::setFontName_(const std::optional<std::string>& name) {
    if (!name) return;
    const std::string lower = base::asciiLowered(*name);
    const typeset::Font& current = *font_;
    bool bold = FontQVAdd::isBold(current);
    double size = current.pointSize();
    std::shared_ptr<const typeset::Font> font;
    if ((lower == "system" || name->empty()) && !bold) {
        font = typeset::Font::systemFont(size);
    } else if (lower == "system bold") {
        font = typeset::Font::boldSystemFont(size);
    } else {
        auto named = typeset::Font::withPostScriptName(*name, size);
        if (named && bold && lower.find("bold") == std::string::npos) {
            auto boldNamed = named->withSymbolicTraits(typeset::Font::kTraitBold);
            if (boldNamed) named = boldNamed;
        }
        font = named;
    }
    if (font) setFont(font);
}

void QVLabel::setFontSize_(double size) {
    if (size <= 0) return;
    setFont(font_->withSize(size));
}

void QVLabel::setFontIsBold_(bool bold) {
    if (FontQVAdd::isBold(*font_) == bold) return;
    auto font = font_->withSymbolicTraits(bold ? typeset::Font::kTraitBold : 0);
    if (font) setFont(font);
}

void QVLabel::setInsetTop_(double value) {
    gfx::EdgeInsets insets = textContainerInset_;
    insets.top = value;
    setTextContainerInset(insets);
}

void QVLabel::setInsetBottom_(double value) {
    gfx::EdgeInsets insets = textContainerInset_;
    insets.bottom = value;
    setTextContainerInset(insets);
}

void QVLabel::setInsetLeft_(double value) {
    gfx::EdgeInsets insets = textContainerInset_;
    insets.left = value;
    setTextContainerInset(insets);
}

void QVLabel::setInsetRight_(double value) {
    gfx::EdgeInsets insets = textContainerInset_;
    insets.right = value;
    setTextContainerInset(insets);
}

void QVLabel::setDebugEnabled_(bool enabled) {
    if (!enabled) {
        setDebugOption(nullptr);
        return;
    }
    auto option = std::make_shared<QVTextDebugOption>();
    option->baselineColor = gfx::Color::redColor();
    option->CTFrameBorderColor = gfx::Color::redColor();
    option->CTLineFillColor = gfx::Color(0, 0.463, 1, 0.18);
    option->CGGlyphBorderColor = gfx::Color(1, 0.524, 0, 0.2);
    setDebugOption(option);
}
