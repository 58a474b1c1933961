#include "app/Tools/Text/AttributedStringQVText.h"
#include "app/Tools/Text/Component/QVTextDebugOption.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "app/Tools/Text/QVTextContainerView.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "app/Tools/Text/QVTextView.h"
#include "app/Tools/Text/QVTextViewUpdateTarget.h"
#include "app/Tools/Text/QVTransaction.h"
#include "platform/base/Selector.h"
#include "platform/gfx/ImageContext.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"

void QVTextView::setPlaceholderText(std::optional<std::string> text) {
    std::string s = text.value_or(std::string());
    if (placeholderAttributedText_ && placeholderAttributedText_->length() > 0) {
        placeholderAttributedText_->replaceCharacters(QVTextRangeOfAll(*placeholderAttributedText_), std::string_view(s));
        QVTextSetFont(*placeholderAttributedText_, placeholderFont_, QVTextRangeOfAll(*placeholderAttributedText_));
        QVTextSetColor(*placeholderAttributedText_, placeholderTextColor_, QVTextRangeOfAll(*placeholderAttributedText_));
    } else if (!s.empty()) {
        if (!placeholderFont_) placeholderFont_ = font_ ? font_ : typeset::Font::systemFont(12);
        if (!placeholderTextColor_) placeholderTextColor_ = gfx::Color::grayColor();
        placeholderAttributedText_ = typeset::AttributedString::make(s);
        QVTextSetFont(*placeholderAttributedText_, placeholderFont_, QVTextRangeOfAll(*placeholderAttributedText_));
        QVTextSetColor(*placeholderAttributedText_, placeholderTextColor_, QVTextRangeOfAll(*placeholderAttributedText_));
    }
    placeholderText_ = std::move(text);
    _commitPlaceholderUpdate();
}

void QVTextView::setPlaceholderFont(std::shared_ptr<const typeset::Font> font) {
    placeholderFont_ = std::move(font);
    if (placeholderAttributedText_)
        QVTextSetFont(*placeholderAttributedText_, placeholderFont_, QVTextRangeOfAll(*placeholderAttributedText_));
    _commitPlaceholderUpdate();
}

void QVTextView::setPlaceholderTextColor(std::optional<gfx::Color> color) {
    placeholderTextColor_ = color;
    if (placeholderAttributedText_)
        QVTextSetColor(*placeholderAttributedText_, placeholderTextColor_, QVTextRangeOfAll(*placeholderAttributedText_));
    _commitPlaceholderUpdate();
}

void QVTextView::setPlaceholderAttributedText(const std::shared_ptr<const typeset::AttributedString>& text) {
    placeholderAttributedText_ = text ? std::static_pointer_cast<typeset::AttributedString>(std::const_pointer_cast<base::Object>(
                                            std::static_pointer_cast<const base::Object>(text->copy())))
                                      : std::make_shared<typeset::AttributedString>();
    placeholderText_ = QVTextPlainTextForRange(*placeholderAttributedText_, QVTextRangeOfAll(*placeholderAttributedText_));
    placeholderFont_ = QVTextFontAtIndex(*placeholderAttributedText_, 0);
    placeholderTextColor_ = QVTextColorAtIndex(*placeholderAttributedText_, 0);
    _commitPlaceholderUpdate();
}

void QVTextView::_commitPlaceholderUpdate() {
    placeholderNeedUpdate_ = true;
    if (auto transaction =
            QVTransaction::transactionWithTarget(updateTarget_, base::Selector::named("updatePlaceholderIfNeeded")))
        transaction->commit();
}

void QVTextView::_updatePlaceholderIfNeeded() {
    if (!placeholderNeedUpdate_) return;
    placeholderNeedUpdate_ = false;
    _updatePlaceholder();
}

void QVTextView::_updatePlaceholder() {
    placeHolderView_->setImage(nullptr);
    placeHolderView_->setFrame(gfx::Rect{0, 0, 0, 0});
    if (!placeholderAttributedText_ || placeholderAttributedText_->length() == 0) return;
    auto container = std::static_pointer_cast<QVTextContainer>(
        std::const_pointer_cast<base::Object>(std::static_pointer_cast<const base::Object>(innerContainer_->copy())));
    container->setSize(bounds().size);
    container->setTruncationType(QVTextTruncationTypeEnd);
    container->setTruncationToken(nullptr);
    auto layout = QVTextLayout::layoutWithContainer(container, placeholderAttributedText_);
    if (!layout) return;
    auto size = layout->textBoundingSize();
    if (!(size.width > 1 && size.height > 1)) return;
    gfx::ImageContext canvas(size, false, QVScreenScale());
    if (!canvas.isValid()) return;
    layout->drawInContext(&canvas.context(), size, containerView_->debugOption().get());
    auto image = canvas.image();
    placeHolderView_->setImage(image);
    gfx::Rect frame{0, 0, size.width, size.height};
    if (container->isVerticalForm()) {
        frame.origin.x = bounds().size.width - size.width;
        frame.origin.y = bounds().size.height - size.height;
    }
    placeHolderView_->setFrame(frame);
}
