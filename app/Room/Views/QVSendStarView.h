#pragma once

// The 1, 10 and 50 free-star buttons of the live house. Type 0 is a white
// column of the three that slides up above the chat tab's input bar; any other
// type leaves the view empty and flies its buttons out of a source control
// into its parent. A tap checks the network and hands the count to the
// delegate, which sends; after 10 or 50 went out a star flies up with a +10 or
// +50 mark beside it, and 3.1 s after the last send (once no animation runs)
// every star and mark is gone. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class ImageView;
class ProgressHUD;
}

class QVSendStarViewDelegate {
public:
    virtual ~QVSendStarViewDelegate() = default;
    virtual void requestToSendStarWithCount(std::int64_t count, std::function<void()> suc,
                                            std::function<void()> fail) = 0;
};

class QVSendStarView : public ui::View {
public:
    static constexpr double kSlideSeconds = 0.25;
    static constexpr double kBarHeight = 48;
    static constexpr float kCleanUpSeconds = 3.1f;
    static constexpr double kButtonSide = 32;
    static constexpr const char* kNoNetworkText = "网络连接失败";

    static std::shared_ptr<QVSendStarView> initWithFrame(const gfx::Rect& frame, std::int64_t type,
                                                         const std::shared_ptr<ui::View>& parentView,
                                                         const std::shared_ptr<ui::View>& fromView);
    QVSendStarView(const gfx::Rect& frame, std::int64_t type);
    ~QVSendStarView() override;

    void initBtns();
    void showSendStarView();
    void hideSendStarView();
    void updateBtnsState(std::int64_t count);
    void performAnimation(std::int64_t count);
    void animation_1();
    void animation_2();
    void animationDidStop(bool finished);
    void handleTimer();
    void clearCache();
    void popupMessage(const std::string& text, bool forPresentStyle);
    void popupMessage(const std::string& text, double offsetY);
    void dismissHUD();
    // The nearest ancestor (from the superview up) that is a T.
    template <class T>
    std::shared_ptr<T> getneedSuperView() const {
        for (auto view = superview(); view; view = view->superview())
            if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
        return nullptr;
    }

    const std::shared_ptr<ui::Button>& b_one() const { return b_one_; }
    const std::shared_ptr<ui::Button>& b_ten() const { return b_ten_; }
    const std::shared_ptr<ui::Button>& b_fifty() const { return b_fifty_; }
    std::shared_ptr<QVSendStarViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVSendStarViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ui::View> parentView() const { return parentView_.lock(); }
    std::shared_ptr<ui::View> fromView() const { return fromView_.lock(); }
    bool isShow() const { return isShow_; }
    std::int64_t type() const { return type_; }
    std::int64_t starsCount() const { return starsCount_; }
    void setStarsCount(std::int64_t count) { starsCount_ = count; }
    std::function<void()> hideBlock;
    std::function<void()> showBlock;
    const std::shared_ptr<ui::ProgressHUD>& hud() const { return hud_; }
    bool isAnimating() const { return isAnimating_; }
    const std::shared_ptr<ui::ImageView>& star() const { return star_; }
    const std::shared_ptr<ui::ImageView>& addition() const { return addition_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& cacheStars() const { return cache_star_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& cacheAdditions() const { return cathe_addition_; }

    std::string dumpClassName() const override { return "QVSendStarView"; }

private:
    void layoutByType();
    void tapButton(std::int64_t count);
    // Where the points of the send animation live, and the three of a stage.
    std::shared_ptr<ui::View> animationContainer() const;
    std::vector<gfx::Point> animationPoints(int stage) const;
    std::shared_ptr<QVSendStarView> sharedStarView();

    std::shared_ptr<ui::Button> b_one_;
    std::shared_ptr<ui::Button> b_ten_;
    std::shared_ptr<ui::Button> b_fifty_;
    std::weak_ptr<QVSendStarViewDelegate> delegate_;
    std::weak_ptr<ui::View> parentView_;
    std::weak_ptr<ui::View> fromView_;
    bool isShow_ = false;
    std::int64_t type_ = 0;
    std::int64_t starsCount_ = 0;
    std::shared_ptr<ui::ProgressHUD> hud_;
    std::shared_ptr<ui::ImageView> star_;
    std::shared_ptr<ui::ImageView> addition_;
    std::vector<std::shared_ptr<ui::ImageView>> cache_star_;
    std::vector<std::shared_ptr<ui::ImageView>> cathe_addition_;
    bool isAnimating_ = false;
    std::shared_ptr<base::Timer> timmer_;
    std::shared_ptr<base::Timer> stageTimer_;
    std::shared_ptr<base::Timer> dismissTimer_;
    std::int64_t sendCount_ = 0;
};
