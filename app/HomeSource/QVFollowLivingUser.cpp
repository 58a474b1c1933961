#include "app/HomeSource/QVFollowLivingUser.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFollowLivingUser,
                  QV_PROPERTY(rid),
                  QV_PROPERTY(anchorId),
                  QV_PROPERTY(faceUrl),
                  QV_PROPERTY(coverLink),
                  QV_PROPERTY(smallCoverLink),
                  QV_PROPERTY(nickName),
                  QV_PROPERTY(showTime),
                  QV_PROPERTY(onlineNum),
                  QV_PROPERTY(link),
                  QV_PROPERTY(showTimeDesc),
                  QV_METHOD(modelCustomTransformFromDictionary))

std::string QVFollowLivingUser::showTimeText(std::uint64_t showTimeMilliseconds) {
    double seconds = static_cast<double>(showTimeMilliseconds) / 1000.0;
    if (seconds <= 0) return {};
    seconds = std::max(seconds, 1.0);
    char text[32];
    if (seconds <= 60) {
        std::snprintf(text, sizeof text, "%d秒", static_cast<int>(seconds));
    } else if (seconds <= 3600) {
        std::snprintf(text, sizeof text, "%d分钟", static_cast<int>(seconds / 60));
    } else {
        std::snprintf(text, sizeof text, "%.1f小时", seconds / 3600);
    }
    return text;
}

bool QVFollowLivingUser::modelCustomTransformFromDictionary(const std::shared_ptr<base::Dictionary>&) {
    const std::string text = showTimeText(showTime);
    if (!text.empty()) showTimeDesc = base::String::make(text);
    return true;
}
