#include "app/FansGroup/Wall/QVFGFeedListController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <utility>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVTableView.h"
#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Cells/QVFGCommentCell.h"
#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"
#include "app/FansGroup/Cells/QVFGToolbarCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"
#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGFeedPage.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGPromptInfo.h"
#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/FansGroup/Wall/QVAvatarRefreshView.h"
#include "app/FansGroup/Wall/QVFGFeedListInfoView.h"
#include "app/FansGroup/Wall/QVFGFeedListPostView.h"
#include "app/FansGroup/Wall/QVFGFeedListTopView.h"
#include "app/FansGroup/Wall/QVFGPromptView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Room/Level/LevelImageManager.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/base/Calendar.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TableViewCell.h"

QV_REGISTER_CLASS(QVFGFeedListController)

namespace {

std::string wallText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::optional<std::string_view> wallOptional(const std::shared_ptr<base::String>& value) {
    if (!value || value->utf8().empty()) return std::nullopt;
    return std::string_view(value->utf8());
}

std::uint64_t wallAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::uint64_t wallDecrement(std::uint64_t value) { return value > 0 ? value - 1 : 0; }

std::shared_ptr<AppUser> wallUser() { return QVApp::sharedApp().currentUser(); }

std::string wallUserId() {
    auto user = wallUser();
    return user ? user->userIdText() : std::string();
}

std::shared_ptr<QVPublishService> wallPublishService() {
    return QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
}

std::int64_t wallNowMs() { return static_cast<std::int64_t>(std::floor(base::Date::now()->timeIntervalSince1970() * 1000)); }

// The post a row stands for: a comment row's post, else the row's own item.
std::shared_ptr<QVFGFeedItem> wallPostOf(const QVFGCell& cell) {
    auto layout = cell.layout();
    if (!layout) return nullptr;
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(layout->item())) return comment->item.lock();
    return std::dynamic_pointer_cast<QVFGFeedItem>(layout->item());
}

bool wallIsLocalNormal(const std::shared_ptr<QVFGFeedItem>& item) {
    return item && item->isFake && item->type == QVFGFeedItem::kTypeNormal;
}

} // namespace

// ---- Building

std::shared_ptr<QVFGFeedListController> QVFGFeedListController::create() {
    auto controller = std::make_shared<QVFGFeedListController>();
    controller->build();
    return controller;
}

QVFGFeedListController::QVFGFeedListController() = default;

QVFGFeedListController::~QVFGFeedListController() {
    if (request_) request_->cancel();
    if (roleAndRightRequest_) roleAndRightRequest_->cancel();
}

std::shared_ptr<QVFGFeedListController> QVFGFeedListController::self() {
    return std::static_pointer_cast<QVFGFeedListController>(shared_from_this());
}

void QVFGFeedListController::build() {
    auto me = self();
    std::weak_ptr<QVFGFeedListController> weak = me;
    const double w = QVFGCell::screenWidth();

    topView_ = QVFGFeedListTopView::create();
    topView_->backButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto wall = weak.lock()) wall->goBack();
    });
    topView_->heartButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto wall = weak.lock()) wall->doBecomeFans();
    });
    topView_->enterButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto wall = weak.lock()) wall->goRoom();
    });

    themeView_ = ui::ImageView::create();
    themeView_->setFrame({0, 0, w, w * 0.15625});
    themeView_->setContentMode(ui::ContentMode::ScaleToFill);
    themeView_->setUserInteractionEnabled(false);
    themeToTop_ = w * -42 / 320;
    themeView_->setFrame({0, topView_->frame().maxY() + themeToTop_, w, w * 0.15625});

    infoView_ = QVFGFeedListInfoView::create();

    tableView_ = QVTableView::create({0, 0, w, QVFGCell::screenHeight()}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ColorQVAdd::colorWithHexString("f1f1f1").value_or(gfx::Color::whiteColor()));
    tableView_->setDelaysContentTouches(false);
    tableView_->setCanCancelContentTouches(true);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    tableView_->setScrollsToTop(true);
    tapGesture_ = std::make_shared<ui::TapGestureRecognizer>();
    tapGesture_->setCancelsTouchesInView(false);
    tapGesture_->addHandler([weak](ui::GestureRecognizer& recognizer) {
        if (recognizer.state() != ui::kGestureRecognized) return;
        if (auto wall = weak.lock()) wall->tapBackground();
    });
    // The rows' own long presses and taps go on beside it.
    tapGesture_->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(me));
    tableView_->addGestureRecognizer(tapGesture_);

    auto plus = ImageResource::imageForKey("btn_post_add");
    const gfx::Size plusSize = plus ? plus->size() : gfx::Size{50, 50};
    postButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, plusSize.width, plusSize.height});
    postButton_->setExclusiveTouch(true);
    postButton_->setImage(plus);
    postButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto wall = weak.lock()) wall->showPost();
    });

    postView_ = QVFGFeedListPostView::create();
    postView_->postAction = [weak](std::uint64_t type) {
        if (auto wall = weak.lock()) wall->goPost(type);
    };

    inputText_ = QVMessageInputView::create();
    inputText_->setIsPermanent(false);
}

// ---- Life cycle

void QVFGFeedListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto bounds = view()->bounds();
    postButton_->setCenter({bounds.width() - 50, bounds.height() - 50});
    infoView_->setFrame({0, kInfoBottom - infoView_->frame().height(), infoView_->frame().width(), infoView_->frame().height()});
    infoView_->setAlpha(0);
    setHeartAlpha(false);
    tableView_->setFrame({0, 0, bounds.width(), bounds.height()});
    tableView_->setContentInset({kHeaderHeight, 0, 0, 0});
    tableView_->setScrollIndicatorInsets({20, 0, 0, 0});
    tableView_->setContentOffset({0, -kHeaderHeight});
    view()->addSubview(tableView_);
    tableView_->addSubview(infoView_);
    tableView_->addSubview(topView_);
    tableView_->addSubview(themeView_);
    view()->addSubview(postButton_);
    view()->addSubview(inputText_);
    topView_->setFrame({0, -kHeaderHeight, bounds.width(), kHeaderHeight});
    themeView_->setFrame({0, topView_->frame().maxY() + themeToTop_, themeView_->frame().width(), themeView_->frame().height()});

    displayPostBtn();
    displayTop();
    displayInfo();
    displayTheme();
    doRefreshWithLoadMore(false);

    if (!enterInfo || (enterInfo->role & QVFGEnterInfo::kRoleAnchor) == 0) {
        std::weak_ptr<QVFGFeedListController> weak = self();
        auto& center = base::NotificationCenter::defaultCenter();
        observers_.push_back(center.addObserver(std::string(kAttentionActorNotification), nullptr,
                                                [weak](const base::Notification& n) {
                                                    if (auto wall = weak.lock()) wall->receiveFansChange(n, true);
                                                }));
        observers_.push_back(center.addObserver("CancelAttentionActorNotification", nullptr,
                                                [weak](const base::Notification& n) {
                                                    if (auto wall = weak.lock()) wall->receiveFansChange(n, false);
                                                }));
    }
}

void QVFGFeedListController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The header carries the back button: no bar over it.
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
    hideInput();
}

void QVFGFeedListController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

void QVFGFeedListController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    hideInput();
}

void QVFGFeedListController::goBack() {
    if (request_) request_->cancel();
    request_ = nullptr;
    ++pageGeneration_;
    hideInput();
    if (inputText_) inputText_->removeFromSuperview();
    inputText_ = nullptr;
    BaseViewController::goBack();
}

bool QVFGFeedListController::isNotFans() const {
    const auto role = enterInfo ? enterInfo->role : 0;
    return (role & QVFGEnterInfo::kRoleFan) == 0 && (role & QVFGEnterInfo::kRoleAnchor) == 0;
}

// ---- Loading

void QVFGFeedListController::setUIRefresh(bool refresh) {
    topView_->avatarView()->setIsRefresh(refresh);
    if (isViewLoaded()) view()->endEditing(true);
}

