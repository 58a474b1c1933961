#include "app/NetWork/BaseRequestEnvironment.h"

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/VersionUpdateObject.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"

BaseRequestEnvironment defaultBaseRequestEnvironment() {
    BaseRequestEnvironment environment;
    environment.apiUrl = [] {
        auto config = QVApp::sharedApp().config();
        return config ? config->getApiUrl() : AppConfig::productionApiUrl();
    };
    environment.channelID = [] {
        auto config = QVApp::sharedApp().config();
        return config ? config->channelIDText() : std::string(AppConfig::kBuiltInChannelID);
    };
    environment.buildVersion = [] {
        auto config = QVApp::sharedApp().config();
        return config ? config->versionText() : base::Bundle::main()->buildNumber();
    };
    environment.shortVersion = [] { return base::Bundle::main()->version(); };
    environment.appUUID = [] { return UserGlobalSetting::getAppUUID(); };
    environment.clearCurrentProfile = [] { QVProfile::setCurrentProfile(nullptr); };
    environment.clearLastLoginUserID = [] { UserGlobalSetting::setLastLoginUserID(0); };
    environment.recordVersionUpgrade = [](const base::ObjectPtr& data) {
        QVApp::sharedApp().setVersionUpdateObj(VersionUpdateObject::initWithDic(base::as<base::Dictionary>(data)));
    };
    return environment;
}

BaseRequestEnvironment& baseRequestEnvironment() {
    static BaseRequestEnvironment environment = defaultBaseRequestEnvironment();
    return environment;
}
