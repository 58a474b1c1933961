#include "app/Room/Guardian/HRHonorsViewModel.h"

#include <algorithm>

#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/QVError.h"
#include "app/Room/Guardian/HRUserInfoObject.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(HRHonorsViewModel)

namespace {

// A decimal 64-bit integer; nothing else goes into the path.
bool decimalId(const std::string& text) {
    if (text.empty() || text.size() > 19) return false;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
    return text.size() < 19 || text <= "9223372036854775807";
}

std::string roomIdOf(const std::shared_ptr<RoomObject>& room) {
    auto id = room ? room->roomID() : nullptr;
    return id ? id->utf8() : std::string();
}

} // namespace

HRHonorsViewModel::List* HRHonorsViewModel::listOf(std::int64_t type) {
    switch (type) {
    case 1: return &weekDataList;
    case 2: return &currentRoomList;
    case 4: return &consumeList;
    case 5: return &activeList;
    default: return nullptr;
    }
}

const HRHonorsViewModel::List* HRHonorsViewModel::honorsWithCategoryType(std::int64_t type) const {
    return const_cast<HRHonorsViewModel*>(this)->listOf(type);
}

void HRHonorsViewModel::loadHonorsWithCategoryType(std::int64_t type, Success success, ErrorBlock error) {
    switch (type) {
    case 1: loadWeekHonorsWithSuccess(std::move(success), std::move(error)); break;
    case 2: loadCurrentRoomHonorsWithSuccess(std::move(success), std::move(error)); break;
    case 4: loadConsumeHonorsWithSuccess(std::move(success), std::move(error)); break;
    case 5: loadActiveHonorsWithSuccess(std::move(success), std::move(error)); break;
    default: break;
    }
}

void HRHonorsViewModel::loadWeekHonorsWithSuccess(Success success, ErrorBlock error) {
    loadBoard(1, "week", false, std::move(success), std::move(error));
}
void HRHonorsViewModel::loadCurrentRoomHonorsWithSuccess(Success success, ErrorBlock error) {
    loadBoard(2, "screen", false, std::move(success), std::move(error));
}
void HRHonorsViewModel::loadConsumeHonorsWithSuccess(Success success, ErrorBlock error) {
    loadBoard(4, "gold", true, std::move(success), std::move(error));
}
void HRHonorsViewModel::loadActiveHonorsWithSuccess(Success success, ErrorBlock error) {
    loadBoard(5, "active", true, std::move(success), std::move(error));
}

void HRHonorsViewModel::loadBoard(std::int64_t type, std::string_view suffix, bool withAnchor, Success success,
                                  ErrorBlock error) {
    const std::string roomId = roomIdOf(room);
    if (!decimalId(roomId)) {
        if (error) error(QVError::invalidArgumentErrorWithName("roomID", base::String::make(roomId), "房间不存在"));
        return;
    }
    auto parameters = base::MutableDictionary::make();
    if (withAnchor && room->anchorObject && room->anchorObject->anchorID) {
        parameters->setObjectForKey(room->anchorObject->anchorID, "anchor");
    }
    std::weak_ptr<HRHonorsViewModel> weak = std::static_pointer_cast<HRHonorsViewModel>(shared_from_this());
    loadHonorsWithLoadUrl("/v2/show/" + roomId + "/top/" + std::string(suffix), parameters,
                          [weak, type, success](const List& sorted) {
                              auto self = weak.lock();
                              if (!self) return;
                              auto* list = self->listOf(type);
                              *list = subDisplayListWithArray(sorted);
                              if (success) success(*list);
                          },
                          [weak, error](const base::Error& failure) {
                              if (weak.expired()) return;
                              if (error) error(failure);
                          });
}

bool HRHonorsViewModel::entriesOfReply(const base::ObjectPtr& data, List& entries) {
    auto array = base::as<base::Array>(data);
    if (!array) {
        if (auto dict = base::as<base::Dictionary>(data)) array = base::as<base::Array>(dict->objectForKey("data"));
    }
    if (!array) return false;
    entries.clear();
    for (std::size_t i = 0; i < array->count(); ++i) {
        if (auto entry = HRUserInfoObject::modelWithDictionary(array->objectAtIndex(i))) entries.push_back(entry);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (!a->rank || !b->rank) return a->rank.has_value() && !b->rank.has_value();
        return *a->rank < *b->rank;
    });
    return true;
}

void HRHonorsViewModel::loadHonorsWithLoadUrl(const std::string& path,
                                              const std::shared_ptr<base::Dictionary>& parameters, Success success,
                                              ErrorBlock error) {
    BaseRequest::sendGetRequestWithMethod(
        path, parameters,
        [success, error](const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& failure) {
            if (failure) {
                if (error) error(*failure);
                return;
            }
            List entries;
            if (!entriesOfReply(data, entries)) {
                if (error) error(QVError::errorWithCode(-1, "数据格式错误"));
                return;
            }
            if (success) success(entries);
        });
}

HRHonorsViewModel::List HRHonorsViewModel::subDisplayListWithArray(const List& list) {
    if (list.size() <= kMaxEntries) return list;
    return List(list.begin(), list.begin() + kMaxEntries);
}
