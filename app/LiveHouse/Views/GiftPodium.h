#pragma once

// The three coloured steps of a gift ranking, first place in the middle and
// highest, each with a ringed avatar, a place medal, the name and the coin
// total. Both the information page's podium and the ranking board stand on
// it; each keeps its own. Main thread.

#include <array>
#include <memory>

#include <functional>

#include "platform/gfx/Rect.h"

class LivingRankUserObject;
class QVWebImageView;
namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

class GiftPodium {
public:
    static constexpr int kPlaces = 3;
    static constexpr double kColumnHeight = 120;
    static constexpr double kColumnTop = 27;

    // Builds the columns inside the content view; each column's tap goes to `onTap` with its place.
    void build(ui::View& content, std::function<void(ui::View& column, int place, gfx::Point location)> onTap);
    // One place from an entry, or the placeholders.
    void setUser(const std::shared_ptr<LivingRankUserObject>& user, int place);
    // Whether a point of a column lies inside that place's avatar frame.
    bool insideAvatarFrame(int place, gfx::Point locationInFrame) const;

    const std::array<std::shared_ptr<ui::View>, kPlaces>& columns() const { return columns_; }
    const std::array<std::shared_ptr<ui::ImageView>, kPlaces>& avatarFrames() const { return frames_; }
    const std::array<std::shared_ptr<QVWebImageView>, kPlaces>& avatars() const { return avatars_; }
    const std::array<std::shared_ptr<ui::Label>, kPlaces>& nameLabels() const { return names_; }
    const std::array<std::shared_ptr<ui::Label>, kPlaces>& coinLabels() const { return coins_; }
    const std::array<std::shared_ptr<ui::ImageView>, kPlaces>& coinIcons() const { return coinIcons_; }
    const std::array<std::shared_ptr<ui::Label>, kPlaces>& placeLabels() const { return places_; }

private:
    std::array<std::shared_ptr<ui::View>, kPlaces> columns_;
    std::array<std::shared_ptr<ui::ImageView>, kPlaces> frames_;
    std::array<std::shared_ptr<QVWebImageView>, kPlaces> avatars_;
    std::array<std::shared_ptr<ui::Label>, kPlaces> names_;
    std::array<std::shared_ptr<ui::Label>, kPlaces> coins_;
    std::array<std::shared_ptr<ui::ImageView>, kPlaces> coinIcons_;
    std::array<std::shared_ptr<ui::Label>, kPlaces> places_;
};
