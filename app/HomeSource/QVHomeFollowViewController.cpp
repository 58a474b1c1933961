#include "app/HomeSource/QVHomeFollowViewController.h"

#include "app/BaseUI/LoadErrorView.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Array.h"
#include "platform/base/Dictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Color.h"
#include "platform/ui/TabBarItem.h"

QVHomeFollowViewController::QVHomeFollowViewController() {
    const auto& item = tabBarItem();
    item->setTitle("首页");
    item->setImage(ImageResource::QVImageNamed("TabBar_home"));
    item->setSelectedImage(ImageResource::QVImageNamed("TabBar_home_selected"));
}

QVHomeFollowViewController::~QVHomeFollowViewController() = default;

void QVHomeFollowViewController::viewDidLoad() {
    HomeBaseViewController::viewDidLoad();
    // The feed panel takes the base table's place.
    if (const auto& table = tableView()) table->removeFromSuperview();
    setTableView(nullptr);
    const auto& root = view();
    root->setBackgroundColor(gfx::Color::whiteColor());
    std::weak_ptr<QVHomeFollowViewController> weakSelf =
        std::static_pointer_cast<QVHomeFollowViewController>(shared_from_this());
    feedListView_ = HomeFeedListView::create(
        root->bounds(),
        [weakSelf](HomeFeedListView::Loaded done) {
            if (auto self = weakSelf.lock()) self->requestFeed(std::move(done));
        },
        [weakSelf](const HomeFeedRow& row) {
            if (auto self = weakSelf.lock()) self->didSelectFeedRow(row);
        });
    feedListView_->setLoadEnded([weakSelf](const std::optional<base::Error>& error) {
        if (auto self = weakSelf.lock()) self->feedLoadEnded(error);
    });
    root->addSubview(feedListView_);
}

void QVHomeFollowViewController::viewDidLayoutSubviews() {
    HomeBaseViewController::viewDidLayoutSubviews();
    if (feedListView_) feedListView_->setFrame(view()->bounds());
}

void QVHomeFollowViewController::viewDidAppear(bool animated) {
    HomeBaseViewController::viewDidAppear(animated);
    if (loadedOnce_ || !feedListView_) return;
    loadedOnce_ = true;
    feedListView_->requestToReLoadData();
}

void QVHomeFollowViewController::headerBeginRefreshing() {
    loadViewIfNeeded();
    if (feedListView_) feedListView_->headerBeginRefreshing();
}

void QVHomeFollowViewController::requestToReLoadData() {
    if (feedListView_) feedListView_->requestToReLoadData();
}

void QVHomeFollowViewController::feedLoadEnded(const std::optional<base::Error>& error) {
    const auto& panel = loadErrorView();
    if (!error) {
        if (panel) {
            panel->removeFromSuperview();
            panel->setHidden(true);
        }
        return;
    }
    if (panel && feedListView_) {
        // Over the rows, inside the list, so a pull can still reload.
        const auto& table = feedListView_->tableView();
        panel->setErrorCode(error->code);
        panel->setFrame({0, 0, table->bounds().width(), table->bounds().height()});
        table->addSubview(panel);
        panel->setHidden(false);
    }
    dealWithError(&*error);
}

void QVHomeFollowViewController::requestFeed(HomeFeedListView::Loaded done) {
    auto shared = std::make_shared<HomeFeedListView::Loaded>(std::move(done));
    HomeRequestManager::getHomeListWithFeedID(
        std::nullopt, 20, 1, std::nullopt, false, std::nullopt,
        [shared](const base::ObjectPtr& data) {
            std::vector<HomeFeedRow> rows;
            auto reply = base::as<base::Dictionary>(data);
            auto groups = reply ? reply->objectForKeyAs<base::Array>("items") : nullptr;
            // "items" holds arrays: the live follows, then the posts.
            for (std::size_t g = 0; groups && g < groups->count(); ++g) {
                auto items = base::as<base::Array>(groups->objectAtIndex(g));
                for (std::size_t i = 0; items && i < items->count(); ++i) {
                    auto entry = base::as<base::Dictionary>(items->objectAtIndex(i));
                    if (!entry) continue;
                    auto name = stringForKey(*entry, "nn");
                    auto aid = stringForKey(*entry, "aid");
                    std::string title = name ? name->utf8() : std::string();
                    if (integerForKey(*entry, "dataT") == 14) {
                        title = std::to_string(longLongForKey(*entry, "online")) + "人观看";
                    } else if (auto content = stringForKey(*entry, "content")) {
                        title += "：" + content->utf8();
                    }
                    rows.push_back({title, aid ? aid->utf8() : std::string(), std::string()});
                }
            }
            (*shared)(std::move(rows), std::nullopt);
            // A fresh load clears the follow tab's dot.
            base::NotificationCenter::defaultCenter().postOnMainThread("MQTTEventNewDynamicPublishedNotification",
                                                                       base::Number::make(0));
        },
        [shared](const base::Error& error) { (*shared)({}, error); });
}

void QVHomeFollowViewController::didSelectFeedRow(const HomeFeedRow& row) {
    if (auto navigator = QVApp::sharedApp().navigator(); navigator && !row.anchorId.empty())
        navigator->navToRoomWithAnchorID(row.anchorId);
}
