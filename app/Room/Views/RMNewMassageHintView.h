#pragma once

// The yellow pill that counts the chat lines that came while the list was
// read further up ("3新消息", "99+新消息"); a touch that ends on it hides it
// and runs onClick. Main thread.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
}

class RMNewMassageHintView : public ui::View {
public:
    static std::shared_ptr<RMNewMassageHintView> create(const gfx::Rect& frame);
    explicit RMNewMassageHintView(const gfx::Rect& frame);

    const std::shared_ptr<gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<gfx::Image> image);
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    std::function<void()> onClick;

    const std::shared_ptr<ui::ImageView>& imageV() const { return imageV_; }
    const std::shared_ptr<ui::Label>& showNewMessageCountLabel() const { return showNewMessageCountLabel_; }
    const std::shared_ptr<ui::Label>& unitLabel() const { return unitLabel_; }

    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    std::string dumpClassName() const override { return "RMNewMassageHintView"; }

private:
    void build();

    std::shared_ptr<ui::ImageView> imageV_;
    std::shared_ptr<ui::Label> showNewMessageCountLabel_;
    std::shared_ptr<ui::Label> unitLabel_;
    std::shared_ptr<gfx::Image> image_;
    std::string title_;
};
