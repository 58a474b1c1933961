#include "app/HomeSource/QVHomeFollowViewController.h"

#include <algorithm>
#include <chrono>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/HomeSource/QVHomeFollowMsgView.h"
#include "app/HomeSource/QVHomeProgressContainerView.h"
#include "app/Tools/Category/CommonFunc.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/Window.h"

QVHomeFollowViewController::QVHomeFollowViewController() {
    const auto& item = tabBarItem();
    item->setTitle("首页");
    item->setImage(ImageResource::QVImageNamed("TabBar_home"));
    item->setSelectedImage(ImageResource::QVImageNamed("TabBar_home_selected"));
}

QVHomeFollowViewController::~QVHomeFollowViewController() {
    if (msgTimer_) msgTimer_->invalidate();
    QVHomeProgressContainerView::getFeatureDic().clear();
}

const std::shared_ptr<QVHomeFollowView>& QVHomeFollowViewController::listViewFollowing() {
    if (!listViewFollowing_) {
        listViewFollowing_ = QVHomeFollowView::create(1);
        listViewFollowing_->setDelegate(
            std::weak_ptr<QVHomeFollowViewProtocol>(std::static_pointer_cast<QVHomeFollowViewController>(shared_from_this())));
    }
    return listViewFollowing_;
}

const std::shared_ptr<QVHomeProgressContainerView>& QVHomeFollowViewController::pcView() {
    if (!pcView_) {
        pcView_ = QVHomeProgressContainerView::createContainerView();
        pcView_->setBackgroundColor(gfx::Color::clearColor());
        std::weak_ptr<QVHomeFollowViewController> weak =
            std::static_pointer_cast<QVHomeFollowViewController>(shared_from_this());
        pcView_->setUpdateBlock([weak] {
            if (auto self = weak.lock()) self->listViewFollowing()->refresh();
        });
    }
    return pcView_;
}

const std::shared_ptr<QVHomeFollowErrorView>& QVHomeFollowViewController::followErrView() {
    if (!followErrView_) {
        followErrView_ = QVHomeFollowErrorView::create(view()->bounds());
        followErrView_->setHidden(true);
        followErrView_->setRetDelegate(
            std::weak_ptr<QVHomeFollowErrorProtocol>(std::static_pointer_cast<QVHomeFollowViewController>(shared_from_this())));
    }
    return followErrView_;
}

const std::shared_ptr<QVHomeFollowMsgView>& QVHomeFollowViewController::msgView() {
    if (!msgView_) {
        msgView_ = QVHomeFollowMsgView::createFollowMsgView();
        msgView_->setHidden(true);
        // A tap on the bar does nothing.
        msgView_->resBtn()->addHandler(ui::ControlEvent::TouchUpInside, [](ui::Control&) {});
    }
    return msgView_;
}

void QVHomeFollowViewController::viewDidLoad() {
    HomeBaseViewController::viewDidLoad();
    navigationItem()->setTitle("关注");
    // The list takes the base table's place.
    if (const auto& table = tableView()) table->removeFromSuperview();
    setTableView(nullptr);
    const auto& root = view();
    root->addSubview(listViewFollowing());
    root->addSubview(followErrView());
    root->addSubview(pcView());
    root->addSubview(msgView());
    listViewFollowing()->refreshVun();
    // Posts the queue resumed before the rows existed get their rows too.
    if (auto service = std::dynamic_pointer_cast<QVPublishService>(QVAppPersistence::getInstance().publishService())) {
        for (const auto& post : service->getSendingPublishItems())
            base::NotificationCenter::defaultCenter().postOnMainThread(std::string(kFansGroupStartSendNotification), post);
    }
}

void QVHomeFollowViewController::viewDidLayoutSubviews() {
    HomeBaseViewController::viewDidLayoutSubviews();
    const auto bounds = view()->bounds();
    if (listViewFollowing_) listViewFollowing_->setFrame(bounds);
    if (followErrView_) followErrView_->setFrame(bounds);
    // The progress rows and the new-content bar stand just under the
    // navigation bar: their place is measured from the top of the screen, so
    // a view laid out below the bar takes them up by its own top.
    if (auto window = view()->window()) {
        const double barBottom = DeviceQVAdd::systemVersionByFloat() >= 7.0 ? 64 : 44;
        const double top = view()->convertPointToView({0, 0}, window.get()).y;
        for (ui::View* strip : {static_cast<ui::View*>(pcView_.get()), static_cast<ui::View*>(msgView_.get())}) {
            if (!strip) continue;
            auto frame = strip->frame();
            frame.origin.y = std::max(0.0, barBottom - top);
            strip->setFrame(frame);
        }
    }
}

void QVHomeFollowViewController::viewWillAppear(bool animated) {
    HomeBaseViewController::viewWillAppear(animated);
    if (listViewFollowing_) listViewFollowing_->restoreButtons();
}

void QVHomeFollowViewController::headerBeginRefreshing() {
    loadViewIfNeeded();
    listViewFollowing()->refreshVun();
}

void QVHomeFollowViewController::showFollowErrView() {
    followErrView()->setHidden(false);
    listViewFollowing()->setHidden(true);
}

void QVHomeFollowViewController::hiddenFollowErrView() {
    followErrView()->setHidden(true);
    listViewFollowing()->setHidden(false);
}

void QVHomeFollowViewController::setterErrViewType(std::int64_t type) {
    followErrView()->setErrorType(type);
    showFollowErrView();
}

void QVHomeFollowViewController::showUpdateNum(std::int64_t count) {
    const auto& bar = msgView();
    bar->msgLabel()->setText("更新了" + CommonFunc::badgeToString(count).value_or("") + "条新内容");
    bar->setHidden(false);
    // Only the latest call's timer hides the bar.
    if (msgTimer_) msgTimer_->invalidate();
    std::weak_ptr<QVHomeFollowViewController> weak = std::static_pointer_cast<QVHomeFollowViewController>(shared_from_this());
    msgTimer_ = base::Timer::scheduled(std::chrono::milliseconds(static_cast<int>(kToastSeconds * 1000)), false,
                                       [weak](base::Timer&) {
                                           if (auto self = weak.lock()) self->msgHid();
                                       });
}

void QVHomeFollowViewController::msgHid() {
    if (msgView_) msgView_->setHidden(true);
}

void QVHomeFollowViewController::followViewDidAnswer() { removeAllHUDViews(true); }

void QVHomeFollowViewController::goLookLive() {
    QVAnalytics::shared().logEvent("v30_attention_empty_click_to_watch_live");
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->switchToHomeTab(1);
}

void QVHomeFollowViewController::refreshPage() {
    showChrysanthemumHUD(true);
    listViewFollowing()->setHidden(false);
    listViewFollowing()->refreshVun();
}
