// The fans-group feed rows that no screen shows yet, in a window driven by
// the mouse or offscreen by a script:
//   fansgroup_demo [--headless] [--home DIR] --api URL [--script FILE]
//                  --page feed|pictures|post|checkin|detail|wall [--aid ID] [--bid BID] [--user ID] [--guide]
//                  [device options]
// It signs in as --user (观众甲, 10231, by default) and reads the user's own
// record (the balance the sponsor button pays from). The feed and picture
// pages load the group's entry record (--aid), then page through "v3/fw/fds"
// (feed) or "v1/fw/fpics" (pictures), building the rows off the main thread.
// A picture opens the photo viewer; a tap on a post pushes its detail, the
// see-all-comments row the detail scrolled to its tabs, as the wall does; the
// check-in rank row pushes the check-in calendar on the list touched; every
// other call of the rows shows as a toast ("like 23", "reward 23 x50") a
// script can `expect`. The detail page opens one post (--bid) of the group
// directly. The post page is
// the new-post menu with all three kinds: the album opens the picker's album
// entry and its pictures the composer, the camera's photo and a mood open the
// composer on their own; the composer's switch to the follow tab shows as the
// toast "switchToHomeTab 0", and the queue's outcomes as "已发布 N" and
// "发布失败 N" on the page. The wall page pushes the older fans-group wall of
// --aid once its entry record is in; --guide then runs its first-visit guide.
// The app's device options (--photo-library DIR,
// ...) apply as in the app. It prints "ready" once the first frame has settled.
#include <cstdio>
#include <memory>
#include <optional>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/FansGroup/Cells/QVFGCell.h"
#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/Detail/QVFGFeedDetailController.h"
#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"
#include "app/FansGroup/Cells/QVFGLoadmoreCell.h"
#include "app/FansGroup/Cells/QVFGSinglePicCell.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGFeedNoticeItem.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItemPage.h"
#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/PhotoPicker/QVImagePickerNavController.h"
#include "app/FansGroup/PhotoPicker/QVPhotoListView.h"
#include "app/FansGroup/Publish/QVFansGroupPublishViewController.h"
#include "app/FansGroup/Publish/QVImagePreViewViewController.h"
#include "app/FansGroup/Publish/QVPublishItem.h"
#include "app/FansGroup/Publish/QVPublishOperation.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/Publish/QVReleaseContainerView.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/FansGroup/Wall/QVFGFeedListController.h"
#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVNotificationDisplayManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/AppFolders.h"
#include "platform/base/Application.h"
#include "platform/base/Array.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/gfx/Bitmap.h"
#include "platform/outside/Simulator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptRunner.h"
#include "platform/ui/SdlHost.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"
#include "platform/webimage/ImageManager.h"
#include "tests/support/DemoSignIn.h"

namespace {

struct DemoOptions {
    bool headless = false;
    std::optional<std::string> home;
    std::string api;
    std::optional<std::string> script;
    std::string page;
    std::string aid;
    std::string bid;
    std::string user = "10231";
    bool guide = false;
};

// The app's device options, applied by the device settings; their values are stepped over here.
bool isDeviceOption(std::string_view name) {
    for (std::string_view known : {"--scale", "--screen", "--model", "--system-version", "--camera", "--microphone",
                                   "--camera-picture", "--camera-access", "--photo-library"})
        if (name == known) return true;
    return false;
}

std::optional<DemoOptions> parseDemoOptions(int argc, char** argv) {
    DemoOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--guide") {
            options.guide = true;
            continue;
        }
        const auto equals = arg.find('=');
        if (arg.starts_with("--") && equals != std::string_view::npos && isDeviceOption(arg.substr(0, equals))) continue;
        const bool device = isDeviceOption(arg);
        if (!device && arg != "--home" && arg != "--api" && arg != "--script" && arg != "--page" && arg != "--aid" &&
            arg != "--user" && arg != "--bid") {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return std::nullopt;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s needs a value\n", argv[i]);
            return std::nullopt;
        }
        std::string value = argv[++i];
        if (arg == "--home") options.home = value;
        if (arg == "--api") options.api = value;
        if (arg == "--script") options.script = value;
        if (arg == "--page") options.page = value;
        if (arg == "--aid") options.aid = value;
        if (arg == "--user") options.user = value;
        if (arg == "--bid") options.bid = value;
    }
    if (options.page != "feed" && options.page != "pictures" && options.page != "post" && options.page != "checkin" &&
        options.page != "detail" && options.page != "wall") {
        std::fprintf(stderr, "no page called %s (feed, pictures, post, checkin, detail, wall)\n", options.page.c_str());
        return std::nullopt;
    }
    if (options.api.empty() || (options.aid.empty() && options.page != "post")) {
        std::fprintf(stderr, "--api URL and --aid ID are needed\n");
        return std::nullopt;
    }
    if (options.page == "detail" && options.bid.empty()) {
        std::fprintf(stderr, "--bid BID is needed\n");
        return std::nullopt;
    }
    if (!options.api.ends_with('/')) options.api += '/';
    return options;
}

