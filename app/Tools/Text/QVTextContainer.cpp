#include "app/Tools/Text/QVTextContainer.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "app/Tools/Text/QVTextArchiver.h"
#include "app/Tools/Text/QVTextCoding.h"
#include "app/Tools/Text/QVTextLine.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/typeset/AttributedString.h"

QV_REGISTER_CLASS(QVTextContainer)

namespace {

constexpr const char* kQVContainerRefusal = "Cannot change the property of the 'container' in 'QVTextLayout'.";

// A NaN size or inset would leave the container with no room for a line;
// such values (from code or an archive) are refused and logged.
bool qvRefusesSize(gfx::Size size) {
    if (!std::isnan(size.width) && !std::isnan(size.height)) return false;
    spdlog::warn("text container: refused the size ({}, {})", size.width, size.height);
    return true;
}

bool qvRefusesInsets(const gfx::EdgeInsets& insets) {
    if (!std::isnan(insets.top) && !std::isnan(insets.left) && !std::isnan(insets.bottom) && !std::isnan(insets.right))
        return false;
    spdlog::warn("text container: refused the insets ({}, {}, {}, {})", insets.top, insets.left, insets.bottom,
                 insets.right);
    return true;
}

gfx::Size qvCappedSize(gfx::Size size) {
    return {std::min(size.width, QVTextContainer::kMaxSize), std::min(size.height, QVTextContainer::kMaxSize)};
}

std::shared_ptr<const typeset::AttributedString> qvCopyToken(const std::shared_ptr<const typeset::AttributedString>& token) {
    if (!token) return nullptr;
    return std::static_pointer_cast<const typeset::AttributedString>(token->copy());
}

} // namespace

// ---- Simple modifier

double QVTextLinePositionSimpleModifier::fixedLineHeight() const {
    std::lock_guard guard(lock_);
    return fixedLineHeight_;
}

void QVTextLinePositionSimpleModifier::setFixedLineHeight(double height) {
    std::lock_guard guard(lock_);
    fixedLineHeight_ = height;
}

std::shared_ptr<QVTextLinePositionModifier> QVTextLinePositionSimpleModifier::copyModifier() const {
    auto copy = std::make_shared<QVTextLinePositionSimpleModifier>();
    copy->setFixedLineHeight(fixedLineHeight());
    return copy;
}

void QVTextLinePositionSimpleModifier::modifyLines(std::vector<std::shared_ptr<QVTextLine>>& lines,
                                                   const typeset::AttributedString&,
                                                   const QVTextContainer& container) const {
    double h = fixedLineHeight();
    gfx::Size size = container.size();
    gfx::EdgeInsets insets = container.insets();
    bool vertical = container.isVerticalForm();
    for (auto& line : lines) {
        gfx::Point position = line->position();
        double r = static_cast<double>(line->row);
        if (vertical) {
            position.x = size.width - insets.right - r * h - 0.9 * h;
        } else {
            position.y = r * h + 0.9 * h + insets.top;
        }
        line->setPosition(position);
    }
}

// ---- Container

std::shared_ptr<QVTextContainer> QVTextContainer::containerWithSize(gfx::Size size) {
    return containerWithSize(size, gfx::EdgeInsets{});
}

std::shared_ptr<QVTextContainer> QVTextContainer::containerWithSize(gfx::Size size, gfx::EdgeInsets insets) {
    auto container = std::make_shared<QVTextContainer>();
    if (!qvRefusesSize(size)) container->size_ = qvCappedSize(size);
    container->setInsets(insets);
    return container;
}

std::shared_ptr<QVTextContainer> QVTextContainer::containerWithPath(const std::optional<gfx::Path>& path) {
    if (!path) return nullptr;
    auto container = std::make_shared<QVTextContainer>();
    container->setPath(path);
    return container;
}

bool QVTextContainer::refuseChange() const {
    if (!readonly_) return false;
    spdlog::error("{}", kQVContainerRefusal);
    return true;
}

#define QV_CONTAINER_GET(Type, name, field) \
    Type QVTextContainer::name() const {    \
        std::lock_guard guard(lock_);       \
        return field;                       \
    }