void QVFGFeedListController::doRefreshWithLoadMore(bool loadMore) {
    if (request_) return;
    if (loadMore && !hasNext_) return;
    if (!enterInfo || !enterInfo->anchorId || enterInfo->anchorId->empty()) return;
    std::optional<std::string> lastId;
    std::uint64_t page = 1;
    if (!loadMore) {
        setUIRefresh(true);
    } else {
        if (lastFeedId_) lastId = lastFeedId_->utf8();
        page = wallAdd(pageNumber_, 1);
    }
    const auto generation = ++pageGeneration_;
    std::weak_ptr<QVFGFeedListController> weak = self();
    const bool refresh = !loadMore;
    request_ = QVFansGroupRequestManager::getPersonalPage(
        *enterInfo->anchorId, lastId ? std::optional<std::string_view>(*lastId) : std::nullopt, page,
        [weak, refresh, generation](const base::ObjectPtr& reply) {
            auto wall = weak.lock();
            if (!wall || wall->pageGeneration_ != generation) return;
            wall->pageArrived(refresh, reply);
        },
        [weak, generation](const base::Error& error) {
            auto wall = weak.lock();
            if (!wall || wall->pageGeneration_ != generation) return;
            wall->request_ = nullptr;
            wall->setUIRefresh(false);
            wall->dealWithError(&error);
        });
    if (!request_) setUIRefresh(false);
}

void QVFGFeedListController::pageArrived(bool refresh, const base::ObjectPtr& reply,
                                         std::optional<QVFGWallList::LocalPosts> localPosts) {
    QVFGWallList::MergeInput input;
    input.refresh = refresh;
    input.reply = reply;
    input.enterInfo = enterInfo;
    input.viewer = QVFGCheckinViewer::capture();
    input.checkedIn = enterInfo && enterInfo->checkRank != 0;
    input.groups = layoutGroups_;
    if (localPosts) {
        input.fakeItems = std::move(*localPosts);
    } else if (refresh) {
        if (auto service = wallPublishService()) input.fakeItems = service->getQVFGFeedNormalList();
    } else {
        input.fakeItems = fakeItems_;
    }
    input.lastRealItem = lastRealItem_;
    input.notice = notice_;
    input.noticeHasClosed = noticeHasClosed_;
    const auto generation = pageGeneration_;
    std::weak_ptr<QVFGFeedListController> weak = self();
    base::DispatchQueue::global(base::QualityOfService::UserInitiated)
        .async([weak, generation, input = std::move(input)]() mutable {
            auto result = std::make_shared<QVFGWallList::MergeResult>(QVFGWallList::merge(std::move(input)));
            base::DispatchQueue::main().async([weak, generation, result] {
                auto wall = weak.lock();
                if (!wall || wall->pageGeneration_ != generation) return;
                wall->swapIn(std::move(*result));
            });
        });
}

void QVFGFeedListController::swapIn(QVFGWallList::MergeResult result) {
    setUIRefresh(false);
    request_ = nullptr;
    fakeItems_ = std::move(result.fakeItems);
    lastRealItem_ = std::move(result.lastRealItem);
    if (!result.page) {
        // A reply that forms no page changes nothing but the loading state.
        auto error = qv_unkownError();
        dealWithError(&error);
        return;
    }
    notice_ = std::move(result.notice);
    lastFeedId_ = std::move(result.lastFeedId);
    layoutGroups_ = std::move(result.groups);
    pageNumber_ = result.page->pageNo;
    hasNext_ = result.page->hasNext;
    tableView_->reloadData();
    tableView_->bringSubviewToFront(themeView_);
    tableView_->bringSubviewToFront(topView_);
    // The server holds these posts now: their stored copies and files go.
    if (auto service = wallPublishService())
        for (const auto& sent : result.sentCopies) service->deleteByQVFGFeedNormal(sent);
}

std::shared_ptr<QVFGLayout> QVFGFeedListController::layoutForIndexPath(const ui::IndexPath& path) const {
    return QVFGWallList::layoutForIndexPath(layoutGroups_, path.section, path.row);
}

int QVFGFeedListController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= layoutGroups_.size()) return 0;
    return static_cast<int>(layoutGroups_[static_cast<std::size_t>(section)]->layouts().size());
}

std::optional<double> QVFGFeedListController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    auto layout = layoutForIndexPath(path);
    return layout ? layout->height() : 44.0;
}

std::shared_ptr<ui::TableViewCell> QVFGFeedListController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& path) {
    auto layout = layoutForIndexPath(path);
    std::shared_ptr<QVFGCell> cell;
    if (layout) {
        cell = std::dynamic_pointer_cast<QVFGCell>(table.dequeueReusableCell(std::to_string(layout->type())));
        if (!cell) cell = QVFGCell::cellWithLayout(layout, std::static_pointer_cast<QVFGCellDelegate>(self()));
        if (cell) cell->setLayout(layout);
    }
    if (cell) return cell;
    if (auto reused = table.dequeueReusableCell("empty")) return reused;
    return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "empty");
}

void QVFGFeedListController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    const auto inset = scrollView.contentInset();
    const double offset = scrollView.contentOffset().y;
    const double y = offset + inset.top;
    const double width = scrollView.bounds().width();
    const double height = std::max(kHeaderSmallest, kHeaderHeight - y);
    topView_->setFrame({0, offset, width, height});
    themeView_->setFrame({0, topView_->frame().maxY() + themeToTop_, themeView_->frame().width(), themeView_->frame().height()});
    infoView_->setAlpha(y > 0 ? 0 : std::clamp((-20 - y) / 30, 0.0, 1.0));
    topView_->avatarView()->setProgress(y / -kRefreshDistance);
    if (&scrollView == tableView_.get()) {
        tableView_->bringSubviewToFront(themeView_);
        tableView_->bringSubviewToFront(topView_);
    }
    const double visible = scrollView.bounds().height() - inset.top - inset.bottom;
    if (y > scrollView.contentSize().height - visible - kLoadMoreDistance) doRefreshWithLoadMore(true);
}

void QVFGFeedListController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) {
    if (decelerate) return;
    if (scrollView.contentOffset().y + scrollView.contentInset().top < -kRefreshDistance) doRefreshWithLoadMore(false);
}

void QVFGFeedListController::scrollViewWillBeginDecelerating(ui::ScrollView& scrollView) {
    if (scrollView.contentOffset().y + scrollView.contentInset().top < -kRefreshDistance) doRefreshWithLoadMore(false);
}

void QVFGFeedListController::runScrollHandlerAfter(double seconds) {
    std::weak_ptr<QVFGFeedListController> weak = self();
    base::DispatchQueue::main().after(std::chrono::milliseconds(static_cast<long>(seconds * 1000)), [weak] {
        auto wall = weak.lock();
        if (wall && wall->tableView_) wall->scrollViewDidScroll(*wall->tableView_);
    });
}

// ---- Header, strip and theme

void QVFGFeedListController::displayTop() {
    if (!enterInfo) return;
    auto cover = topView_->coverView();
    const std::string coverURL = enterInfo->coverURL.value_or("");
    if (!cover->image() && cover->imageURL() != coverURL && !coverURL.empty()) cover->setImageWithURL(coverURL);
    if (enterInfo->avatarURL) topView_->avatarView()->avatarView()->setImageWithURL(*enterInfo->avatarURL);
    topView_->setName(enterInfo->nickName.value_or(""));
    topView_->levelView()->setImage(LevelImageManager::getLevelImage(static_cast<std::int64_t>(enterInfo->anchorLevel), 0));
    topView_->infoLabel()->setText(std::to_string(enterInfo->fansNum) + "人关注   " + std::to_string(enterInfo->loyalNum) +
                                   "/32守护");
    if (enterInfo->nextShow < 1) {
        topView_->timeLabel()->setText("未设置下次开播时间");
    } else {
        auto date = base::Date::make(static_cast<double>(enterInfo->nextShow) / 1000.0);
        topView_->timeLabel()->setText(DateQVAdd::stringWithFormat(*date, "预告:MM月dd日 HH:mm"));
    }
}

