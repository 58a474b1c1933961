#pragma once

// A 32-point bar of two buttons drawn in the same red: "进入Ta的频道" (outline,
// solid when pressed) and "送礼" (solid, outline when pressed). Its owner
// attaches the actions. Main thread.

#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
}

class LiveHouseActionView : public ui::View {
public:
    static constexpr double kHeight = 32;
    static std::shared_ptr<LiveHouseActionView> create();
    LiveHouseActionView();

    const std::shared_ptr<ui::Button>& entryBtn() const { return entryBtn_; }
    const std::shared_ptr<ui::Button>& giftBtn() const { return giftBtn_; }
    // A face: the rounded frame (filled when solid), the icon and the title centred as one.
    static std::shared_ptr<gfx::Image> imgForIcon(const std::string& icon, const std::string& title, gfx::Size size,
                                                  bool isSolid);
    std::string dumpClassName() const override { return "LiveHouseActionView"; }

private:
    void build();
    std::shared_ptr<ui::View> rootView_;
    std::shared_ptr<ui::Button> entryBtn_;
    std::shared_ptr<ui::Button> giftBtn_;
};