// The seeded user signs in, then reads the user's own record as the app does
// after signing in: the balance the sponsor control pays from comes with it.
bool signIn(const DemoOptions& options) {
    if (!testing_support::signInSeededUser(options.api, options.user)) return false;
    bool loaded = false;
    bool read = false;
    auto record = HomeRequestManager::getUserInfo([&] { loaded = read = true; },
                                                  [&](const base::Error&) { loaded = true; });
    return base::RunLoop::main().runUntil([&] { return loaded; }, std::chrono::seconds(20)) && read;
}

// Pushes as the app's navigator does: full-screen pop-ups close first. A
// switch of the home tab closes what is presented, as the app's does, and
// shows itself as a toast.
class DemoNavigator : public QVAppNavigator {
public:
    std::weak_ptr<ui::NavigationController> nav;
    void navToViewController(const std::shared_ptr<ui::ViewController>& controller, bool animated) override {
        if (!controller) return;
        base::NotificationCenter::defaultCenter().post("AppDismissFullScreenPopoverNotification");
        if (auto n = nav.lock()) n->pushViewController(controller, animated);
    }
    void switchToHomeTab(std::int64_t index) override {
        auto n = nav.lock();
        if (!n) return;
        const std::string text = "switchToHomeTab " + std::to_string(index);
        std::weak_ptr<ui::NavigationController> weak = n;
        auto toast = [weak, text] {
            if (auto shown = weak.lock()) showTimedHUD(shown->view(), true, text, 2.0);
        };
        if (n->presentedViewController())
            n->dismissViewController(true, toast);
        else
            toast();
    }
};

