#include "app/LiveHouse/Activity/QVLHActivityModel.h"

#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

std::shared_ptr<QVLHActivityModel> QVLHActivityModel::modelWithDictionary(const base::ObjectPtr& data) {
    auto dictionary = std::dynamic_pointer_cast<const base::Dictionary>(data);
    if (!dictionary) return nullptr;
    auto model = std::make_shared<QVLHActivityModel>();
    auto text = [&](std::string_view key) {
        auto value = stringForKey(dictionary, key);
        return value ? value->utf8() : std::string();
    };
    model->sendUrl = text("sendUrl");
    model->returnUrl = text("returnUrl");
    model->picUrl = text("picUrl");
    model->open = boolForKey(dictionary, "open");
    return model;
}