void QVFGFeedListController::displayInfo() {
    if (!enterInfo) return;
    infoView_->setBirthday(enterInfo->birthday);
    infoView_->setCity(enterInfo->city);
}

void QVFGFeedListController::displayTheme() {
    const auto today = base::Calendar::current()->components(*base::Date::now());
    themeView_->setImage(nullptr);
    if (today.year == 2015 && ((today.month == 3 && today.day == 31) || (today.month == 4 && today.day == 1)))
        themeView_->setImage(ImageResource::imageForKey("theme_april_fool"));
}

void QVFGFeedListController::displayPostBtn() {
    const auto allow = enterInfo ? enterInfo->allow : 0;
    std::uint64_t types = 0;
    if (allow & 4) types |= QVFGFeedListPostView::kTypeMood;
    if (allow & 2) types |= QVFGFeedListPostView::kTypeAlbum | QVFGFeedListPostView::kTypeCamera;
    postView_->setHidden(types == 0);
    postButton_->setHidden(types == 0);
    postView_->setTypes(types);
}

void QVFGFeedListController::setHeartAlpha(bool animated) {
    const double alpha = isNotFans() ? 1 : 0;
    auto heart = topView_->heartButton();
    if (!animated) {
        heart->setAlpha(alpha);
        return;
    }
    ui::View::animate(0.2, [heart, alpha] { heart->setAlpha(alpha); });
}

// ---- The guide

void QVFGFeedListController::doLoadPrompt() {
    if (!enterInfo || !enterInfo->anchorId) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVFGFeedListController> weak = self();
    auto request = QVFansGroupRequestManager::getPromptInfoWithAnchorId(
        *enterInfo->anchorId,
        [weak](const std::shared_ptr<QVFGPromptInfo>& info) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->removeAllHUDViews(true);
            if (info)
                wall->displayPrompt(info);
            else
                wall->doRefreshWithLoadMore(false);
        },
        [weak](const base::Error&) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->removeAllHUDViews(true);
            wall->doRefreshWithLoadMore(false);
        });
    if (!request) removeAllHUDViews(true);
}

void QVFGFeedListController::displayPrompt(const std::shared_ptr<QVFGPromptInfo>& info) {
    tableView_->setScrollEnabled(false);
    const auto bounds = view()->bounds();
    const double top = topView_->frame().height();
    promptView_ = QVFGPromptView::create({0, top, bounds.width(), bounds.height() - top},
                                         enterInfo ? enterInfo->avatarURL.value_or("") : std::string(), info);
    std::weak_ptr<QVFGFeedListController> weak = self();
    promptView_->closeBlock = [weak](QVFGPromptView&) {
        auto wall = weak.lock();
        if (!wall) return;
        QVAnalytics::shared().logEvent("fanswall_guide_closed");
        wall->showTip("先帮我点一下“签到”增加人气吧~");
        wall->closePrompt(true);
    };
    promptView_->checkinBlock = [weak](QVFGPromptView&) {
        auto wall = weak.lock();
        if (!wall) return;
        QVAnalytics::shared().logEvent("fanswall_guide_signin");
        wall->closePrompt(false);
        wall->guideCheckin();
    };
    view()->addSubview(promptView_);
}

void QVFGFeedListController::closePrompt(bool thenRefresh) {
    auto guide = promptView_;
    if (!guide) return;
    std::weak_ptr<QVFGFeedListController> weak = self();
    ui::View::animate(
        0.3, 0, ui::AnimationOptions::CurveEaseOut, [guide] { guide->setAlpha(0); },
        [weak, guide](bool) {
            guide->removeFromSuperview();
            auto wall = weak.lock();
            if (!wall) return;
            if (wall->promptView_ == guide) wall->promptView_ = nullptr;
            wall->tableView_->setScrollEnabled(true);
        });
    if (thenRefresh) doRefreshWithLoadMore(false);
}

void QVFGFeedListController::guideCheckin() {
    if (!enterInfo || !enterInfo->anchorId) return;
    std::weak_ptr<QVFGFeedListController> weak = self();
    QVFansGroupRequestManager::checkinWithPodcastID_V2(
        *enterInfo->anchorId,
        [weak](const base::ObjectPtr&) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->showTip("谢谢 O(∩_∩)O 每天都要来为我签到点赞哦~");
            if (wall->enterInfo && wall->enterInfo->checkRank == 0) wall->enterInfo->checkRank = 1;
            wall->doRefreshWithLoadMore(false);
        },
        [weak](const base::Error& error) {
            // A refused check-in is not one: the error shows and today stays unchecked.
            auto wall = weak.lock();
            if (!wall) return;
            wall->dealWithError(&error);
            wall->doRefreshWithLoadMore(false);
        });
}

void QVFGFeedListController::showTip(const std::string& text) {
    auto font = typeset::Font::systemFont(12);
    const double height = heightForFont(text, font, 250) + 1;
    const double width = std::min(250.0, widthForFont(text, font));
    auto label = ui::Label::create({10, 10, width, height});
    label->setFont(font);
    label->setNumberOfLines(10);
    label->setBackgroundColor(gfx::Color::clearColor());
    label->setText(text);
    auto content = ui::View::create({0, 0, width + 20, height + 20});
    content->addSubview(label);
    auto popover = QVPopoverView::initWithContentView(content);
    popover->popFromView(topView_->avatarView());
    std::weak_ptr<QVPopoverView> weak = popover;
    base::DispatchQueue::main().after(std::chrono::seconds(3), [weak] {
        if (auto shown = weak.lock()) shown->dismiss();
    });
}

// ---- Input

bool QVFGFeedListController::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) {
    if (&recognizer != tapGesture_.get()) return true;
    for (auto view = touch.view(); view; view = view->superview())
        if (dynamic_cast<QVFGCell*>(view.get())) return false;
    return true;
}

void QVFGFeedListController::hideInput() {
    if (isViewLoaded()) view()->endEditing(true);
    auto& menu = ui::EditMenu::shared();
    if (menu.isMenuVisible()) menu.setMenuVisible(false, true);
    if (!inputText_) return;
    inputText_->changeKeyboardSizeBlock = nullptr;
    inputText_->sendActionBlock = nullptr;
    if (inputText_->isBecomeFirstResponder()) inputText_->cancelFirstResponder();
}

// ---- Row actions

std::optional<std::size_t> QVFGFeedListController::sectionOf(const base::ObjectPtr& item, std::uint64_t type) const {
    if (!item) return std::nullopt;
    for (std::size_t i = 0; i < layoutGroups_.size(); ++i) {
        auto first = layoutGroups_[i]->firstLayout();
        if (!first || first->item() != item) continue;
        if (type != 0 && first->type() != type) continue;
        return i;
    }
    return std::nullopt;
}

std::shared_ptr<QVFGLayoutGroup> QVFGFeedListController::rebuiltGroup(const std::shared_ptr<QVFGFeedItem>& post) const {
    return QVFGLayoutGroup::initWithItem(post, QVFGLayout::kStyleList, enterInfo);
}

void QVFGFeedListController::replaceGroup(std::size_t section, const std::shared_ptr<QVFGLayoutGroup>& group,
                                          ui::TableViewRowAnimation animation) {
    if (!group || section >= layoutGroups_.size()) return;
    layoutGroups_[section] = group;
    tableView_->reloadSections({static_cast<int>(section)}, animation);
}

void QVFGFeedListController::removeSection(std::size_t section, ui::TableViewRowAnimation animation) {
    if (section >= layoutGroups_.size()) return;
    layoutGroups_.erase(layoutGroups_.begin() + static_cast<std::ptrdiff_t>(section));
    tableView_->deleteSections({static_cast<int>(section)}, animation);
}

bool QVFGFeedListController::localPostSent(const std::shared_ptr<QVFGFeedItem>& post) {
    if (!post || !post->isFake) return true;
    if (post->type == QVFGFeedItem::kTypeNormal)
        if (auto service = wallPublishService())
            service->refreshFeedNormalBid(std::static_pointer_cast<QVFGFeedNormalItem>(post));
    if (post->sendStatus == QVFGFeedItem::kSendSucceeded) return true;
    BaseViewController::showTimedHUD(true, "正在发送中,请稍后重试", 1.0);
    return false;
}