std::string feedText(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

// The check-in calendar of a group as the app's screens push it: `type` 1
// with the calendar shown, 2 at the rows; `index` the list (0 day, 1 month).
std::shared_ptr<QVCheckInCalendarViewController> checkinCalendar(const std::shared_ptr<QVFGEnterInfo>& info,
                                                                 const std::string& aid, std::int64_t type,
                                                                 std::int64_t index) {
    auto calendar = std::make_shared<QVCheckInCalendarViewController>();
    calendar->podcastID = info && info->anchorId ? *info->anchorId : aid;
    calendar->podcastName = info && info->nickName ? *info->nickName : std::string();
    calendar->type = type;
    calendar->index = index;
    calendar->isFans = info && (info->role & QVFGEnterInfo::kRoleFan) != 0;
    calendar->enterInfo = info;
    return calendar;
}

// The detail page last pushed: a script's settle waits while it loads.
std::weak_ptr<QVFGFeedDetailController>& shownDetail() {
    static std::weak_ptr<QVFGFeedDetailController> detail;
    return detail;
}
bool detailBusy() {
    auto detail = shownDetail().lock();
    return detail && (detail->isRefreshTop() || detail->isRefreshBottom());
}

// The detail of a post, as the wall pushes it.
std::shared_ptr<QVFGFeedDetailController> makeDetail(const std::shared_ptr<QVFGFeedItem>& item,
                                                     const std::shared_ptr<QVFGEnterInfo>& enterInfo, bool moveToTab,
                                                     const std::weak_ptr<QVFGFeedDetailDelegate>& delegate) {
    auto detail = QVFGFeedDetailController::create();
    detail->item = item;
    detail->enterInfo = enterInfo;
    detail->moveToTab = moveToTab;
    detail->detailDelegate = delegate;
    shownDetail() = detail;
    return detail;
}

// One post of the group opened directly (--bid), once its entry record and the post are in.
class DetailDemoPage : public ui::ViewController {
public:
    DetailDemoPage(std::string aid, std::string bid) : aid_(std::move(aid)), bid_(std::move(bid)) {}

    void viewDidLoad() override {
        setTitle("动态");
        view()->setBackgroundColor(gfx::Color::whiteColor());
        const auto bounds = view()->bounds();
        status_ = ui::Label::create({10, 80, bounds.size.width - 20, 40});
        status_->setTextAlignment(ui::TextAlignment::Center);
        status_->setText("加载中");
        view()->addSubview(status_);
        std::weak_ptr<DetailDemoPage> weak = std::static_pointer_cast<DetailDemoPage>(shared_from_this());
        auto failed = [weak](const base::Error& error) {
            auto page = weak.lock();
            if (!page) return;
            page->loaded_ = true;
            page->status_->setText("加载失败：" + error.localizedDescription());
        };
        enterRequest_ = QVFansGroupRequestManager::getEnterInfo(
            aid_,
            [weak, failed](const std::shared_ptr<QVFGEnterInfo>& info) {
                auto page = weak.lock();
                if (!page) return;
                page->postRequest_ = QVFansGroupRequestManager::getFeedDetail(
                    page->bid_, QVFGFeedItem::kTypeNormal,
                    [weak, info](const std::shared_ptr<QVFGFeedItem>& item) {
                        auto page = weak.lock();
                        if (!page) return;
                        page->loaded_ = true;
                        if (!item) {
                            page->status_->setText("没有这条动态");
                            return;
                        }
                        page->status_->setText("");
                        if (auto nav = page->navigationController())
                            nav->pushViewController(makeDetail(item, info, false, {}), false);
                    },
                    failed);
            },
            failed);
    }

    bool busy() const { return !loaded_; }

private:
    std::string aid_;
    std::string bid_;
    bool loaded_ = false;
    std::shared_ptr<ui::Label> status_;
    QVFansGroupRequestManager::Request enterRequest_;
    QVFansGroupRequestManager::Request postRequest_;
};

// The older wall of a group, pushed once the group's entry record is in (no
// screen of the app opens it); with the guide, its first-visit guide runs.
class WallDemoPage : public ui::ViewController {
public:
    WallDemoPage(std::string aid, bool guide) : aid_(std::move(aid)), guide_(guide) {}

    void viewDidLoad() override {
        ui::ViewController::viewDidLoad();
        view()->setBackgroundColor(gfx::Color::whiteColor());
        status_ = ui::Label::create({10, 80, view()->bounds().size.width - 20, 40});
        status_->setTextAlignment(ui::TextAlignment::Center);
        status_->setText("加载中");
        view()->addSubview(status_);
        std::weak_ptr<WallDemoPage> weak = std::static_pointer_cast<WallDemoPage>(shared_from_this());
        enterRequest_ = QVFansGroupRequestManager::getEnterInfo(
            aid_,
            [weak](const std::shared_ptr<QVFGEnterInfo>& info) {
                auto page = weak.lock();
                if (!page) return;
                page->loaded_ = true;
                if (!info) {
                    page->status_->setText("没有这个粉丝团");
                    return;
                }
                page->status_->setText("");
                auto wall = QVFGFeedListController::create();
                wall->enterInfo = info;
                page->wall_ = wall;
                if (auto nav = page->navigationController()) nav->pushViewController(wall, false);
                if (page->guide_) wall->doLoadPrompt();
            },
            [weak](const base::Error& error) {
                auto page = weak.lock();
                if (!page) return;
                page->loaded_ = true;
                page->status_->setText("加载失败：" + error.localizedDescription());
            });
    }

    bool busy() const {
        auto wall = wall_.lock();
        return !loaded_ || (wall && (wall->request() || wall->roleAndRightRequest()));
    }

private:
    std::string aid_;
    bool guide_ = false;
    bool loaded_ = false;
    std::weak_ptr<QVFGFeedListController> wall_;
    std::shared_ptr<ui::Label> status_;
    QVFansGroupRequestManager::Request enterRequest_;
};

// The check-in calendar pushed as the personal page's header pushes it
// (calendar shown, the month list), once the group's entry record is in.
class CheckinDemoPage : public ui::ViewController {
public:
    explicit CheckinDemoPage(std::string aid) : aid_(std::move(aid)) {}

    void viewDidLoad() override {
        setTitle("签到");
        view()->setBackgroundColor(gfx::Color::whiteColor());
        const auto bounds = view()->bounds();
        status_ = ui::Label::create({10, 80, bounds.size.width - 20, 40});
        status_->setTextAlignment(ui::TextAlignment::Center);
        status_->setText("加载中");
        view()->addSubview(status_);
        std::weak_ptr<CheckinDemoPage> weak = std::static_pointer_cast<CheckinDemoPage>(shared_from_this());
        enterRequest_ = QVFansGroupRequestManager::getEnterInfo(
            aid_,
            [weak](const std::shared_ptr<QVFGEnterInfo>& info) {
                auto page = weak.lock();
                if (!page) return;
                page->loaded_ = true;
                page->status_->setText("");
                if (auto nav = page->navigationController())
                    nav->pushViewController(checkinCalendar(info, page->aid_, 1, 1), false);
            },
            [weak](const base::Error& error) {
                auto page = weak.lock();
                if (!page) return;
                page->loaded_ = true;
                page->status_->setText("进入失败：" + error.localizedDescription());
            });
    }

    bool busy() const { return !loaded_; }

private:
    std::string aid_;
    bool loaded_ = false;
    std::shared_ptr<ui::Label> status_;
    QVFansGroupRequestManager::Request enterRequest_;
};

// The group's feed or pictures in a table, a page at a time.
class FeedDemoPage : public ui::ViewController,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public QVFGCellDelegate,
                     public QVFGSinglePicCellDelegate,
                     public QVFGFeedDetailDelegate {
public:
    FeedDemoPage(std::string aid, bool pictures) : aid_(std::move(aid)), pictures_(pictures) {}

    void viewDidLoad() override {
        setTitle(pictures_ ? "图片" : "动态");
        view()->setBackgroundColor(gfx::Color::fromWhite(0.93));
        // Below the navigation bar, as the app's lists sit.
        const auto bounds = view()->bounds();
        table_ = ui::TableView::create({0, 64, bounds.size.width, bounds.size.height - 64});
        table_->setBackgroundColor(gfx::Color::clearColor());
        table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        auto self = std::static_pointer_cast<FeedDemoPage>(shared_from_this());
        table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
        table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
        view()->addSubview(table_);
        std::weak_ptr<FeedDemoPage> weak = self;
        enterRequest_ = QVFansGroupRequestManager::getEnterInfo(
            aid_,
            [weak](const std::shared_ptr<QVFGEnterInfo>& info) {
                if (auto page = weak.lock()) {
                    page->enterInfo_ = info;
                    page->loadPage();
                }
            },
            [weak](const base::Error& error) {
                auto page = weak.lock();
                if (!page) return;
                page->loadedOnce_ = true;
                page->toast("进入失败：" + error.localizedDescription());
            });
    }

    // A script's settle waits while the entry record or a page is on its way.
    bool busy() const { return !loadedOnce_ || loading_; }

    // ---- loading
    void loadPage() {
        if (loading_) return;
        loading_ = true;
        table_->reloadData();
        std::weak_ptr<FeedDemoPage> weak = std::static_pointer_cast<FeedDemoPage>(shared_from_this());
        auto failed = [weak](const base::Error& error) {
            auto page = weak.lock();
            if (!page) return;
            page->loading_ = false;
            page->loadedOnce_ = true;
            page->table_->reloadData();
            page->toast("加载失败：" + error.localizedDescription());
        };
        if (pictures_) {
            pageRequest_ = QVFansGroupRequestManager::getFeedPicList(
                aid_, lastPicture_,
                [weak](const std::shared_ptr<QVFGSinglePicItemPage>& page) {
                    if (auto self = weak.lock()) self->addPictures(page);
                },
                failed);
            return;
        }
        auto enterInfo = enterInfo_;
        pageRequest_ = QVFansGroupRequestManager::getPersonalPage(
            aid_, lastFeed_, pageNo_,
            [weak, enterInfo](const base::ObjectPtr& data) {
                // Parsing and laying out off the main thread, with the viewer
                // (the check-in ranks' own row) read here; the rows come back whole.
                const auto viewer = QVFGCheckinViewer::capture();
                base::DispatchQueue::global(base::QualityOfService::UserInitiated).async([weak, enterInfo, data, viewer] {
                    const QVFGCheckinViewer::Scope scope(viewer);
                    auto page = QVFGFeedPage::pageWithDic(data, enterInfo);
                    std::vector<std::shared_ptr<QVFGLayoutGroup>> groups;
                    for (const auto& item : page ? page->feeds : std::vector<std::shared_ptr<QVFGFeedItem>>{}) {
                        if (auto notice = std::dynamic_pointer_cast<QVFGFeedNoticeItem>(item)) {
                            auto group = std::make_shared<QVFGLayoutGroup>();
                            if (auto row = QVFGLayout::layoutWithType(QVFGLayout::kTypeNotice, QVFGLayout::kStyleList,
                                                                      notice->notice))
                                group->layouts().push_back(row);
                            if (!group->layouts().empty()) groups.push_back(group);
                            continue;
                        }
                        if (auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, enterInfo))
                            groups.push_back(group);
                    }
                    base::DispatchQueue::main().async([weak, page, groups] {
                        if (auto self = weak.lock()) self->addGroups(page, groups);
                    });
                });
            },
            failed);
    }

    void addGroups(const std::shared_ptr<QVFGFeedPage>& page, const std::vector<std::shared_ptr<QVFGLayoutGroup>>& groups) {
        loading_ = false;
        loadedOnce_ = true;
        if (!page) {
            toast("加载失败");
            table_->reloadData();
            return;
        }
        groups_.insert(groups_.end(), groups.begin(), groups.end());
        hasNext_ = page->hasNext;
        ++pageNo_;
        for (const auto& item : page->feeds)
            if (item && item->fid && !item->fid->utf8().empty()) lastFeed_ = item->fid->utf8();
        table_->reloadData();
    }

    void addPictures(const std::shared_ptr<QVFGSinglePicItemPage>& page) {
        loading_ = false;
        loadedOnce_ = true;
        if (page && page->items)
            for (std::size_t i = 0; i < page->items->count(); ++i)
                if (auto item = std::dynamic_pointer_cast<QVFGSinglePicItem>(page->items->objectAtIndex(i))) {
                    pictureItems_.push_back(item);
                    if (item->dataID) lastPicture_ = item->dataID->utf8();
                }
        hasNext_ = page && page->hasNext;
        table_->reloadData();
    }

    // ---- the table
    int numberOfSectionsInTableView(ui::TableView&) override {
        return pictures_ ? 1 : static_cast<int>(groups_.size()) + 1;
    }
    int numberOfRowsInSection(ui::TableView&, int section) override {
        if (pictures_) {
            if (pictureItems_.empty()) return loadedOnce_ && !hasNext_ ? 1 : 0;
            return static_cast<int>((pictureItems_.size() + 2) / 3) + (hasNext_ ? 1 : 0);
        }
        if (section == static_cast<int>(groups_.size())) return 1;  // load more
        return static_cast<int>(groups_[static_cast<std::size_t>(section)]->layouts().size());
    }
    std::shared_ptr<QVFGLayout> layoutAt(const ui::IndexPath& path) {
        if (path.section == static_cast<int>(groups_.size())) {
            const std::uint64_t state = loading_ ? QVFGLoadmoreCell::kStateLoading
                                        : hasNext_ ? QVFGLoadmoreCell::kStateMore
                                                   : QVFGLoadmoreCell::kStateNoMore;
            return QVFGLayout::layoutWithType(QVFGLayout::kTypeLoadMore, QVFGLayout::kStyleList,
                                              base::Number::make(static_cast<unsigned long long>(state)));
        }
        return groups_[static_cast<std::size_t>(path.section)]->layouts()[static_cast<std::size_t>(path.row)];
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        if (pictures_) {
            if (pictureItems_.empty()) return ui::Screen::main().bounds().size.height - 100;
            return QVFGSinglePicCell::tileSize().height;
        }
        auto layout = layoutAt(path);
        return layout ? layout->height() : 0;
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
        auto self = std::static_pointer_cast<FeedDemoPage>(shared_from_this());
        if (pictures_) {
            if (pictureItems_.empty()) return QVFGSinglePicEmptyCell::create();
            const std::size_t first = static_cast<std::size_t>(path.row) * 3;
            if (first >= pictureItems_.size()) {
                auto more = QVFGCell::create<QVFGLoadmoreCell>();
                more->setState(QVFGLoadmoreCell::kStateMore);
                return more;
            }
            auto cell = std::dynamic_pointer_cast<QVFGSinglePicCell>(table.dequeueReusableCell("QVFGSinglePicCell"));
            if (!cell) cell = QVFGSinglePicCell::create(ui::TableViewCellStyle::Default, "QVFGSinglePicCell");
            std::vector<std::shared_ptr<QVFGSinglePicItem>> row;
            for (std::size_t i = first; i < first + 3 && i < pictureItems_.size(); ++i) row.push_back(pictureItems_[i]);
            cell->setItems(std::move(row));
            cell->setDelegate(std::static_pointer_cast<QVFGSinglePicCellDelegate>(self));
            return cell;
        }
        auto layout = layoutAt(path);
        auto cell = std::dynamic_pointer_cast<QVFGCell>(table.dequeueReusableCell(std::to_string(layout->type())));
        const std::weak_ptr<QVFGCellDelegate> delegate = std::static_pointer_cast<QVFGCellDelegate>(self);
        if (!cell) return QVFGCell::cellWithLayout(layout, delegate);
        cell->setLayout(layout);
        cell->setDelegate(delegate);
        return cell;
    }
    void scrollViewDidScroll(ui::ScrollView& scroll) override {
        // Within 30 points of the end the next page comes.
        if (!hasNext_ || loading_) return;
        if (scroll.contentOffset().y + scroll.bounds().size.height >= scroll.contentSize().height - 30) loadPage();
    }

    // ---- the rows' calls
    void cellDidClickImage(QVFGCell& cell, const std::shared_ptr<ui::View>& image, std::size_t) override {
        auto post = cell.layout() ? std::dynamic_pointer_cast<QVFGFeedNormalItem>(cell.layout()->item()) : nullptr;
        auto row = dynamic_cast<QVFGFeedNormalCell*>(&cell);
        if (!post || !row) return;
        std::vector<std::shared_ptr<ui::ImageView>> views(row->images().begin(), row->images().end());
        auto viewer = QVFGPhotoAlbumView::create();
        viewer->setPageInfos(QVFGPhotoAlbumView::pageInfosForPhotos(post->photos, views));
        viewer->setFeedId(feedText(post->fid));
        viewer->showFromImageView(image, view()->window());
    }
    void cellDidClickLink(QVFGCell&, const std::string& link) override { toast("link " + link); }
    // A post, or its see-all-comments row (scrolled to the tabs), pushes its detail.
    void cellDidClickSeeMore(QVFGCell& cell, bool all) override {
        auto post = postOf(cell);
        auto nav = navigationController();
        if (!post || !nav) return;
        auto self = std::static_pointer_cast<FeedDemoPage>(shared_from_this());
        nav->pushViewController(makeDetail(post, enterInfo_, all, std::static_pointer_cast<QVFGFeedDetailDelegate>(self)),
                                true);
    }
    // ---- the detail's hand-backs: the post's rows again, or gone
    void detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& item) override {
        for (auto& group : groups_)
            if (group->firstLayout() && group->firstLayout()->item() == item)
                if (auto again = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, enterInfo_)) group = again;
        table_->reloadData();
    }
    void detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& item) override {
        std::erase_if(groups_, [&](const auto& group) { return group->firstLayout() && group->firstLayout()->item() == item; });
        table_->reloadData();
    }
    void detailDidRetryItem(const std::shared_ptr<QVFGFeedItem>& item) override { toast("retry " + feedText(item->fid)); }
    void cellDidClickLike(QVFGCell& cell) override { toast("like " + postId(cell)); }
    void cellDidClickComment(QVFGCell& cell) override { toast("comment " + postId(cell)); }
    void cellDidClickRewards(QVFGCell& cell, std::size_t count, bool) override {
        toast("reward " + postId(cell) + " x" + std::to_string(count));
    }
    void cellDidClickDelete(QVFGCell& cell) override { toast("delete " + postId(cell)); }
    void cellDidClickReport(QVFGCell& cell) override { toast("report " + postId(cell)); }
    void cellDidClickKickout(QVFGCell& cell) override { toast("kickout " + postId(cell)); }
    void cellDidClickNotice(QVFGCell&) override { toast("notice"); }
    void cellDidClickCheckin(QVFGCell&) override { toast("checkin"); }
    // The check-in rank row opens the calendar at the rows of the list touched, as the wall does.
    void cellDidClickGoCheckinList(QVFGCell& cell) override {
        auto* rank = dynamic_cast<QVFGCheckinRankCell*>(&cell);
        auto nav = navigationController();
        if (!rank || !nav) return;
        nav->pushViewController(checkinCalendar(enterInfo_, aid_, 2, rank->cIndex), true);
    }
    void cellDidClickUser(const std::string& userId) override { toast("user " + userId); }
    void cellDidClickSinglePicItem(const std::shared_ptr<QVFGSinglePicItem>& item) override {
        toast("picture " + feedText(item ? item->dataID : nullptr));
    }

