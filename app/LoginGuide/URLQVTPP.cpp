#include "app/LoginGuide/URLQVTPP.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "app/LoginGuide/QVTPPIdentifiers.h"
#include "platform/base/URL.h"

namespace {

std::string tppLowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The scheme as written in the link, lower-cased (URL keeps it lower-cased already).
std::string tppScheme(const base::URL& url) { return tppLowered(url.scheme()); }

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
    return tppScheme(url) == tppLowered(QVTPPIdentifiers::sinaWeiboURLScheme());
}

bool isQuenVarURLCreatedByWeChatPlatform(const base::URL& url) {
    const std::string scheme = tppScheme(url);
    return scheme == tppLowered(QVTPPIdentifiers::weChatAppID()) ||
           scheme == tppLowered(QVTPPIdentifiers::weChatLoginAppID());
}

bool isQuenVarURLCreatedByTencentQQPlatform(const base::URL& url) {
    return tppScheme(url) == tppLowered(QVTPPIdentifiers::qqURLScheme());
}

bool isQuenVarURLCreatedByAlipayPlatform(const base::URL& url) {
    return tppHostAsWritten(url) == QVTPPIdentifiers::alipayURLHost() &&
           tppScheme(url) == QVTPPIdentifiers::alipayURLScheme();
}
