#include "app/LoginGuide/SocialSnsServiceManager.h"

#include <functional>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "platform/gfx/Color.h"
#include "platform/outside/UMSocial.h"
#include "platform/outside/UMSocialShare.h"
#include "platform/outside/WXApi.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kSnsSheetRowHeight = 44;
constexpr int kSnsSheetWechatMessageType = 4;

} // namespace

const std::vector<std::string>& SocialSnsServiceManager::sheetPlatforms() {
    static const std::vector<std::string> platforms{"wxsession", "wxtimeline", "qq", "tencent", "qzone", "sina"};
    return platforms;
}

std::shared_ptr<SocialSnsServiceManager> SocialSnsServiceManager::shareInstance() {
    static const std::shared_ptr<SocialSnsServiceManager> instance = std::make_shared<SocialSnsServiceManager>(Passkey{});
    return instance;
}

SocialSnsServiceManager::SocialSnsServiceManager(Passkey) {
    UMShareManager::configureSocialHandlers(QVTPPIdentifiers::homePageURL());
}

void SocialSnsServiceManager::presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller,
                                                      const std::string& shareTitle, const std::string& shareText,
                                                      const std::shared_ptr<gfx::Image>& shareImage,
                                                      const std::string& shareURL) {
    (void)controller;  // the sheet goes over the last window
    outside::WXApi::registerApp(QVTPPIdentifiers::weChatAppID());
    UMShareManager::configureSocialHandlers(shareURL);
    auto& data = outside::UMSocialShare::data();
    data.commonTitle = kShareDataTitle;
    data.platforms["tencent"].url = shareURL;
    data.platforms["qq"].url = shareURL;
    data.platforms["qzone"].url = shareURL;
    for (const char* name : {"wxsession", "wxtimeline", "wxfavorite"}) {
        data.platforms[name].url = shareURL;
        data.platforms[name].messageType = kSnsSheetWechatMessageType;
    }
    data.urlResource = shareURL;
    data.shareImage = shareImage;
    data.shareText = shareText;
    data.title = shareTitle;

    auto window = ui::Window::lastWindow();
    if (!window) return;
    if (auto old = sheet_.lock()) old->removeFromSuperview();
    const auto& platforms = sheetPlatforms();
    const double width = ui::Screen::main().bounds().width();
    const double height = kSnsSheetRowHeight * static_cast<double>(platforms.size() + 1);
    auto sheet = ui::View::create(gfx::Rect{0, ui::Screen::main().bounds().height() - height, width, height});
    sheet->setBackgroundColor(gfx::Color::whiteColor());
    std::weak_ptr<ui::View> weakSheet = sheet;
    auto addRow = [&](std::size_t row, const std::string& title, std::function<void()> action) {
        auto button = ui::Button::create(ui::ButtonType::System,
                                         {0, kSnsSheetRowHeight * static_cast<double>(row), width, kSnsSheetRowHeight});
        button->setTitle(title, ui::ControlState::Normal);
        button->setTag(static_cast<std::int64_t>(row));
        addBlockForControlEvents(*button, ui::ControlEvent::TouchUpInside,
                                 [weakSheet, action = std::move(action)](const base::ObjectPtr&) {
                                     if (auto shown = weakSheet.lock()) shown->removeFromSuperview();
                                     if (action) action();
                                 });
        sheet->addSubview(button);
    };
    for (std::size_t i = 0; i < platforms.size(); ++i) {
        std::string name = platforms[i];
        addRow(i, name, [name, shareText, shareImage] {
            // No result delegate: the sheet only shares.
            outside::UMSocialShare::shareWithPlatform(name, shareText, shareImage, {});
        });
    }
    addRow(platforms.size(), "取消", nullptr);
    window->addSubview(sheet);
    sheet_ = sheet;
}
