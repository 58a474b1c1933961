#include "platform/typeset/TextAttributes.h"

#include "platform/typeset/Font.h"

namespace typeset {

bool TextAttributes::operator==(const TextAttributes& other) const {
    return base::isEqual(font, other.font) && foregroundColor == other.foregroundColor;
}

} // namespace typeset
