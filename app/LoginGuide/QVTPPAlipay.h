#pragma once

// The Alipay adapter: passes payment-result links to the Alipay client.

#include <memory>

#include "app/LoginGuide/QVTPPProtocols.h"

class QVTPPAlipay final : public base::Object, public QVTPPOpenable {
public:
    static std::shared_ptr<QVTPPAlipay> create() { return std::make_shared<QVTPPAlipay>(); }

    // Always YES, also when the client finds nothing to process.
    bool applicationOpenURLSourceApplicationAnnotation(const std::shared_ptr<base::URL>& url,
                                                       const std::string& sourceApplication,
                                                       const base::ObjectPtr& annotation) override;
    // Does nothing: NO.
    bool applicationHandleOpenURL(const std::shared_ptr<base::URL>& url) override;
    bool applicationOpenURLOptions(const std::shared_ptr<base::URL>& url,
                                   const std::shared_ptr<const base::Dictionary>& options) override;
};
