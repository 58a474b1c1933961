#pragma once

// One key of the emoticon keyboard: its image centred at 33 × 33; a tap types
// its code, or deletes for the delete key.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}
class EmotionCellDelegate;

class EmotionCell : public ui::View {
public:
    static constexpr double kIconSide = 33;

    static std::shared_ptr<EmotionCell> create(const gfx::Rect& frame = {});
    explicit EmotionCell(const gfx::Rect& frame = {});

    const std::string& emotionString() const { return emotionString_; }
    void setEmotionString(std::string code) { emotionString_ = std::move(code); }
    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }
    std::int64_t iconSize() const { return iconSize_; }
    void setIconSize(std::int64_t size) { iconSize_ = size; }
    void setEmotionCellDelegate(std::weak_ptr<EmotionCellDelegate> delegate) { delegate_ = std::move(delegate); }

    void layoutSubviews() override;
    // What a tap does.
    void handleTap();

private:
    void build();

    std::string emotionString_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> label_;
    std::int64_t iconSize_ = 0;
    std::weak_ptr<EmotionCellDelegate> delegate_;
};
