#pragma once

// One item of a portrait gift page: a round `border` (the item's circle and
// selection ring, and an anchor's face), the item's `icon`, a corner tag and
// a name or price below. It shows the last item given to setData; the ring
// follows the item's mark (`isSelect`) as it was then. Main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"
#include "platform/ui/CollectionView.h"

namespace ui {
class ImageView;
class Label;
}
class QVWebImageView;

class PresentCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PresentCell";
    static constexpr double kIconSide = 45;
    static constexpr double kTagWidth = 70;
    static constexpr double kTagHeight = 33;

    explicit PresentCell(const gfx::Rect& frame = {0, 0, 67, 89});

    void setUpFrame(const gfx::Rect& frame);
    const base::ObjectPtr& data() const { return data_; }
    void setData(const base::ObjectPtr& item);

    bool isLiveHouse() const { return isLiveHouse_; }
    void setIsLiveHouse(bool liveHouse) { isLiveHouse_ = liveHouse; }
    // The page kind (0 gifts, 1 packet items, 2 anchors).
    std::int64_t type() const { return type_; }
    void setType(std::int64_t type) { type_ = type; }
    bool isPackPresent() const { return isPackPresent_; }
    void setIsPackPresent(bool pack) { isPackPresent_ = pack; }
    std::uint64_t packCount() const { return packCount_; }
    void setPackCount(std::uint64_t count) { packCount_ = count; }
    bool isLuckPresent() const { return isLuckPresent_; }
    const std::string& iconURL() const { return iconURL_; }

    const std::shared_ptr<QVWebImageView>& border() const { return border_; }
    const std::shared_ptr<QVWebImageView>& icon() const { return icon_; }
    const std::shared_ptr<ui::ImageView>& tagPresent() const { return tagPresent_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

    void layoutSubviews() override;
    std::string dumpClassName() const override { return "PresentCell"; }

private:
    void setRing(bool selected);
    void showIcon(const std::string& url);

    base::ObjectPtr data_;
    bool isLiveHouse_ = false;
    std::int64_t type_ = 0;
    bool isPackPresent_ = false;
    std::uint64_t packCount_ = 0;
    bool isLuckPresent_ = false;
    std::string iconURL_;
    std::shared_ptr<QVWebImageView> border_;
    std::shared_ptr<QVWebImageView> icon_;
    std::shared_ptr<ui::ImageView> tagPresent_;
    std::shared_ptr<ui::Label> label_;
};