void QVFGFeedListController::cellDidClickImage(QVFGCell& cell, const std::shared_ptr<ui::View>& image, std::size_t) {
    hideInput();
    auto row = dynamic_cast<QVFGFeedNormalCell*>(&cell);
    auto post = cell.layout() ? std::dynamic_pointer_cast<QVFGFeedNormalItem>(cell.layout()->item()) : nullptr;
    if (!row || !post) return;
    std::vector<std::shared_ptr<ui::ImageView>> views(row->images().begin(), row->images().end());
    QVAnalytics::shared().logEvent("fanswall_ugc_image_look");
    auto viewer = QVFGPhotoAlbumView::create();
    viewer->setPageInfos(QVFGPhotoAlbumView::pageInfosForPhotos(post->photos, views));
    viewer->setFeedId(wallText(post->fid));
    viewer->showFromImageView(image, view());
}

void QVFGFeedListController::cellDidClickLink(QVFGCell&, const std::string& link) {
    hideInput();
    // Only web pages open; the app's own and other schemes never do.
    if (link.empty() || !QVFGCell::isWebLink(link)) return;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->presentToWebURL(link);
}

void QVFGFeedListController::cellDidClickSeeMore(QVFGCell& cell, bool fromSeeAllComments) {
    hideInput();
    QVAnalytics::shared().logEvent(fromSeeAllComments ? "fanswall_ugc_alldiscuss" : "fanswall_ugc_detail");
    auto post = wallPostOf(cell);
    if (!post) return;
    auto detail = QVFGFeedDetailController::create();
    detail->item = post;
    detail->enterInfo = enterInfo;
    detail->moveToTab = fromSeeAllComments;
    detail->detailDelegate = std::static_pointer_cast<QVFGFeedDetailDelegate>(self());
    if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
}

void QVFGFeedListController::cellDidClickLike(QVFGCell& cell) {
    hideInput();
    auto post = wallPostOf(cell);
    if (!post || post->isLiked || !enterInfo || !enterInfo->anchorId || enterInfo->anchorId->empty()) return;
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    if (post->isFake && !localPostSent(post)) return;
    if (!post->bid || post->bid->utf8().empty()) return;
    QVAnalytics::shared().logEvent("fanswall_ugc_like");
    QVAnalytics::shared().logEvent("dynamic_like_click");
    post->isLiked = true;
    post->likeCount = wallAdd(post->likeCount, 1);
    if (auto toolbar = dynamic_cast<QVFGToolbarCell*>(&cell); toolbar && toolbar->actionView()) {
        toolbar->actionView()->setLikeCount(post->likeCount);
        toolbar->actionView()->setIsLike(true);
        toolbar->actionView()->playLikeAnim();
    }
    auto like = std::make_shared<QVFGLikeItem>();
    auto user = wallUser();
    like->lid = base::String::make("-1");
    like->uid = base::String::make(wallUserId());
    like->userLevel = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
    like->role = enterInfo->role;
    like->userName = user ? user->userName() : nullptr;
    like->avatarURL = user ? user->headUrl() : nullptr;
    like->timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, wallNowMs()));
    if (!post->likes) post->likes.emplace();
    post->likes->insert(post->likes->begin(), like);
    std::weak_ptr<QVFGFeedListController> weak = self();
    QVFansGroupRequestManager::doLikeWithAnchorId(
        *enterInfo->anchorId, wallOptional(post->bid), post->type, [](const base::ObjectPtr&) {},
        [weak, post, like](const base::Error& error) {
            if (auto wall = weak.lock()) wall->rollBackLike(post, like, error);
        });
}

void QVFGFeedListController::rollBackLike(const std::shared_ptr<QVFGFeedItem>& post,
                                          const std::shared_ptr<base::Object>& like, const base::Error& error) {
    // The server refused the like: the post, its likes and its toolbar go back.
    post->isLiked = false;
    post->likeCount = wallDecrement(post->likeCount);
    if (post->likes) std::erase_if(*post->likes, [&](const auto& entry) { return entry == like; });
    if (auto section = sectionOf(post)) replaceGroup(*section, rebuiltGroup(post), ui::TableViewRowAnimation::None);
    dealWithError(&error);
}

void QVFGFeedListController::cellDidClickComment(QVFGCell& cell) {
    if (!inputText_) return;
    if (inputText_->isBecomeFirstResponder()) {
        hideInput();
        return;
    }
    auto layout = cell.layout();
    if (!layout) return;
    auto replied = std::dynamic_pointer_cast<QVFGCommentItem>(layout->item());
    auto post = replied ? replied->item.lock() : std::dynamic_pointer_cast<QVFGFeedItem>(layout->item());
    if (!post) return;
    if (post->isFake && !localPostSent(post)) return;
    if (replied && dynamic_cast<QVFGCommentCell*>(&cell) && wallText(replied->uid) == wallUserId() &&
        !wallUserId().empty()) {
        hideInput();
        QVAnalytics::shared().logEvent("fanswall_ugc_alldiscuss");
        auto detail = QVFGFeedDetailController::create();
        detail->item = post;
        detail->enterInfo = enterInfo;
        detail->moveToTab = true;
        detail->detailDelegate = std::static_pointer_cast<QVFGFeedDetailDelegate>(self());
        if (auto navigation = navigationController()) navigation->pushViewController(detail, true);
        return;
    }
    const gfx::Rect rowFrame = cell.convertRectToView(cell.bounds(), tableView_.get());
    std::weak_ptr<QVFGFeedListController> weak = self();
    inputText_->changeKeyboardSizeBlock = [weak, rowFrame](double, double covered) {
        auto wall = weak.lock();
        if (!wall || covered == 0) return;
        auto table = wall->tableView_;
        const double target = covered + rowFrame.maxY() - wall->view()->bounds().height() - 5;
        ui::View::animate(0.2, 0,
                          ui::AnimationOptions::CurveEaseOut | ui::AnimationOptions::AllowUserInteraction |
                              ui::AnimationOptions::BeginFromCurrentState,
                          [table, target] { table->setContentOffset({table->contentOffset().x, target}); });
    };
    std::weak_ptr<QVFGFeedItem> weakPost = post;
    std::weak_ptr<base::Object> weakReplied = replied;
    inputText_->sendActionBlock = [weak, weakPost, weakReplied](const std::string& text) {
        if (auto wall = weak.lock()) wall->sendComment(text, weakPost, weakReplied);
    };
    inputText_->setPlaceHolder(replied ? "回复" + wallText(replied->name) : std::string("可输入150个汉字"));
    if (layout->item() != lastCommentItem_) inputText_->clearText();
    lastCommentItem_ = layout->item();
    if (auto parent = inputText_->superview()) parent->bringSubviewToFront(inputText_);
    inputText_->makeFirstResponder();
}

