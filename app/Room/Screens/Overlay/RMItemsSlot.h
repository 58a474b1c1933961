#pragma once

// A named place of the overlay that a later feature fills with its view (the
// chat area, the gift panel, the star button, the like layer, the drop
// pop-up, the red-packet button). Empty, it shows nothing and takes no
// touch; filled, its content fills it and takes touches as it likes.
// Main thread.

#include <memory>
#include <string>

#include "platform/ui/View.h"

class RMItemsSlot : public ui::View {
public:
    static std::shared_ptr<RMItemsSlot> create(std::string name, const gfx::Rect& frame = {});
    RMItemsSlot(std::string name, const gfx::Rect& frame);

    // The class that fills the slot, as the issue of its feature names it.
    const std::string& name() const { return name_; }
    const std::shared_ptr<ui::View>& content() const { return content_; }
    // Null empties the slot again.
    void setContent(std::shared_ptr<ui::View> content);
    bool isEmpty() const { return content_ == nullptr; }

    std::shared_ptr<ui::View> hitTest(gfx::Point point, const ui::Event* event = nullptr) override;
    void layoutSubviews() override;
    std::string dumpClassName() const override { return "RMItemsSlot"; }

private:
    std::string name_;
    std::shared_ptr<ui::View> content_;
};
