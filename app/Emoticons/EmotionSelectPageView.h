#pragma once

// One table of the emoticon keyboard, paged 7 × 4 to a screen, ordered by
// image name without regard to case, with the delete key in the cell right
// after the last emoticon (wrapping to the next row or screen, so it is always
// on a screen).

#include <cstdint>
#include <memory>
#include <vector>

#include "app/Emoticons/EmoticonTables.h"
#include "platform/ui/ScrollView.h"

class EmotionCell;
class EmotionCellDelegate;

class EmotionSelectPageView : public ui::ScrollView {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 4;

    static std::shared_ptr<EmotionSelectPageView> create(const gfx::Rect& frame,
                                                         std::shared_ptr<const std::vector<EmoticonEntry>> emotions);
    EmotionSelectPageView(const gfx::Rect& frame, std::shared_ptr<const std::vector<EmoticonEntry>> emotions);

    // The table's entries in keyboard order.
    const std::vector<EmoticonEntry>& emotions() const { return emotions_; }
    void setEmotionCellDelegate(std::weak_ptr<EmotionCellDelegate> delegate) { delegate_ = std::move(delegate); }
    // Fills the page with new cells (earlier ones go); the number of screens used.
    std::int32_t layoutEmotions();
    const std::vector<std::shared_ptr<EmotionCell>>& cells() const { return cells_; }

private:
    std::vector<EmoticonEntry> emotions_;
    std::weak_ptr<EmotionCellDelegate> delegate_;
    std::vector<std::shared_ptr<EmotionCell>> cells_;
};