void QVFGFeedListController::sendComment(const std::string& typed, const std::weak_ptr<QVFGFeedItem>& weakPost,
                                         const std::weak_ptr<base::Object>& weakReplied) {
    const std::string trimmed = stringByTrim(typed);
    if (trimmed.empty()) {
        BaseViewController::showTimedHUD(true, "内容不能为空", 0.5);
        return;
    }
    const std::size_t length = base::String::make(trimmed)->length();
    if (length > kCommentLimit) {
        BaseViewController::showTimedHUD(true, "超出了" + std::to_string(length - kCommentLimit) + "个字", 0.8);
        return;
    }
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    auto post = weakPost.lock();
    if (!post || !post->bid || post->bid->utf8().empty()) return;
    auto replied = std::dynamic_pointer_cast<QVFGCommentItem>(weakReplied.lock());
    showChrysanthemumHUD(true);
    std::weak_ptr<QVFGFeedListController> weak = self();
    const std::string toUser = replied ? wallText(replied->uid) : std::string();
    std::optional<std::string_view> anchor;
    if (enterInfo && enterInfo->anchorId) anchor = *enterInfo->anchorId;
    auto request = QVFansGroupRequestManager::doCommentWithAnchorId(
        anchor, wallOptional(post->bid), post->type, trimmed,
        toUser.empty() ? std::nullopt : std::optional<std::string_view>(toUser),
        [weak, trimmed, weakPost, weakReplied](const base::ObjectPtr& data) {
            auto wall = weak.lock();
            if (!wall) return;
            auto replied = std::dynamic_pointer_cast<QVFGCommentItem>(weakReplied.lock());
            QVAnalytics::shared().logEvent("fanswall_ugc_discuss");
            QVAnalytics::shared().logEvent(replied ? "fanswall_resp_ohter" : "fanswall_resp_icon");
            wall->removeAllHUDViews(true);
            auto post = weakPost.lock();
            auto reply = base::as<base::Dictionary>(data);
            auto id = reply ? reply->objectForKey("id") : nullptr;
            if (!post || !id) return;
            auto user = wallUser();
            auto comment = std::make_shared<QVFGCommentItem>();
            comment->cid = base::String::make(base::describe(id));
            comment->uid = base::String::make(wallUserId());
            comment->level = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
            comment->role = wall->enterInfo ? wall->enterInfo->role : 0;
            comment->gender = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->gender())) : 0;
            comment->name = user ? user->userName() : nullptr;
            comment->avatarURL = user ? user->headUrl() : nullptr;
            comment->text = base::String::make(trimmed);
            if (replied) {
                comment->toUid = replied->uid;
                comment->toName = replied->name;
            }
            auto tt = reply->objectForKeyAs<base::Number>("tt");
            comment->timestamp = tt ? tt->longLongValue() : 0;
            comment->isFirst = true;
            comment->item = post;
            if (!post->comments) post->comments.emplace();
            auto& comments = *post->comments;
            if (!comments.empty()) comments.front()->isFirst = false;
            if (comments.empty()) comment->isLast = true;
            comments.insert(comments.begin(), comment);
            post->commentCount = wallAdd(post->commentCount, 1);
            if (comments.size() > kListComments) {
                comments.resize(kListComments);
                comments.back()->isLast = true;
            }
            if (auto section = wall->sectionOf(post)) {
                wall->replaceGroup(*section, wall->rebuiltGroup(post), ui::TableViewRowAnimation::Fade);
                if (wall->inputText_) wall->inputText_->clearText();
                wall->hideInput();
                wall->runScrollHandlerAfter(0.2);
            }
        },
        [weak](const base::Error& error) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->removeAllHUDViews(true);
            if (!wall->inputText_) return;
            auto block = std::move(wall->inputText_->sendActionBlock);
            wall->hideInput();
            if (codeForError(error) == "FANS_INNEED") {
                // The typed text and its target wait for the follow.
                wall->inputText_->sendActionBlock = std::move(block);
                wall->showFollowPrompt(kFollowCommentTitle);
                return;
            }
            wall->dealWithError(&error);
        });
    if (!request) removeAllHUDViews(true);
}

void QVFGFeedListController::showSheet(std::optional<std::string> destructive, std::vector<std::string> others) {
    sheet_ = ui::ActionSheet::create("", std::static_pointer_cast<ui::ActionSheetDelegate>(self()), "取消",
                                     std::move(destructive), std::move(others));
    sheet_->showInView(view());
}

void QVFGFeedListController::cellDidClickDelete(QVFGCell& cell) {
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    auto layout = cell.layout();
    if (!layout) return;
    std::weak_ptr<QVFGFeedListController> weak = self();
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(layout->item())) {
        if (!comment->cid || comment->cid->utf8().empty() || !enterInfo || !enterInfo->anchorId) return;
        const std::string anchor = *enterInfo->anchorId;
        deleteAction_ = [weak, comment, anchor] {
            auto wall = weak.lock();
            if (!wall) return;
            wall->showChrysanthemumHUD(true);
            QVFansGroupRequestManager::deleteCommentWithId(
                comment->cid->utf8(), anchor,
                [weak, comment](const base::ObjectPtr&) {
                    auto wall = weak.lock();
                    if (!wall) return;
                    wall->removeAllHUDViews(true);
                    auto post = comment->item.lock();
                    if (!post || !post->comments) return;
                    auto& comments = *post->comments;
                    auto found = std::find_if(comments.begin(), comments.end(), [&](const auto& c) {
                        return c->cid && c->cid->utf8() == comment->cid->utf8();
                    });
                    if (found != comments.end()) comments.erase(found);
                    post->commentCount = wallDecrement(post->commentCount);
                    for (std::size_t i = 0; i < comments.size(); ++i) {
                        comments[i]->isFirst = i == 0;
                        comments[i]->isLast = i + 1 == comments.size();
                    }
                    if (auto section = wall->sectionOf(post)) {
                        wall->replaceGroup(*section, wall->rebuiltGroup(post), ui::TableViewRowAnimation::Fade);
                        wall->runScrollHandlerAfter(0.05);
                    }
                },
                [weak](const base::Error& error) {
                    auto wall = weak.lock();
                    if (!wall) return;
                    wall->removeAllHUDViews(true);
                    wall->dealWithError(&error);
                });
        };
        showSheet("删除", {});
        return;
    }
    auto post = std::dynamic_pointer_cast<QVFGFeedItem>(layout->item());
    if (!post) return;
    if (wallIsLocalNormal(post))
        if (auto service = wallPublishService())
            service->refreshFeedNormalBid(std::static_pointer_cast<QVFGFeedNormalItem>(post));
    if (wallIsLocalNormal(post) && post->sendStatus != QVFGFeedItem::kSendSucceeded) {
        deleteAction_ = [weak, post] {
            auto wall = weak.lock();
            if (!wall) return;
            QVAnalytics::shared().logEvent("fanswall_ugc_delete");
            if (auto service = wallPublishService())
                service->deleteByQVFGFeedNormal(std::static_pointer_cast<QVFGFeedNormalItem>(post));
            std::erase(wall->fakeItems_, std::static_pointer_cast<QVFGFeedNormalItem>(post));
            if (auto section = wall->sectionOf(post, QVFGLayout::kTypeRetry))
                wall->removeSection(*section, ui::TableViewRowAnimation::Middle);
            if (auto section = wall->sectionOf(post, QVFGLayout::kTypeNormal)) {
                wall->removeSection(*section, ui::TableViewRowAnimation::Middle);
                wall->runScrollHandlerAfter(0.05);
            }
        };
    } else {
        deleteAction_ = [weak, post] {
            auto wall = weak.lock();
            if (!wall) return;
            QVAnalytics::shared().logEvent("fanswall_ugc_delete");
            wall->showChrysanthemumHUD(true);
            QVFansGroupRequestManager::deleteFeedWithBid(
                wallOptional(post->bid), post->type,
                [weak, post](const base::ObjectPtr&) {
                    auto wall = weak.lock();
                    if (!wall) return;
                    wall->removeAllHUDViews(true);
                    if (auto section = wall->sectionOf(post)) {
                        wall->removeSection(*section, ui::TableViewRowAnimation::Middle);
                        wall->runScrollHandlerAfter(0.05);
                    }
                },
                [weak](const base::Error& error) {
                    auto wall = weak.lock();
                    if (!wall) return;
                    wall->removeAllHUDViews(true);
                    wall->dealWithError(&error);
                });
        };
    }
    showSheet("删除", {});
}

