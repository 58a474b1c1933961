#pragma once

// The laid-out feed text as plain values: one frame, its lines and their runs,
// each with a rectangle in top-left coordinates, and the runs that stand for
// inline objects. Built once by QVRichTextLayout, then only read.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/base/Range.h"
#include "platform/gfx/Rect.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/typeset/TypesetFrame.h"

namespace typeset {
class Framesetter;
}
class QVRichTextRunDelegate;

struct QVRichTextRun {
    typeset::TypesetRunPtr run;
    base::Range range;
    gfx::Rect rect;
    std::size_t lineIndex = 0;
    typeset::TextAttributes attributes;
    std::shared_ptr<QVRichTextRunDelegate> delegate;  // null for plain text
};

struct QVRichTextLine {
    typeset::TypesetLinePtr line;
    base::Range range;
    gfx::Rect rect;
    std::vector<std::shared_ptr<const QVRichTextRun>> runs;
};

struct QVRichTextFrame {
    std::shared_ptr<const typeset::Framesetter> setter;
    typeset::TypesetFramePtr frame;
    std::vector<QVRichTextLine> lines;
    std::vector<std::shared_ptr<const QVRichTextRun>> attachedRuns;
};
