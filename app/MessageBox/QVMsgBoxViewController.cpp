#include "app/MessageBox/QVMsgBoxViewController.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/gfx/Color.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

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
    view()->setBackgroundColor(gfx::Color::whiteColor());
}
