#pragma once

// The identifiers the outside platforms know this app by. They are settings
// (device settings of these names override them), and the built-in values
// are obviously fake: the real ones belong to a deployment, and the WeChat
// secret is only ever used by the server.

#include <string>

namespace QVTPPIdentifiers {

std::string qqAppID();               // 9 decimal digits
std::string qqURLScheme();           // "tencent" + qqAppID()
std::string weChatAppID();           // "wx" + 16 hex digits: launch, sharing, payment
std::string weChatLoginAppID();      // same form: sign-in
std::string weChatAppSecret();       // 32 hex digits
std::string sinaWeiboAppKey();       // 10 decimal digits
std::string sinaWeiboURLScheme();    // "wb" + sinaWeiboAppKey()
std::string uMengAppKey();           // 24 hex digits
std::string sinaWeiboRedirectURI();  // a callback page registered with Weibo
std::string qqAppKey();              // the QQ key sharing uses: by default the WeChat secret's value
std::string qqAuthorizationHost();   // the QQ SDK's host in its return links after a share
std::string homePageURL();           // the platform's home page given to the social SDK
std::string alipayURLScheme();       // "ravurizez"
std::string alipayURLHost();         // "safepay"

} // namespace QVTPPIdentifiers
