#include "app/FansGroup/Community/QVCommunityTaskObject.h"

#include "app/FansGroup/Community/CommunityText.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/DictionaryQVAdd.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVCommunityTaskObject,
                  QV_PROPERTY(pid),
                  QV_PROPERTY(taskId),
                  QV_PROPERTY(taskType),
                  QV_PROPERTY(name, base::attr::copy),
                  QV_PROPERTY(max),
                  QV_PROPERTY(current),
                  QV_PROPERTY(receiveExperience),
                  QV_PROPERTY(receiveCount),
                  QV_CLASS_METHOD(modelCustomPropertyMapper))
QV_REGISTER_CLASS(QVCommunityTaskSelectorObject, QV_PROPERTY(isTeamTask))
QV_REGISTER_CLASS(QVCommunityTaskBottomObject, QV_PROPERTY(content, base::attr::copy))

namespace {

std::shared_ptr<base::String> taskDecimal(const ModelValueDictionary& values, std::string_view key) {
    return base::String::make(std::to_string(longLongForKey(values, key, 0)));
}

std::shared_ptr<base::String> taskText(const ModelValueDictionary& values, std::string_view key) {
    auto text = stringForKey(values, key);
    return text ? text : base::String::make("");
}

} // namespace

std::shared_ptr<base::Dictionary> QVCommunityTaskObject::modelCustomPropertyMapper() {
    return base::Dictionary::make({
        {"taskId", base::String::make("id")},
        {"current", base::String::make("cur")},
        {"name", base::String::make("n")},
        {"taskType", base::String::make("ty")},
        {"receiveExperience", base::String::make("tc")},
        {"receiveCount", base::String::make("re")},
    });
}

std::shared_ptr<QVCommunityTaskObject> QVCommunityTaskObject::initOnceWithDic(const base::ObjectPtr& dictionary) {
    auto task = std::make_shared<QVCommunityTaskObject>();
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return task;
    task->pid = taskDecimal(values, "pid");
    task->taskId = taskDecimal(values, "id");
    task->current = longLongForKey(values, "cur", 0);
    task->max = longLongForKey(values, "max", 0);
    task->name = taskText(values, "n");
    task->taskType = unsignedLongLongForKey(values, "ty", 1);
    task->receiveExperience = longLongForKey(values, "tc", 0);
    task->receiveCount = longLongForKey(values, "re", -1);
    return task;
}

std::vector<std::shared_ptr<QVCommunityTaskObject>> QVCommunityTaskObject::arrayWithAccumlate(
    const base::ObjectPtr& dictionary) {
    std::vector<std::shared_ptr<QVCommunityTaskObject>> tasks;
    const ModelValueDictionary values(dictionary);
    if (!values.get()) return tasks;
    auto stages = qv_objectForKey<base::Dictionary>(values, "data");
    auto parentId = taskDecimal(values, "pid");
    const auto type = unsignedLongLongForKey(values, "ty", 1);
    if (!stages || stages->count() == 0) return tasks;
    const auto keys = allKeysSorted(*stages);
    for (const auto& key : *keys) {
        auto stage = stages->objectForKey(*key);
        if (!stage) continue;
        const ModelValueDictionary stageValues(stage);
        auto task = std::make_shared<QVCommunityTaskObject>();
        task->pid = parentId;
        task->taskType = type;
        task->name = taskText(stageValues, "d");
        task->taskId = taskDecimal(stageValues, "id");
        task->receiveExperience = longLongForKey(stageValues, "tc", 0);
        task->receiveCount = longLongForKey(stageValues, "re", -1);
        tasks.push_back(task);
    }
    return tasks;
}

std::vector<std::shared_ptr<QVCommunityTaskObject>> QVCommunityTaskObject::arrayWithDic(const base::ObjectPtr& body) {
    std::vector<std::shared_ptr<QVCommunityTaskObject>> tasks;
    auto list = qv_objectForKey<base::Array>(ModelValueDictionary(body), "data");
    if (!list) return tasks;
    for (const auto& element : *list) {
        const ModelValueDictionary values(element);
        if (!values.get()) continue;
        if (values.get()->objectForKey("data")) {
            for (auto& stage : arrayWithAccumlate(element)) tasks.push_back(std::move(stage));
        } else {
            tasks.push_back(initOnceWithDic(element));
        }
    }
    return tasks;
}

void QVCommunityTaskObject::updateByDic(const base::ObjectPtr& body) {
    const ModelValueDictionary values(body);
    if (!values.get()) return;
    const auto type = longLongForKey(values, "ty", 0);
    receiveCount = longLongForKey(values, "re", -1);
    if (type <= 2) current = longLongForKey(values, "cur", 0);
}

std::uint64_t QVCommunityTaskObject::progressStatus() const {
    if (taskType == 1 || taskType == 2) {
        if (receiveCount < 0) return 0;
        return receiveCount == 0 ? 2 : 1;
    }
    return receiveCount > 0 ? 1 : 0;
}

std::string QVCommunityTaskObject::contentDesc() const {
    const std::string title = name ? name->utf8() : std::string();
    if (taskType == 1) return communityFormat("%@(%zd/1)", {title, progressStatus() != 0 ? "1" : "0"});
    return communityFormat("%@(%zd/%zd)", {title, std::to_string(current), std::to_string(max)});
}

std::string QVCommunityTaskObject::rightDesc() const {
    if (progressStatus() == 2) return "已领取";
    return communityFormat("活跃+%zd", {std::to_string(receiveExperience)});
}

gfx::Color QVCommunityTaskObject::fillColor() const {
    switch (progressStatus()) {
    case 1: return communityHexColor("ffd855");
    case 2: return communityHexColor("f5f5f5");
    default: return communityHexColor("ffffff");
    }
}

gfx::Color QVCommunityTaskObject::borderColor() const {
    return communityHexColor(progressStatus() == 1 ? "ffd855" : "cccccc");
}

gfx::Color QVCommunityTaskObject::rightDescColor() const {
    switch (progressStatus()) {
    case 1: return communityHexColor("000000");
    case 2: return communityHexColor("9d9e9f");
    default: return communityHexColor("CCCCCC");
    }
}

bool QVCommunityTaskObject::enabled() const { return progressStatus() == 1; }

std::string QVCommunityTaskObject::imageName() const {
    const std::string category = pid ? pid->utf8() : std::string();
    if (category == "1") return "dailytask_time";
    if (category == "2") return "dailytask_star";
    if (category == "3") return "dailytask_gift";
    if (category == "4") return "dailytask_sign";
    return "dailytask_perch";
}

std::string QVCommunityTaskObject::taskIdText() const { return taskId ? taskId->utf8() : std::string(); }
