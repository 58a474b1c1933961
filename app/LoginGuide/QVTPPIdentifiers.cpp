#include "app/LoginGuide/QVTPPIdentifiers.h"

#include "platform/base/DeviceSettings.h"

namespace QVTPPIdentifiers {
namespace {

std::string tppSetting(const char* name, const char* fallback) {
    auto value = base::DeviceSettings::shared().setting(name);
    return value && !value->empty() ? *value : std::string(fallback);
}

} // namespace

std::string qqAppID() { return tppSetting("tpp.qqAppID", "100000001"); }
std::string qqURLScheme() { return "tencent" + qqAppID(); }
std::string weChatAppID() { return tppSetting("tpp.weChatAppID", "wx00000000000000a1"); }
std::string weChatLoginAppID() { return tppSetting("tpp.weChatLoginAppID", "wx00000000000000b2"); }
std::string weChatAppSecret() { return tppSetting("tpp.weChatAppSecret", "00000000000000000000000000000000"); }
std::string sinaWeiboAppKey() { return tppSetting("tpp.sinaWeiboAppKey", "1000000001"); }
std::string sinaWeiboURLScheme() { return "wb" + sinaWeiboAppKey(); }
std::string uMengAppKey() { return tppSetting("tpp.uMengAppKey", "000000000000000000000000"); }
std::string sinaWeiboRedirectURI() {
    return tppSetting("tpp.sinaWeiboRedirectURI", "https://quenvar.example.invalid/weibo/callback");
}
std::string qqAppKey() { return tppSetting("tpp.qqAppKey", weChatAppSecret().c_str()); }
std::string qqAuthorizationHost() { return tppSetting("tpp.qqAuthorizationHost", "qqauth.example.invalid"); }
std::string homePageURL() { return tppSetting("tpp.homePageURL", "https://quenvar.example.invalid/"); }
std::string alipayURLScheme() { return "ravurizez"; }
std::string alipayURLHost() { return "safepay"; }

} // namespace QVTPPIdentifiers
