// Fuzzes the link socket's line handling and the outside-platform clients'
// readers of return links (WeChat, QQ, Weibo, Alipay): whatever another
// program writes to the socket must give a logged drop or a response, never
// a crash.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/base/Application.h"
#include "platform/base/ApplicationDelegate.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/Log.h"
#include "platform/base/URL.h"
#include "platform/outside/AlipaySDK.h"
#include "platform/outside/Simulator.h"
#include "platform/outside/TencentOAuth.h"
#include "platform/outside/WXApi.h"
#include "platform/outside/WeiboSDK.h"

namespace {

class FuzzLinkReaders : public base::ApplicationDelegate, public outside::WXApiDelegate,
                        public outside::WeiboSDKDelegate, public outside::TencentSessionDelegate {
public:
    std::optional<bool> applicationOpenURL(const std::shared_ptr<base::URL>& url, const std::string&,
                                           const base::ObjectPtr&) override {
        outside::Simulator::queryItems(*url);
        bool taken = outside::WXApi::handleOpenURL(*url, this);
        taken = outside::TencentOAuth::HandleOpenURL(*url) || taken;
        taken = outside::WeiboSDK::handleOpenURL(*url, this) || taken;
        outside::AlipaySDK::processOrderWithPaymentResult(*url, [](const auto&) {});
        return taken;
    }
};

std::shared_ptr<FuzzLinkReaders> fuzzReaders() {
    static std::shared_ptr<FuzzLinkReaders> readers = [] {
        base::LogOptions quiet;
        quiet.console = false;
        base::setupLogging(quiet);
        auto made = std::make_shared<FuzzLinkReaders>();
        outside::WXApi::registerApp("wx00000000000000b2");
        outside::WeiboSDK::registerApp("1000000001");
        base::Application::shared().setDelegate(made);
        return made;
    }();
    return readers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto readers = fuzzReaders();
    static auto oauth = outside::TencentOAuth::create("100000001", readers);
    base::LinkSocket::handleLine(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