void QVFGFeedListController::cellDidClickReport(QVFGCell& cell) {
    hideInput();
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    auto layout = cell.layout();
    if (!layout) return;
    auto remark = base::MutableDictionary::make();
    std::string shown;
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(layout->item())) {
        remark->setObjectForKey(base::String::make(wallText(comment->cid)), "cid");
        shown = "举报评论\n评论:" + wallText(comment->cid);
    } else if (auto post = std::dynamic_pointer_cast<QVFGFeedItem>(layout->item())) {
        remark->setObjectForKey(base::String::make(wallText(post->bid)), "bid");
        shown = "举报动态\n动态:" + wallText(post->bid);
    } else {
        return;
    }
    QVAnalytics::shared().logEvent("fanswall_ugc_report");
    auto screen = QVFeedbackViewController::create();
    screen->setType(1);
    screen->setShowText(shown);
    screen->setPostText(shown);
    screen->setRemark(remark);
    if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void QVFGFeedListController::cellDidClickKickout(QVFGCell& cell) {
    auto layout = cell.layout();
    base::ObjectPtr item = layout ? layout->item() : nullptr;
    std::string user;
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(item))
        user = wallText(comment->uid);
    else if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item))
        user = wallText(normal->postUid);
    else if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(item))
        user = wallText(mood->postUid);
    if (user.empty()) return;
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    const std::string anchor = enterInfo && enterInfo->anchorId ? *enterInfo->anchorId : std::string();
    std::weak_ptr<QVFGFeedListController> weak = self();
    kickoutAction_ = [weak, user, anchor](double seconds) {
        auto wall = weak.lock();
        if (!wall) return;
        wall->showChrysanthemumHUD(true);
        QVAnalytics::shared().logEvent("fanswall_ugc_kickout");
        auto request = QVFansGroupRequestManager::kickoutUser(
            user, anchor.empty() ? std::nullopt : std::optional<std::string_view>(anchor), seconds,
            [weak](const base::ObjectPtr&) {
                auto wall = weak.lock();
                if (!wall) return;
                wall->removeAllHUDViews(true);
                wall->BaseViewController::showTimedHUD(true, "已踢出", 1.0);
            },
            [weak](const base::Error& error) {
                auto wall = weak.lock();
                if (!wall) return;
                wall->removeAllHUDViews(true);
                wall->dealWithError(&error);
            });
        if (!request) wall->removeAllHUDViews(true);
    };
    showSheet(std::nullopt, {"踢出一小时", "踢出一天", "踢出一月", "踢出一年"});
}

void QVFGFeedListController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    const std::string title = sheet.buttonTitleAtIndex(index);
    auto deleteAction = std::move(deleteAction_);
    auto kickoutAction = std::move(kickoutAction_);
    deleteAction_ = nullptr;
    kickoutAction_ = nullptr;
    if (title == "删除" && deleteAction) deleteAction();
    if (!kickoutAction) return;
    if (title == "踢出一小时") kickoutAction(3600);
    if (title == "踢出一天") kickoutAction(86400);
    if (title == "踢出一月") kickoutAction(2592000);
    if (title == "踢出一年") kickoutAction(31536000);
}

void QVFGFeedListController::cellDidClickRetry(QVFGCell& cell) {
    auto layout = cell.layout();
    if (!layout) return;
    if (layout->type() == QVFGLayout::kTypeRetry) {
        QVAnalytics::shared().logEvent("fanswall_ugc_detail_pubfail");
        cellDidClickSeeMore(cell, false);
    } else if (layout->type() == QVFGLayout::kTypeNormal) {
        detailDidRetryItem(std::dynamic_pointer_cast<QVFGFeedItem>(layout->item()));
    }
}

void QVFGFeedListController::cellDidClickNotice(QVFGCell&) {
    noticeHasClosed_ = true;
    if (auto section = QVFGWallList::indexOfRowType(layoutGroups_, QVFGLayout::kTypeNotice))
        removeSection(*section, ui::TableViewRowAnimation::Fade);
}

// ---- The detail screen

void QVFGFeedListController::detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& post) {
    auto section = sectionOf(post);
    if (!section) return;
    if (post->comments && post->comments->size() > kListComments) post->comments->resize(kListComments);
    replaceGroup(*section, rebuiltGroup(post), ui::TableViewRowAnimation::None);
}

void QVFGFeedListController::detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& post) {
    std::optional<std::size_t> postSection;
    std::optional<std::size_t> retrySection;
    for (std::size_t i = 0; i < layoutGroups_.size() && !(postSection && retrySection); ++i) {
        auto first = layoutGroups_[i]->firstLayout();
        if (!first || first->item() != post) continue;
        if (!postSection && (first->type() == QVFGLayout::kTypeNormal || first->type() == QVFGLayout::kTypeMood))
            postSection = i;
        if (!retrySection && first->type() == QVFGLayout::kTypeRetry) retrySection = i;
    }
    if (!postSection && !retrySection) return;
    if (post->isFake) std::erase(fakeItems_, std::dynamic_pointer_cast<QVFGFeedNormalItem>(post));
    // Both sections go in one batch, the later index first.
    std::vector<int> gone;
    for (auto section : {postSection, retrySection})
        if (section) gone.push_back(static_cast<int>(*section));
    std::sort(gone.rbegin(), gone.rend());
    tableView_->beginUpdates();
    for (int section : gone) layoutGroups_.erase(layoutGroups_.begin() + section);
    tableView_->deleteSections(gone, ui::TableViewRowAnimation::Fade);
    tableView_->endUpdates();
}

void QVFGFeedListController::detailDidRetryItem(const std::shared_ptr<QVFGFeedItem>& post) {
    if (!post) return;
    if (wallIsLocalNormal(post))
        if (auto service = wallPublishService()) {
            auto fresh = service->sendFailQVFGFeedNormal(std::static_pointer_cast<QVFGFeedNormalItem>(post));
            if (fresh) {
                post->bid = fresh->bid;
                post->sendStatus = fresh->sendStatus;
            }
        }
    auto retry = sectionOf(post, QVFGLayout::kTypeRetry);
    auto own = sectionOf(post, QVFGLayout::kTypeNormal);
    if (retry) tableView_->beginUpdates();
    if (own) replaceGroup(*own, rebuiltGroup(post), ui::TableViewRowAnimation::Fade);
    if (retry) {
        removeSection(*retry, ui::TableViewRowAnimation::Fade);
        tableView_->endUpdates();
    }
}

// ---- Following

void QVFGFeedListController::showFollowPrompt(const char* title) {
    alert_ = ui::AlertView::create(title, "", std::static_pointer_cast<ui::AlertViewDelegate>(self()), "取消", {"关注"});
    alert_->show();
}

void QVFGFeedListController::follow(std::function<void()> done) {
    if (!enterInfo || !enterInfo->anchorId || enterInfo->anchorId->empty()) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVFGFeedListController> weak = self();
    LiveHouseRequestManager::sendAttention(
        *enterInfo->anchorId,
        [weak, done] {
            auto wall = weak.lock();
            if (!wall) return;
            wall->removeAllHUDViews(true);
            if (done) done();
        },
        [weak](const base::Error& error) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->removeAllHUDViews(true);
            wall->dealWithError(&error);
        });
}

void QVFGFeedListController::doBecomeFans() {
    std::weak_ptr<QVFGFeedListController> weak = self();
    follow([weak] {
        auto wall = weak.lock();
        if (!wall) return;
        wall->BaseViewController::showTimedHUD(true, "已关注", 0.5);
        QVAnalytics::shared().logEvent("dynamic_follow_fromdynamic");
    });
}

void QVFGFeedListController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    const std::string title = alert.title();
    const std::string button = alert.buttonTitleAtIndex(index);
    std::weak_ptr<QVFGFeedListController> weak = self();
    if (title == kFollowCommentTitle) {
        if (button == "关注") {
            follow([weak] {
                auto wall = weak.lock();
                if (!wall || !wall->inputText_ || !wall->inputText_->sendActionBlock) return;
                // The comment goes again, with the text the bar still holds.
                auto send = wall->inputText_->sendActionBlock;
                send(wall->inputText_->textView()->text());
            });
            return;
        }
        removeAllHUDViews(true);
        base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak] {
            if (auto wall = weak.lock()) wall->hideInput();
        });
    } else if (title == kFollowCheckinTitle && button == "关注") {
        follow([weak] {
            if (auto wall = weak.lock()) wall->BaseViewController::showTimedHUD(true, "已关注");
        });
    }
}

