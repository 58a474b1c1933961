#include "app/Tools/Text/QVLabel.h"

#include <cmath>

#include "app/Tools/Text/QVTextArchiveHolders.h"
#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextContainer.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(QVLabel)

namespace {

// A frame read from an archive is taken only when it is a real rectangle
// within the container's cap.
bool qvLabelCodingFrameIsSane(const gfx::Rect& frame) {
    constexpr double kMax = 1048576;
    for (double v : {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height})
        if (!std::isfinite(v) || std::fabs(v) > kMax) return false;
    return frame.size.width >= 0 && frame.size.height >= 0;
}

} // namespace

void QVLabel::encodeWithCoder(base::KeyedArchiver& coder) const {
    // The view's own state first: where it sits.
    coder.encodeObject(base::Value::make(frame()), "frame");
    if (auto text = QVTextArchivableObject(attributedText_)) coder.encodeObject(text, "attributedText");
    coder.encodeObject(innerContainer_, "innerContainer");
}

bool QVLabel::initWithCoder(base::KeyedUnarchiver& coder) {
    auto frameValue = coder.decodeObjectOfClass<base::Value>("frame");
    auto text = QVTextUnarchiver::didDecodeObject(coder.decodeObject("attributedText"));
    auto container = coder.decodeObjectOfClass<QVTextContainer>("innerContainer");
    if (coder.hasFailed()) return false;
    if (text && !base::is<typeset::AttributedString>(text)) return false;
    std::optional<gfx::Rect> frame = frameValue ? frameValue->get<gfx::Rect>() : std::nullopt;
    if (frameValue && (!frame || !qvLabelCodingFrameIsSane(*frame))) return false;

    // The constructor has set the label up; this is the archive's part.
    ensureLayerDelegate();
    if (frame) setFrame(*frame);
    if (container) {
        innerContainer_ = container;
    } else {
        innerContainer_->setSize(bounds().size);
    }
    updateOuterContainerProperties();
    setAttributedText(base::as<typeset::AttributedString>(text));
    setLayoutNeedUpdate();
    return true;
}
