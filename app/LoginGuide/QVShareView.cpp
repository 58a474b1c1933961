#include "app/LoginGuide/QVShareView.h"

#include <array>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/GestureRecognizerQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "platform/outside/WXApi.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {

struct ShareViewItem {
    const char* icon;
    const char* caption;
    const char* snsName;
};

constexpr std::array<ShareViewItem, 6> kShareViewItems = {{
    {"share_sina", "新浪微博", "sina"},
    {"share_qq", "QQ好友", "qq"},
    {"share_qzone", "QQ空间", "qzone"},
    {"share_wechat", "朋友圈", "wxtimeline"},
    {"share_weixin", "微信好友", "wxsession"},
    {"share_linked", "复制链接", ""},
}};

constexpr double kShareViewSideInset = 12;
constexpr double kShareViewItemSide = 50;
constexpr double kShareViewItemTop = 18;
constexpr double kShareViewRowPitch = 82;
constexpr double kShareViewCaptionGap = 6;
constexpr double kShareViewCaptionHeight = 12;
constexpr double kShareViewCancelHeight = 44;
constexpr double kShareViewShowSeconds = 0.2;
constexpr double kShareViewSettleSeconds = 0.1;
constexpr double kShareViewDimAlpha = 0.2;
constexpr double kShareViewCopiedSeconds = 1.0;

gfx::Color shareViewHex(const char* hex) {
    return ColorQVAdd::colorWithHexString(hex).value_or(gfx::Color::blackColor());
}

double shareViewScreenWidth() { return ui::Screen::main().bounds().width(); }
double shareViewScreenHeight() { return ui::Screen::main().bounds().height(); }

}  // namespace

std::string QVShareView::snsNameForTag(std::int64_t tag) {
    if (tag < 0 || tag >= static_cast<std::int64_t>(kShareViewItems.size())) return {};
    return kShareViewItems[static_cast<std::size_t>(tag)].snsName;
}

std::shared_ptr<QVShareView> QVShareView::create() { return std::make_shared<QVShareView>(); }

QVShareView::QVShareView() {
    for (const auto& item : kShareViewItems) {
        imageArray_.push_back(item.icon);
        nameArray_.push_back(item.caption);
    }
    outside::WXApi::registerApp(QVTPPIdentifiers::weChatAppID());
    if (!outside::WXApi::isWXAppInstalled()) {
        viewHeight_ = kWithoutWechatHeight;
        // The two WeChat items sit at positions 3 and 4.
        if (imageArray_.size() > 3) {
            for (int i = 0; i < 2; ++i) {
                imageArray_.erase(imageArray_.begin() + 3);
                nameArray_.erase(nameArray_.begin() + 3);
            }
        }
    }
    setFrame({0, shareViewScreenHeight(), shareViewScreenWidth(), viewHeight_});
    setBackgroundColor(gfx::Color::whiteColor());
}

QVShareView::~QVShareView() = default;

void QVShareView::setTextAndTitleAndUrlAndImageAndVC(std::string text, std::string title, std::string url,
                                                     std::shared_ptr<gfx::Image> image,
                                                     const std::shared_ptr<ui::ViewController>& viewController) {
    shareText_ = std::move(text);
    shareTitle_ = std::move(title);
    shareUrl_ = std::move(url);
    shareImage_ = std::move(image);
    viewController_ = viewController;
}

void QVShareView::didMoveToWindow() {
    ui::View::didMoveToWindow();
    buildContent();
}

