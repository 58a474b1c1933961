#include "app/Me/QVMeRequestManager.h"

#include <string>
#include <utility>

#include "app/Me/MeAttentionModel.h"
#include "app/Me/MeHomeModel.h"
#include "app/Me/MeYeEearnModel.h"
#include "app/Me/SetBlackModel.h"
#include "app/NetWork/BaseRequest.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Category/QVModel.h"
#include "platform/base/Array.h"
#include "platform/base/MutableArray.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"

namespace {

using Reply = std::function<void(const base::ObjectPtr& data)>;

// Sends the request; `reply` gets the data on success, `failed` the error.
QVMeRequestManager::Request send(bool get, std::string_view path, const QVMeRequestManager::Parameters& parameters,
                                 Reply reply, QVMeRequestManager::Failed failed) {
    auto complete = [reply = std::move(reply), failed = std::move(failed)](
                        const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
        if (error) {
            if (failed) failed(*error);
            return;
        }
        reply(data);
    };
    return get ? BaseRequest::sendGetRequestWithMethod(path, parameters, std::move(complete))
               : BaseRequest::sendPostRequestWithMethod(path, parameters, std::move(complete));
}

template <class Page>
Reply pageReply(std::function<void(const std::shared_ptr<Page>&)> success) {
    return [success = std::move(success)](const base::ObjectPtr& data) {
        auto page = std::dynamic_pointer_cast<base::Dictionary>(data) ? modelWithJSON<Page>(data) : nullptr;
        if (success) success(page);
    };
}

Reply earningsReply(QVMeRequestManager::EarningsSuccess success) {
    return [success = std::move(success)](const base::ObjectPtr& data) {
        std::shared_ptr<QVMeRequestManager::EarningsRows> rows;
        auto reply = std::dynamic_pointer_cast<base::Dictionary>(data);
        auto rank = reply ? reply->objectForKeyAs<base::Array>("rank") : nullptr;
        if (rank) {
            rows = std::make_shared<QVMeRequestManager::EarningsRows>();
            auto mapped = modelArrayWithClassArray(&MeYeEearnModel::classObject(), rank);
            for (std::size_t i = 0; mapped && i < mapped->count(); ++i) {
                if (auto row = std::dynamic_pointer_cast<MeYeEearnModel>(mapped->objectAtIndex(i))) rows->push_back(row);
            }
        }
        if (success) success(rows);
    };
}

base::ObjectPtr valueOf(const QVMeRequestManager::Parameters& parameters, std::string_view key) {
    return parameters ? parameters->objectForKey(key) : nullptr;
}

// After the caller's callback: the notification, only when parameters were given.
Reply doneThenPost(QVMeRequestManager::Done completion, const QVMeRequestManager::Parameters& parameters,
                   std::string name) {
    return [completion = std::move(completion), parameters, name = std::move(name)](const base::ObjectPtr&) {
        if (completion) completion();
        if (parameters) postNotificationOnMainThreadWithName(name, valueOf(parameters, "id"));
    };
}

// A copy of the current profile with one text changed, installed; then the callback.
Reply profileReply(QVMeRequestManager::Done completion, const QVMeRequestManager::Parameters& parameters,
                   std::string key, std::shared_ptr<base::String> QVProfile::*field) {
    return [completion = std::move(completion), parameters, key = std::move(key), field](const base::ObjectPtr&) {
        if (auto current = QVProfile::currentProfile()) {
            if (auto copy = std::dynamic_pointer_cast<QVProfile>(current->copy())) {
                (*copy).*field = std::dynamic_pointer_cast<base::String>(valueOf(parameters, key));
                QVProfile::setCurrentProfile(copy);
            }
        }
        if (completion) completion();
    };
}

Reply plainReply(QVMeRequestManager::Done completion) {
    return [completion = std::move(completion)](const base::ObjectPtr&) {
        if (completion) completion();
    };
}

} // namespace

