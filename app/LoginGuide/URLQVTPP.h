#pragma once

// Which outside platform sent a link back, by the link alone. Schemes are
// compared lower-cased; the Alipay host exactly as written.

namespace base {
class URL;
}

bool isQuenVarURLCreatedBySinaWeiboPlatform(const base::URL& url);
bool isQuenVarURLCreatedByWeChatPlatform(const base::URL& url);
bool isQuenVarURLCreatedByTencentQQPlatform(const base::URL& url);
bool isQuenVarURLCreatedByAlipayPlatform(const base::URL& url);