void QVShareView::buildContent() {
    const auto built = subviews();  // a copy: removing changes the list
    for (const auto& subview : built) subview->removeFromSuperview();
    itemButtons_.clear();
    itemLabels_.clear();
    std::weak_ptr<QVShareView> weak = std::static_pointer_cast<QVShareView>(self());

    const double width = shareViewScreenWidth();
    const double gap = (width - 2 * kShareViewSideInset - 4 * kShareViewItemSide) / 5;
    for (std::size_t i = 0; i < imageArray_.size(); ++i) {
        const int column = static_cast<int>(i % 4) + 1;
        const int row = static_cast<int>(i / 4);
        const double x = kShareViewSideInset + kShareViewItemSide * (column - 1) + column * gap;
        const double y = kShareViewItemTop + kShareViewRowPitch * row;
        auto button = ui::Button::create(ui::ButtonType::Custom, {x, y, kShareViewItemSide, kShareViewItemSide});
        button->setBackgroundImage(ImageResource::imageForKey(imageArray_[i]));
        // Without WeChat the copy item moves up to position 3 but keeps its tag.
        const bool copyItem = imageArray_[i] == kShareViewItems[CopyLink].icon;
        button->setTag(copyItem ? CopyLink : static_cast<std::int64_t>(i));
        addBlockForControlEvents(*button, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr& sender) {
            auto panel = weak.lock();
            auto tapped = std::dynamic_pointer_cast<ui::Button>(sender);
            if (panel && tapped) panel->btnClick(tapped);
        });
        ui::BasicAnimation shake("transform.rotation.z");
        shake.fromValue = -0.2;
        shake.toValue = 0.2;
        shake.duration = 0.1;
        shake.autoreverses = true;
        shake.repeatCount = 4;
        button->addAnimation(shake, kShakeAnimationKey);
        addSubview(button);
        itemButtons_.push_back(button);

        auto caption = ui::Label::create(
            {x, y + kShareViewItemSide + kShareViewCaptionGap, kShareViewItemSide, kShareViewCaptionHeight});
        caption->setFont(typeset::Font::systemFont(12));
        caption->setTextColor(shareViewHex("#9d9e9f"));
        caption->setTextAlignment(ui::TextAlignment::Center);
        caption->setText(nameArray_[i]);
        addSubview(caption);
        itemLabels_.push_back(caption);
    }

    cancelBtn_ = ui::Button::create(ui::ButtonType::Custom,
                                    {0, viewHeight_ - kShareViewCancelHeight, width, kShareViewCancelHeight});
    cancelBtn_->setBackgroundColor(shareViewHex("#f1f1f1"));
    cancelBtn_->setTitle("取消", ui::ControlState::Normal);
    cancelBtn_->setTitle("取消", ui::ControlState::Highlighted);
    cancelBtn_->titleLabel()->setFont(typeset::Font::systemFont(14));
    cancelBtn_->setTitleColor(shareViewHex("#9d9e9f"));
    cancelBtn_->setTag(Cancel);
    addBlockForControlEvents(*cancelBtn_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr& sender) {
        auto panel = weak.lock();
        auto tapped = std::dynamic_pointer_cast<ui::Button>(sender);
        if (panel && tapped) panel->btnClick(tapped);
    });
    addSubview(cancelBtn_);

    if (!hintLabel_) {
        hintLabel_ = ui::Label::create({0, kShareViewItemTop, width, 16});
        hintLabel_->setText("分享本场直播一次,即可领取红包!");
        hintLabel_->setFont(typeset::Font::systemFont(15));
        hintLabel_->setTextColor(shareViewHex("424448"));
        hintLabel_->setTextAlignment(ui::TextAlignment::Center);
        hintLabel_->setHidden(true);
    }
    addSubview(hintLabel_);

    if (grabHongBao_) {
        gfx::Rect grown = frame();
        if (!isAddTop_) grown.size.height += kHintGrowth;
        setFrame(grown);
        for (const auto& subview : subviews()) {
            gfx::Rect moved = subview->frame();
            moved.origin.y += kHintGrowth;
            subview->setFrame(moved);
        }
        gfx::Rect hint = hintLabel_->frame();
        hint.origin.y = kShareViewItemTop;
        hintLabel_->setFrame(hint);
        hintLabel_->setHidden(false);
        isAddTop_ = true;
    } else if (isAddTop_) {
        gfx::Rect shrunk = frame();
        shrunk.size.height -= kHintGrowth;
        setFrame(shrunk);
        hintLabel_->setHidden(true);
        isAddTop_ = false;
    }
}