void QVFGFeedListController::receiveFansChange(const base::Notification& notification, bool becameFan) {
    // Only a change of this wall's anchor counts.
    if (!enterInfo || !enterInfo->anchorId) return;
    auto object = notification.object ? base::describe(notification.object) : std::string();
    if (object != *enterInfo->anchorId) return;
    if (!roleBeforeFollowChange_) roleBeforeFollowChange_ = enterInfo->role;
    if (becameFan)
        enterInfo->role |= QVFGEnterInfo::kRoleFan;
    else
        enterInfo->role &= ~QVFGEnterInfo::kRoleFan;
    setHeartAlpha(true);
    std::weak_ptr<QVFGFeedListController> weak = self();
    base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak] {
        if (auto wall = weak.lock()) wall->reloadRolesWithFansChanged();
    });
}

void QVFGFeedListController::reloadRolesWithFansChanged() {
    if (!enterInfo || !enterInfo->anchorId || enterInfo->anchorId->empty()) return;
    if (roleAndRightRequest_) roleAndRightRequest_->cancel();
    std::weak_ptr<QVFGFeedListController> weak = self();
    roleAndRightRequest_ = QVFansGroupRequestManager::getUserRole(
        *enterInfo->anchorId,
        [weak](const std::shared_ptr<QVFGEnterInfo>& roles) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->roleAndRightRequest_ = nullptr;
            wall->roleBeforeFollowChange_.reset();
            if (!roles || !wall->enterInfo) return;
            wall->enterInfo->role = roles->role;
            wall->enterInfo->allow = roles->allow;
            wall->setHeartAlpha(true);
            wall->displayPostBtn();
            for (const auto& group : wall->layoutGroups_) group->refreshActions(wall->enterInfo);
        },
        [weak](const base::Error&) {
            // Without the server's answer the standing stays what it was.
            auto wall = weak.lock();
            if (!wall) return;
            wall->roleAndRightRequest_ = nullptr;
            if (wall->roleBeforeFollowChange_ && wall->enterInfo) wall->enterInfo->role = *wall->roleBeforeFollowChange_;
            wall->roleBeforeFollowChange_.reset();
            wall->setHeartAlpha(true);
        });
}

// ---- Check-in

void QVFGFeedListController::cellDidClickCheckin(QVFGCell& cell) {
    hideInput();
    auto layout = cell.layout();
    if (layout && boolForKey(layout->item(), "isChecked")) {
        goCheckListController(1, 0);
        return;
    }
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    if (isNotFans()) {
        showFollowPrompt(kFollowCheckinTitle);
        return;
    }
    if (!enterInfo || !enterInfo->anchorId) return;
    QVAnalytics::shared().logEvent("fanswall_sign_finish");
    showChrysanthemumHUD(true);
    const std::string anchor = *enterInfo->anchorId;
    std::weak_ptr<QVFGFeedListController> weak = self();
    QVFansGroupRequestManager::checkinWithPodcastID_V2(
        anchor,
        [weak, anchor](const base::ObjectPtr&) {
            if (!weak.lock()) return;
            QVFansGroupRequestManager::checkinDataWithPodcastID_V1(
                anchor, 7,
                [weak](const base::ObjectPtr& reply) {
                    if (auto wall = weak.lock()) wall->checkedIn(reply);
                },
                [weak](const base::Error& error) {
                    auto wall = weak.lock();
                    if (!wall) return;
                    wall->removeAllHUDViews(true);
                    wall->dealWithError(&error);
                });
        },
        [weak](const base::Error& error) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->removeAllHUDViews(true);
            if (titleForError(error) == "已签到") {
                if (wall->enterInfo && wall->enterInfo->checkRank == 0) wall->enterInfo->checkRank = 1;
                // The row says so at once.
                if (auto section = QVFGWallList::refreshCheckinSingle(wall->layoutGroups_, true))
                    wall->tableView_->reloadSections({static_cast<int>(*section)}, ui::TableViewRowAnimation::None);
                return;
            }
            wall->dealWithError(&error);
        });
}

void QVFGFeedListController::checkedIn(const base::ObjectPtr& reply) {
    base::NotificationCenter::defaultCenter().postOnMainThread(kDynamicCheckInSuccessNotification);
    removeAllHUDViews(true);
    auto item = QVFGFeedItem::itemWithDic(reply);
    if (item) item->setEnterInfo(enterInfo);
    auto group = item ? QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, enterInfo) : nullptr;
    if (!group || group->layouts().empty()) return;
    auto rank = std::dynamic_pointer_cast<QVFGFdCheckinRankItem>(item);
    if (enterInfo) {
        if (rank && rank->dRank != 0)
            enterInfo->checkRank = rank->dRank;
        else if (enterInfo->checkRank == 0)
            enterInfo->checkRank = 1;
    }

    auto font = typeset::Font::systemFont(12);
    auto text = typeset::AttributedString::make("已签到，去看动态吧", typeset::TextAttributes(font, gfx::Color::whiteColor()));
    auto textLayout = QVRichTextLayout::layoutWithText(text, {300, 100});
    auto label = QVRichTextLabel::create();
    label->setSizeAndLayout(textLayout);
    auto frame = label->frame();
    label->setFrame({0, 0, frame.width() + 2, frame.height() + 2});
    label->setBackgroundColor(gfx::Color::clearColor());
    auto hud = ui::ProgressHUD::create(view());
    hud->setMode(ui::ProgressHUDMode::CustomView);
    hud->setCustomView(label);
    hud->setMargin(10);
    hud->setYOffset(0);
    hud->setRemoveFromSuperViewOnHide(true);
    view()->addSubview(hud);
    hud->show(true);
    hud->hide(true, 1.0);

    if (auto single = QVFGWallList::indexOfRowType(layoutGroups_, QVFGLayout::kTypeCheckinSingle)) {
        layoutGroups_[*single] = QVFGWallList::singleRowGroup(
            QVFGLayout::kTypeCheckinSingle, QVFGWallList::checkinItem(true, std::to_string(rank ? rank->mCount : 0)));
        tableView_->reloadSections({static_cast<int>(*single)}, ui::TableViewRowAnimation::None);
    }
    const long i = getFirstInsertIndex();
    if (i < 0) return;
    const auto at = static_cast<std::size_t>(i + 1);
    std::optional<std::size_t> old;
    for (std::size_t j = 0; j < layoutGroups_.size(); ++j) {
        auto first = layoutGroups_[j]->firstLayout();
        auto existing = first ? std::dynamic_pointer_cast<QVFGFdCheckinRankItem>(first->item()) : nullptr;
        if (existing && existing->type == item->type) {
            old = j;
            break;
        }
    }
    if (old) {
        tableView_->beginUpdates();
        layoutGroups_.erase(layoutGroups_.begin() + static_cast<std::ptrdiff_t>(*old));
        layoutGroups_.insert(layoutGroups_.begin() + static_cast<std::ptrdiff_t>(std::min(at, layoutGroups_.size())), group);
        tableView_->deleteSections({static_cast<int>(*old)}, ui::TableViewRowAnimation::Fade);
        tableView_->insertSections({static_cast<int>(at)}, ui::TableViewRowAnimation::Fade);
        tableView_->endUpdates();
    } else {
        layoutGroups_.insert(layoutGroups_.begin() + static_cast<std::ptrdiff_t>(std::min(at, layoutGroups_.size())), group);
        tableView_->insertSections({static_cast<int>(at)}, ui::TableViewRowAnimation::Top);
    }
    tableView_->scrollToRowAtIndexPath({static_cast<int>(at), 0}, ui::TableViewScrollPosition::Bottom, true);
}

void QVFGFeedListController::cellDidClickGoCheckinList(QVFGCell& cell) {
    auto rank = dynamic_cast<QVFGCheckinRankCell*>(&cell);
    goCheckListController(2, rank ? rank->cIndex : 0);
}

void QVFGFeedListController::goCheckListController(std::int64_t type, std::int64_t index) {
    auto calendar = std::make_shared<QVCheckInCalendarViewController>();
    calendar->podcastID = enterInfo && enterInfo->anchorId ? *enterInfo->anchorId : std::string();
    calendar->podcastName = enterInfo ? enterInfo->nickName.value_or("") : std::string();
    calendar->type = type;
    calendar->index = index;
    calendar->isFans = !isNotFans();
    calendar->enterInfo = enterInfo;
    calendar->delegate = std::static_pointer_cast<QVCheckInCalendarDelegate>(self());
    auto navigator = QVApp::sharedApp().navigator();
    auto nav = navigator ? navigator->currentContentNav() : nullptr;
    if (!nav) nav = navigationController();
    if (nav) nav->pushViewController(calendar, true);
}

