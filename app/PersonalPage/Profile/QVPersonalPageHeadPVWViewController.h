#pragma once

// "个人头像": the avatar full width on black. A long press or the bar's more
// item dims the screen and offers "保存图片" (into the photo library's
// "Camera Roll") and, on one's own avatar, "更改头像" (the picker with upload);
// a changed avatar is reported to the delegate and the screen leaves.

#include <memory>
#include <string>

#include "app/BaseUI/BaseViewController.h"
#include "platform/ui/ActionSheet.h"

namespace gfx {
class Image;
}
namespace ui {
class ImageView;
}

class QVPersonalPageHeadPVWViewControllerProtocol {
public:
    virtual ~QVPersonalPageHeadPVWViewControllerProtocol() = default;
    virtual void setterHeadCover(const std::shared_ptr<gfx::Image>& image) = 0;
};

class QVPersonalPageHeadPVWViewController : public BaseViewController, public ui::ActionSheetDelegate {
    QV_CLASS(QVPersonalPageHeadPVWViewController, BaseViewController)
public:
    std::shared_ptr<gfx::Image> needImg;
    std::string anchorID;
    std::weak_ptr<QVPersonalPageHeadPVWViewControllerProtocol> delegate;

    // A delegate this screen keeps alive (an adapter for its opener).
    void setRetainedDelegate(std::shared_ptr<QVPersonalPageHeadPVWViewControllerProtocol> listener) {
        retainedDelegate_ = listener;
        delegate = listener;
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Opens the choice; a long press's end (`pressEnded`) opens none.
    void showShadow(bool pressEnded = false);
    bool isSheetBegin() const { return isSheetBegin_; }
    bool isOwnAvatar() const;
    const std::shared_ptr<ui::View>& shadowView() const { return shadowView_; }
    const std::shared_ptr<ui::ImageView>& picImgView() const { return picImgView_; }
    const std::shared_ptr<ui::ActionSheet>& sheet() const { return sheet_; }

    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void didDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;

private:
    void savePicture();
    void changeAvatar();
    void fadeShadow(double alpha, double seconds);

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::ImageView> picImgView_;
    std::shared_ptr<ui::View> shadowView_;
    std::shared_ptr<ui::ActionSheet> sheet_;
    bool isSheetBegin_ = false;
    std::shared_ptr<QVPersonalPageHeadPVWViewControllerProtocol> retainedDelegate_;
};
