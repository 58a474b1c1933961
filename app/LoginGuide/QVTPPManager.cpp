#include "app/LoginGuide/QVTPPManager.h"

#include "app/LoginGuide/QVTPPAlipay.h"
#include "app/LoginGuide/QVTPPSinaWeibo.h"
#include "app/LoginGuide/QVTPPTencentQQ.h"
#include "app/LoginGuide/QVTPPUMeng.h"
#include "app/LoginGuide/QVTPPWeChat.h"
#include "app/LoginGuide/URLQVTPP.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/URL.h"

QVTPPManager& QVTPPManager::sharedInstance() {
    // The adapters live for the process.
    static base::NoDestructor<QVTPPManager> manager;
    return *manager;
}

// The social SDK's adapter first, so the share manager exists before WeChat
// registration.
QVTPPManager::QVTPPManager()
    : alipay_(QVTPPAlipay::create()),
      umeng_(QVTPPUMeng::create()),
      sinaWeibo_(QVTPPSinaWeibo::create()),
      weChat_(QVTPPWeChat::create()),
      tencentQQ_(QVTPPTencentQQ::create()) {}

bool QVTPPManager::applicationDidFinishLaunchingWithOptions(const std::shared_ptr<const base::Dictionary>& options) {
    weChat_->applicationDidFinishLaunchingWithOptions(options);
    sinaWeibo_->applicationDidFinishLaunchingWithOptions(options);
    tencentQQ_->applicationDidFinishLaunchingWithOptions(options);
    umeng_->applicationDidFinishLaunchingWithOptions(options);
    return true;
}

QVTPPOpenable& QVTPPManager::operatorWithURL(const base::URL& url) {
    if (isQuenVarURLCreatedBySinaWeiboPlatform(url)) return *sinaWeibo_;
    if (isQuenVarURLCreatedByWeChatPlatform(url)) return *weChat_;
    if (isQuenVarURLCreatedByTencentQQPlatform(url)) return *tencentQQ_;
    if (isQuenVarURLCreatedByAlipayPlatform(url)) return *alipay_;
    return *umeng_;
}

bool QVTPPManager::applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                                 const std::string& sourceApplication,
                                                                 const base::ObjectPtr& annotation) {
    if (!url) return true;
    return operatorWithURL(*url).applicationOpenURLSourceApplicationAnnotation(url, sourceApplication, annotation);
}

bool QVTPPManager::applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) {
    if (!url) return true;
    return operatorWithURL(*url).applicationHandleOpenURL(url);
}

bool QVTPPManager::applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                             const std::shared_ptr<const base::Dictionary>& options) {
    if (!url) return true;
    return operatorWithURL(*url).applicationOpenURLOptions(url, options);
}
