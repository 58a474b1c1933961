#pragma once

// An alternative share presenter: fills the social SDK's share data and shows
// the SDK's own sheet, a plain row of its platforms and a cancel button. No
// screen opens it; the share panel is the one in use.

#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Image;
}
namespace ui {
class View;
class ViewController;
}

class SocialSnsServiceManager {
    struct Passkey {};

public:
    static constexpr const char* kShareDataTitle = "岚屿 - 视频互动直播平台";
    // The sheet's platforms, in order.
    static const std::vector<std::string>& sheetPlatforms();

    static std::shared_ptr<SocialSnsServiceManager> shareInstance();
    explicit SocialSnsServiceManager(Passkey);

    void presentSnsIconSheetView(const std::shared_ptr<ui::ViewController>& controller, const std::string& shareTitle,
                                 const std::string& shareText, const std::shared_ptr<gfx::Image>& shareImage,
                                 const std::string& shareURL);
    // The last sheet shown, while something holds it.
    std::shared_ptr<ui::View> sheet() const { return sheet_.lock(); }

private:
    std::weak_ptr<ui::View> sheet_;
};
