#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/BaseUI/BaseViewController.h"
#include "platform/ui/TextView.h"

namespace ui {
class ImageView;
class Label;
class TapGestureRecognizer;
} // namespace ui

// "关于…": logo, the product, its version (the channel from the seventh tap),
// the customer-service group and telephone, the rights notice. A two-finger
// triple tap shows the device information, copied only on "复制"; a
// one-finger triple tap opens the room-by-id screen in developer builds.
class AboutQuenVarViewController : public BaseViewController, public ui::TextViewDelegate {
    QV_CLASS(AboutQuenVarViewController, BaseViewController)
public:
    AboutQuenVarViewController();
    ~AboutQuenVarViewController() override;

    void viewDidLoad() override;
    void tapVerLblEvent();
    void addInfoAlert();
    void addOpenRoomWithID();
    // The gestures' actions.
    void showDeviceInformation();
    void openRoomWithID();
    bool shouldInteractWithURL(ui::TextView& view, const std::string& url, base::Range range) override;

    // "版本:…", "编译时间: …", "渠道名: …", "渠道ID: …", "推送ID: …", "当前用户:…".
    static std::string deviceInformation();
    // "yyyy-MM-dd HH:mm:ss" of the compiler's "MMM dd yyyy" and "HH:mm:ss" ("" when unreadable).
    static std::string compileTime(const std::string& date, const std::string& time);
    // The QQ card of the customer-service group.
    static std::string qqGroupCardURL();
    // The push token, from the push manager the shell owns.
    static void setPushTokenSource(std::function<std::string()> source);

    int clickVerLabTimes() const { return clickVerLabTimes_; }
    const std::shared_ptr<ui::Label>& versionDescLabel() const { return versionDescLabel_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Label>& buttomLabel() const { return buttomLabel_; }
    const std::shared_ptr<ui::ImageView>& quenvarLogoImageView() const { return quenvarLogoImageView_; }
    const std::shared_ptr<ui::TextView>& actionDescQQView() const { return actionDescQQView_; }
    const std::shared_ptr<ui::TextView>& actionDescTELView() const { return actionDescTELView_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& infoRecognizer() const { return infoRecognizer_; }
    const std::shared_ptr<ui::TapGestureRecognizer>& roomRecognizer() const { return roomRecognizer_; }

private:
    std::shared_ptr<ui::TextView> makeActionText(double bottom);
    // A tap recognizer on the view that calls `action` while this screen lives.
    std::shared_ptr<ui::TapGestureRecognizer> addTapRecognizer(int taps, int touches,
                                                               void (AboutQuenVarViewController::*action)());

    int clickVerLabTimes_ = 0;
    std::shared_ptr<ui::ImageView> quenvarLogoImageView_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::Label> buttomLabel_;
    std::shared_ptr<ui::Label> versionDescLabel_;
    std::shared_ptr<ui::TextView> actionDescQQView_;
    std::shared_ptr<ui::TextView> actionDescTELView_;
    std::shared_ptr<ui::TapGestureRecognizer> infoRecognizer_;
    std::shared_ptr<ui::TapGestureRecognizer> roomRecognizer_;
};