private:
    // The post a row shows, or a comment row's post.
    static std::shared_ptr<QVFGFeedItem> postOf(QVFGCell& cell) {
        auto item = cell.layout() ? cell.layout()->item() : nullptr;
        if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(item)) return comment->item.lock();
        return std::dynamic_pointer_cast<QVFGFeedItem>(item);
    }
    // The post a row belongs to (a comment row's post), by feed id.
    static std::string postId(QVFGCell& cell) {
        auto item = cell.layout() ? cell.layout()->item() : nullptr;
        if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(item)) {
            auto post = comment->item.lock();
            return post ? feedText(post->fid) : std::string();
        }
        auto post = std::dynamic_pointer_cast<QVFGFeedItem>(item);
        return post ? feedText(post->fid) : std::string();
    }
    void toast(const std::string& text) { showTimedHUD(view(), true, text, 2.0); }

    std::string aid_;
    bool pictures_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    std::vector<std::shared_ptr<QVFGLayoutGroup>> groups_;
    std::vector<std::shared_ptr<QVFGSinglePicItem>> pictureItems_;
    std::optional<std::string> lastFeed_;
    std::optional<std::string> lastPicture_;
    std::uint64_t pageNo_ = 1;
    bool hasNext_ = false;
    bool loading_ = false;
    bool loadedOnce_ = false;
    QVFansGroupRequestManager::Request enterRequest_;
    QVFansGroupRequestManager::Request pageRequest_;
};

