#pragma once

#include <memory>
#include <optional>

#include "platform/gfx/Color.h"

class QVTextDebugOption;

// Views that show debug marks are told of every new shared option.
class QVTextDebugTarget {
public:
    virtual ~QVTextDebugTarget() = default;
    // Called with the option lock held: must not call the class operations.
    virtual void setDebugOption(const std::shared_ptr<const QVTextDebugOption>& option) = 0;
};

// Colours of the debug marks drawn over laid-out text; an absent colour
// draws nothing.
class QVTextDebugOption {
public:
    using Color = std::optional<gfx::Color>;

    Color baselineColor;
    Color CTFrameBorderColor;
    Color CTFrameFillColor;
    Color CTLineBorderColor;
    Color CTLineFillColor;
    Color CTLineNumberColor;
    Color CTRunBorderColor;
    Color CTRunFillColor;
    Color CTRunNumberColor;
    Color CGGlyphBorderColor;
    Color CGGlyphFillColor;

    // Whether any colour shows (alpha above 0).
    bool needDrawDebug() const;
    void clear();
    std::shared_ptr<QVTextDebugOption> copy() const { return std::make_shared<QVTextDebugOption>(*this); }

    // The process-wide option and its targets. Targets are held weakly, so a
    // target that goes away without removing itself is simply skipped.
    static std::shared_ptr<const QVTextDebugOption> sharedDebugOption();
    // Stores a copy (null stores null) and hands it to every live target.
    static void setSharedDebugOption(const std::shared_ptr<const QVTextDebugOption>& option);
    static void addDebugTarget(const std::shared_ptr<QVTextDebugTarget>& target);
    static void removeDebugTarget(const QVTextDebugTarget* target);
};
