#include "app/PersonalPage/Profile/QVProfileModel.h"

#include "app/QVCore/QVAddress.h"
#include "app/QVCore/QVProfile.h"
#include "app/QVCore/QVProgram.h"
#include "app/QVCore/QVPromo.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"

QV_REGISTER_CLASS(QVProfileModel)

namespace {

std::string textOr(const std::shared_ptr<base::String>& text, std::string fallback) {
    return text && !text->utf8().empty() ? text->utf8() : std::move(fallback);
}

std::string dateText(const std::shared_ptr<base::Date>& date, const char* pattern, std::string fallback) {
    if (!date) return fallback;
    return base::DateFormatter(pattern, "en_US_POSIX").stringFromDate(*date);
}

} // namespace

std::shared_ptr<QVProfileModel> QVProfileModel::fastModel() {
    auto profile = QVProfile::currentProfile();
    return modelFromProfile(profile.get());
}

std::shared_ptr<QVProfileModel> QVProfileModel::modelFromProfile(const QVProfile* profile) {
    auto model = std::make_shared<QVProfileModel>();
    std::shared_ptr<base::Date> noticeStart;
    std::shared_ptr<base::Date> firstStart;
    if (profile) {
        model->headUrl = profile->avatarURL;
        model->userId = textOr(profile->userID(), "");
        model->userName = textOr(profile->username, "");
        model->gender = profile->gender;
        model->birthday = dateText(profile->birthday, "yyyy-MM-dd", "");
        model->cityName = profile->address ? textOr(profile->address->city(), "") : "";
        model->tel = textOr(profile->phoneNumber, "");
        model->sign = textOr(profile->introduction, "");
        if (profile->promo && profile->promo->program) noticeStart = profile->promo->program->start;
        if (profile->firstProgram) firstStart = profile->firstProgram->start;
    }
    if (!model->headUrl) model->headUrl = base::URL::URLWithString("");
    if (model->birthday.empty()) model->birthday = "选择你的生日";
    if (model->cityName.empty()) model->cityName = "添加你的城市";
    model->notice = dateText(noticeStart, "MM-dd HH:mm", "未设置");
    // The missing first show keeps its backspace between "还没" and "开播过哦".
    model->firstPlayTimeStr = dateText(firstStart, "yyyy-MM-dd", std::string("还没\b开播过哦"));
    if (model->sign.empty()) model->sign = "欢迎来看我的直播";
    return model;
}
