#include "app/PersonalPage/Profile/QVPersonalPageHeadPVWViewController.h"

#include "app/FansGroup/PhotoPicker/QVImagePickerViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Shell/RootNavigationViewController.h"
#include "app/Tools/Category/BarButtonItemQVAdd.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassRegistration.h"
#include "platform/gfx/Image.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationItem.h"

QV_REGISTER_CLASS(QVPersonalPageHeadPVWViewController)

namespace {
constexpr double kNavigationHeight = 64;
constexpr double kFadeSeconds = 0.5;
constexpr double kToastSeconds = 2.0;
} // namespace

bool QVPersonalPageHeadPVWViewController::isOwnAvatar() const {
    auto user = QVApp::sharedApp().currentUser();
    return user && !anchorID.empty() && user->userIdText() == anchorID;
}

void QVPersonalPageHeadPVWViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    std::weak_ptr<QVPersonalPageHeadPVWViewController> weak =
        std::static_pointer_cast<QVPersonalPageHeadPVWViewController>(shared_from_this());
    auto more = ui::BarButtonItem::withImage(ImageResource::imageForKey("mine_title_more"));
    more->setTintColor(gfx::Color::blackColor());
    setActionBlock(*more, [weak](const base::ObjectPtr&) {
        if (auto self = weak.lock()) self->showShadow();
    });
    navigationItem()->setRightBarButtonItem(more);
    setTitle("个人头像");

    const gfx::Rect b = view()->bounds();
    const double screenHeight = DeviceQVAdd::screenSize().height;
    bgView_ = ui::View::create({0, kNavigationHeight, b.size.width, screenHeight - kNavigationHeight});
    bgView_->setBackgroundColor(gfx::Color::blackColor());
    bgView_->setUserInteractionEnabled(true);
    const double side = bgView_->frame().size.width;
    picImgView_ = ui::ImageView::create(needImg);
    picImgView_->setUserInteractionEnabled(true);
    picImgView_->setContentMode(ui::ContentMode::ScaleToFill);
    picImgView_->setFrame({0, (bgView_->frame().size.height - side) / 3, side, side});
    bgView_->addSubview(picImgView_);
    view()->addSubview(bgView_);
    auto press = std::make_shared<ui::LongPressGestureRecognizer>();
    press->setMinimumPressDuration(std::chrono::milliseconds(200));
    press->addHandler([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        if (!self) return;
        const auto state = recognizer.state();
        if (state == ui::GestureRecognizerState::Began) self->showShadow(false);
        if (state == ui::GestureRecognizerState::Ended) self->showShadow(true);
    });
    bgView_->addGestureRecognizer(press);
    shadowView_ = ui::View::create(b);
    shadowView_->setBackgroundColor(gfx::Color::blackColor());
    shadowView_->setAlpha(0);
    shadowView_->setUserInteractionEnabled(false);
    view()->addSubview(shadowView_);
}

void QVPersonalPageHeadPVWViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    isSheetBegin_ = false;
}

void QVPersonalPageHeadPVWViewController::fadeShadow(double alpha, double seconds) {
    auto shadow = shadowView_;
    if (!shadow) return;
    if (seconds <= 0) {
        shadow->setAlpha(alpha);
        return;
    }
    ui::View::animate(seconds, [shadow, alpha] { shadow->setAlpha(alpha); });
}

void QVPersonalPageHeadPVWViewController::showShadow(bool pressEnded) {
    if (isSheetBegin_) return;
    isSheetBegin_ = true;
    if (pressEnded) {
        isSheetBegin_ = false;
        return;
    }
    fadeShadow(0.5, kFadeSeconds);
    std::vector<std::string> buttons;
    if (isOwnAvatar()) buttons.push_back("更改头像");
    buttons.push_back("保存图片");
    sheet_ = ui::ActionSheet::create(
        "", std::static_pointer_cast<ui::ActionSheetDelegate>(
                std::static_pointer_cast<QVPersonalPageHeadPVWViewController>(shared_from_this())),
        std::string("取消"), std::nullopt, buttons);
    sheet_->showInView(view());
}

void QVPersonalPageHeadPVWViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    const std::string title = sheet.buttonTitleAtIndex(index);
    if (title == "保存图片") {
        savePicture();
    } else if (title == "取消") {
        isSheetBegin_ = false;
        fadeShadow(0, kFadeSeconds);
    }
}

void QVPersonalPageHeadPVWViewController::didDismissWithButtonIndex(ui::ActionSheet& sheet, int index) {
    if (sheet.buttonTitleAtIndex(index) == "更改头像") changeAvatar();
}

void QVPersonalPageHeadPVWViewController::savePicture() {
    bool saved = false;
    // No picture (its download failed) saves nothing.
    if (needImg) saved = media::PhotoLibrary(media::PhotoLibrary::defaultRoot()).saveImageToCameraRoll(*needImg).ok();
    isSheetBegin_ = false;
    showTimedHUD(true, saved ? "保存成功" : "保存失败,请检查设置>隐私>照片", kToastSeconds);
    fadeShadow(0, kFadeSeconds);
}

void QVPersonalPageHeadPVWViewController::changeAvatar() {
    std::weak_ptr<QVPersonalPageHeadPVWViewController> weak =
        std::static_pointer_cast<QVPersonalPageHeadPVWViewController>(shared_from_this());
    auto picker = QVImagePickerViewController::create();
    picker->setSaveBlock([weak](const std::shared_ptr<gfx::Image>& image) {
        auto self = weak.lock();
        if (!self) return;
        if (auto listener = self->delegate.lock()) listener->setterHeadCover(image);
        self->goBack();
    });
    presentViewController(RootNavigationViewController::navigationViewControllerWithRoot(picker), true);
    isSheetBegin_ = false;
    fadeShadow(0, 0);
}
