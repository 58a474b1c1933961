#include "app/Room/Guardian/HRPatronusListViewModel.h"

#include "app/NetWork/Socket/SocketIO/SocketIOCenter.h"
#include "app/NetWork/Socket/SocketIO/SocketIONotifications.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Message/ObjectRMMessage.h"
#include "app/Room/Message/RMMessage.h"
#include "app/Room/Message/RMMessageNames.h"
#include "app/Tools/Category/ObjectQVAddForNotification.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(HRPatronusListViewModel)

HRPatronusListViewModel::HRPatronusListViewModel() = default;

std::shared_ptr<HRPatronusListViewModel> HRPatronusListViewModel::create() {
    auto made = std::make_shared<HRPatronusListViewModel>();
    made->isDataLoaded_ = true;
    made->startObserveMessage();
    return made;
}

HRPatronusListViewModel::~HRPatronusListViewModel() {
    removeNotifName(*this, kSocketIOPatronListUpdateNotification);
    removeMessageName(*this, kRMMessagePatronusListChanged);
}

void HRPatronusListViewModel::startObserveMessage() {
    std::weak_ptr<HRPatronusListViewModel> weak = std::static_pointer_cast<HRPatronusListViewModel>(shared_from_this());
    addNotifName(*this, kSocketIOPatronListUpdateNotification, [weak](const base::Notification& note) {
        if (auto self = weak.lock()) self->updatePatronusWithObject(note.object);
    });
    addMessageName(*this, kRMMessagePatronusListChanged, [weak](const std::shared_ptr<RMMessage>& message) {
        if (auto self = weak.lock()) self->updatePatronusWithObject(message ? message->object : nullptr);
    });
    SocketIOCenter::getInstance().getPatronList();
}

void HRPatronusListViewModel::startLoadPatronus() { SocketIOCenter::getInstance().getPatronList(); }

void HRPatronusListViewModel::updatePatronusWithObject(const base::ObjectPtr& object) {
    List list;
    if (auto array = base::as<base::Array>(object)) {
        for (std::size_t i = 0; i < array->count(); ++i) {
            if (auto entry = base::as<QVPatronusDetailObj>(array->objectAtIndex(i))) list.push_back(entry);
        }
    }
    updatePatronusWithArray(list);
}

void HRPatronusListViewModel::updatePatronusWithArray(const List& list) {
    list_ = list;
    onlineCount_ = 0;
    totalCount_ = static_cast<std::int64_t>(list.size());
    for (const auto& entry : list) {
        if (entry->isOnline) ++onlineCount_;
    }
    if (loadDataBlock_) {
        auto block = loadDataBlock_;
        block(list_);
    }
    isDataLoaded_ = true;
}

std::int64_t HRPatronusListViewModel::indexPatronusForCurrentInList(const List& list) {
    auto user = QVApp::sharedApp().currentUser();
    auto userId = user ? user->userId() : nullptr;
    if (!user || !user->isLogined() || !userId || userId->utf8().empty()) return kNotFound;
    std::int64_t found = kNotFound;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i]->userId && list[i]->userId->utf8() == userId->utf8()) found = static_cast<std::int64_t>(i);
    }
    return found;
}

std::int64_t HRPatronusListViewModel::indexPatronusForCurrentUser() const {
    return indexPatronusForCurrentInList(list_);
}
