#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/base/Coding.h"
#include "platform/base/Object.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Path.h"
#include "platform/gfx/Size.h"

namespace typeset {
class AttributedString;
}
class QVTextLine;
class QVTextContainer;

// How the last kept line is shortened when text is cut off.
using QVTextTruncationType = std::uint64_t;
inline constexpr QVTextTruncationType QVTextTruncationTypeNone = 0;
inline constexpr QVTextTruncationType QVTextTruncationTypeStart = 1;
inline constexpr QVTextTruncationType QVTextTruncationTypeEnd = 2;
inline constexpr QVTextTruncationType QVTextTruncationTypeMiddle = 3;

// Moves a layout's lines after the row limit is applied and before truncation.
class QVTextLinePositionModifier {
public:
    virtual ~QVTextLinePositionModifier() = default;
    virtual std::shared_ptr<QVTextLinePositionModifier> copyModifier() const = 0;
    virtual void modifyLines(std::vector<std::shared_ptr<QVTextLine>>& lines, const typeset::AttributedString& text,
                             const QVTextContainer& container) const = 0;
};

// Puts row r's baseline at r·h + 0.9·h below the top inset (in vertical form
// left of the right inset).
class QVTextLinePositionSimpleModifier : public QVTextLinePositionModifier {
public:
    double fixedLineHeight() const;
    void setFixedLineHeight(double height);

    std::shared_ptr<QVTextLinePositionModifier> copyModifier() const override;
    void modifyLines(std::vector<std::shared_ptr<QVTextLine>>& lines, const typeset::AttributedString& text,
                     const QVTextContainer& container) const override;

private:
    mutable std::mutex lock_;
    double fixedLineHeight_ = 0;
};

// The region and rules of a layout. Every property is read and written under
// the container's own lock, so containers may be built on any thread. The
// copy a layout keeps is read-only: its setters log and change nothing.
class QVTextContainer : public base::Object, public base::Coding {
    QV_CLASS(QVTextContainer, base::Object)
public:
    static constexpr double kMaxSize = 1048576;  // 2^20 points a side

    QVTextContainer() = default;
    static std::shared_ptr<QVTextContainer> containerWithSize(gfx::Size size);
    static std::shared_ptr<QVTextContainer> containerWithSize(gfx::Size size, gfx::EdgeInsets insets);
    // Null for no path.
    static std::shared_ptr<QVTextContainer> containerWithPath(const std::optional<gfx::Path>& path);

    gfx::Size size() const;
    gfx::EdgeInsets insets() const;
    std::optional<gfx::Path> path() const;
    std::vector<gfx::Path> exclusionPaths() const;
    bool isPathFillEvenOdd() const;
    double pathLineWidth() const;
    bool isVerticalForm() const;
    std::uint64_t maximumNumberOfRows() const;
    QVTextTruncationType truncationType() const;
    std::shared_ptr<const typeset::AttributedString> truncationToken() const;
    std::shared_ptr<const QVTextLinePositionModifier> linePositionModifier() const;

    // Each returns false (and logs) on a read-only container, and for a NaN
    // size or inset, which is refused (archives go through these too).
    bool setSize(gfx::Size size);            // ignored while a path is set; capped at 2^20
    bool setInsets(gfx::EdgeInsets insets);  // ignored while a path is set; within [0, 2^20]
    bool setPath(const std::optional<gfx::Path>& path);  // size and insets follow the path's bounds
    bool setExclusionPaths(std::vector<gfx::Path> paths);
    bool setPathFillEvenOdd(bool evenOdd);
    bool setPathLineWidth(double width);
    bool setVerticalForm(bool vertical);
    bool setMaximumNumberOfRows(std::uint64_t rows);
    bool setTruncationType(QVTextTruncationType type);
    bool setTruncationToken(const std::shared_ptr<const typeset::AttributedString>& token);
    bool setLinePositionModifier(const std::shared_ptr<const QVTextLinePositionModifier>& modifier);

    // A writable snapshot taken under the lock.
    std::shared_ptr<QVTextContainer> copyContainer() const;
    base::ObjectPtr copy() const override { return copyContainer(); }
    // The layout's own copy: read-only from the start.
    std::shared_ptr<QVTextContainer> readOnlyCopy() const;
    bool isReadOnly() const { return readonly_; }

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    bool initWithCoder(base::KeyedUnarchiver& coder) override;

private:
    bool refuseChange() const;

    bool readonly_ = false;
    mutable std::mutex lock_;
    gfx::Size size_;
    gfx::EdgeInsets insets_;
    std::optional<gfx::Path> path_;
    std::vector<gfx::Path> exclusionPaths_;
    bool pathFillEvenOdd_ = true;
    double pathLineWidth_ = 0;
    bool verticalForm_ = false;
    std::uint64_t maximumNumberOfRows_ = 0;
    QVTextTruncationType truncationType_ = QVTextTruncationTypeNone;
    std::shared_ptr<const typeset::AttributedString> truncationToken_;
    std::shared_ptr<const QVTextLinePositionModifier> linePositionModifier_;
};
