#include "app/FansGroup/Feed/QVFGPromptInfo.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"

std::shared_ptr<QVFGPromptInfo> QVFGPromptInfo::initWithDic(const base::ObjectPtr& data) {
    auto dic = base::as<base::Dictionary>(data);
    if (!dic) return nullptr;
    auto info = std::make_shared<QVFGPromptInfo>();
    info->enterRank = longLongForKey(*dic, "enterRank");
    info->scanNum = longLongForKey(*dic, "scanNum");
    info->firstShowTime = longLongForKey(*dic, "firstShow");
    return info;
}
