#include "app/MessageBox/QVMsgBoxViewController.h"

#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Color.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

namespace {
constexpr std::int64_t kMsgBoxNoMessagesKind = 4;
constexpr std::int64_t kMsgBoxDiscoverTab = 1;
} // namespace

QVMsgBoxViewController::QVMsgBoxViewController() {
    setTitle("消息");
    const auto& item = tabBarItem();
    item->setTitle("消息");
    item->setImage(ImageResource::QVImageNamed("TabBar_message"));
    item->setSelectedImage(ImageResource::QVImageNamed("TabBar_message_selected"));
}

QVMsgBoxViewController::~QVMsgBoxViewController() = default;

void QVMsgBoxViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& root = view();
    root->setBackgroundColor(gfx::Color::fromRgb(0xF1F1F1));
    emptyView_ = QVHomeFollowErrorView::create(root->bounds());
    emptyView_->setRetDelegate(std::dynamic_pointer_cast<QVHomeFollowErrorProtocol>(self()));
    emptyView_->setErrorType(kMsgBoxNoMessagesKind);
    root->addSubview(emptyView_);
    reloadData();
}

void QVMsgBoxViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    if (emptyView_ && emptyView_->frame() != view()->bounds()) {
        emptyView_->setFrame(view()->bounds());
        // The panel centres its block for the size it has when the kind is set.
        emptyView_->setErrorType(kMsgBoxNoMessagesKind);
    }
}

void QVMsgBoxViewController::reloadData() {
    // No session source yet: the list is always empty.
    if (emptyView_) emptyView_->setHidden(false);
}

void QVMsgBoxViewController::goLookLive() {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->switchToHomeTab(kMsgBoxDiscoverTab);
}
