#pragma once

// What the anchor picks to thank a sponsor with, shown in a pop-over from the
// sponsorship's "答谢": "谢谢你" (1), "么么哒" (2) or "我爱你" (3), each a
// picture with its text under it. 224 x 92. Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui

class QVThanksChoiceView : public ui::View {
public:
    static constexpr double kWidth = 224;
    static constexpr double kHeight = 92;
    static constexpr std::uint64_t kCodeCount = 3;

    using ChoiceBlock = std::function<void(std::uint64_t code)>;

    struct Choice {
        std::uint64_t code;
        const char* text;
        const char* image;
    };
    static const std::array<Choice, kCodeCount>& choices();

    static std::shared_ptr<QVThanksChoiceView> create();
    QVThanksChoiceView();
    ~QVThanksChoiceView() override;

    const ChoiceBlock& didChoice() const { return didChoice_; }
    void setDidChoice(ChoiceBlock block) { didChoice_ = std::move(block); }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // By code order: the picture buttons and the texts under them.
    const std::array<std::shared_ptr<ui::Button>, kCodeCount>& buttons() const { return buttons_; }
    const std::array<std::shared_ptr<ui::Label>, kCodeCount>& labels() const { return labels_; }

private:
    void buildViews();

    ChoiceBlock didChoice_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::array<std::shared_ptr<ui::Button>, kCodeCount> buttons_;
    std::array<std::shared_ptr<ui::Label>, kCodeCount> labels_;
};