void QVShareView::black() {
    auto window = ui::Window::keyWindow();
    if (!window) window = ui::Window::lastWindow();
    if (!window) return;
    blackView_ = ui::View::create(window->bounds());
    blackView_->setBackgroundColor(gfx::Color::blackColor());
    blackView_->setAlpha(0);
    std::weak_ptr<QVShareView> weak = std::static_pointer_cast<QVShareView>(self());
    auto tap = initWithActionBlock<ui::TapGestureRecognizer>([weak](const base::ObjectPtr&) {
        if (auto panel = weak.lock()) panel->tapOn();
    });
    blackView_->addGestureRecognizer(tap);
    window->addSubview(blackView_);
    auto dim = blackView_;
    ui::View::animate(kShareViewShowSeconds, [dim] { dim->setAlpha(kShareViewDimAlpha); });
}

void QVShareView::show() {
    black();
    // Over the dimming, in the same window: the last window made visible may
    // have been hidden since (a HUD's, an alert's).
    auto window = ui::Window::keyWindow();
    if (!window) window = ui::Window::lastWindow();
    if (!window) return;
    window->addSubview(sharedView());
    const gfx::Rect shown{0, shareViewScreenHeight() - viewHeight_, shareViewScreenWidth(), viewHeight_};
    std::weak_ptr<QVShareView> weak = std::static_pointer_cast<QVShareView>(self());
    ui::View::animate(
        kShareViewShowSeconds, 0, {},
        [weak, shown] {
            if (auto panel = weak.lock()) panel->setFrame(shown);
        },
        [weak, shown](bool) {
            ui::View::animate(kShareViewSettleSeconds, [weak, shown] {
                if (auto panel = weak.lock()) panel->setFrame(shown);
            });
        });
}

void QVShareView::dismiss() { dismissWithTime(kShareViewShowSeconds); }

void QVShareView::dismissWithTime(double seconds) {
    auto panel = std::static_pointer_cast<QVShareView>(self());
    auto dim = blackView_;
    const gfx::Rect hidden{0, shareViewScreenHeight(), frame().width(), frame().height()};
    ui::View::animate(
        seconds, 0, {},
        [panel, dim, hidden] {
            panel->setFrame(hidden);
            if (dim) dim->setAlpha(0);
        },
        [panel, dim](bool) {
            const auto built = panel->subviews();
            for (const auto& subview : built) subview->removeFromSuperview();
            panel->removeFromSuperview();
            if (dim) dim->removeFromSuperview();
        });
}

void QVShareView::btnClick(const std::shared_ptr<ui::Button>& button) {
    if (!button) return;
    const std::int64_t tag = button->tag();
    if (!isRoom_) {
        if (shareTypeBlock_) shareTypeBlock_(tag);
        return;
    }
    // Blocks may drop the owner's last reference to the panel.
    auto keep = self();
    if (tag != Cancel) {
        if (closeBlock_) closeBlock_();
        isRoom_ = false;
    } else {
        if (closeBlock_) closeBlock_();
        if (tapCloseButtonBlock_) tapCloseButtonBlock_();
        isRoom_ = false;
        return;
    }
    if (tag == CopyLink) {
        ui::Pasteboard::general().setString(shareUrl_);
        if (auto controller = viewController()) showTimedHUD(controller->view(), true, "复制链接成功", kShareViewCopiedSeconds);
        return;
    }
    if (tag < Sina || tag > WechatSession) return;
    if (roomShareHandler_) {
        roomShareHandler_(*this, snsNameForTag(tag));
        return;
    }
    auto manager = UMShareManager::shareManager();
    manager->setRoomId(roomId_);
    manager->setRoomType(rmType_);
    manager->setShareHongBao(grabHongBao_);
    manager->umShare(viewController(), shareTitle_, shareText_, shareImage_, snsNameForTag(tag), shareUrl_, false);
}

void QVShareView::tapOn() {
    if (shareTypeBlock_) shareTypeBlock_(Cancel);
}
