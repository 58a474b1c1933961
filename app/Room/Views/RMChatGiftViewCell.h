#pragma once

// One row of the single-anchor room's gift strip: the sender's avatar in a
// round button, the sender's name over the gift's name and a count that
// counts up to the total in 0.4 s ("X%d"), the gift's picture at the end of a
// dark rounded bar and, while a combo runs, the combo badge, which pops in on
// its first showing and rolls to each new number. A tap on the avatar or the
// name runs didTapUser with the sender's id. Main thread; the counting timer
// reaches the row through a weak link.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace base {
class Timer;
}
namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
class Label;
}
namespace webimage {
class ImageLoad;
}
class QVLabel;
class QVRMComboView;
class QVWebImageView;
class RMChatGiftLayout;

class RMChatGiftViewCell : public ui::View {
public:
    static constexpr double kDefaultHeight = 40;
    static constexpr double kExistTime = 3.3;
    static constexpr double kCountSeconds = 0.4;

    static std::shared_ptr<RMChatGiftViewCell> create(const gfx::Rect& frame = {});
    explicit RMChatGiftViewCell(const gfx::Rect& frame);
    ~RMChatGiftViewCell() override;

    std::function<void(const std::string& userId)> didTapUser;
    const std::shared_ptr<RMChatGiftLayout>& layout() const { return layout_; }
    void setLayout(std::shared_ptr<RMChatGiftLayout> layout);
    void setCount(std::uint64_t count);
    void tick();
    void didTapAvatar();
    std::shared_ptr<gfx::Image> saveImage();

    double firstDisplayTime = 0;
    double maxExistTime = 0;
    std::uint64_t row = 0;

    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<QVLabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<QVLabel>& giftLabel() const { return giftLabel_; }
    const std::shared_ptr<ui::Label>& countLabel() const { return countLabel_; }
    const std::shared_ptr<ui::Button>& avatarBtn() const { return avatarBtn_; }
    const std::shared_ptr<QVWebImageView>& giftImageView() const { return giftImageView_; }
    const std::shared_ptr<QVRMComboView>& comboView() const { return comboView_; }
    const std::shared_ptr<ui::ImageView>& cutComboView() const { return cutComboView_; }
    const std::shared_ptr<base::Timer>& countTimer() const { return countTimer_; }

    std::string dumpClassName() const override { return "RMChatGiftViewCell"; }

private:
    void build();
    void showBadge();
    void didTapName(std::size_t location);

    std::shared_ptr<RMChatGiftLayout> layout_;
    std::shared_ptr<ui::View> backView_;
    std::shared_ptr<QVLabel> nameLabel_;
    std::shared_ptr<QVLabel> giftLabel_;
    std::shared_ptr<ui::Label> countLabel_;
    std::shared_ptr<ui::Button> avatarBtn_;
    std::shared_ptr<QVWebImageView> giftImageView_;
    std::shared_ptr<base::Timer> countTimer_;
    double timerStartTime_ = 0;
    std::shared_ptr<QVRMComboView> comboView_;
    std::shared_ptr<ui::ImageView> cutComboView_;
    std::shared_ptr<webimage::ImageLoad> avatarLoad_;
};
