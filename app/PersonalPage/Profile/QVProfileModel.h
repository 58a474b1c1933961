#pragma once

// The profile as the profile screens show it.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/base/Object.h"

namespace base {
class URL;
}
class QVProfile;

class QVProfileModel : public base::Object {
    QV_CLASS(QVProfileModel, base::Object)

    std::shared_ptr<base::URL> headUrl;
    std::shared_ptr<base::URL> bigHeadUrl;
    std::string userId;
    std::string userName;
    std::int64_t gender = 0;
    std::string birthday;
    std::string cityName;
    std::string tel;
    std::string notice;
    std::string firstPlayTimeStr;
    std::string sign;

    QVProfileModel() = default;
    // From the current profile; missing values read as the screen's prompts.
    static std::shared_ptr<QVProfileModel> fastModel();
    static std::shared_ptr<QVProfileModel> modelFromProfile(const QVProfile* profile);
};
