#pragma once

// The press-and-hold sponsor button over every post toolbar's sponsor
// button: a short tap gives one lollipop with a small pop, a hold plays a
// full-screen counting animation whose frame decides the number (up to 100),
// taken when the finger lifts. It sends nothing: the chosen number goes to
// `didChoice`, and the screen owning the post sends the sponsorship (the
// server checks the number and the balance). A count the viewer cannot pay
// for brings the recharge alert; a hold that counts past the balance stops
// with a HUD and reports nothing. The first touch after installing shows a
// tip instead. Main thread; timers reach the control weakly.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/View.h"

namespace base {
class Timer;
}
namespace ui {
class ImageView;
}
class QVAnimatedImageView;

class QVLollipopSendControl : public ui::View {
public:
    static constexpr std::string_view kTipShownKey = "QVSharedShowedLollipopTipKey";
    static constexpr std::uint64_t kMaxCount = 100;
    static constexpr std::int64_t kCoinsPerLollipop = 100;
    static constexpr int kFrameCount = 60;
    static constexpr double kFrameSeconds = 0.08;
    static constexpr double kShortSeconds = 0.3;
    static constexpr double kLongSeconds = 5.1;

    using ChoiceBlock = std::function<void(std::uint64_t count, bool isBreak)>;

    static std::shared_ptr<QVLollipopSendControl> create(const gfx::Rect& frame = {});
    explicit QVLollipopSendControl(const gfx::Rect& frame = {});
    ~QVLollipopSendControl() override;

    const ChoiceBlock& didChoice() const { return didChoice_; }
    void setDidChoice(ChoiceBlock block) { didChoice_ = std::move(block); }

    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

    static bool isLogin();
    static std::int64_t currentUserCoins();
    // What the viewer's coins pay for, never below 0.
    static std::uint64_t maxAllowCount();
    // The count a frame of the counting animation stands for.
    static std::uint64_t getCountFromFrameIndex(std::uint64_t index);

    // The process-wide views on the app window (tests and scripts look at them).
    static std::shared_ptr<QVAnimatedImageView> countingView();
    static std::shared_ptr<ui::ImageView> popView();
    static std::shared_ptr<ui::ImageView> tipView();
    // Tests: forget the per-process tip decision and the views.
    static void resetForTesting();

private:
    void goLogin() {}
    void showHUD(const std::string& text);
    void showRechargeAlert();
    void showTip();
    void didChoice(std::uint64_t count, bool isBreak);
    void playSingleAnimation();
    void playFrameAnimation();
    void frameChanged(std::uint64_t index);
    std::uint64_t stopFrameAnimationAndGetCount();
    void startTimer();
    void endTimer();
    void shortTimerTicked(base::Timer&);
    void longTimerTicked(base::Timer&);
    std::shared_ptr<QVLollipopSendControl> sharedControl();

    ChoiceBlock didChoice_;
    std::shared_ptr<base::Timer> shortTimer_;
    std::shared_ptr<base::Timer> longTimer_;
    bool touching_ = false;
};
