#include "app/Discover/QVDiscoverViewController.h"

#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Array.h"
#include "platform/base/Bundle.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/ui/TabBarItem.h"

QVDiscoverViewController::QVDiscoverViewController() {
    const auto& item = tabBarItem();
    auto bundle = base::Bundle::main();
    item->setTitle(bundle ? bundle->localizedString("发现", "", "QuenVar") : std::string("发现"));
    item->setImage(ImageResource::QVImageNamed("TabBar_find"));
    item->setSelectedImage(ImageResource::QVImageNamed("TabBar_find_selected"));
}

QVDiscoverViewController::~QVDiscoverViewController() = default;

void QVDiscoverViewController::requestFeed(HomeFeedListView::Loaded done) {
    auto shared = std::make_shared<HomeFeedListView::Loaded>(std::move(done));
    HomeRequestManager::getSquareFeed(
        std::nullopt, 1, true,
        [shared](const base::ObjectPtr& data) {
            std::vector<HomeFeedRow> rows;
            auto reply = base::as<base::Dictionary>(data);
            auto items = reply ? reply->objectForKeyAs<base::Array>("items") : nullptr;
            for (std::size_t i = 0; items && i < items->count(); ++i) {
                auto entry = base::as<base::Dictionary>(items->objectAtIndex(i));
                if (!entry) continue;
                auto anchor = entry->objectForKeyAs<base::Dictionary>("anchor");
                const auto& source = anchor ? *anchor : *entry;
                auto name = stringForKey(source, "nickName");
                auto room = stringForKey(source, "roomId");
                if (!room) room = stringForKey(source, "rid");
                rows.push_back({name ? name->utf8() : std::string(), std::string(), room ? room->utf8() : std::string()});
            }
            (*shared)(std::move(rows), std::nullopt);
        },
        [shared](const base::Error& error) { (*shared)({}, error); });
}

void QVDiscoverViewController::didSelectFeedRow(const HomeFeedRow& row) {
    if (auto navigator = QVApp::sharedApp().navigator(); navigator && !row.roomId.empty())
        navigator->navToRoomWithRoomID(row.roomId);
}
