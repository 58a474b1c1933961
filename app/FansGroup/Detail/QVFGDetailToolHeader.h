#pragma once

// The 38-point tab bar above a post's lists on its detail page: likes,
// comments and sponsors, each titled with its count, a caret under the chosen
// tab and hairlines above and below. A tap on a tab moves the caret and tells
// the page through `tapBlock`, also when the tab was already chosen (the page
// then only closes its input). Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
} // namespace ui

class QVFGDetailToolHeader : public ui::View {
public:
    // Tab codes.
    static constexpr std::uint64_t kTabLikes = 0;
    static constexpr std::uint64_t kTabComments = 1;
    static constexpr std::uint64_t kTabRewards = 2;
    static constexpr double kHeight = 38;

    using TapBlock = std::function<void(std::uint64_t tab)>;

    // As wide as the screen and 38 high whatever the frame asks; the
    // comments tab chosen.
    static std::shared_ptr<QVFGDetailToolHeader> create(const gfx::Rect& frame = {});
    explicit QVFGDetailToolHeader(const gfx::Rect& frame = {});
    ~QVFGDetailToolHeader() override;

    // A caret open at the bottom (14 x 7.5) and the separator's faded
    // one-pixel line (38 high); drawn once for every header.
    static std::shared_ptr<gfx::Image> arrowImage();
    static std::shared_ptr<gfx::Image> vLineImage();

    std::uint64_t currentType() const { return currentType_; }
    // Nothing when `type` is already chosen; the caret moves (0.2 s when
    // animated) and the chosen title darkens. The block is not called.
    void setCurrentType(std::uint64_t type, bool animated);
    void setCurrentType(std::uint64_t type) { setCurrentType(type, false); }

    // The header always keeps its three tabs: NO lays it out again and puts
    // the caret back under the current tab.
    bool allowReward() const { return allowReward_; }
    void setAllowReward(bool allowReward);

    std::uint64_t likeCount() const { return likeCount_; }
    std::uint64_t commentCount() const { return commentCount_; }
    std::uint64_t rewardCount() const { return rewardCount_; }
    // "喜欢 %d" and the like, or the tab's name alone at 0.
    void setLikeCount(std::uint64_t count);
    void setCommentCount(std::uint64_t count);
    void setRewardCount(std::uint64_t count);

    // Places the tabs and lines for the header's width.
    void reLayout();

    const TapBlock& tapBlock() const { return tapBlock_; }
    void setTapBlock(TapBlock block) { tapBlock_ = std::move(block); }

    const std::shared_ptr<ui::View>& backView() const { return backView_; }
    const std::shared_ptr<ui::Button>& likeButton() const { return buttons_[kTabLikes]; }
    const std::shared_ptr<ui::Button>& commentButton() const { return buttons_[kTabComments]; }
    const std::shared_ptr<ui::Button>& rewardButton() const { return buttons_[kTabRewards]; }
    // In tab-code order.
    const std::array<std::shared_ptr<ui::Button>, 3>& buttons() const { return buttons_; }
    const std::shared_ptr<ui::ImageView>& vLine0() const { return vLine0_; }
    const std::shared_ptr<ui::ImageView>& vLine1() const { return vLine1_; }
    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }
    const std::shared_ptr<ui::ImageView>& arrow() const { return arrow_; }
    // The white strip that hides the bottom hairline inside the caret.
    const std::shared_ptr<ui::View>& maskLayer() const { return maskLayer_; }

private:
    void buildViews();
    void tapped(std::uint64_t tab);
    void placeCaret(std::uint64_t type, bool animated);
    void setCount(std::uint64_t tab, std::uint64_t count);

    std::uint64_t currentType_ = kTabComments;
    bool allowReward_ = true;
    std::uint64_t likeCount_ = 0;
    std::uint64_t commentCount_ = 0;
    std::uint64_t rewardCount_ = 0;
    TapBlock tapBlock_;
    std::shared_ptr<ui::View> backView_;
    std::array<std::shared_ptr<ui::Button>, 3> buttons_;
    std::shared_ptr<ui::ImageView> vLine0_;
    std::shared_ptr<ui::ImageView> vLine1_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> bottomLine_;
    std::shared_ptr<ui::ImageView> arrow_;
    std::shared_ptr<ui::View> maskLayer_;
};
