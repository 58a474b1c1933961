#pragma once

// The user card's medal row: one image per medal, centred, wrapping onto
// further lines 16 points apart when they do not fit. A web medal whose
// picture has another shape takes the picture's shape, and the row lays out
// again. Active-level medals in a room show the medal manager's badge.
// Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

class QVUCMedal;
class QVWebImageView;

class _QVMedalView : public ui::View {
public:
    static constexpr double kMedalGap = 4;
    static constexpr double kLinePitch = 16;

    static std::shared_ptr<_QVMedalView> create(const gfx::Rect& frame);
    explicit _QVMedalView(const gfx::Rect& frame);

    const std::vector<std::shared_ptr<QVUCMedal>>& medals() const { return medals_; }
    // Rebuilds the images only for a list that differs from the one held.
    void setMedals(std::vector<std::shared_ptr<QVUCMedal>> medals);
    const std::optional<std::string>& roomID() const { return roomID_; }
    void setRoomID(std::optional<std::string> roomID) { roomID_ = std::move(roomID); }
    const std::optional<std::string>& activeText() const { return activeText_; }
    void setActiveText(std::optional<std::string> text) { activeText_ = std::move(text); }
    bool isEmpty() const { return medals_.empty(); }

    // The given width; 16 per line less 2.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void reload();
    int lineCount() const { return lineCount_; }
    const std::vector<std::shared_ptr<QVWebImageView>>& imageViews() const { return imageViews_; }

private:
    void update(const std::vector<std::shared_ptr<QVUCMedal>>& medals);
    void layout();
    double totalWidth() const;
    double subWidthWithLocation(std::size_t index) const;
    static void relayoutViews(const std::vector<std::shared_ptr<QVWebImageView>>& line, double maxWidth);

    std::vector<std::shared_ptr<QVUCMedal>> medals_;
    std::optional<std::string> roomID_;
    std::optional<std::string> activeText_;
    std::vector<std::shared_ptr<QVWebImageView>> imageViews_;
    int lineCount_ = 1;
    int pendingLoads_ = 0;
    bool sizeChanged_ = false;
};
