#pragma once

// The one owner of the outside-platform adapters. It takes part in the
// launch and hands every link an outside app sends back to the adapter of the
// platform the link's scheme names (Sina Weibo, WeChat, QQ, Alipay, in that
// order of testing); every other link goes to the social SDK's adapter.

#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
template <class T>
class NoDestructor;
class Dictionary;
class URL;
}

class QVTPPWeChat;
class QVTPPSinaWeibo;
class QVTPPTencentQQ;
class QVTPPAlipay;
class QVTPPUMeng;
class QVTPPOpenable;

class QVTPPManager {
public:
    static QVTPPManager& sharedInstance();

    // Passes the launch to the WeChat, Weibo, QQ and UMeng adapters; YES whatever they answer.
    bool applicationDidFinishLaunchingWithOptions(const std::shared_ptr<const base::Dictionary>& launchOptions);

    // The three forms of the open-link callback: the chosen adapter's answer.
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                       const std::string& sourceApplication,
                                                       const base::ObjectPtr& annotation);
    bool applicationHandleOpenURL(const std::shared_ptr<base::URL>& url);
    bool applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                   const std::shared_ptr<const base::Dictionary>& options);

    // The adapter for a link (never null).
    QVTPPOpenable& operatorWithURL(const base::URL& url);

    const std::shared_ptr<QVTPPWeChat>& weChat() const { return weChat_; }
    const std::shared_ptr<QVTPPSinaWeibo>& sinaWeibo() const { return sinaWeibo_; }
    const std::shared_ptr<QVTPPTencentQQ>& tencentQQ() const { return tencentQQ_; }
    const std::shared_ptr<QVTPPAlipay>& alipay() const { return alipay_; }
    const std::shared_ptr<QVTPPUMeng>& umeng() const { return umeng_; }

private:
    friend class base::NoDestructor<QVTPPManager>;
    QVTPPManager();

    std::shared_ptr<QVTPPAlipay> alipay_;
    std::shared_ptr<QVTPPUMeng> umeng_;
    std::shared_ptr<QVTPPSinaWeibo> sinaWeibo_;
    std::shared_ptr<QVTPPWeChat> weChat_;
    std::shared_ptr<QVTPPTencentQQ> tencentQQ_;
};
