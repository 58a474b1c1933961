#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

// The column of up to four stars at the combo badge's right edge, top down:
// `level` stars show (all four from 4 on).
class QVRMComboStarView : public ui::View {
public:
    static std::shared_ptr<QVRMComboStarView> create(const gfx::Rect& frame = {});
    explicit QVRMComboStarView(const gfx::Rect& frame = {});

    std::uint64_t level() const { return level_; }
    void setLevel(std::uint64_t level);
    // The star layers, held weakly (the view holds them).
    std::shared_ptr<ui::View> starLayer(std::size_t index) const;

    void layoutSubviews() override;

private:
    void build();
    std::shared_ptr<ui::View> _starLayer() const;

    std::array<std::weak_ptr<ui::View>, 4> starLayers_;
    std::uint64_t level_ = 0;
};
