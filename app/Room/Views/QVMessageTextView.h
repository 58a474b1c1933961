#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/ObserverToken.h"
#include "platform/ui/TextView.h"

namespace ui {
class Label;
}

// A text view that shows a placeholder while it is empty, and tells its
// owner when its content size changes. Main thread only.
class QVMessageTextView : public ui::TextView {
public:
    static std::shared_ptr<QVMessageTextView> create(const gfx::Rect& frame = {});
    explicit QVMessageTextView(const gfx::Rect& frame = {});

    static std::int64_t maxCharactersPerLine();
    static std::int64_t numberOfLinesForMessage(const std::string& message);
    std::int64_t numberOfLinesOfText() const;

    const std::string& placeHolder() const { return placeHolder_; }
    // A long placeholder is cut to its first (max − 8) characters, trimmed, and "..." follows.
    void setPlaceHolder(const std::string& placeHolder);
    gfx::Color placeHolderTextColor() const { return placeHolderTextColor_; }
    void setPlaceHolderTextColor(const gfx::Color& color);

    // Hide TextView's: each redraws the placeholder afterwards.
    void setText(std::string text);
    void setFont(std::shared_ptr<const typeset::Font> font);
    void setTextAlignment(ui::TextAlignment alignment);
    void setTextContainerInset(const gfx::EdgeInsets& inset);

    // The height the text needs at the view's width.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;
    // Called after the content size changed.
    std::function<void(QVMessageTextView&)> contentSizeChanged;

    const std::shared_ptr<ui::Label>& placeHolderLabel() const { return placeHolderLabel_; }

private:
    void setup();
    void redrawPlaceHolder();
    void checkContentSize();

    std::string placeHolder_;
    gfx::Color placeHolderTextColor_;
    std::shared_ptr<ui::Label> placeHolderLabel_;
    gfx::Size lastContentSize_;
    base::ObserverToken changeToken_;
};