QVMeRequestManager::Request QVMeRequestManager::getMeParam(
    const Parameters& parameters, std::function<void(const std::shared_ptr<MeHomeModel>&)> success, Failed failed) {
    return send(
        true, "v2/mine/get_u", parameters,
        [success = std::move(success)](const base::ObjectPtr& data) {
            auto shared = MeHomeModel::shareInstace();
            if (auto reply = std::dynamic_pointer_cast<base::Dictionary>(data)) {
                if (auto fresh = modelWithJSON<MeHomeModel>(reply->objectForKey("info"))) shared->set(*fresh);
            }
            if (success) success(shared);
        },
        std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::getAttentionListParam(const Parameters& parameters,
                                                                      PageSuccess success, Failed failed) {
    return send(true, "v2/anchors/get", parameters, pageReply<MeAttentionModel>(std::move(success)), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::getFansListParam(const Parameters& parameters, PageSuccess success,
                                                                 Failed failed) {
    return send(true, "v1/fans/get", parameters, pageReply<MeAttentionModel>(std::move(success)), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::getBrowsedListParam(const Parameters& parameters, PageSuccess success,
                                                                    Failed failed) {
    return send(
        true, "v3/user/visit_history", parameters,
        [success = std::move(success)](const base::ObjectPtr& data) {
            auto page = std::make_shared<MeAttentionModel>();
            page->sourceArray = meAttentionRowsOf(data);
            if (success) success(page);
        },
        std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::getYeEarningsParam(const Parameters& parameters,
                                                                   EarningsSuccess success, Failed failed) {
    return send(true, "v1/earn/yestoday", parameters, earningsReply(std::move(success)), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::getTotalEarningsParam(const Parameters& parameters,
                                                                      EarningsSuccess success, Failed failed) {
    return send(true, "v1/earn/total", parameters, earningsReply(std::move(success)), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::attentionParam(
    const Parameters& parameters,
    std::function<void(const std::shared_ptr<std::vector<std::shared_ptr<MeAttentionModel>>>&)> completion,
    Failed failed) {
    return send(
        false, "v1/attention/att", parameters,
        [completion = std::move(completion), parameters](const base::ObjectPtr& data) {
            std::shared_ptr<std::vector<std::shared_ptr<MeAttentionModel>>> list;
            auto reply = std::dynamic_pointer_cast<base::Dictionary>(data);
            if (auto rows = reply ? reply->objectForKeyAs<base::Array>("dataList") : nullptr) {
                list = std::make_shared<std::vector<std::shared_ptr<MeAttentionModel>>>();
                auto mapped = modelArrayWithClassArray(&MeAttentionModel::classObject(), rows);
                for (std::size_t i = 0; mapped && i < mapped->count(); ++i) {
                    if (auto m = std::dynamic_pointer_cast<MeAttentionModel>(mapped->objectAtIndex(i))) list->push_back(m);
                }
            }
            if (completion) completion(list);
            if (parameters) postNotificationOnMainThreadWithName("AttentionActorNotification", valueOf(parameters, "id"));
        },
        std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::cancelAttentionParam(const Parameters& parameters, Done completion,
                                                                     Failed failed) {
    return send(false, "v2/attention/cancel", parameters,
                doneThenPost(std::move(completion), parameters, "CancelAttentionActorNotification"), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::setSignParam(const Parameters& parameters, Done completion,
                                                             Failed failed) {
    return send(false, "v1/user/set_sign", parameters,
                profileReply(std::move(completion), parameters, "sign", &QVProfile::introduction), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::setNickParam(const Parameters& parameters, Done completion,
                                                             Failed failed) {
    return send(false, "v1/user/change_name", parameters,
                profileReply(std::move(completion), parameters, "nickName", &QVProfile::username), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::setAttentionPrivacy(const Parameters& parameters, Done completion,
                                                                    Failed failed) {
    return send(true, "v1/user/set_fanauth", parameters, plainReply(std::move(completion)), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::getBlackListParam(
    const Parameters& parameters, std::function<void(const std::shared_ptr<SetBlackModel>&)> success, Failed failed) {
    return send(true, "v1/fan/black/list", parameters, pageReply<SetBlackModel>(std::move(success)), std::move(failed));
}

QVMeRequestManager::Request QVMeRequestManager::removeOutBlackParam(const Parameters& parameters, Done completion,
                                                                    Failed failed) {
    return send(false, "v1/fan/black/delete", parameters, plainReply(std::move(completion)), std::move(failed));
}
