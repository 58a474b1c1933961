#include "app/FansGroup/Feed/QVFGFeedPage.h"


#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "platform/base/Array.h"
#include "platform/base/Ascii.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"

QV_REGISTER_CLASS(QVFGFeedPage, QV_PROPERTY(hasNext), QV_PROPERTY(pageNo), QV_PROPERTY(timestamp))

bool qvFGPageFlag(const base::ObjectPtr& value) {
    if (auto text = base::as<base::String>(value)) {
        return base::equalsIgnoringAsciiCase(text->utf8(), "true");
    }
    if (auto number = base::as<base::Number>(value)) return number->doubleValue() != 0;
    return false;
}

std::shared_ptr<QVFGFeedPage> QVFGFeedPage::pageWithDic(const base::ObjectPtr& dic,
                                                        const std::shared_ptr<QVFGEnterInfo>& enterInfo) {
    auto dictionary = base::as<base::Dictionary>(dic);
    if (!dictionary) return nullptr;
    const auto& d = *dictionary;
    auto page = std::make_shared<QVFGFeedPage>();

    if (auto entries = d.objectForKeyAs<base::Array>("items")) {
        std::shared_ptr<base::String> avatar;
        if (enterInfo && enterInfo->avatarURL) avatar = base::String::make(*enterInfo->avatarURL);
        page->feeds.reserve(entries->count());
        for (std::size_t i = 0; i < entries->count(); ++i) {
            base::ObjectPtr entry = entries->objectAtIndex(i);
            // Entries of a page never carry the anchor's level.
            if (auto entryDic = base::as<base::Dictionary>(entry); entryDic && entryDic->objectForKey("al")) {
                auto stripped = entryDic->mutableCopy();
                stripped->removeObjectForKey("al");
                entry = stripped;
            }
            auto item = QVFGFeedItem::itemWithDic(entry);
            if (!item) continue;
            if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(item)) mood->avatarURL = avatar;
            if (item->type == QVFGFeedItem::kTypeCheckinRank) {
                if (!item->keepInPage()) continue;
                item->setEnterInfo(enterInfo);
            }
            page->feeds.push_back(std::move(item));
        }
    }
    page->hasNext = qvFGPageFlag(d.objectForKey("hasNext"));
    page->pageNo = static_cast<std::uint32_t>(intForKey(d, "pageNo"));
    page->timestamp = longLongForKey(d, "timestamp");
    return page;
}

std::shared_ptr<QVFGFeedPage> QVFGFeedPage::pageWithDic(const base::ObjectPtr& dic,
                                                        const std::shared_ptr<QVFGEnterInfo>& enterInfo,
                                                        const QVFGCheckinViewer& viewer) {
    QVFGCheckinViewer::Scope scope(viewer);
    return pageWithDic(dic, enterInfo);
}

std::vector<std::shared_ptr<QVFGFeedItem>> QVFGFeedPage::feedsForType(std::uint64_t type) const {
    std::vector<std::shared_ptr<QVFGFeedItem>> list;
    for (const auto& item : feeds) {
        if (item && item->type == type) list.push_back(item);
    }
    return list;
}
