#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

class QVRMComboLabel;
class QVRMComboStarView;

// The combo badge of a gift row: a large outlined "+N" over a small outlined
// "COMBO", and the star column for the combo level at the right edge.
class QVRMComboView : public ui::View {
public:
    static std::shared_ptr<QVRMComboView> create(const gfx::Rect& frame = {});
    explicit QVRMComboView(const gfx::Rect& frame = {});

    std::uint64_t number() const { return number_; }
    void setNumber(std::uint64_t number);
    // "+N", past 9,999 as "+1.5万".
    static std::string numberText(std::uint64_t number);
    // A count as rooms show it: past 9,999 as "1.5万", past 9999万 as "9999万+".
    static std::string countText(std::uint64_t number);
    // `animated` changes nothing.
    void setNumber(std::uint64_t number, bool animated);
    std::uint64_t level() const;
    void setLevel(std::uint64_t level);
    const std::optional<gfx::Color>& color() const { return color_; }
    void setColor(const std::optional<gfx::Color>& color);
    std::string comboText;

    const std::shared_ptr<QVRMComboLabel>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<QVRMComboLabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<QVRMComboStarView>& starView() const { return starView_; }

    void layoutSubviews() override;
    std::string dumpClassName() const override { return "QVRMComboView"; }

private:
    void build();

    std::shared_ptr<QVRMComboLabel> numberLabel_;
    std::shared_ptr<QVRMComboLabel> textLabel_;
    std::shared_ptr<QVRMComboStarView> starView_;
    std::uint64_t number_ = 0;
    std::optional<gfx::Color> color_;
};