void QVFGFeedListController::calendarViewDisAppeared() { doRefreshWithLoadMore(false); }

// ---- The room

void QVFGFeedListController::goRoom() {
    if (!enterInfo) return;
    const std::string roomId = enterInfo->roomId.value_or("");
    if (auto navigation = navigationController()) {
        const auto& stack = navigation->viewControllers();
        if (stack.size() > 1) {
            auto room = std::dynamic_pointer_cast<QVRoomViewController>(stack[stack.size() - 2]);
            if (room && !roomId.empty() && room->roomID() == roomId) {
                goBack();
                return;
            }
        }
    }
    if (roomId.empty()) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVFGFeedListController> weak = self();
    const std::optional<std::string> cover = enterInfo->avatarURL;
    LiveHouseRequestManager::getShowStatus(
        roomId,
        [weak, roomId, cover](const std::shared_ptr<ShowStatusInfo>& status) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->removeAllHUDViews(true);
            if (auto navigator = QVApp::sharedApp().navigator())
                navigator->navToRoom(roomId, status ? static_cast<std::int64_t>(status->roomType) : 0, cover);
        },
        [weak](const base::Error& error) {
            auto wall = weak.lock();
            if (!wall) return;
            wall->removeAllHUDViews(true);
            wall->dealWithError(&error);
        });
}

// ---- Posting

void QVFGFeedListController::showPost() {
    if (postButton_->superview() == view())
        postView_->showFromView(postButton_, view());
    else if (postButton_->superview() == postView_)
        postView_->hide();
}

void QVFGFeedListController::goPost(std::uint64_t type) {
    auto me = self();
    if (type == QVFGFeedListPostView::kTypeAlbum) {
        imagePicker_ = QVImagePickerNavController::initWithDefault(0);
        imagePicker_->setImagePickerNavDelegate(std::static_pointer_cast<QVImagePickerNavControllerDelegate>(me));
        if (auto navigation = navigationController())
            navigation->presentViewController(imagePicker_, true);
        else
            presentViewController(imagePicker_, true);
    } else if (type == QVFGFeedListPostView::kTypeCamera) {
        imagePicker_ = QVImagePickerNavController::initWithCamara(me);
        imagePicker_->setImagePickerNavDelegate(std::static_pointer_cast<QVImagePickerNavControllerDelegate>(me));
        imagePicker_->openCamara(me);
    } else if (type == QVFGFeedListPostView::kTypeMood) {
        presentComposer({}, false);
    }
}

void QVFGFeedListController::presentComposer(std::vector<std::shared_ptr<QVALAsset>> assets, bool keep) {
    auto composer = QVFansGroupPublishViewController::create();
    composer->setPublishDelegate(std::static_pointer_cast<QVFGPubishProtocol>(self()));
    if (!assets.empty()) composer->setAssetsArray(std::move(assets));
    if (keep) fgVC_ = composer;
    auto navigation = std::make_shared<ui::NavigationController>(composer);
    presentViewController(navigation, true);
}

void QVFGFeedListController::imagePickerNavControllerDidFinishPickingWithAssetsArray(
    QVImagePickerNavController& picker, const std::vector<std::shared_ptr<QVALAsset>>& assets) {
    picker.dismissViewController(false);
    presentComposer(assets, true);
}

void QVFGFeedListController::imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController&,
                                                                             const std::shared_ptr<gfx::Image>& image) {
    if (image) presentComposer({QVALAsset::initWithFromCameraImage(image)}, true);
}

void QVFGFeedListController::imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& camera,
                                                                        const std::shared_ptr<gfx::Image>& image) {
    if (imagePicker_)
        imagePicker_->imagePickerControllerDidFinishPickingMediaWithInfo(camera, image);
    else
        camera.dismissViewController(true);
}

void QVFGFeedListController::imagePickerControllerDidCancel(ui::ImagePickerController& camera) {
    camera.dismissViewController(true);
}

void QVFGFeedListController::imagePickerNavControllerDidCancel(QVImagePickerNavController& picker) {
    picker.dismissViewController(false);
}

void QVFGFeedListController::requestToAddMood(const std::shared_ptr<QVFGFeedItem>& item) {
    const long i = getCheckinRankIndex();
    if (i < 0 || !item) return;
    if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(item); mood && enterInfo && mood->anchorId &&
                                                                      enterInfo->anchorId &&
                                                                      mood->anchorId->utf8() == *enterInfo->anchorId)
        mood->anchorLevel = enterInfo->anchorLevel;
    auto group = rebuiltGroup(item);
    if (!group) return;
    const auto at = static_cast<std::size_t>(i + 1);
    layoutGroups_.insert(layoutGroups_.begin() + static_cast<std::ptrdiff_t>(std::min(at, layoutGroups_.size())), group);
    tableView_->insertSections({static_cast<int>(at)}, ui::TableViewRowAnimation::Top);
    std::size_t retries = 0;
    for (const auto& g : layoutGroups_)
        if (QVFGWallList::firstRowType(g) == QVFGLayout::kTypeRetry) ++retries;
    tableView_->setContentOffset({tableView_->contentOffset().x, 130 + 50 * static_cast<double>(retries)}, false);
    hideInput();
}

gfx::Rect QVFGFeedListController::publishImagesAnimationWillBegin(const std::shared_ptr<QVFGFeedItem>& item) {
    auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item);
    if (normal && enterInfo) {
        if (normal->anchorId && enterInfo->anchorId && normal->anchorId->utf8() == *enterInfo->anchorId)
            normal->anchorLevel = enterInfo->anchorLevel;
        if (!normal->avatarURL || normal->avatarURL->utf8().empty())
            if (auto user = wallUser()) normal->avatarURL = user->headUrl();
    }
    const long i = getCheckinRankIndex();
    int section = 0;
    if (i >= 0 && item) {
        removeAllHUDViews(true);
        if (auto group = rebuiltGroup(item)) {
            const auto at = static_cast<std::size_t>(i + 1);
            layoutGroups_.insert(layoutGroups_.begin() + static_cast<std::ptrdiff_t>(std::min(at, layoutGroups_.size())),
                                 group);
            section = static_cast<int>(at);
        }
    }
    tableView_->reloadData();
    if (section >= static_cast<int>(layoutGroups_.size())) return {};
    tableView_->scrollToRowAtIndexPath({section, 0}, ui::TableViewScrollPosition::Top, false);
    view()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<QVFGFeedNormalCell>(tableView_->cellForRowAtIndexPath({section, 0}));
    if (!cell || cell->images().empty()) return {};
    gfx::Rect united = cell->images().front()->convertRectToView(cell->images().front()->bounds(), view().get());
    for (const auto& image : cell->images()) {
        if (!image->hidden()) {
            const auto r = image->convertRectToView(image->bounds(), view().get());
            const double x0 = std::min(united.minX(), r.minX());
            const double y0 = std::min(united.minY(), r.minY());
            const double x1 = std::max(united.maxX(), r.maxX());
            const double y1 = std::max(united.maxY(), r.maxY());
            united = {x0, y0, x1 - x0, y1 - y0};
        }
        image->setHidden(true);
    }
    return {12, united.minY() + 6, united.width(), united.height()};
}

void QVFGFeedListController::publishAnimationDidEnd() {
    const long i = getCheckinRankIndex();
    if (i >= 0) {
        const int section = static_cast<int>(i + 1);
        auto cell = std::dynamic_pointer_cast<QVFGFeedNormalCell>(tableView_->cellForRowAtIndexPath({section, 0}));
        auto layout = layoutForIndexPath({section, 0});
        auto post = layout ? std::dynamic_pointer_cast<QVFGFeedNormalItem>(layout->item()) : nullptr;
        if (cell && post)
            for (std::size_t k = 0; k < cell->images().size() && k < post->photos.size(); ++k)
                cell->images()[k]->setHidden(false);
    }
    hideInput();
}
