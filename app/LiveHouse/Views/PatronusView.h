#pragma once

// One seat of the information page's guardian row, 53 × 70: the round avatar,
// the year badge of a super guardian, the name under it. Type 0 is a
// guardian's seat, 1 the empty seat that invites to join. Main thread.

#include <cstdint>
#include <memory>

#include "platform/ui/Button.h"

class QVWebImageView;
namespace ui {
class ImageView;
class Label;
} // namespace ui

class PatronusView : public ui::Button {
public:
    static constexpr double kSide = 53;
    static constexpr double kHeight = 70;

    static std::shared_ptr<PatronusView> create();
    PatronusView();

private:
    void build();

public:

    // The gap between seats: (W − 40 − 212) / 3.
    static double gap();

    const std::shared_ptr<QVWebImageView>& avataView() const { return avataView_; }
    const std::shared_ptr<ui::ImageView>& levelView() const { return levelView_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    std::int32_t type() const { return type_; }
    void setType(std::int32_t type) { type_ = type; }
    std::string dumpClassName() const override { return "PatronusView"; }

private:
    std::shared_ptr<QVWebImageView> avataView_;
    std::shared_ptr<ui::ImageView> levelView_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::int32_t type_ = 0;
};
