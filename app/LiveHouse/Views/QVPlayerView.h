#pragma once

// The live house's player: the live picture (a QVFlvPlayer made per play for
// the video or the audio-only address) with its toolbar, the audio view of
// the sound mode, the danmaku layer, the star rain, the recommendation panel
// for a house nobody presents in, the activity button and the notice of a
// followed anchor gone live. Buttons report their codes to the delegate (the
// room), which decides. Notify 1 (started) resets `retryCount`; 3 (stalled)
// tells the room; 5 (error) and 2 (ended) tell the room and play again 2 s
// later, counting in `retryCount`. Nothing is told after `stop`.
// Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace base {
class Timer;
}
namespace ui {
class Button;
class Label;
}
class QVBigGiftNotifyInfo;
class QVCommenDanmukuInfo;
class QVDanmakuController;
class QVLHStarSendView;
class QVPhysicsEffectView;
class QVPlayerRecommendView;
class QVSendStarView;
class QVSendStarViewDelegate;
class QVVideoPlayer;
class QVWebImageView;
class RoomAnchorObject;

class QVPlayerViewDelegate {
public:
    virtual ~QVPlayerViewDelegate() = default;
    virtual void playerViewDidTapButton(std::uint64_t type) = 0;
    virtual void playerViewDidStartPlay() {}
    // The first picture of the stream just started is on the screen.
    virtual void playerViewDidShowFirstFrame() {}
    virtual void playerViewDidStopPlay() {}
    virtual void playerViewDidErrorOnMediaData() {}
    virtual void playerViewDidLoadingStuck() {}
    virtual void handleWithoutStar() {}
    virtual void judgeLogin() {}
    // Before the recommendation panel opens another room: leave full screen, close.
    virtual void playerViewWillOpenRecommendedRoom() {}
};

class QVPlayerView : public ui::View {
public:
    // Button codes reported to playerViewDidTapButton.
    enum Button : std::uint64_t {
        Mute = 2, SoundMode = 4, FullScreen = 8, Effects = 16, Danmaku = 32, Follow = 64, Back = 1024,
        Share = 2048, Report = 4096, Gift = 8192, Activity = 16384, RedPacket = 32768, TapPicture = 131072,
        FollowLiving = 262144,
    };
    static constexpr double kRetrySeconds = 2.0;
    static constexpr double kBarHeight = 36;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kStarButtonSide = 32;
    static constexpr double kActivityWidth = 94;
    static constexpr double kActivityHeight = 70;
    static constexpr const char* kRecommendTitle = "主播暂时不在,看看其他直播吧";
    // Makes the player of an address (tests give their own).
    using PlayerFactory = std::function<std::shared_ptr<QVVideoPlayer>(const std::string& url)>;

    static std::shared_ptr<QVPlayerView> initWithDelegate(const std::weak_ptr<QVPlayerViewDelegate>& delegate,
                                                          bool isLiveHouse);
    QVPlayerView(const gfx::Rect& frame, bool isLiveHouse);
    ~QVPlayerView() override;

    // The portrait size of a player, and the landscape screen.
    static gfx::Size portraitSize(bool isLiveHouse);
    gfx::Size size() const { return frame().size; }
    double height() const { return frame().size.height; }

    std::shared_ptr<QVPlayerViewDelegate> delegate() const { return delegate_.lock(); }
    void setStarDelegate(std::weak_ptr<QVSendStarViewDelegate> delegate) { starDelegate_ = std::move(delegate); }
    void setPlayerFactory(PlayerFactory factory) { playerFactory_ = std::move(factory); }

    // ---- Stream
    const std::string& playerVideoFLVAddress() const { return videoAddress_; }
    void setPlayerVideoFLVAddress(const std::optional<std::string>& address) { videoAddress_ = address.value_or(""); }
    const std::string& playerAudioFLVAddress() const { return audioAddress_; }
    void setPlayerAudioFLVAddress(const std::optional<std::string>& address) { audioAddress_ = address.value_or(""); }
    // Plays the audio address when audio-only, else the video one; with no
    // usable address the recommendation panel shows instead.
    void play();
    void stop();
    void pause();
    void resume();
    bool playing() const { return playing_; }
    std::int64_t retryCount() const { return retryCount_; }
    void setRetryCount(std::int64_t count) { retryCount_ = count; }
    // The address the player now plays ("" when none) and the player itself.
    const std::string& currentAddress() const { return currentAddress_; }
    const std::shared_ptr<QVVideoPlayer>& player() const { return player_; }

    // ---- Switches
    bool isAudioOnly() const { return audioOnly_; }
    void setIsAudioOnly(bool audioOnly);
    bool isMute() const { return mute_; }
    void setIsMute(bool mute);
    bool isEffectEnabled() const { return effectEnabled_; }
    void setIsEffectEnabled(bool enabled);
    bool isDanmakuEnabled() const { return danmakuEnabled_; }
    void setIsDanmakuEnabled(bool enabled);
    bool isToolbarVisible() const { return toolbarVisible_; }
    void setIsToolbarVisible(bool visible);
    bool isFullScreen() const { return fullScreen_; }
    void setIsFullScreen(bool fullScreen);
    bool isRecommendVisible() const { return recommendVisible_; }
    void setIsRecommendVisible(bool visible);
    bool isFollowAllowed() const { return followAllowed_; }
    void setIsFollowAllowed(bool allowed);
    bool isFollowed() const { return followed_; }
    void setIsFollowed(bool followed);
    bool isRedEnvelopVisible() const { return redEnvelopVisible_; }
    void setIsRedEnvelopVisible(bool visible);

