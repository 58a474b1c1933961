#pragma once

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

// The empty-list panel: a coffee cup over a centred text.
class QVEmptyView : public ui::View {
public:
    static std::shared_ptr<QVEmptyView> create(const gfx::Rect& frame = {});
    explicit QVEmptyView(const gfx::Rect& frame = {});

    const std::string& emptyTitle() const { return emptyTitle_; }
    void setEmptyTitle(std::string title);

    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

    void layoutSubviews() override;

private:
    // Creates whatever of the container, picture and title is missing.
    void initializer();

    std::string emptyTitle_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> titleLabel_;
};
