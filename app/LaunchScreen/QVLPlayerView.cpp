#include "app/LaunchScreen/QVLPlayerView.h"

#include <chrono>

#include "app/Room/Player/QVFlvPlayer.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/DispatchQueue.h"
#include "platform/media/Player.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrameView.h"

std::shared_ptr<QVLPlayerView> QVLPlayerView::create(const gfx::Rect& frame) {
    auto view = std::make_shared<QVLPlayerView>(frame);
    view->setUp();
    return view;
}

QVLPlayerView::QVLPlayerView(const gfx::Rect& frame) : ui::View(frame) {}

QVLPlayerView::~QVLPlayerView() {
    if (player_) {
        player_->pause();
        player_->setFollowsApplicationState(false);
        player_->view()->removeFromSuperview();
    }
}

void QVLPlayerView::setUp() {
    setBackgroundColor(gfx::Color::whiteColor());
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->setBackgroundImage(ImageResource::imageNamed("launching_start_btn_bg_normal"), ui::ControlState::Normal);
    button->setBackgroundImage(ImageResource::imageNamed("launching_start_btn_bg_highlight"),
                               ui::ControlState::Highlighted);
    button->setTitle(std::nullopt);
    button->setHidden(true);
    std::weak_ptr<QVLPlayerView> weakSelf = std::static_pointer_cast<QVLPlayerView>(self());
    button->addHandler(ui::ControlEvent::TouchUpInside, [weakSelf](ui::Control&) {
        if (auto strong = weakSelf.lock()) strong->startAction();
    });
    addSubview(button);
    startButton_ = button;
    setNeedsLayout();
}

void QVLPlayerView::layoutSubviews() {
    gfx::Size size = bounds().size;
    if (player_) player_->view()->setFrame(bounds());
    if (auto button = startButton_.lock()) {
        // Not while the reveal slides it up.
        if (!button->hasAnimations()) {
            button->setFrame({(size.width - kStartButtonWidth) / 2,
                              size.height - kStartButtonHeight - kStartButtonBottomGap, kStartButtonWidth,
                              kStartButtonHeight});
        }
    }
}

void QVLPlayerView::setPlayer(std::shared_ptr<QVFlvPlayer> player) {
    if (player_ == player) return;
    if (player_) {
        player_->pause();
        player_->setFollowsApplicationState(false);
        player_->view()->removeFromSuperview();
    }
    player_ = std::move(player);
    if (!player_) return;
    auto video = player_->view();
    video->setFrame(bounds());
    video->setContentMode(fillMode_);
    insertSubview(video, 0);
    player_->setFollowsApplicationState(true);
    if (superview()) player_->play();

    std::optional<double> duration = player_->mediaPlayer().duration();
    double delay = duration ? *duration * kRevealFraction : 0;
    std::weak_ptr<QVLPlayerView> weakSelf = std::static_pointer_cast<QVLPlayerView>(self());
    auto reveal = [weakSelf] {
        if (auto strong = weakSelf.lock()) strong->revealStartButton();
    };
    base::DispatchQueue::main().after(
        std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(delay)), reveal);
}

void QVLPlayerView::setVideoFillMode(ui::ContentMode mode) {
    fillMode_ = mode;
    if (player_) player_->view()->setContentMode(mode);
}

void QVLPlayerView::revealStartButton() {
    auto button = startButton_.lock();
    if (!button) return;
    layoutIfNeeded();
    gfx::Point home = button->center();
    button->setCenter({home.x, home.y + kRevealDrop});
    ui::View::animateWithSpring(0.25, 0, 0.75, 0.5, ui::AnimationOptions::CurveEaseOut, [button, home] {
        button->setHidden(false);
        button->setCenter(home);
    });
}

void QVLPlayerView::startAction() {
    if (!clickedStartBlock_) return;
    auto block = clickedStartBlock_;
    block(*this);
}

void QVLPlayerView::didMoveToSuperview() {
    if (!player_) return;
    if (superview()) {
        player_->play();
    } else {
        player_->pause();
    }
}
