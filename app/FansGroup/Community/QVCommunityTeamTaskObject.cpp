#include "app/FansGroup/Community/QVCommunityTeamTaskObject.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityTeamTaskObject,
                  QV_PROPERTY(teamTaskDesc, base::attr::copy),
                  QV_PROPERTY(teamTaskStatus),
                  QV_PROPERTY(childProcess),
                  QV_PROPERTY(childPurpose),
                  QV_PROPERTY(restTime),
                  QV_PROPERTY(rewardDesc, base::attr::copy),
                  QV_PROPERTY(resetTeamTaskDesc, base::attr::copy),
                  QV_PROPERTY(role),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))

std::shared_ptr<base::Dictionary> QVCommunityTeamTaskObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"taskId", base::String::make("id")},
        {"current", base::String::make("cur")},
        {"name", base::String::make("n")},
        {"taskType", base::String::make("ty")},
        {"receiveExperience", base::String::make("tc")},
        {"receiveCount", base::String::make("re")},
        {"teamTaskDesc", base::String::make("d")},
        {"teamTaskStatus", base::String::make("s")},
        {"childProcess", base::String::make("c")},
        {"childPurpose", base::String::make("g")},
        {"restTime", base::String::make("t")},
        {"rewardDesc", base::String::make("r")},
        {"resetTeamTaskDesc", base::String::make("rd")},
    });
}

std::vector<std::shared_ptr<QVCommunityTeamTaskObject>> QVCommunityTeamTaskObject::arrayWithList(
    const base::ObjectPtr& list) {
    std::vector<std::shared_ptr<QVCommunityTeamTaskObject>> tasks;
    auto elements = std::dynamic_pointer_cast<base::Array>(list);
    if (!elements) return tasks;
    for (const auto& element : *elements) {
        auto task = modelWithDictionary<QVCommunityTeamTaskObject>(element);
        if (!task) continue;
        // Without "re" a task's reward is not yet earned, as for the personal tasks (not "collected").
        auto values = ModelValueDictionary(element).get();
        if (values && !values->objectForKey("re")) task->receiveCount = -1;
        tasks.push_back(task);
    }
    return tasks;
}

void QVCommunityTeamTaskObject::updateStatusDic(const base::ObjectPtr& body) {
    const ModelValueDictionary values(body);
    if (!values.get()) return;
    teamTaskStatus = unsignedLongLongForKey(values, "s", 0);
    current = longLongForKey(values, "c", 0);
    auto desc = stringForKey(values, "d");
    if (desc && !desc->utf8().empty()) teamTaskDesc = desc;
    restTime = longLongForKey(values, "t", 0);
    childPurpose = longLongForKey(values, "g", 0);
}
