#pragma once

// Lays an attributed string out once in a box of a given size and answers the
// line queries of the feed rows: how many lines, how tall the first n are,
// which line holds a character and which lies under a point. Not-found is
// kQVRichTextNotFound. Built by one thread, afterwards only read.

#include <cstddef>
#include <limits>
#include <memory>

#include "app/Emoticons/QVRichTextFrame.h"
#include "platform/base/Object.h"
#include "platform/gfx/Point.h"
#include "platform/gfx/Size.h"

namespace typeset {
class AttributedString;
}

inline constexpr std::size_t kQVRichTextNotFound = static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max());

class QVRichTextLayout : public base::Object {
public:
    // Null for a null text; otherwise laid out at once.
    static std::shared_ptr<QVRichTextLayout> layoutWithText(std::shared_ptr<const typeset::AttributedString> text,
                                                            gfx::Size fitSize);

    const std::shared_ptr<const typeset::AttributedString>& text() const { return text_; }
    void setText(std::shared_ptr<const typeset::AttributedString> text);
    gfx::Size sizeToFit() const { return sizeToFit_; }
    void setSizeToFit(gfx::Size size);
    bool needLayout() const { return needLayout_; }
    const std::shared_ptr<const QVRichTextFrame>& frame() const { return frame_; }
    gfx::Size size() const { return size_; }
    void setSize(gfx::Size size) { size_ = size; }

    void layoutIfNeeded();
    // Lays out again (needLayout stays as it is).
    void layout();

    std::size_t lineCount() const;
    // The bottom of line n − 1; 0 or more than the line count means all lines.
    double heightForLineCount(std::size_t count) const;
    std::size_t lineIndexForStringIndex(std::size_t index) const;
    std::size_t lineIndexForPoint(gfx::Point point) const;

private:
    std::shared_ptr<const typeset::AttributedString> text_;
    gfx::Size sizeToFit_;
    bool needLayout_ = false;
    std::shared_ptr<const QVRichTextFrame> frame_;
    gfx::Size size_;
};