QV_CONTAINER_GET(gfx::Size, size, size_)
QV_CONTAINER_GET(gfx::EdgeInsets, insets, insets_)
QV_CONTAINER_GET(std::optional<gfx::Path>, path, path_)
QV_CONTAINER_GET(std::vector<gfx::Path>, exclusionPaths, exclusionPaths_)
QV_CONTAINER_GET(bool, isPathFillEvenOdd, pathFillEvenOdd_)
QV_CONTAINER_GET(double, pathLineWidth, pathLineWidth_)
QV_CONTAINER_GET(bool, isVerticalForm, verticalForm_)
QV_CONTAINER_GET(std::uint64_t, maximumNumberOfRows, maximumNumberOfRows_)
QV_CONTAINER_GET(QVTextTruncationType, truncationType, truncationType_)
QV_CONTAINER_GET(std::shared_ptr<const typeset::AttributedString>, truncationToken, truncationToken_)
QV_CONTAINER_GET(std::shared_ptr<const QVTextLinePositionModifier>, linePositionModifier, linePositionModifier_)
#undef QV_CONTAINER_GET

bool QVTextContainer::setSize(gfx::Size size) {
    if (refuseChange() || qvRefusesSize(size)) return false;
    std::lock_guard guard(lock_);
    if (!path_) size_ = qvCappedSize(size);
    return true;
}

bool QVTextContainer::setInsets(gfx::EdgeInsets insets) {
    if (refuseChange() || qvRefusesInsets(insets)) return false;
    std::lock_guard guard(lock_);
    if (!path_) {
        auto side = [](double v) { return std::clamp(v, 0.0, kMaxSize); };
        insets_ = {side(insets.top), side(insets.left), side(insets.bottom), side(insets.right)};
    }
    return true;
}

bool QVTextContainer::setPath(const std::optional<gfx::Path>& path) {
    if (refuseChange()) return false;
    std::lock_guard guard(lock_);
    path_ = path;
    if (path_) {
        gfx::Rect bounds = path_->bounds();
        double x = bounds.origin.x, y = bounds.origin.y;
        size_ = {bounds.size.width + std::min(x, 0.0), bounds.size.height + std::min(y, 0.0)};
        insets_ = {std::max(y, 0.0), std::max(x, 0.0), 0, 0};
    }
    return true;
}

#define QV_CONTAINER_SET(Name, Type, field)           \
    bool QVTextContainer::Name(Type value) {          \
        if (refuseChange()) return false;             \
        std::lock_guard guard(lock_);                 \
        field = std::move(value);                     \
        return true;                                  \
    }
QV_CONTAINER_SET(setExclusionPaths, std::vector<gfx::Path>, exclusionPaths_)
QV_CONTAINER_SET(setPathFillEvenOdd, bool, pathFillEvenOdd_)
QV_CONTAINER_SET(setPathLineWidth, double, pathLineWidth_)
QV_CONTAINER_SET(setVerticalForm, bool, verticalForm_)
QV_CONTAINER_SET(setMaximumNumberOfRows, std::uint64_t, maximumNumberOfRows_)
QV_CONTAINER_SET(setTruncationType, QVTextTruncationType, truncationType_)
#undef QV_CONTAINER_SET

bool QVTextContainer::setTruncationToken(const std::shared_ptr<const typeset::AttributedString>& token) {
    if (refuseChange()) return false;
    auto copy = qvCopyToken(token);
    std::lock_guard guard(lock_);
    truncationToken_ = std::move(copy);
    return true;
}

bool QVTextContainer::setLinePositionModifier(const std::shared_ptr<const QVTextLinePositionModifier>& modifier) {
    if (refuseChange()) return false;
    std::shared_ptr<const QVTextLinePositionModifier> copy = modifier ? modifier->copyModifier() : nullptr;
    std::lock_guard guard(lock_);
    linePositionModifier_ = std::move(copy);
    return true;
}

