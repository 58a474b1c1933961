#pragma once
// The first-run guide's player: a full-screen video that plays once and holds
// its last frame, with a start button that slides up after a fifth of the
// video's length and ends the launch screen when tapped.

#include <functional>
#include <memory>

#include "platform/ui/ContentMode.h"
#include "platform/ui/View.h"

class QVFlvPlayer;
namespace ui {
class Button;
}

class QVLPlayerView : public ui::View {
public:
    using ClickedStartBlock = std::function<void(QVLPlayerView& view)>;

    static constexpr double kStartButtonWidth = 124;
    static constexpr double kStartButtonHeight = 40;
    static constexpr double kStartButtonBottomGap = 50;
    static constexpr double kRevealFraction = 0.2;
    static constexpr double kRevealDrop = 200;

    static std::shared_ptr<QVLPlayerView> create(const gfx::Rect& frame);
    explicit QVLPlayerView(const gfx::Rect& frame);  // use create()
    ~QVLPlayerView() override;

    const std::shared_ptr<QVFlvPlayer>& player() const { return player_; }
    // Shows the player's video; the start button comes after a fifth of its length.
    void setPlayer(std::shared_ptr<QVFlvPlayer> player);
    void setVideoFillMode(ui::ContentMode mode);
    std::shared_ptr<ui::Button> startButton() const { return startButton_.lock(); }
    const ClickedStartBlock& clickedStartBlock() const { return clickedStartBlock_; }
    void setClickedStartBlock(ClickedStartBlock block) { clickedStartBlock_ = std::move(block); }

    void layoutSubviews() override;
    // Plays while in a superview, pauses when taken out.
    void didMoveToSuperview() override;

private:
    void setUp();
    void revealStartButton();
    void startAction();

    std::shared_ptr<QVFlvPlayer> player_;
    std::weak_ptr<ui::Button> startButton_;
    ClickedStartBlock clickedStartBlock_;
    ui::ContentMode fillMode_ = ui::ContentMode::ScaleAspectFit;
};
