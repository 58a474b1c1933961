#pragma once

// One title of the live-house tab bar: the title drawn twice, in grey and in
// yellow, cross-faded by `highlightAlpha`, and a red dot just right of the
// title for unseen news. A tap on the cell calls `tapAction`. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace typeset {
class AttributedString;
}
namespace ui {
class Button;
class Label;
}

class QVRoomTabSegmentCell : public ui::View {
public:
    static constexpr double kFontSize = 14;
    static constexpr double kDotSide = 5;
    static constexpr double kDotCenterY = 9;
    static constexpr double kMaxTitleWidth = 150;

    static std::shared_ptr<QVRoomTabSegmentCell> create(const gfx::Rect& frame);
    explicit QVRoomTabSegmentCell(const gfx::Rect& frame);

    std::uint64_t type() const { return type_; }
    void setType(std::uint64_t type) { type_ = type; }
    const std::string& title() const { return title_; }
    void setTitle(const std::optional<std::string>& title);
    const std::shared_ptr<const typeset::AttributedString>& attributedTitle() const { return attributedTitle_; }
    void setAttributedTitle(const std::shared_ptr<const typeset::AttributedString>& title);
    double highlightAlpha() const { return highlightAlpha_; }
    void setHighlightAlpha(double alpha);
    bool notifyPointVisible() const { return notifyPointVisible_; }
    void setNotifyPointVisible(bool visible);
    double titleWidth() const { return titleWidth_; }
    std::function<void(QVRoomTabSegmentCell&)> tapAction;

    // Hides View::setFrame: the dot follows a new size.
    void setFrame(const gfx::Rect& frame);

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& titleHighlightLabel() const { return titleHighlightLabel_; }
    const std::shared_ptr<ui::View>& notifyPoint() const { return notifyPoint_; }

    std::string dumpClassName() const override { return "QVRoomTabSegmentCell"; }

private:
    void build();
    void updateTitleWidth();
    void updateNotifyPoint();
    void layoutParts();

    std::uint64_t type_ = 0;
    std::string title_;
    std::shared_ptr<const typeset::AttributedString> attributedTitle_;
    double highlightAlpha_ = 0;
    bool notifyPointVisible_ = false;
    double titleWidth_ = 0;
    // The title is drawn by labels (they take attributed text); the button takes the taps.
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> titleHighlightLabel_;
    std::shared_ptr<ui::Button> tapButton_;
    std::shared_ptr<ui::View> notifyPoint_;
};