std::shared_ptr<QVTextContainer> QVTextContainer::copyContainer() const {
    auto copy = std::make_shared<QVTextContainer>();
    std::lock_guard guard(lock_);
    copy->size_ = size_;
    copy->insets_ = insets_;
    copy->path_ = path_;
    copy->exclusionPaths_ = exclusionPaths_;
    copy->pathFillEvenOdd_ = pathFillEvenOdd_;
    copy->pathLineWidth_ = pathLineWidth_;
    copy->verticalForm_ = verticalForm_;
    copy->maximumNumberOfRows_ = maximumNumberOfRows_;
    copy->truncationType_ = truncationType_;
    copy->truncationToken_ = qvCopyToken(truncationToken_);
    copy->linePositionModifier_ = linePositionModifier_ ? linePositionModifier_->copyModifier() : nullptr;
    return copy;
}

std::shared_ptr<QVTextContainer> QVTextContainer::readOnlyCopy() const {
    auto copy = copyContainer();
    copy->readonly_ = true;
    return copy;
}

void QVTextContainer::encodeWithCoder(base::KeyedArchiver& coder) const {
    std::lock_guard guard(lock_);
    coder.encodeObject(base::Value::make(size_), "size");
    coder.encodeObject(base::Value::make(insets_), "insets");
    QVTextEncodePath(coder, path_, "path");
    for (std::size_t i = 0; i < exclusionPaths_.size(); ++i) {
        QVTextEncodePath(coder, exclusionPaths_[i], "exclusionPath." + std::to_string(i));
    }
    coder.encodeInt64(static_cast<std::int64_t>(exclusionPaths_.size()), "exclusionPathCount");
    coder.encodeBool(pathFillEvenOdd_, "pathFillEvenOdd");
    coder.encodeDouble(pathLineWidth_, "pathLineWidth");
    coder.encodeBool(verticalForm_, "verticalForm");
    coder.encodeInt64(static_cast<std::int64_t>(maximumNumberOfRows_), "maximumNumberOfRows");
    coder.encodeInt64(static_cast<std::int64_t>(truncationType_), "truncationType");
    if (auto token = QVTextArchiver::willEncodeObject(std::const_pointer_cast<typeset::AttributedString>(truncationToken_)))
        coder.encodeObject(token, "truncationToken");
    if (auto archivable = std::dynamic_pointer_cast<const base::Object>(linePositionModifier_);
        archivable && dynamic_cast<const base::Coding*>(archivable.get())) {
        coder.encodeObject(std::const_pointer_cast<base::Object>(archivable), "linePositionModifier");
    }
}

bool QVTextContainer::initWithCoder(base::KeyedUnarchiver& coder) {
    // Through the setters, so decoded values get the same caps and clamps.
    if (auto path = QVTextDecodePath(coder, "path")) setPath(path);
    if (!path_) {
        if (auto value = coder.decodeObjectOfClass<base::Value>("size"))
            if (auto size = value->get<gfx::Size>()) setSize(*size);
        if (auto value = coder.decodeObjectOfClass<base::Value>("insets"))
            if (auto insets = value->get<gfx::EdgeInsets>()) setInsets(*insets);
    }
    std::int64_t exclusionCount = coder.decodeInt64("exclusionPathCount");
    std::vector<gfx::Path> exclusions;
    for (std::int64_t i = 0; i < exclusionCount && i < 4096 && !coder.hasFailed(); ++i) {
        if (auto path = QVTextDecodePath(coder, "exclusionPath." + std::to_string(i))) exclusions.push_back(*path);
    }
    setExclusionPaths(std::move(exclusions));
    setPathFillEvenOdd(coder.containsValueForKey("pathFillEvenOdd") ? coder.decodeBool("pathFillEvenOdd") : true);
    setPathLineWidth(coder.decodeDouble("pathLineWidth"));
    setVerticalForm(coder.decodeBool("verticalForm"));
    setMaximumNumberOfRows(static_cast<std::uint64_t>(std::max<std::int64_t>(0, coder.decodeInt64("maximumNumberOfRows"))));
    setTruncationType(static_cast<QVTextTruncationType>(std::max<std::int64_t>(0, coder.decodeInt64("truncationType"))));
    if (auto token = base::as<typeset::AttributedString>(QVTextUnarchiver::didDecodeObject(coder.decodeObject("truncationToken"))))
        setTruncationToken(token);
    if (auto modifier = std::dynamic_pointer_cast<QVTextLinePositionModifier>(coder.decodeObject("linePositionModifier"))) {
        setLinePositionModifier(modifier);
    }
    return !coder.hasFailed();
}
