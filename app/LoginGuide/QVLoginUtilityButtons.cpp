#include "app/LoginGuide/QVLoginUtility.h"

#include "app/Tools/Category/ImageResource.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

// The sign-in screens' bar items and platform buttons, apart from the sign-in
// requests: they need the skin and the UI, which the requests do not.

namespace {

std::shared_ptr<ui::BarButtonItem> loginUtilityBarItem(std::string_view image, const std::shared_ptr<base::Object>& target,
                                                       std::string_view action) {
    return ui::BarButtonItem::withImage(ImageResource::imageForKey(image), ui::BarButtonItemStyle::Plain, target,
                                        base::Selector::named(action));
}

std::shared_ptr<ui::Button> loginUtilityPlatformButton(std::string_view image, const std::shared_ptr<base::Object>& target,
                                                       std::string_view action) {
    auto button = ui::Button::create(ui::ButtonType::Custom, gfx::Rect{0, 0, 40, 40});
    button->setImage(ImageResource::imageForKey(image), ui::ControlState::Normal);
    button->addTarget(target, base::Selector::named(action), ui::ControlEvent::TouchUpInside);
    return button;
}

} // namespace

std::shared_ptr<ui::BarButtonItem> QVLoginUtility::loginBackItemTarget(const std::shared_ptr<base::Object>& target,
                                                                       std::string_view action) {
    return loginUtilityBarItem("login_navi_back_btn", target, action);
}

std::shared_ptr<ui::BarButtonItem> QVLoginUtility::signUpBackItemTarget(const std::shared_ptr<base::Object>& target,
                                                                        std::string_view action) {
    return loginUtilityBarItem("sign_up", target, action);
}

std::shared_ptr<ui::BarButtonItem> QVLoginUtility::doneItemTarget(const std::shared_ptr<base::Object>& target,
                                                                  std::string_view action) {
    return loginUtilityBarItem("login_done", target, action);
}

std::shared_ptr<ui::Button> QVLoginUtility::loginTencentQQButtonWithTarget(const std::shared_ptr<base::Object>& target,
                                                                           std::string_view action) {
    return loginUtilityPlatformButton("btn_QQ", target, action);
}

std::shared_ptr<ui::Button> QVLoginUtility::loginSinaWeiboButtonWithTarget(const std::shared_ptr<base::Object>& target,
                                                                           std::string_view action) {
    return loginUtilityPlatformButton("btn_weibo", target, action);
}

std::shared_ptr<ui::Button> QVLoginUtility::loginWechatButtonWithTarget(const std::shared_ptr<base::Object>& target,
                                                                        std::string_view action) {
    return loginUtilityPlatformButton("btn_weixin", target, action);
}

std::shared_ptr<ui::Button> QVLoginUtility::loginQuenVarButtonWithTarget(const std::shared_ptr<base::Object>& target,
                                                                         std::string_view action) {
    return loginUtilityPlatformButton("btn_quenvar", target, action);
}