    void setAnchor(const std::shared_ptr<RoomAnchorObject>& anchor);
    const std::shared_ptr<RoomAnchorObject>& anchor() const { return anchor_; }
    // Hides the toolbar after that many seconds (replacing a pending hiding).
    void hideToolbarAfter(double seconds);
    void cancelHideFollowLiving();
    bool toolbarHidePending() const { return toolbarTimer_ != nullptr; }

    // ---- The followed anchor gone live
    struct FollowLivingItem {
        std::string anchorName;
        std::string roomId;
    };
    void setFollowLivingItem(const std::optional<FollowLivingItem>& item);
    const std::optional<FollowLivingItem>& followLivingItem() const { return followLivingItem_; }
    void setIsFollowlivingShowDot(bool show);
    bool isFollowLivingVisible() const { return followLivingVisible_; }
    void setIsFollowLivingVisible(bool visible);
    void hideFollowLivingUserAfter(double seconds);

    // ---- Danmaku
    void danmakuStartNotificationCheck();
    void danmakuStopNotificationCheck();
    void danmakuAddCommonMessage(const std::shared_ptr<QVCommenDanmukuInfo>& info);
    void danmakuAddHornMessage(const std::string& text);
    void danmakuAddBigGiftMessage(const std::shared_ptr<QVBigGiftNotifyInfo>& info);
    const std::shared_ptr<QVDanmakuController>& danmaku() const { return danmaku_; }

    // ---- Stars, gifts and the activity
    const std::shared_ptr<ui::Button>& buttonGift() const { return buttonGift_; }
    const std::shared_ptr<QVLHStarSendView>& buttonFreeGift() const { return buttonFreeGift_; }
    void setStarCount(std::int64_t count);
    void updateSendStarView(std::int64_t count);
    void setStarProgress(double progress, double duration);
    void effectAddStarsWithCount(std::int64_t count, bool fromCurrentUser);
    // The star rain over the video; none until the first stars fall.
    const std::shared_ptr<QVPhysicsEffectView>& starRain() const { return starRain_; }
    void hideSendStarView();
    const std::shared_ptr<QVSendStarView>& sendStarView() const { return sendStarView_; }
    const std::string& activityImageURL() const { return activityImageURL_; }
    void setActivityImageURL(const std::optional<std::string>& url);

    // What a button of a code is (tests and scripts).
    std::shared_ptr<ui::Button> buttonForType(std::uint64_t type) const;
    const std::shared_ptr<ui::View>& audioView() const { return audioView_; }
    const std::shared_ptr<QVPlayerRecommendView>& recommendView() const { return recommendView_; }
    const std::shared_ptr<ui::View>& followLivingView() const { return followLivingView_; }
    std::shared_ptr<ui::View> activityButton() const;

    void layoutSubviews() override;
    std::string dumpClassName() const override { return "QVPlayerView"; }

    // The player's notices (by code), as the play core reports them.
    void playerNotify(int code);

private:
    class PlayerDelegate;
    void build();
    void buildToolbars();
    void tapButton(std::uint64_t type);
    void startPlayer(const std::string& address);
    void stopPlayer();
    void scheduleRetry();
    void updateToolbarTitles();
    void updateOverlays();
    void tapStarButton();

    bool isLiveHouse_ = false;
    std::weak_ptr<QVPlayerViewDelegate> delegate_;
    std::weak_ptr<QVSendStarViewDelegate> starDelegate_;
    PlayerFactory playerFactory_;
    std::shared_ptr<PlayerDelegate> playerDelegate_;
    std::string videoAddress_;
    std::string audioAddress_;
    std::string currentAddress_;
    std::shared_ptr<QVVideoPlayer> player_;
    std::shared_ptr<ui::View> videoHolder_;
    std::shared_ptr<base::Timer> retryTimer_;
    std::shared_ptr<base::Timer> toolbarTimer_;
    std::shared_ptr<base::Timer> followLivingTimer_;
    std::int64_t retryCount_ = 0;
    std::uint64_t generation_ = 0;
    bool playing_ = false;
    bool active_ = false;
    bool audioOnly_ = false;
    bool mute_ = false;
    bool effectEnabled_ = true;
    bool danmakuEnabled_ = false;
    bool toolbarVisible_ = true;
    bool fullScreen_ = false;
    bool recommendVisible_ = false;
    bool followAllowed_ = true;
    bool followed_ = false;
    bool redEnvelopVisible_ = false;
    bool followLivingVisible_ = false;
    std::shared_ptr<RoomAnchorObject> anchor_;
    std::optional<FollowLivingItem> followLivingItem_;
    std::string activityImageURL_;

    std::shared_ptr<ui::View> topBar_;
    std::shared_ptr<ui::View> bottomBar_;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<ui::Button>>> buttons_;
    std::shared_ptr<ui::Button> buttonGift_;
    std::shared_ptr<QVLHStarSendView> buttonFreeGift_;
    std::shared_ptr<QVSendStarView> sendStarView_;
    std::shared_ptr<ui::Label> anchorLabel_;
    std::shared_ptr<ui::View> audioView_;
    std::shared_ptr<QVDanmakuController> danmaku_;
    std::shared_ptr<QVPhysicsEffectView> starRain_;
    std::shared_ptr<QVPlayerRecommendView> recommendView_;
    std::shared_ptr<QVWebImageView> activityImage_;
    std::shared_ptr<ui::Button> activityButton_;
    std::shared_ptr<ui::View> followLivingView_;
    std::shared_ptr<ui::Label> followLivingLabel_;
    std::shared_ptr<ui::View> followLivingDot_;
};
