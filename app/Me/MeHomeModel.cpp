#include "app/Me/MeHomeModel.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(MeHomeModel,
                  QV_PROPERTY(userId),
                  QV_PROPERTY(name),
                  QV_PROPERTY(faceUrl),
                  QV_PROPERTY(faceUrlBig),
                  QV_PROPERTY(signature),
                  QV_PROPERTY(phoneNum),
                  QV_PROPERTY(gender),
                  QV_PROPERTY(fans),
                  QV_PROPERTY(follows),
                  QV_PROPERTY(like),
                  QV_PROPERTY(coins),
                  QV_PROPERTY(historyView),
                  QV_PROPERTY(firstPlayTimeStr),
                  QV_PROPERTY(city),
                  QV_PROPERTY(notice),
                  QV_PROPERTY(timeStamp),
                  QV_PROPERTY(birthdayStr),
                  QV_PROPERTY(yEarnings),
                  QV_PROPERTY(tEarnings),
                  QV_PROPERTY(isAnchor),
                  QV_PROPERTY(fanAuth))

std::shared_ptr<MeHomeModel> MeHomeModel::shareInstace() {
    static const std::shared_ptr<MeHomeModel> summary = std::make_shared<MeHomeModel>();
    return summary;
}

void MeHomeModel::set(const MeHomeModel& other) {
    if (&other == this) return;
    userId = other.userId;
    name = other.name;
    faceUrl = other.faceUrl;
    faceUrlBig = other.faceUrlBig;
    signature = other.signature;
    phoneNum = other.phoneNum;
    gender = other.gender;
    fans = other.fans;
    follows = other.follows;
    like = other.like;
    coins = other.coins;
    historyView = other.historyView;
    firstPlayTimeStr = other.firstPlayTimeStr;
    city = other.city;
    notice = other.notice;
    timeStamp = other.timeStamp;
    birthdayStr = other.birthdayStr;
    yEarnings = other.yEarnings;
    tEarnings = other.tEarnings;
    isAnchor = other.isAnchor;
    fanAuth = other.fanAuth;
}

void MeHomeModel::encodeWithCoder(base::KeyedArchiver& coder) const {
    BaseModel::encodeWithCoder(coder);
    coder.encodeObject(userId, "userId");
    coder.encodeObject(name, "name");
    coder.encodeObject(faceUrl, "faceUrl");
    coder.encodeObject(signature, "signature");
    coder.encodeObject(phoneNum, "phoneNum");
    coder.encodeObject(gender, "gender");
    coder.encodeInt32(static_cast<std::int32_t>(fans), "fans");
    coder.encodeInt32(static_cast<std::int32_t>(follows), "follows");
    coder.encodeInt64(static_cast<std::int64_t>(like), "like");
    coder.encodeInt64(static_cast<std::int64_t>(coins), "coins");
    coder.encodeInt32(static_cast<std::int32_t>(historyView), "historyView");
    coder.encodeObject(firstPlayTimeStr, "firstPlayTimeStr");
    coder.encodeObject(city, "city");
    coder.encodeObject(notice, "notice");
    coder.encodeObject(birthdayStr, "birthdayStr");
    coder.encodeInt32(static_cast<std::int32_t>(yEarnings), "yEarnings");
    coder.encodeInt32(static_cast<std::int32_t>(tEarnings), "tEarnings");
}

bool MeHomeModel::initWithCoder(base::KeyedUnarchiver& coder) {
    if (!BaseModel::initWithCoder(coder)) return false;
    userId = coder.decodeObjectOfClass<base::String>("userId");
    name = coder.decodeObjectOfClass<base::String>("name");
    faceUrl = coder.decodeObjectOfClass<base::String>("faceUrl");
    signature = coder.decodeObjectOfClass<base::String>("signature");
    phoneNum = coder.decodeObjectOfClass<base::String>("phoneNum");
    gender = coder.decodeObjectOfClass<base::String>("gender");
    fans = static_cast<std::uint32_t>(coder.decodeInt32("fans"));
    follows = static_cast<std::uint32_t>(coder.decodeInt32("follows"));
    like = static_cast<std::uint64_t>(coder.decodeInt64("like"));
    coins = static_cast<std::uint64_t>(coder.decodeInt64("coins"));
    historyView = static_cast<std::uint32_t>(coder.decodeInt32("historyView"));
    firstPlayTimeStr = coder.decodeObjectOfClass<base::String>("firstPlayTimeStr");
    city = coder.decodeObjectOfClass<base::String>("city");
    notice = coder.decodeObjectOfClass<base::String>("notice");
    birthdayStr = coder.decodeObjectOfClass<base::String>("birthdayStr");
    yEarnings = static_cast<std::uint32_t>(coder.decodeInt32("yEarnings"));
    tEarnings = static_cast<std::uint32_t>(coder.decodeInt32("tEarnings"));
    return !coder.hasFailed();
}