// The new-post menu over an empty page, opening what the wall opens for each kind.
class PostDemoPage : public ui::ViewController,
                     public QVImagePickerNavControllerDelegate,
                     public QVFGPubishProtocol {
public:
    void viewDidLoad() override {
        setTitle("发动态");
        view()->setBackgroundColor(gfx::Color::fromWhite(0.93));
        const auto bounds = view()->bounds();
        const double height = bounds.size.height / 480 * 180;
        menu_ = QVReleaseContainerView::initWithFrame({0, bounds.size.height - height, bounds.size.width, height});
        menu_->setTypes(QVReleaseContainerView::Album | QVReleaseContainerView::Camera | QVReleaseContainerView::Mood);
        std::weak_ptr<PostDemoPage> weak = std::static_pointer_cast<PostDemoPage>(shared_from_this());
        menu_->setPostAction([weak](std::uint64_t kind) {
            if (auto page = weak.lock()) page->choose(kind);
        });
        menu_->cancelBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
            if (auto page = weak.lock()) page->toast("cancel");
        });
        view()->addSubview(menu_);
        // The queue's outcomes, as the follow tab's progress rows would show them.
        outcome_ = ui::Label::create({10, 200, bounds.size.width - 20, 30});
        outcome_->setTextAlignment(ui::TextAlignment::Center);
        view()->addSubview(outcome_);
        auto& center = base::NotificationCenter::defaultCenter();
        for (const auto& outcome : {std::pair{kFansGroupSendSuccessNotification, true},
                                    std::pair{kFansGroupSendFailNotification, false}}) {
            const bool sent = outcome.second;
            observers_.push_back(center.addObserver(std::string(outcome.first), nullptr,
                                                    [weak, sent](const base::Notification&) {
                                                        if (auto page = weak.lock()) page->showOutcome(sent);
                                                    }));
        }
    }

    // A script's settle waits while pictures are made or a post is on its way.
    bool busy() const {
        if (auto composer = composer_.lock(); composer && composer->isSending()) return true;
        auto service = QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
        if (!service) return false;
        if (service->publishQueue() && service->publishQueue()->operationCount() > 0) return true;
        for (const auto& post : service->getSendingPublishItems())
            if (post->status == QVPublishItem::Waiting || post->status == QVPublishItem::Sending) return true;
        return false;
    }

    void choose(std::uint64_t kind) {
        auto self = std::static_pointer_cast<PostDemoPage>(shared_from_this());
        if (kind == QVReleaseContainerView::Album) {
            picker_ = QVImagePickerNavController::initWithDefault(0);
            picker_->setImagePickerNavDelegate(std::static_pointer_cast<QVImagePickerNavControllerDelegate>(self));
            presentViewController(picker_, true);
        } else if (kind == QVReleaseContainerView::Camera) {
            picker_ = QVImagePickerNavController::initWithCamara(self);
            picker_->setImagePickerNavDelegate(std::static_pointer_cast<QVImagePickerNavControllerDelegate>(self));
            picker_->openCamara(self);
        } else if (kind == QVReleaseContainerView::Mood) {
            presentComposer({});
        }
    }

    // ---- the album entry: its pictures go to a composer pushed over it
    void imagePickerNavControllerDidFinishPickingWithAssetsArray(
        QVImagePickerNavController& controller, const std::vector<std::shared_ptr<QVALAsset>>& assets) override {
        auto composer = makeComposer(assets);
        controller.pushViewController(composer, true);
    }
    void imagePickerNavControllerDidCancel(QVImagePickerNavController& controller) override {
        controller.dismissViewController(true);
        picker_ = nullptr;
    }
    // ---- the camera: its photo goes to a composer of its own
    void imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController&,
                                                         const std::shared_ptr<gfx::Image>& photo) override {
        picker_ = nullptr;
        if (photo) presentComposer({QVALAsset::initWithFromCameraImage(photo)});
    }
    void imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& camera,
                                                    const std::shared_ptr<gfx::Image>& image) override {
        if (picker_)
            picker_->imagePickerControllerDidFinishPickingMediaWithInfo(camera, image);
        else
            camera.dismissViewController(true);
    }
    void imagePickerControllerDidCancel(ui::ImagePickerController& camera) override {
        camera.dismissViewController(true);
        picker_ = nullptr;
    }

    // ---- the composer's calls
    void saveLastContent(const std::string& content) override { lastContent_ = content; }

    void showOutcome(bool sent) {
        ++(sent ? sent_ : failed_);
        std::string text = sent_ ? "已发布 " + std::to_string(sent_) : std::string();
        if (failed_) text += (text.empty() ? "" : "，") + std::string("发布失败 ") + std::to_string(failed_);
        outcome_->setText(text);
    }

