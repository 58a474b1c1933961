#pragma once

#include <memory>

namespace typeset {
class ParagraphStyle;
class TypesetParagraphStyle;
}

// Between the interface kit's paragraph style and the typesetter's form of
// settings by specifier. Null in, null out.
std::shared_ptr<typeset::ParagraphStyle> styleWithCTStyle(const typeset::TypesetParagraphStyle* style);
// Twelve plain settings, the tab stops when there are any, and the default tab interval.
std::shared_ptr<typeset::TypesetParagraphStyle> CTStyle(const typeset::ParagraphStyle& style);
