#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/LoginGuide/QVLoginUtility.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/ClassDeclaration.h"
#include "platform/base/ClassRegistration.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"

// Counts the actions the factories' items and buttons send.
class LoginUtilityFactoriesTarget : public base::Object {
    QV_CLASS(LoginUtilityFactoriesTarget, base::Object)
public:
    void tapped() { ++taps; }
    int taps = 0;
};

QV_REGISTER_CLASS(LoginUtilityFactoriesTarget, QV_METHOD(tapped))

namespace {

TEST(QVLoginUtilityFactoriesTest, BarItemsCarryTheirSkinImageAndSendTheirAction) {
    using Factory = std::function<std::shared_ptr<ui::BarButtonItem>(const std::shared_ptr<base::Object>&, std::string_view)>;
    const struct {
        Factory make;
        const char* image;
    } cases[] = {{QVLoginUtility::loginBackItemTarget, "login_navi_back_btn"},
                 {QVLoginUtility::signUpBackItemTarget, "sign_up"},
                 {QVLoginUtility::doneItemTarget, "login_done"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        auto target = std::make_shared<LoginUtilityFactoriesTarget>();
        auto item = c.make(target, "tapped");
        EXPECT_EQ(item->image(), ImageResource::imageForKey(c.image));
        EXPECT_EQ(item->style(), ui::BarButtonItemStyle::Plain);
        EXPECT_TRUE(item->sendAction());
        EXPECT_EQ(target->taps, 1);
    }
}

TEST(QVLoginUtilityFactoriesTest, PlatformButtonsAre40PointImageButtonsAtTheOriginSendingOnTouchUpInside) {
    using Factory = std::function<std::shared_ptr<ui::Button>(const std::shared_ptr<base::Object>&, std::string_view)>;
    const struct {
        Factory make;
        const char* image;
    } cases[] = {{QVLoginUtility::loginTencentQQButtonWithTarget, "btn_QQ"},
                 {QVLoginUtility::loginSinaWeiboButtonWithTarget, "btn_weibo"},
                 {QVLoginUtility::loginWechatButtonWithTarget, "btn_weixin"},
                 {QVLoginUtility::loginQuenVarButtonWithTarget, "btn_quenvar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        auto target = std::make_shared<LoginUtilityFactoriesTarget>();
        auto button = c.make(target, "tapped");
        EXPECT_EQ(button->buttonType(), ui::ButtonType::Custom);
        EXPECT_EQ(button->frame(), (gfx::Rect{0, 0, 40, 40}));
        ASSERT_TRUE(button->imageForState(ui::ControlState::Normal));
        EXPECT_EQ(button->imageForState(ui::ControlState::Normal), ImageResource::imageForKey(c.image));
        button->sendActionsForControlEvents(ui::ControlEvent::TouchDown);
        EXPECT_EQ(target->taps, 0);
        button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(target->taps, 1);
    }
}

}  // namespace