private:
    std::shared_ptr<QVFansGroupPublishViewController> makeComposer(const std::vector<std::shared_ptr<QVALAsset>>& assets) {
        auto composer = QVFansGroupPublishViewController::create();
        composer->setPublishDelegate(std::static_pointer_cast<QVFGPubishProtocol>(
            std::static_pointer_cast<PostDemoPage>(shared_from_this())));
        composer->setAssetsArray(assets);
        if (!lastContent_.empty()) composer->setLastContent(lastContent_);
        composer_ = composer;
        return composer;
    }
    void presentComposer(const std::vector<std::shared_ptr<QVALAsset>>& assets) {
        presentViewController(ui::NavigationController::create(makeComposer(assets)), true);
    }
    void toast(const std::string& text) { showTimedHUD(view(), true, text, 2.0); }

    std::shared_ptr<QVReleaseContainerView> menu_;
    std::shared_ptr<QVImagePickerNavController> picker_;
    std::weak_ptr<QVFansGroupPublishViewController> composer_;
    std::string lastContent_;
    std::shared_ptr<ui::Label> outcome_;
    std::vector<base::ObserverToken> observers_;
    int sent_ = 0;
    int failed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    auto options = parseDemoOptions(argc, argv);
    if (!options) return 2;
    if (options->home) base::AppFolders::setDataRoot(*options->home);
    base::DeviceSettings::shared().configure(argc, argv);
    AppConfig::setApiUrlOverride(options->api);
    // The outside platforms (the report screen's feedback service) are the stand-in's simulator, as in the app.
    outside::Simulator::configure(options->api + "sim/", std::string());
    if (!signIn(*options)) {
        std::fprintf(stderr, "could not sign in as %s\n", options->user.c_str());
        return 3;
    }

    std::shared_ptr<FeedDemoPage> feedPage;
    std::shared_ptr<PostDemoPage> postPage;
    std::shared_ptr<CheckinDemoPage> checkinPage;
    std::shared_ptr<DetailDemoPage> detailPage;
    std::shared_ptr<WallDemoPage> wallPage;
    std::shared_ptr<ui::ViewController> page;
    if (options->page == "wall") {
        // The wall merges the signed-in user's queued posts: his stores open in the home.
        if (auto opened = QVAppPersistence::getInstance().switchToUser(options->user); !opened)
            spdlog::warn("the stores of {} did not open: {}", options->user, opened.error().description());
        wallPage = std::make_shared<WallDemoPage>(options->aid, options->guide);
        page = wallPage;
    } else if (options->page == "detail") {
        detailPage = std::make_shared<DetailDemoPage>(options->aid, options->bid);
        page = detailPage;
    } else if (options->page == "checkin") {
        checkinPage = std::make_shared<CheckinDemoPage>(options->aid);
        page = checkinPage;
    } else if (options->page == "post") {
        // The publish queue is the signed-in user's, in the home's stores.
        if (auto opened = QVAppPersistence::getInstance().switchToUser(options->user); !opened)
            spdlog::warn("the stores of {} did not open: {}", options->user, opened.error().description());
        // The picker's maximum and size messages show in the notification bar, as in the app.
        QVPhotoListView::setMessagePresenter([](const gfx::Color& background, const std::string& content,
                                                std::int64_t level) {
            auto& bars = QVNotificationDisplayManager::sharedManager();
            bars.setBackgroundColor(background);
            bars.showNotificationWithContentDisplayLevel(content, level);
        });
        // A picture tapped in the album entry's grid opens the preview, as the app sets at start-up.
        QVPhotoListView::setPreviewPresenter(&QVImagePreViewViewController::showFromPhotoList);
        QVFansGroupPublishViewController::setPreviewPresenter(
            [](QVFansGroupPublishViewController& composer, const std::vector<std::shared_ptr<QVALAsset>>& assets,
               std::int64_t index) {
                QVImagePreViewViewController::showForDeleting(
                    composer, std::static_pointer_cast<QVFansGroupPublishViewController>(composer.self()), assets,
                    index);
            });
        postPage = std::make_shared<PostDemoPage>();
        page = postPage;
    } else {
        feedPage = std::make_shared<FeedDemoPage>(options->aid, options->page == "pictures");
        page = feedPage;
    }
    auto nav = ui::NavigationController::create(page);
    auto navigator = std::make_shared<DemoNavigator>();
    navigator->nav = nav;
    QVApp::sharedApp().setNavigator(navigator);

    std::shared_ptr<ui::Host> host;
    if (!options->headless) {
        auto sdl = ui::SdlHost::create("fansgroup_demo");
        if (sdl)
            host = *sdl;
        else
            spdlog::warn("{}; running headless", sdl.error().localizedDescription());
    }
    if (!host) host = ui::OffscreenHost::create();

    auto window = ui::Window::create(ui::Screen::main().bounds());
    window->setRootViewController(nav);
    host->setWindow(window);
    window->makeKeyAndVisible();
    ui::StatusBar::shared().install();

    auto& application = base::Application::shared();
    application.installSignalHandlers();
    int exitCode = 0;
    if (options->script) {
        ui::ScriptRunner::Hooks hooks;
        hooks.busy = [feedPage, postPage, checkinPage, detailPage, wallPage] {
            return (wallPage && wallPage->busy()) || (feedPage && feedPage->busy()) || (postPage && postPage->busy()) || (checkinPage && checkinPage->busy()) ||
                   (detailPage && detailPage->busy()) || detailBusy() ||
                   webimage::ImageManager::shared().activeLoadCount() > 0;
        };
        exitCode = ui::runScript(host, *options->script, hooks);
    } else {
        host->onSettled([](const gfx::Bitmap&) {
            std::printf("ready\n");
            std::fflush(stdout);
        });
        host->start();
        base::RunLoop::main().run();
        host->stop();
    }
    application.uninstallSignalHandlers();
    return exitCode;
}
