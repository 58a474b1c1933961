#include "app/LoginGuide/URLQVTPP.h"

#include <string>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "platform/base/Ascii.h"
#include "platform/base/URL.h"

namespace {

// The scheme as written in the link, lower-cased (URL keeps it lower-cased already).
std::string tppScheme(const base::URL& url) { return base::asciiLowered(url.scheme()); }

// The host exactly as the link writes it: between "://" and the next "/", "?", "#" or ":".
std::string tppHostAsWritten(const base::URL& url) {
    const std::string& text = url.absoluteString();
    auto start = text.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    auto end = text.find_first_of("/?#:", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

bool isQuenVarURLCreatedBySinaWeiboPlatform(const base::URL& url) {
    return tppScheme(url) == base::asciiLowered(QVTPPIdentifiers::sinaWeiboURLScheme());
}

bool isQuenVarURLCreatedByWeChatPlatform(const base::URL& url) {
    const std::string scheme = tppScheme(url);
    return scheme == base::asciiLowered(QVTPPIdentifiers::weChatAppID()) ||
           scheme == base::asciiLowered(QVTPPIdentifiers::weChatLoginAppID());
}

bool isQuenVarURLCreatedByTencentQQPlatform(const base::URL& url) {
    return tppScheme(url) == base::asciiLowered(QVTPPIdentifiers::qqURLScheme());
}

bool isQuenVarURLCreatedByAlipayPlatform(const base::URL& url) {
    return tppHostAsWritten(url) == QVTPPIdentifiers::alipayURLHost() &&
           tppScheme(url) == QVTPPIdentifiers::alipayURLScheme();
}
