#pragma once
// A dashed line: the skin image "dash_line" tiled over the whole view.

#include <memory>

#include "platform/ui/View.h"

class DashLineView : public ui::View {
public:
    static std::shared_ptr<DashLineView> create(const gfx::Rect& frame = {});
    explicit DashLineView(const gfx::Rect& frame = {});

    const std::shared_ptr<gfx::Image>& dashImage() const { return dashImage_; }
    void setDashImage(std::shared_ptr<gfx::Image> image);

    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<gfx::Image> dashImage_;
};
