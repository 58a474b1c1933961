#include "app/Tools/Text/QVTextView.h"

#include <cmath>

#include "app/Tools/Text/QVTextArchiveHolders.h"
#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextCoding.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(QVTextView)

namespace {

constexpr double kQVTextViewCodingMax = 1048576;
constexpr std::size_t kQVTextViewCodingMaxPaths = 4096;

bool qvTextViewCodingFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v) || std::fabs(v) > kQVTextViewCodingMax) return false;
    return true;
}

template <class T>
std::optional<T> qvTextViewCodingStruct(base::KeyedUnarchiver& coder, std::string_view key, bool& damaged) {
    auto value = coder.decodeObjectOfClass<base::Value>(key);
    if (!value) return std::nullopt;
    auto read = value->get<T>();
    if (!read) damaged = true;
    return read;
}

} // namespace

void QVTextView::encodeWithCoder(base::KeyedArchiver& coder) const {
    // The scroll view's own state first: where it sits.
    coder.encodeObject(base::Value::make(frame()), "frame");
    if (auto text = QVTextArchivableObject(attributedText_)) coder.encodeObject(text, "attributedText");
    coder.encodeObject(base::Value::make(selectedRange_), "selectedRange");
    coder.encodeInteger(textVerticalAlignment_, "textVerticalAlignment");
    coder.encodeInteger(static_cast<std::int64_t>(dataDetectorTypes_), "dataDetectorTypes");
    coder.encodeObject(base::Value::make(textContainerInset_), "textContainerInset");
    std::vector<base::ObjectPtr> paths;
    for (const auto& path : exclusionPaths_) paths.push_back(QVTextPathObject(path));
    coder.encodeObject(base::Array::make(std::move(paths)), "exclusionPaths");
    coder.encodeBool(verticalForm_, "verticalForm");
}

// Missing values read as nothing, zero or NO and go through the setters all
// the same; values that cannot be what they claim reject the archive.
bool QVTextView::initWithCoder(base::KeyedUnarchiver& coder) {
    bool damaged = false;
    auto frame = qvTextViewCodingStruct<gfx::Rect>(coder, "frame", damaged);
    auto text = QVTextUnarchiver::didDecodeObject(coder.decodeObject("attributedText"));
    auto selected = qvTextViewCodingStruct<base::Range>(coder, "selectedRange", damaged);
    const auto alignment = coder.decodeInteger("textVerticalAlignment");
    const auto detectorTypes = static_cast<std::uint64_t>(coder.decodeInteger("dataDetectorTypes"));
    auto insets = qvTextViewCodingStruct<gfx::EdgeInsets>(coder, "textContainerInset", damaged);
    auto pathObjects = coder.decodeObjectOfClass<base::Array>("exclusionPaths");
    const bool vertical = coder.decodeBool("verticalForm");
    if (coder.hasFailed() || damaged) return false;
    if (text && !base::is<typeset::AttributedString>(text)) return false;
    if (frame && !(qvTextViewCodingFinite({frame->origin.x, frame->origin.y, frame->size.width, frame->size.height}) &&
                   frame->size.width >= 0 && frame->size.height >= 0))
        return false;
    if (insets && !qvTextViewCodingFinite({insets->top, insets->left, insets->bottom, insets->right})) return false;
    std::vector<gfx::Path> paths;
    if (pathObjects) {
        if (pathObjects->count() > kQVTextViewCodingMaxPaths) return false;
        for (std::size_t i = 0; i < pathObjects->count(); ++i) {
            auto path = QVTextPathFromObject(pathObjects->objectAtIndex(i));
            if (!path) return false;
            paths.push_back(std::move(*path));
        }
    }

    initTextView();
    if (frame) setFrame(*frame);
    setAttributedText(base::as<typeset::AttributedString>(text));
    setSelectedRange(selected.value_or(base::Range{0, 0}));
    setTextVerticalAlignment(alignment);
    setDataDetectorTypes(detectorTypes);
    setTextContainerInset(insets.value_or(gfx::EdgeInsets{}));
    setExclusionPaths(std::move(paths));
    // Last, so turning the default insets sees the restored ones.
    setVerticalForm(vertical);
    return true;
}
