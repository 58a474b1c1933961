#pragma once

namespace typeset {

// How text that does not fit its width is broken and how the last line that can
// be shown ends when more text follows.
enum class LineBreakMode {
    WordWrap,        // break between words; a word wider than the line breaks between characters
    CharWrap,        // break between any two characters
    Clip,            // wrap by word; the last line shown is cut at the edge
    TruncateHead,    // wrap by word; the last line shown starts with "…"
    TruncateTail,    // wrap by word; the last line shown ends with "…"
    TruncateMiddle,  // wrap by word; the last line shown has "…" in its middle
};

} // namespace typeset
