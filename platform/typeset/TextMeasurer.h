#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Size.h"
#include "platform/typeset/LineBreakMode.h"

namespace typeset {

class Font;

// One line of a measured text.
struct MeasuredLine {
    // Bytes of the text the line shows, before any truncation (line breaks and
    // trailing spaces at a wrap included). Offsets are into the text as given
    // when it is valid UTF-8, else into its repaired form.
    std::size_t start = 0;
    std::size_t end = 0;
    std::string text;        // what the line draws: trailing spaces dropped, "…" where truncated
    double width = 0;        // of `text`, at most the maximum width unless one character is wider
    double ascent = 0;       // the largest of the fonts the line uses, positive
    double descent = 0;      // positive
    double height = 0;       // ascent + descent + the font's leading
    bool truncated = false;  // an ellipsis replaces text, or the line was clipped
};

// A text broken into lines within a size. The size is as measured, not rounded.
struct TextLayout {
    gfx::Size size;
    std::vector<MeasuredLine> lines;
    // True when some of the text is not shown (line limit, height or truncation).
    bool truncated = false;
};

// Measures text set in one font: how it breaks into lines within a maximum size
// and how big the result is. Every caller measures through current(), so the
// text engine can put its own measurer behind the same interface.
//
// Rules every measurer follows:
// - a maximum width or height that is not a positive finite number means no limit;
// - `numberOfLines` 0 means no limit;
// - line breaks in the text ("\n", "\r\n", U+2028, U+2029) always end a line;
//   one at the very end adds no empty line;
// - at least one character goes on every line and at least one line is laid out
//   (so a width narrower than one character still makes progress);
// - lines are added while their total height fits the maximum height;
// - an empty text measures as the zero size with no lines;
// - a null font means the system font at 17 points.
class TextMeasurer {
public:
    virtual ~TextMeasurer();

    virtual TextLayout layout(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize,
                              LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const = 0;

    // The layout of `text` after an edit, `before` being this measurer's layout
    // of `beforeText` in the same font, size, mode and line count: a measurer
    // may keep the lines the edit cannot reach. By default it lays out anew.
    virtual TextLayout relayout(const TextLayout& before, std::string_view beforeText, std::string_view text,
                                std::shared_ptr<const Font> font, gfx::Size maxSize,
                                LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const;

    gfx::Size measure(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize,
                      LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const {
        return layout(text, std::move(font), maxSize, mode, numberOfLines).size;
    }

    // The measurer in use (thread-safe); the line-breaking one until another is set.
    static std::shared_ptr<const TextMeasurer> current();
    // Installs a measurer; nullptr restores the line-breaking one.
    static void setCurrent(std::shared_ptr<const TextMeasurer> measurer);
};

// The size of `text` laid out by the current measurer.
gfx::Size measureText(std::string_view text, std::shared_ptr<const Font> font, gfx::Size maxSize,
                      LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0);

} // namespace typeset
