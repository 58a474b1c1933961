#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class Label;
class ViewController;
}  // namespace ui

// The bottom sheet that picks where to share: Sina Weibo, QQ friends, QQ zone,
// WeChat moments, WeChat friends (only with WeChat installed), copying the
// link, and cancel. In plain mode it only tells its owner the chosen item's
// tag; in room mode it also carries the content and runs the owner's blocks.
class QVShareView : public ui::View {
public:
    enum Tag : std::int64_t { Sina = 0, QQ = 1, QZone = 2, WechatTimeline = 3, WechatSession = 4, CopyLink = 5,
                              Cancel = 6 };
    static constexpr double kFullHeight = 230;
    static constexpr double kWithoutWechatHeight = 148;
    static constexpr double kHintGrowth = 34;
    static constexpr const char* kShakeAnimationKey = "bagShakeAnimation";
    // The share manager's platform name of an item tag ("" for copy and cancel).
    static std::string snsNameForTag(std::int64_t tag);

    // Below the screen, as wide as it; the frame is chosen by the panel.
    static std::shared_ptr<QVShareView> create();
    QVShareView();
    ~QVShareView() override;

    void setTextAndTitleAndUrlAndImageAndVC(std::string text, std::string title, std::string url,
                                            std::shared_ptr<gfx::Image> image,
                                            const std::shared_ptr<ui::ViewController>& viewController);

    const std::string& shareTitle() const { return shareTitle_; }
    const std::string& shareText() const { return shareText_; }
    const std::string& shareUrl() const { return shareUrl_; }
    void setShareUrl(std::string url) { shareUrl_ = std::move(url); }
    const std::shared_ptr<gfx::Image>& shareImage() const { return shareImage_; }
    std::shared_ptr<ui::ViewController> viewController() const { return viewController_.lock(); }
    const std::string& roomId() const { return roomId_; }
    void setRoomId(std::string roomId) { roomId_ = std::move(roomId); }
    std::uint64_t rmType() const { return rmType_; }
    void setRmType(std::uint64_t type) { rmType_ = type; }
    bool isRoom() const { return isRoom_; }
    void setIsRoom(bool room) { isRoom_ = room; }
    bool grabHongBao() const { return grabHongBao_; }
    void setGrabHongBao(bool grab) { grabHongBao_ = grab; }
    void setShareTypeBlock(std::function<void(std::int64_t)> block) { shareTypeBlock_ = std::move(block); }
    void setCloseBlock(std::function<void()> block) { closeBlock_ = std::move(block); }
    void setTapCloseButtonBlock(std::function<void()> block) { tapCloseButtonBlock_ = std::move(block); }
    // Room mode's share of an item (tags 0 to 4), given the panel and the
    // platform name; without one the panel hands the content to the share manager.
    void setRoomShareHandler(std::function<void(QVShareView&, const std::string&)> handler) {
        roomShareHandler_ = std::move(handler);
    }

    double viewHeight() const { return viewHeight_; }
    const std::vector<std::string>& imageArray() const { return imageArray_; }
    const std::vector<std::string>& nameArray() const { return nameArray_; }
    // The item buttons and captions of the last build, in order.
    const std::vector<std::shared_ptr<ui::Button>>& itemButtons() const { return itemButtons_; }
    const std::vector<std::shared_ptr<ui::Label>>& itemLabels() const { return itemLabels_; }
    const std::shared_ptr<ui::Button>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<ui::Label>& hintLabel() const { return hintLabel_; }
    const std::shared_ptr<ui::View>& blackView() const { return blackView_; }
    bool isAddTop() const { return isAddTop_; }

    // Slides up over the last window, above a dimming layer.
    void show();
    void dismiss();
    void dismissWithTime(double seconds);
    void btnClick(const std::shared_ptr<ui::Button>& button);
    void tapOn();

    void didMoveToWindow() override;
    std::string dumpClassName() const override { return "QVShareView"; }

private:
    void buildContent();
    void black();

    std::string shareTitle_, shareText_, shareUrl_;
    std::shared_ptr<gfx::Image> shareImage_;
    std::weak_ptr<ui::ViewController> viewController_;
    std::string roomId_;
    std::uint64_t rmType_ = 0;
    bool isRoom_ = false;
    bool grabHongBao_ = false;
    std::function<void(std::int64_t)> shareTypeBlock_;
    std::function<void()> closeBlock_;
    std::function<void()> tapCloseButtonBlock_;
    std::function<void(QVShareView&, const std::string&)> roomShareHandler_;
    double viewHeight_ = kFullHeight;
    std::vector<std::string> imageArray_;
    std::vector<std::string> nameArray_;
    std::vector<std::shared_ptr<ui::Button>> itemButtons_;
    std::vector<std::shared_ptr<ui::Label>> itemLabels_;
    std::shared_ptr<ui::Button> cancelBtn_;
    std::shared_ptr<ui::Label> hintLabel_;
    std::shared_ptr<ui::View> blackView_;
    bool isAddTop_ = false;
};
