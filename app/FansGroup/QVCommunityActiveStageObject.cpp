#include "app/FansGroup/QVCommunityActiveStageObject.h"

#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityActiveStageObject,
                  QV_PROPERTY(stageName, base::attr::copy),
                  QV_PROPERTY(stage),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> QVCommunityActiveStageObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"stageName", base::String::make("sgn")},
        {"stage", base::String::make("sg")},
    });
}

const std::vector<std::string>& QVCommunityActiveStageObject::archivedListClasses() {
    static const std::vector<std::string> classes{"QVCommunityActiveStageObject"};
    return classes;
}

void QVCommunityActiveStageObject::encodeWithCoder(base::KeyedArchiver& coder) const {
    coder.encodeObject(stageName, "stageName");
    coder.encodeInt64(stage, "stage");
}

bool QVCommunityActiveStageObject::initWithCoder(base::KeyedUnarchiver& coder) {
    stageName = coder.decodeObjectOfClass<base::String>("stageName");
    stage = coder.decodeInt64("stage");
    return !coder.hasFailed();
}
