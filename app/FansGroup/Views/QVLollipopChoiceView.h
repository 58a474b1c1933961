#pragma once

// The small panel of three fixed sponsor choices (1, 10 and 100 lollipops)
// with the price per lollipop, shown by the post detail in a pop-over. It
// sends nothing: the chosen number goes to `didChoice`. Main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Label;
}

class QVLollipopChoiceView : public ui::View {
public:
    static constexpr double kWidth = 245;
    static constexpr double kHeight = 113;

    static std::shared_ptr<QVLollipopChoiceView> create();
    QVLollipopChoiceView();

    std::uint64_t price() const { return price_; }
    // Shows "赞助播客会收到答谢哦，%d星币/个" with the price.
    void setPrice(std::uint64_t price);

    const std::function<void(std::uint64_t count)>& didChoice() const { return didChoice_; }
    void setDidChoice(std::function<void(std::uint64_t count)> block) { didChoice_ = std::move(block); }

    const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }

private:
    void build();
    void addTile(std::uint64_t count, double left, const char* caption);

    std::uint64_t price_ = 0;
    std::function<void(std::uint64_t count)> didChoice_;
    std::shared_ptr<ui::Label> hintLabel_;
    bool built_ = false;
};
