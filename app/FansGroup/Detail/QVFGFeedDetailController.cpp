#include "app/FansGroup/Detail/QVFGFeedDetailController.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/LoadErrorView.h"
#include "app/BaseUI/QVTableView.h"
#include "app/BaseUI/VUNRefreshTableHeaderView.h"
#include "app/FansGroup/Cells/QVFGFeedModeCell.h"
#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"
#include "app/FansGroup/Cells/QVFGLoadmoreCell.h"
#include "app/FansGroup/Detail/QVFGCommentPage.h"
#include "app/FansGroup/Detail/QVFGDetailToolHeader.h"
#include "app/FansGroup/Detail/QVFGDetailUserCell.h"
#include "app/FansGroup/Detail/QVFGLikePage.h"
#include "app/FansGroup/Detail/QVFGRewardPage.h"
#include "app/FansGroup/Detail/QVFGRewardRankCell.h"
#include "app/FansGroup/Detail/QVNavBar.h"
#include "app/FansGroup/Detail/QVThanksChoiceView.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/FansGroup/Views/QVLollipopChoiceView.h"
#include "app/FansGroup/Views/QVLollipopSendControl.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/QVRoomViewController.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/AppUser.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVRouter.h"
#include "app/Room/Models/ShowStatusInfo.h"
#include "app/Room/Screens/RMRoomViewController.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/Category/BarButtonItemQVAdd.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVPopoverView.h"
#include "platform/base/Ascii.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Error.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/Timer.h"
#include "platform/gfx/BlendMode.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/EditMenu.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

QV_REGISTER_CLASS(QVFGFeedDetailController)

namespace {

std::string detailText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::optional<std::string_view> detailOptional(const std::shared_ptr<base::String>& value) {
    if (!value) return std::nullopt;
    return std::string_view(value->utf8());
}

gfx::Color detailHex(std::string_view value) { return ColorQVAdd::colorWithHexString(value).value_or(gfx::Color::blackColor()); }

// The id a row of a tab pages by.
std::string detailRowId(std::uint64_t tab, const base::ObjectPtr& row) {
    if (tab == QVFGFeedDetailController::kTabLikes)
        if (auto like = std::dynamic_pointer_cast<QVFGLikeItem>(row)) return detailText(like->lid);
    if (tab == QVFGFeedDetailController::kTabComments)
        if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(row)) return detailText(comment->cid);
    if (tab == QVFGFeedDetailController::kTabRewards)
        if (auto reward = std::dynamic_pointer_cast<QVFGRewardItem>(row)) return detailText(reward->rid);
    return {};
}

std::int64_t detailNowMs() {
    const double seconds = base::Date::now()->timeIntervalSince1970();
    return static_cast<std::int64_t>(std::floor(seconds)) * 1000;
}

std::uint64_t detailDecrement(std::uint64_t value) { return value > 0 ? value - 1 : 0; }

std::uint64_t detailAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

bool detailAllowReward(const std::shared_ptr<QVFGFeedItem>& item) {
    if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item)) return normal->allowReward();
    if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(item)) return mood->allowReward();
    return false;
}

// The poster's id; nothing for kinds without one.
std::optional<std::string> detailPostUid(const base::ObjectPtr& item) {
    if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item)) return detailText(normal->postUid);
    if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(item)) return detailText(mood->postUid);
    return std::nullopt;
}

std::shared_ptr<AppUser> detailUser() { return QVApp::sharedApp().currentUser(); }

std::shared_ptr<QVPublishService> detailPublishService() {
    return QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
}

bool detailIsLocalNormal(const std::shared_ptr<QVFGFeedItem>& item) {
    return item && item->type == QVFGFeedItem::kTypeNormal && item->isFake;
}

} // namespace

std::shared_ptr<QVFGFeedDetailController> QVFGFeedDetailController::create() {
    auto controller = std::make_shared<QVFGFeedDetailController>();
    controller->build();
    return controller;
}

QVFGFeedDetailController::QVFGFeedDetailController() = default;

QVFGFeedDetailController::~QVFGFeedDetailController() {
    if (topRequest_) topRequest_->cancel();
    if (bottomRequest_) bottomRequest_->cancel();
    if (leaveTimer_) leaveTimer_->invalidate();
}

std::weak_ptr<QVFGFeedDetailController> QVFGFeedDetailController::weakSelf() {
    return std::static_pointer_cast<QVFGFeedDetailController>(shared_from_this());
}

std::shared_ptr<QVFGCellDelegate> QVFGFeedDetailController::cellDelegate() {
    return std::static_pointer_cast<QVFGCellDelegate>(
        std::static_pointer_cast<QVFGFeedDetailController>(shared_from_this()));
}

// ---- Building (the page's init)

void QVFGFeedDetailController::build() {
    auto self = std::static_pointer_cast<QVFGFeedDetailController>(shared_from_this());
    std::weak_ptr<QVFGFeedDetailController> weak = self;
    const auto screen = ui::Screen::main().bounds().size;
    setTitle("详情");
    navBar_ = QVNavBar::create();
    navBar_->titleLabel()->setText("详情");
    navBar_->setBackgroundColor(detailHex("0babd1"));

    retryButton_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, screen.width, kRetryHeight});
    retryButton_->setBackgroundColor(gfx::Color::fromWhite(0.85, 0.95));
    retryButton_->titleLabel()->setFont(typeset::Font::systemFont(13));
    retryButton_->setTitle("内容发送失败，点击重新发送");
    const auto orange = detailHex("f98253");
    retryButton_->setTitleColor(orange);
    retryButton_->setTitleColor(ColorQVAdd::colorByAddColor(orange, gfx::Color::fromWhite(0, 0.5), gfx::BlendMode::Normal), ui::ControlState::Highlighted);
    retryButton_->setExclusiveTouch(true);
    retryButton_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->retry();
    });

    tableView_ = QVTableView::create({0, 0, screen.width, screen.height}, ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(detailHex("f1f1f1"));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));

    inputText_ = QVMessageInputView::create();
    inputText_->setPlaceHolder("可输入150个汉字");

    errorView_ = LoadErrorView::create({0, 0, screen.width, screen.height - 140});
    errorView_->setBackgroundColor(gfx::Color::clearColor());
    errorView_->setDelegate(std::static_pointer_cast<LoadErrorViewProtocol>(self));

    bottomActionView_ = QVFGFeedActionView::create();
    bottomActionView_->setBackgroundColor(detailHex("f9f9f9"));
    bottomActionView_->likeButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->actionBarDidClickLike();
    });
    bottomActionView_->commentButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->actionBarDidClickComment();
    });
    bottomActionView_->rewardButton()->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto page = weak.lock()) page->actionBarDidClickReward();
    });
    if (auto control = bottomActionView_->rewardControl())
        control->setDidChoice([weak](std::uint64_t count, bool isBreak) {
            if (auto page = weak.lock()) page->actionBarDidClickRewards(static_cast<std::size_t>(count), isBreak);
        });

    rankCell_ = QVFGCell::create<QVFGRewardRankCell>(ui::TableViewCellStyle::Default, "rank");
    rankCell_->setDelegate(cellDelegate());

    toolHeader_ = QVFGDetailToolHeader::create();
    toolHeader_->setCurrentType(kTabComments);
    toolHeader_->setTapBlock([weak](std::uint64_t tab) {
        if (auto page = weak.lock()) page->toolbarHeaderDidClick(tab);
    });

    auto more = QVFGLayout::layoutWithType(QVFGLayout::kTypeLoadMore, QVFGLayout::kStyleDetail,
                                           base::Number::make(1LL));
    loadmoreCell_ = QVFGCell::cellWithLayout(more, {});
    if (loadmoreCell_) {
        loadmoreCell_->setFrame({0, 0, screen.width, more ? more->height() : 50});
        if (auto row = std::dynamic_pointer_cast<QVFGLoadmoreCell>(loadmoreCell_))
            row->label()->setBackgroundColor(gfx::Color::clearColor());
    }

    placeholderCell_ = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "placeholder");
    placeholderCell_->setBackgroundColor(gfx::Color::clearColor());
    placeholderCell_->contentView()->setBackgroundColor(gfx::Color::clearColor());
    placeholderCell_->setFrame({0, 0, screen.width, placeholderHeight_});

    emptyTipView_ = ui::View::create(errorView_->frame());
    emptyTipView_->setBackgroundColor(gfx::Color::whiteColor());
    const auto middle = emptyTipView_->bounds().height() / 2;
    auto coffee = ui::ImageView::create(ImageResource::imageForKey("icon_coffee"));
    coffee->setCenter({screen.width / 2, middle - 30});
    emptyTipView_->addSubview(coffee);
    emptyTipLabel_ = ui::Label::create({0, 0, screen.width, 50});
    emptyTipLabel_->setCenter({screen.width / 2, middle + 20});
    emptyTipLabel_->setFont(typeset::Font::boldSystemFont(12));
    emptyTipLabel_->setTextColor(detailHex("cccccc"));
    emptyTipLabel_->setTextAlignment(ui::TextAlignment::Center);
    emptyTipLabel_->setNumberOfLines(0);
    emptyTipView_->addSubview(emptyTipLabel_);
    errorView_->setHidden(true);
    emptyTipView_->setHidden(true);
    placeholderCell_->contentView()->addSubview(errorView_);
    placeholderCell_->contentView()->addSubview(emptyTipView_);
}

// ---- Opening

void QVFGFeedDetailController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto bounds = view()->bounds();
    tableView_->setFrame(bounds);
    const double barHeight = bottomActionView_->frame().height();
    tableView_->setContentInset({kTopInset, 0, barHeight, 0});
    tableView_->setScrollIndicatorInsets({kTopInset, 0, barHeight, 0});
    auto barFrame = bottomActionView_->frame();
    barFrame.origin.y = bounds.height() - barFrame.height();
    barFrame.size.width = bounds.width();
    bottomActionView_->setFrame(barFrame);
    view()->addSubview(tableView_);
    view()->addSubview(bottomActionView_);
    view()->addSubview(inputText_);

    currentTab_ = enterTabType % 3;
    toolHeader_->setCurrentType(currentTab_);
    if (!item) return;

    if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item);
        normal && (!normal->anchorName || normal->anchorName->utf8().empty()) && enterInfo && enterInfo->nickName)
        normal->anchorName = base::String::make(*enterInfo->nickName);
    if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(item);
        mood && (!mood->anchorName || mood->anchorName->utf8().empty()) && enterInfo && enterInfo->nickName)
        mood->anchorName = base::String::make(*enterInfo->nickName);

    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    auto layout = QVFGLayoutGroup::layoutForFeed(item, QVFGLayout::kStyleDetail, enterInfo);
    contentCell_ = layout ? QVFGCell::cellWithLayout(layout, cellDelegate()) : nullptr;
    if (contentCell_) {
        contentCell_->setFrame({0, 0, bounds.width(), layout->height()});
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addHandler([weak](ui::GestureRecognizer& recognizer) {
            if (recognizer.state() != ui::kGestureRecognized) return;
            if (auto page = weak.lock()) page->tapBackground();
        });
        contentCell_->innerView()->addGestureRecognizer(tap);
        std::shared_ptr<ui::Button> from;
        if (auto row = std::dynamic_pointer_cast<QVFGFeedNormalCell>(contentCell_)) from = row->fromButton();
        if (auto row = std::dynamic_pointer_cast<QVFGFeedModeCell>(contentCell_)) from = row->fromButton();
        if (from)
            from->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
                auto page = weak.lock();
                if (!page || !page->item) return;
                std::optional<std::string> anchor;
                if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(page->item); normal && normal->anchorId)
                    anchor = normal->anchorId->utf8();
                if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(page->item); mood && mood->anchorId)
                    anchor = mood->anchorId->utf8();
                if (anchor) page->goWall(anchor);
            });
    }

    allowReward_ = detailAllowReward(item);
    bottomActionView_->setAllowReward(allowReward_);
    bottomActionView_->setIsLike(item->isLiked);
    toolHeader_->setAllowReward(allowReward_);
    toolHeader_->setLikeCount(item->likeCount);
    toolHeader_->setCommentCount(item->commentCount);
    toolHeader_->setRewardCount(item->rewardCount);
    rankCell_->setItem(item);
    addDelete();

    const bool hasFid = item->fid && !item->fid->utf8().empty();
    if (item->isFake && item->sendStatus == QVFGFeedItem::kSendFailed) {
        allowRefresh_ = false;
        retryButton_->setFrame({0, kTopInset, bounds.width(), kRetryHeight});
        view()->addSubview(retryButton_);
        auto inset = tableView_->contentInset();
        inset.top += kRetryHeight;
        tableView_->setContentInset(inset);
        tableView_->setScrollIndicatorInsets(inset);
        tableView_->reloadData();
    } else if (hasFid) {
        allowRefresh_ = item->bid && !item->bid->utf8().empty();
        tableView_->reloadData();
    } else {
        allowRefresh_ = false;
        if (item->comments)
            for (const auto& comment : *item->comments) {
                auto row = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, comment);
                if (!row) continue;
                row->doRefreshActions(enterInfo);
                items_[kTabComments].push_back(comment);
                layouts_[kTabComments].push_back(row);
            }
        if (item->likes)
            for (const auto& like : *item->likes) {
                auto row = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, like);
                if (!row) continue;
                items_[kTabLikes].push_back(like);
                layouts_[kTabLikes].push_back(row);
            }
        tableView_->reloadData();
    }

    if (allowRefresh_) {
        const auto frame = tableView_->bounds();
        refreshHeaderView_ = VUNRefreshTableHeaderView::create({0, -frame.height(), frame.width(), frame.height()});
        refreshHeaderView_->setDelegate(std::static_pointer_cast<VUNRefreshTableHeaderDelegate>(weak.lock()));
        refreshHeaderView_->setScrollViewOriginalInset(tableView_->contentInset());
        refreshHeaderView_->refreshLastUpdatedDate();
        tableView_->addSubview(refreshHeaderView_);
        setCurrentTabStatus(kStatusAll);
        refreshTotal();
    } else {
        hasMore_ = {false, false, false};
        setCurrentTabStatus(items_[currentTab_].empty() ? kStatusEmpty : kStatusAll);
    }

    if (moveToTab) {
        double y = (contentCell_ ? contentCell_->frame().height() : 0) - tableView_->contentInset().top;
        if (enterTabType == kTabLikes) y += QVFGRewardRankCell::kRowHeight;
        tableView_->layoutIfNeeded();
        tableView_->setContentOffset({0, y}, false);
        tableOffsets_ = {y, y, y};
    }
    // The bar takes the keyboard once the page is in its window.
    commentOnAppear_ = enterToComment;
}

void QVFGFeedDetailController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    if (!commentOnAppear_) return;
    commentOnAppear_ = false;
    openCommentOnPost();
}

bool QVFGFeedDetailController::isLogin() const {
    auto user = detailUser();
    return user && user->isLogined();
}

bool QVFGFeedDetailController::networkUp() const { return isNetworkAvaliable(); }

std::string QVFGFeedDetailController::currentUserId() const {
    auto user = detailUser();
    return user ? user->userIdText() : std::string();
}

void QVFGFeedDetailController::tapBackground() { hideInput(); }

void QVFGFeedDetailController::hideInput() {
    if (isViewLoaded()) view()->endEditing(true);
    auto& menu = ui::EditMenu::shared();
    if (menu.isMenuVisible()) menu.setMenuVisible(false, true);
    if (inputText_ && inputText_->isBecomeFirstResponder()) inputText_->cancelFirstResponder();
    curCommentCell_.reset();
}

void QVFGFeedDetailController::addDelete() {
    const bool canDelete = contentCell_ && contentCell_->layout() &&
                           (contentCell_->layout()->actions() & QVFGLayout::kActionDelete) != 0;
    auto navigation = navigationItem();
    if (canDelete) {
        if (!navigation->rightBarButtonItem()) {
            auto deleteItem = ui::BarButtonItem::withTitle("删除", ui::BarButtonItemStyle::Plain);
            std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
            setActionBlock(*deleteItem, [weak](const base::ObjectPtr&) {
                if (auto page = weak.lock()) page->doDelete();
            });
            navigation->setRightBarButtonItem(deleteItem);
        }
        navBar_->rightButton()->setHidden(false);
    } else {
        navBar_->rightButton()->setHidden(true);
        navigation->setRightBarButtonItem(nullptr);
    }
}

void QVFGFeedDetailController::doDelete() { deleteFrom(nullptr); }

void QVFGFeedDetailController::showTimedHUD(bool animated, const std::string& message, double offset,
                                            bool userInteractEnabled) {
    ui::ProgressHUD::hideAllHUDsForView(*view(), animated);
    auto hud = ui::ProgressHUD::create(view());
    hud->setMode(ui::ProgressHUDMode::Text);
    hud->setLabelText(message);
    hud->setMargin(8);
    hud->setYOffset(offset);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setBlocksTouches(!userInteractEnabled);
    view()->addSubview(hud);
    hud->show(animated);
    hud->hide(animated, 1.5);
}

void QVFGFeedDetailController::scrollTabToTop() {
    double y = (contentCell_ ? contentCell_->frame().height() : 0) - tableView_->contentInset().top;
    if (allowReward_) y += QVFGRewardRankCell::kRowHeight;
    tableView_->setContentOffset({0, y}, false);
}

// ---- Leaving

void QVFGFeedDetailController::reportToDelegate() {
    auto delegate = detailDelegate.lock();
    if (!item) return;
    if (backWithDelete_) {
        if (delegate) delegate->detailDidDeleteItem(item);
        return;
    }
    if (!backWithChange_) return;
    auto& comments = items_[kTabComments];
    if (backWithChangeComment_ &&
        ((item->commentCount > 0 && !comments.empty()) || (item->commentCount == 0 && comments.empty()))) {
        std::vector<std::shared_ptr<QVFGCommentItem>> preview;
        for (const auto& row : comments) {
            if (preview.size() == 3) break;
            if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(row)) preview.push_back(comment);
        }
        for (std::size_t i = 0; i < preview.size(); ++i) {
            preview[i]->item = item;
            preview[i]->isFirst = i == 0;
            preview[i]->isLast = i + 1 == preview.size() && comments.size() <= 3;
        }
        item->comments = std::move(preview);
    }
    std::vector<std::shared_ptr<QVFGLikeItem>> likes;
    for (const auto& row : items_[kTabLikes])
        if (auto like = std::dynamic_pointer_cast<QVFGLikeItem>(row)) likes.push_back(like);
    item->likes = std::move(likes);
    if (item->comments && item->comments->size() > 3) item->comments->resize(3);
    if (delegate) delegate->detailDidChangeItem(item);
}

void QVFGFeedDetailController::leave() {
    hideInput();
    if (inputText_) {
        inputText_->removeFromSuperview();
        inputText_.reset();
    }
}

void QVFGFeedDetailController::goBack() {
    // The page may go while the navigation controller drops it: keep it for the call.
    auto keep = shared_from_this();
    reportToDelegate();
    leave();
    BaseViewController::goBack();
}

void QVFGFeedDetailController::retry() {
    // The opener hears the retry whether or not this page outlives its pop.
    auto delegate = detailDelegate.lock();
    auto post = item;
    goBack();
    if (delegate && post) delegate->detailDidRetryItem(post);
}

void QVFGFeedDetailController::goWall(const std::optional<std::string>& anchorId) {
    if (!anchorId) return;
    hideInput();
    auto navigation = navigationController();
    if (navigation) {
        // An open room of that anchor lower down: back to it, never a second screen of it.
        const auto& stack = navigation->viewControllers();
        const std::string roomOfAnchor =
            enterInfo && enterInfo->anchorId == anchorId && enterInfo->roomId ? *enterInfo->roomId : std::string();
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            auto room = std::dynamic_pointer_cast<RMRoomViewController>(*it);
            if (!room) continue;
            auto livehouse = std::dynamic_pointer_cast<RMLivehouseViewController>(room);
            const bool same = (livehouse && !livehouse->anchorID().empty() && livehouse->anchorID() == *anchorId) ||
                              (!roomOfAnchor.empty() && room->roomID() == roomOfAnchor);
            if (!same) continue;
            auto keep = shared_from_this();
            reportToDelegate();
            leave();
            navigation->popToViewController(room, true);
            return;
        }
    }
    showChrysanthemumHUD(true);
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    QVFansGroupRequestManager::getEnterInfo(
        *anchorId,
        [weak](const std::shared_ptr<QVFGEnterInfo>& info) {
            auto page = weak.lock();
            if (!page) return;
            if (!info) {
                page->removeAllHUDViews(false);
                return;
            }
            if ((info->allow & 1) == 0) {
                page->removeAllHUDViews(true);
                page->showTimedHUD(true, "你没有权限进入粉丝墙", 0.0, false);
                return;
            }
            const std::string roomId = info->roomId.value_or(std::string());
            LiveHouseRequestManager::getShowStatus(
                roomId,
                [weak, roomId](const std::shared_ptr<ShowStatusInfo>& status) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->removeAllHUDViews(true);
                    if (status && status->isKickedOut) {
                        page->showTimedHUD(true, detailText(status->kickOutMsg), 0.0, false);
                        return;
                    }
                    auto room = QVRoomViewController::initWithRoomID(roomId, status && status->isLiveHouse, 512);
                    auto navigator = QVApp::sharedApp().navigator();
                    auto nav = navigator ? navigator->currentContentNav() : nullptr;
                    if (!nav) nav = page->navigationController();
                    if (room && nav) nav->pushViewController(room, true);
                },
                [weak](const base::Error& error) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->removeAllHUDViews(true);
                    page->dealWithError(&error);
                });
        },
        [weak](const base::Error& error) {
            auto page = weak.lock();
            if (!page) return;
            page->removeAllHUDViews(true);
            page->dealWithError(&error);
        });
}

// ---- The table

int QVFGFeedDetailController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section == 0) return 2;
    return static_cast<int>(layouts_[currentTab_].size()) + 2;
}

std::shared_ptr<ui::TableViewCell> QVFGFeedDetailController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& path) {
    if (path.section == 0) {
        if (path.row == 0 && contentCell_) return contentCell_;
        if (path.row == 1) return rankCell_;
        return std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "empty");
    }
    const auto& rows = layouts_[currentTab_];
    const auto index = static_cast<std::size_t>(path.row);
    if (index < rows.size()) {
        const auto& layout = rows[index];
        auto cell = std::dynamic_pointer_cast<QVFGCell>(table.dequeueReusableCell(std::to_string(layout->type())));
        if (!cell) return QVFGCell::cellWithLayout(layout, cellDelegate());
        cell->setDelegate(cellDelegate());
        cell->setLayout(layout);
        return cell;
    }
    if (index == rows.size() && loadmoreCell_) return loadmoreCell_;
    return placeholderCell_;
}

std::optional<double> QVFGFeedDetailController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 0) {
        if (path.row == 0) return contentCell_ ? contentCell_->frame().height() : 0;
        return QVFGRewardRankCell::kRowHeight;
    }
    const auto& rows = layouts_[currentTab_];
    const auto index = static_cast<std::size_t>(path.row);
    if (index < rows.size()) return rows[index]->height();
    if (index == rows.size()) return loadmoreCell_ ? loadmoreCell_->frame().height() : 0;
    return placeholderHeight_;
}

std::optional<double> QVFGFeedDetailController::heightForHeaderInSection(ui::TableView&, int section) {
    return section == 1 ? QVFGDetailToolHeader::kHeight : 0;
}

std::shared_ptr<ui::View> QVFGFeedDetailController::viewForHeaderInSection(ui::TableView&, int section) {
    if (section == 1) return toolHeader_;
    return ui::View::create({});
}

// ---- Loading

void QVFGFeedDetailController::refreshTotal() {
    if (!allowRefresh_ || isRefreshTop_ || !item) return;
    cancelRefreshBottom();
    showChrysanthemumHUD(true);
    isRefreshTop_ = true;
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    topRequest_ = QVFansGroupRequestManager::getFeedDetail(
        detailOptional(item->bid), item->type,
        [weak](const std::shared_ptr<QVFGFeedItem>& detail) {
            if (auto page = weak.lock()) page->applyDetail(detail);
        },
        [weak](const base::Error& error) {
            auto page = weak.lock();
            if (!page) return;
            if (codeForError(error) == "DATA_DEL") {
                std::weak_ptr<QVFGFeedDetailController> later = page->weakSelf();
                page->leaveTimer_ = base::Timer::scheduled(std::chrono::milliseconds(800), false, [later](base::Timer&) {
                    if (auto gone = later.lock()) gone->goBack();
                });
            }
            page->topRequest_.reset();
            page->isRefreshTop_ = false;
            page->endVUNRefresh();
            page->removeAllHUDViews(true);
            page->BaseViewController::showTimedHUD(true, titleForError(error));
        });
}

void QVFGFeedDetailController::applyDetail(const std::shared_ptr<QVFGFeedItem>& detail) {
    topRequest_.reset();
    isRefreshTop_ = false;
    removeAllHUDViews(true);
    if (!detail) {
        // A reply without a post keeps what is shown and says so.
        endVUNRefresh();
        BaseViewController::showTimedHUD(true, "数据解析失败");
        return;
    }
    for (auto tab : {kTabLikes, kTabRewards}) {
        items_[tab].clear();
        layouts_[tab].clear();
        hasMore_[tab] = true;
    }
    if (detail->commentCount != item->commentCount || currentTab_ == kTabComments) {
        items_[kTabComments].clear();
        layouts_[kTabComments].clear();
        hasMore_[kTabComments] = true;
    }
    item->likeCount = detail->likeCount;
    item->commentCount = detail->commentCount;
    item->rewardCount = detail->rewardCount;
    item->setRewardRank(detail->rewardRank());
    rankCell_->setItem(item);
    const auto postUid = detailPostUid(item);
    rankCell_->setCanRewardBtn(postUid && *postUid != currentUserId());
    toolHeader_->setLikeCount(detail->likeCount);
    toolHeader_->setCommentCount(detail->commentCount);
    toolHeader_->setRewardCount(detail->rewardCount);
    if (moveToTab)
        moveToTab = false;
    else
        endVUNRefresh();
    refreshBottomWithLoadMore(false);
}

std::string QVFGFeedDetailController::lastIdOfTab(std::uint64_t tab) const {
    const auto& rows = items_[tab % 3];
    std::string last = rows.empty() ? std::string() : detailRowId(tab, rows.back());
    return last.empty() ? std::string("-1") : last;
}

void QVFGFeedDetailController::refreshBottomWithLoadMore(bool loadMore) {
    if (!allowRefresh_ || isRefreshTop_ || !item) return;
    if (!loadMore && bottomRequest_) {
        isRefreshBottom_ = false;
        bottomRequest_->cancel();
        bottomRequest_.reset();
    }
    if (isRefreshBottom_) return;
    const std::uint64_t tab = currentTab_;
    std::string lastId = "-1";
    if (loadMore) {
        if (!hasMore_[tab]) return;
        lastId = lastIdOfTab(tab);
    } else {
        hasMore_[tab] = true;
    }
    const base::Class* pageClass = tab == kTabLikes      ? &QVFGLikePage::classObject()
                                   : tab == kTabComments ? &QVFGCommentPage::classObject()
                                                         : &QVFGRewardPage::classObject();
    setCurrentTabStatus(kStatusLoading);
    isRefreshBottom_ = true;
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    std::optional<std::string_view> anchor;
    if (enterInfo && enterInfo->anchorId) anchor = *enterInfo->anchorId;
    bottomRequest_ = QVFansGroupRequestManager::getDetailItemsWithClass(
        pageClass, detailOptional(item->bid), item->type, anchor, lastId,
        [weak, tab, loadMore](const base::ObjectPtr& page) {
            if (auto self = weak.lock()) self->applyPage(tab, loadMore, page);
        },
        [weak, tab](const base::Error&) {
            if (auto self = weak.lock()) self->pageFailed(tab);
        });
    // Refused before sending: a failed load, never a spinner for ever.
    if (!bottomRequest_) pageFailed(tab);
}

void QVFGFeedDetailController::applyPage(std::uint64_t tab, bool loadMore, const base::ObjectPtr& page) {
    if (!loadMore) {
        items_[tab].clear();
        layouts_[tab].clear();
    }
    std::vector<base::ObjectPtr> rows;
    bool hasNext = false;
    if (auto likes = std::dynamic_pointer_cast<QVFGLikePage>(page)) {
        hasNext = likes->hasNext;
        rows.assign(likes->likes.begin(), likes->likes.end());
    } else if (auto comments = std::dynamic_pointer_cast<QVFGCommentPage>(page)) {
        hasNext = comments->hasNext;
        rows.assign(comments->comments.begin(), comments->comments.end());
    } else if (auto rewards = std::dynamic_pointer_cast<QVFGRewardPage>(page)) {
        hasNext = rewards->hasNext;
        rows.assign(rewards->rewards.begin(), rewards->rewards.end());
    }
    hasMore_[tab] = hasNext;
    const std::string anchor = enterInfo && enterInfo->anchorId ? *enterInfo->anchorId : std::string();
    const std::string me = currentUserId();
    for (const auto& row : rows) {
        if (auto reward = std::dynamic_pointer_cast<QVFGRewardItem>(row))
            reward->showThanks = detailText(reward->uid) != anchor && !anchor.empty() && anchor == me;
        auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, row);
        if (!layout) continue;
        if (tab == kTabComments) layout->doRefreshActions(enterInfo);
        items_[tab].push_back(row);
        layouts_[tab].push_back(layout);
    }
    if (tab == kTabComments) {
        backWithChange_ = true;
        backWithChangeComment_ = true;
    }
    isRefreshBottom_ = false;
    bottomRequest_.reset();
    if (tab != currentTab_) return;
    setCurrentTabStatus(hasMore_[tab] ? kStatusMore : layouts_[tab].empty() ? kStatusEmpty : kStatusAll);
}

void QVFGFeedDetailController::pageFailed(std::uint64_t tab) {
    isRefreshBottom_ = false;
    bottomRequest_.reset();
    if (tab != currentTab_) return;
    setCurrentTabStatus(items_[tab].empty() ? kStatusFailed : hasMore_[tab] ? kStatusMore : kStatusAll);
}

void QVFGFeedDetailController::cancelRefreshBottom() {
    if (!isRefreshBottom_) return;
    isRefreshBottom_ = false;
    if (bottomRequest_) bottomRequest_->cancel();
    bottomRequest_.reset();
    setCurrentTabStatus(hasMore_[currentTab_] ? kStatusMore : kStatusAll);
}

std::size_t QVFGFeedDetailController::fakeItemCountAtTab(std::uint64_t tab) const {
    if (tab > kTabRewards) return 0;
    std::size_t count = 0;
    for (const auto& row : items_[tab]) {
        const auto id = detailRowId(tab, row);
        if (id.empty() || id == "-1") ++count;
    }
    return count;
}

double QVFGFeedDetailController::floatingHeaderTop() const {
    const double natural = tableView_->rectForHeaderInSection(1).origin.y;
    const double pinned = tableView_->contentOffset().y + tableView_->contentInset().top;
    const double last = tableView_->rectForSection(1).maxY() - QVFGDetailToolHeader::kHeight;
    return std::max(natural, std::min(pinned, last));
}

double QVFGFeedDetailController::maxOffsetY() const {
    return tableView_->contentSize().height - tableView_->bounds().height() + tableView_->contentInset().bottom;
}

void QVFGFeedDetailController::toolbarHeaderDidClick(std::uint64_t tab) {
    hideInput();
    tab %= 3;
    if (tab == currentTab_ || !allowRefresh_) return;
    cancelRefreshBottom();
    tableOffsets_[currentTab_] = tableView_->contentOffset().y;
    const double pinned = tableView_->contentOffset().y + tableView_->contentInset().top - floatingHeaderTop();
    currentTab_ = tab;
    const std::size_t count = items_[tab].size();
    const std::size_t local = fakeItemCountAtTab(tab);
    const std::string lastId = lastIdOfTab(tab);
    if (count > local) {
        setCurrentTabStatus(hasMore_[tab] ? kStatusMore : kStatusAll);
    } else if (hasMore_[tab]) {
        refreshBottomWithLoadMore(lastId != "-1");
    } else {
        setCurrentTabStatus(items_[tab].empty() ? kStatusEmpty : kStatusAll);
    }
    double offset = tableView_->contentOffset().y;
    if (pinned >= -1)
        offset = std::max(tableOffsets_[tab],
                          tableView_->rectForHeaderInSection(1).origin.y - tableView_->contentInset().top);
    offset = std::min(offset, maxOffsetY());
    tableOffsets_[tab] = offset;
    tableView_->setContentOffset({0, offset}, false);
}

void QVFGFeedDetailController::setCurrentTabStatus(std::uint64_t status) {
    currentTabStatus_ = status;
    auto more = std::dynamic_pointer_cast<QVFGLoadmoreCell>(loadmoreCell_);
    auto setFooter = [&](double height, std::uint64_t state) {
        if (!loadmoreCell_) return;
        auto frame = loadmoreCell_->frame();
        frame.size.height = height;
        loadmoreCell_->setFrame(frame);
        if (more) more->setState(state);
    };
    // Only the failed state shows the error view, only the empty one the tip.
    switch (status) {
    case kStatusLoading: setFooter(50, QVFGLoadmoreCell::kStateLoading); break;
    case kStatusEmpty: setFooter(0, QVFGLoadmoreCell::kStateNoMore); break;
    case kStatusFailed: setFooter(0, QVFGLoadmoreCell::kStateLoading); break;
    case kStatusMore: setFooter(50, QVFGLoadmoreCell::kStateMore); break;
    case kStatusAll: setFooter(50, QVFGLoadmoreCell::kStateNoMore); break;
    default: break;
    }
    if (status <= kStatusAll) {
        errorView_->setHidden(status != kStatusFailed);
        emptyTipView_->setHidden(status != kStatusEmpty);
    }
    if (status == kStatusEmpty && currentTab_ <= kTabRewards) emptyTipLabel_->setText(emptyTextForTab(currentTab_));
    updatePlaceholderHeight();
}

std::string QVFGFeedDetailController::emptyTextForTab(std::uint64_t tab) {
    switch (tab) {
    case kTabLikes:
        return "还没人点喜欢哦，\n点个喜欢，让TA记住你！";
    case kTabComments:
        return "还没人评论哦，\n快抢占沙发！";
    case kTabRewards:
        return "还没人赞助哦，\n快赞助表达爱意吧！";
    default:
        return {};
    }
}

void QVFGFeedDetailController::updatePlaceholderHeight() {
    const auto offset = tableView_->contentOffset();
    const auto inset = tableView_->contentInset();
    const double avail = tableView_->bounds().height() - inset.top - inset.bottom - QVFGDetailToolHeader::kHeight;
    double sum = 0;
    for (const auto& layout : layouts_[currentTab_]) {
        sum += layout->height();
        if (sum > avail) break;
    }
    if (sum <= avail && loadmoreCell_) sum += loadmoreCell_->frame().height();
    placeholderHeight_ = sum < avail ? avail - sum : 0;
    placeholderCell_->setFrame({0, 0, tableView_->bounds().width(), placeholderHeight_});
    tableView_->reloadData();
    tableView_->layoutIfNeeded();
    tableView_->setContentOffset({0, std::max(std::min(offset.y, maxOffsetY()), -inset.top)}, false);
}

void QVFGFeedDetailController::reloadTableWithPreviewOffset() {
    const auto offset = tableView_->contentOffset();
    tableView_->reloadData();
    updatePlaceholderHeight();
    tableView_->setContentOffset(offset, false);
}

void QVFGFeedDetailController::requestToReLoadData() {
    if (!isRefreshTop_) refreshBottomWithLoadMore(false);
}

void QVFGFeedDetailController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidScroll(scrollView);
    if (isRefreshTop_ || isRefreshBottom_ || !hasMore_[currentTab_]) return;
    const auto offset = scrollView.contentOffset().y;
    if (offset + scrollView.contentInset().top < 0) return;
    if (scrollView.contentSize().height - offset - scrollView.bounds().height() < kPagingDistance)
        refreshBottomWithLoadMore(true);
}

void QVFGFeedDetailController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidEndDragging(scrollView);
}

void QVFGFeedDetailController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDidEndDecelerating(scrollView);
}

void QVFGFeedDetailController::vunRefreshTableHeaderDidTriggerRefresh(ui::View&) { refreshTotal(); }

std::optional<bool> QVFGFeedDetailController::vunRefreshTableHeaderDataSourceIsLoading(ui::View&) {
    return isRefreshTop_;
}

std::optional<std::shared_ptr<base::Date>> QVFGFeedDetailController::vunRefreshTableHeaderDataSourceLastUpdated(
    ui::View&) {
    return base::Date::now();
}

void QVFGFeedDetailController::endVUNRefresh() {
    if (refreshHeaderView_) refreshHeaderView_->vunRefreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

void QVFGFeedDetailController::insertRow(std::uint64_t tab, const base::ObjectPtr& row) {
    auto layout = QVFGLayout::layoutWithType(QVFGLayout::kTypeDetailUser, QVFGLayout::kStyleDetail, row);
    if (!layout) return;
    items_[tab].insert(items_[tab].begin(), row);
    layouts_[tab].insert(layouts_[tab].begin(), layout);
    if (currentTab_ == tab) {
        setCurrentTabStatus(kStatusAll);
        scrollTabToTop();
    }
}

// ---- Likes

void QVFGFeedDetailController::actionBarDidClickLike() { like(Sender::ActionBar); }

void QVFGFeedDetailController::cellDidClickLike(QVFGCell&) { like(Sender::Row); }

bool QVFGFeedDetailController::refreshLocalBid() {
    if (detailIsLocalNormal(item)) {
        auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item);
        if (auto service = detailPublishService(); service && normal) service->refreshFeedNormalBid(normal);
    }
    return item->bid && !item->bid->utf8().empty();
}

void QVFGFeedDetailController::like(Sender sender) {
    hideInput();
    if (!isLogin() || sender != Sender::ActionBar || !item) return;
    bottomActionView_->setIsLike(item->isLiked);
    if (item->isLiked) return;
    if (!enterInfo || !enterInfo->anchorId || enterInfo->anchorId->empty()) return;
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    if (!item->bid || item->bid->utf8().empty()) {
        if (!detailIsLocalNormal(item)) return;
        if (!refreshLocalBid()) {
            BaseViewController::showTimedHUD(true, "正在发送中,请稍后重试", 1.0);
            return;
        }
    }
    QVAnalytics::shared().logEvent("fanswall_ugc_like");
    QVAnalytics::shared().logEvent("dynamic_like_click");
    item->isLiked = true;
    item->likeCount = detailAdd(item->likeCount, 1);
    bottomActionView_->setIsLike(true);
    toolHeader_->setLikeCount(detailAdd(toolHeader_->likeCount(), 1));
    bottomActionView_->playLikeAnim();
    auto row = std::make_shared<QVFGLikeItem>();
    auto user = detailUser();
    row->lid = base::String::make("-1");
    row->uid = base::String::make(currentUserId());
    row->userLevel = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
    row->role = enterInfo->role;
    row->userName = user ? user->userName() : nullptr;
    row->avatarURL = user ? user->headUrl() : nullptr;
    row->timestamp = static_cast<std::uint64_t>(detailNowMs());
    insertRow(kTabLikes, row);
    backWithChange_ = true;
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    auto request = QVFansGroupRequestManager::doLikeWithAnchorId(
        *enterInfo->anchorId, detailOptional(item->bid), item->type, [](const base::ObjectPtr&) {},
        [weak, row](const base::Error& error) {
            if (auto page = weak.lock()) page->rollBackLike(row, error);
        });
    (void)request;
}

void QVFGFeedDetailController::rollBackLike(const std::shared_ptr<base::Object>& likeItem, const base::Error& error) {
    // The server refused the like: the post, the bar, the header and the row go back.
    item->isLiked = false;
    item->likeCount = detailDecrement(item->likeCount);
    bottomActionView_->setIsLike(false);
    toolHeader_->setLikeCount(detailDecrement(toolHeader_->likeCount()));
    auto& rows = items_[kTabLikes];
    auto found = std::find(rows.begin(), rows.end(), likeItem);
    if (found != rows.end()) {
        const auto index = static_cast<std::size_t>(found - rows.begin());
        rows.erase(found);
        if (index < layouts_[kTabLikes].size())
            layouts_[kTabLikes].erase(layouts_[kTabLikes].begin() + static_cast<std::ptrdiff_t>(index));
        if (currentTab_ == kTabLikes)
            setCurrentTabStatus(rows.empty() ? (hasMore_[kTabLikes] ? kStatusMore : kStatusEmpty)
                                             : (hasMore_[kTabLikes] ? kStatusMore : kStatusAll));
    }
    dealWithError(&error);
}

// ---- Sponsorships

void QVFGFeedDetailController::actionBarDidClickRewards(std::size_t count, bool isBreak) {
    rewards(Sender::ActionBar, count, isBreak);
}

void QVFGFeedDetailController::cellDidClickRewards(QVFGCell& cell, std::size_t count, bool isBreak) {
    rewards(&cell == rankCell_.get() ? Sender::RankRow : Sender::Row, count, isBreak);
}

void QVFGFeedDetailController::rewards(Sender sender, std::size_t count, bool isBreak) {
    hideInput();
    if (!isLogin() || !item || count == 0) return;
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用,请稍后重试");
        return;
    }
    if (!item->fid || item->fid->utf8().empty()) return;
    if (sender == Sender::ActionBar) QVAnalytics::shared().logEvent("dynamicdetail_spon_click");
    sendReward(sender, count, isBreak, false);
}

void QVFGFeedDetailController::sendReward(Sender sender, std::size_t count, bool isBreak, bool fromPopover) {
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    auto request = QVFansGroupRequestManager::doRewardToFeed(
        detailOptional(item->fid), static_cast<std::int64_t>(count),
        [weak, sender, count, isBreak, fromPopover](const std::optional<std::string>& message) {
            if (auto page = weak.lock()) page->rewardSucceeded(sender, count, isBreak, fromPopover, message);
        },
        [weak, fromPopover](const base::Error& error) {
            if (auto page = weak.lock()) page->rewardFailed(error, fromPopover);
        });
    (void)request;
}

void QVFGFeedDetailController::rewardSucceeded(Sender sender, std::size_t count, bool isBreak, bool fromPopover,
                                               const std::optional<std::string>& message) {
    auto& analytics = QVAnalytics::shared();
    analytics.logEvent("dynamic_sponsor_fromfanswall");
    analytics.logEvent("dynamic_spon_success");
    analytics.logEvent(sender == Sender::ActionBar ? "dynamicdetail_sponicon_spon" : "dynamicdetail_sponlist_spon");
    removeAllHUDViews(true);
    backWithChange_ = true;
    item->rewardCount = detailAdd(item->rewardCount, count);
    toolHeader_->setRewardCount(item->rewardCount);
    if (sender == Sender::ActionBar) bottomActionView_->playRewardAnim();
    auto user = detailUser();
    if (user) {
        const std::int64_t coins = user->coins();
        const auto lollipops = static_cast<std::int64_t>(std::min<std::size_t>(count, 1000000));
        user->setCoins(coins / kCoinsPerLollipop < lollipops ? 0 : coins - lollipops * kCoinsPerLollipop);
    }
    auto row = std::make_shared<QVFGRewardItem>();
    row->rid = base::String::make("-1");
    row->uid = base::String::make(currentUserId());
    row->userLevel = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
    row->role = enterInfo ? enterInfo->role : 0;
    row->userName = user ? user->userName() : nullptr;
    row->avatarURL = user ? user->headUrl() : nullptr;
    row->count = static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
    row->timestamp = static_cast<std::uint64_t>(detailNowMs());
    insertRow(kTabRewards, row);
    auto rank = item->rewardRank().value_or(std::vector<std::shared_ptr<QVFGRewardItem>>{});
    const std::string me = currentUserId();
    bool merged = false;
    for (auto& entry : rank)
        if (entry && detailText(entry->uid) == me) {
            const auto sum = static_cast<std::int64_t>(entry->count) + row->count;
            entry->count = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
            merged = true;
            break;
        }
    if (!merged) {
        // A copy, so the list row and the rank entry never share a count.
        auto entry = std::make_shared<QVFGRewardItem>(*row);
        rank.push_back(entry);
    }
    item->setRewardRank(std::move(rank));
    rankCell_->setItem(item);
    const std::string said = message.value_or(std::string());
    if (fromPopover) {
        if (said.empty()) return;
        auto hud = BaseViewController::showTimedHUD(true, said);
        if (hud) {
            hud->setBlocksTouches(false);
            hud->setMargin(0);
            hud->setYOffset(ui::Screen::main().bounds().size.height * 0.5 - 120);
            if (auto label = std::dynamic_pointer_cast<ui::Label>(hud->customView()))
                label->setFont(typeset::Font::systemFont(14));
        }
        return;
    }
    std::string shown;
    if (isBreak)
        shown = "余额不足，只能赠送" + std::to_string(count) + "棒棒糖啦！";
    else if (!said.empty())
        shown = said;
    else
        shown = "您本次赠送" + std::to_string(count) + "个棒棒糖";
    showTimedHUD(true, shown, 100, true);
}

void QVFGFeedDetailController::rewardFailed(const base::Error& error, bool fromPopover) {
    removeAllHUDViews(true);
    if (codeForError(error) == "COIN_INNEED") {
        alert_ = ui::AlertView::create(fromPopover ? "剩余星币不足" : "剩余星币不足，100星币/棒棒糖", "",
                                       std::static_pointer_cast<ui::AlertViewDelegate>(
                                           std::static_pointer_cast<QVFGFeedDetailController>(shared_from_this())),
                                       "取消", {"去充值"});
        alert_->show();
        return;
    }
    dealWithError(&error);
}

void QVFGFeedDetailController::actionBarDidClickReward() {
    rewardPopover(Sender::ActionBar, bottomActionView_->rewardButton());
}

void QVFGFeedDetailController::cellDidClickReward(QVFGCell& cell) {
    if (&cell == rankCell_.get())
        rewardPopover(Sender::RankRow, rankCell_->rewardBtn());
    else
        rewardPopover(Sender::Row, nullptr);
}

void QVFGFeedDetailController::rewardPopover(Sender sender, const std::shared_ptr<ui::View>& anchor) {
    hideInput();
    if (!isLogin() || !item || !item->fid || item->fid->utf8().empty()) return;
    auto choice = QVLollipopChoiceView::create();
    choice->setPrice(static_cast<std::uint64_t>(kCoinsPerLollipop));
    auto popover = QVPopoverView::initWithContentView(choice);
    popover->setShrinkEffectEnabled(true);
    if (sender == Sender::ActionBar) QVAnalytics::shared().logEvent("dynamicdetail_spon_click");
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    std::weak_ptr<QVPopoverView> weakPopover = popover;
    choice->setDidChoice([weak, weakPopover, sender](std::uint64_t count) {
        if (auto shown = weakPopover.lock()) shown->dismiss();
        auto page = weak.lock();
        if (!page || count == 0) return;
        page->showChrysanthemumHUD(true);
        if (!page->networkUp()) {
            page->BaseViewController::showTimedHUD(true, "网络不可用,请稍后重试");
            return;
        }
        page->sendReward(sender, static_cast<std::size_t>(count), false, true);
    });
    if (!anchor) return;
    auto window = anchor->window();
    if (!window) return;
    popover->popFromRect(anchor->convertRectToView(anchor->bounds(), window.get()), window, true);
}

void QVFGFeedDetailController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    const std::string title = alert.buttonTitleAtIndex(index);
    if (alert.title() == kFollowFirstTitle) {
        if (title != "关注") {
            removeAllHUDViews(true);
            return;
        }
        if (!enterInfo || !enterInfo->anchorId || enterInfo->anchorId->empty()) return;
        showChrysanthemumHUD(true);
        std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
        LiveHouseRequestManager::sendAttention(
            *enterInfo->anchorId,
            [weak] {
                auto page = weak.lock();
                if (!page) return;
                page->removeAllHUDViews(true);
                if (page->inputText_ && page->inputText_->sendActionBlock)
                    page->inputText_->sendActionBlock(page->inputText_->textView()->text());
            },
            [weak](const base::Error& error) {
                auto page = weak.lock();
                if (!page) return;
                page->removeAllHUDViews(true);
                page->dealWithError(&error);
            });
        return;
    }
    if (title == "去充值") {
        auto recharge = std::make_shared<InAppPurchasesViewController>();
        if (auto navigation = navigationController()) navigation->pushViewController(recharge, true);
    }
}

// ---- Comments

void QVFGFeedDetailController::actionBarDidClickComment() { comment(Sender::ActionBar, nullptr); }

void QVFGFeedDetailController::openCommentOnPost() { comment(Sender::None, nullptr); }

void QVFGFeedDetailController::cellDidClickComment(QVFGCell& cell) { comment(Sender::Row, &cell); }

void QVFGFeedDetailController::comment(Sender sender, QVFGCell* cell) {
    if (!inputText_) return;
    if (inputText_->isBecomeFirstResponder()) {
        hideInput();
        return;
    }
    if (!isLogin() || !item) return;
    if (detailIsLocalNormal(item) && !refreshLocalBid()) {
        BaseViewController::showTimedHUD(true, "正在发送中,请稍后重试", 1.0);
        return;
    }
    std::shared_ptr<QVFGCommentItem> target;
    if (commentToItem_) {
        target = std::dynamic_pointer_cast<QVFGCommentItem>(commentToItem_);
        commentToItem_.reset();
    } else if (sender == Sender::Row && cell && dynamic_cast<QVFGDetailUserCell*>(cell) && cell->layout()) {
        target = std::dynamic_pointer_cast<QVFGCommentItem>(cell->layout()->item());
        if (target && detailText(target->uid) == currentUserId()) {
            if (enterInfo && (enterInfo->allow & QVFGLayout::kAllowDelete) != 0) cellDidClickDelete(*cell);
            return;
        }
    }
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    base::ObjectPtr targetObject = target;
    inputText_->sendActionBlock = [weak, targetObject](const std::string& typed) {
        if (auto page = weak.lock()) page->sendComment(typed, targetObject);
    };
    curCommentCell_ = cell ? std::static_pointer_cast<QVFGCell>(cell->shared_from_this()) : nullptr;
    curCommentItem_ = target;
    inputText_->textView()->setPlaceHolder(target ? "回复" + detailText(target->name) : std::string("可输入150个汉字"));
    if (auto parent = inputText_->superview()) parent->bringSubviewToFront(inputText_);
    inputText_->makeFirstResponder();
}

void QVFGFeedDetailController::sendComment(const std::string& typed, const std::shared_ptr<base::Object>& targetObject) {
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
    if (!item || !item->bid || item->bid->utf8().empty()) return;
    auto target = std::dynamic_pointer_cast<QVFGCommentItem>(targetObject);
    showChrysanthemumHUD(true);
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    std::optional<std::string_view> anchor;
    if (enterInfo && enterInfo->anchorId) anchor = *enterInfo->anchorId;
    const std::string toUser = target ? detailText(target->uid) : std::string();
    auto post = item;
    auto request = QVFansGroupRequestManager::doCommentWithAnchorId(
        anchor, detailOptional(item->bid), item->type, trimmed,
        toUser.empty() ? std::nullopt : std::optional<std::string_view>(toUser),
        [weak, trimmed, target, post](const base::ObjectPtr& data) {
            auto page = weak.lock();
            if (!page) return;
            QVAnalytics::shared().logEvent("fanswall_ugc_discuss");
            QVAnalytics::shared().logEvent("dynamic_resp_success");
            page->removeAllHUDViews(true);
            auto reply = base::as<base::Dictionary>(data);
            auto id = reply ? reply->objectForKeyAs<base::String>("id") : nullptr;
            if (!id) return;
            auto user = detailUser();
            auto row = std::make_shared<QVFGCommentItem>();
            row->cid = id;
            row->uid = base::String::make(page->currentUserId());
            row->level = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
            row->role = page->enterInfo ? page->enterInfo->role : 0;
            row->gender = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->gender())) : 0;
            row->name = user ? user->userName() : nullptr;
            row->avatarURL = user ? user->headUrl() : nullptr;
            row->text = base::String::make(trimmed);
            if (target) {
                row->toUid = target->uid;
                row->toName = target->name;
            }
            auto tt = reply->objectForKeyAs<base::Number>("tt");
            row->timestamp = tt ? tt->longLongValue() : 0;
            row->isFirst = true;
            row->item = post;
            const std::size_t before = page->items_[kTabComments].size();
            page->insertRow(kTabComments, row);
            if (page->items_[kTabComments].size() > before) {
                page->backWithChange_ = true;
                page->backWithChangeComment_ = true;
            }
            page->toolHeader_->setCommentCount(detailAdd(page->toolHeader_->commentCount(), 1));
            if (page->inputText_) page->inputText_->clearText();
            post->commentCount = detailAdd(post->commentCount, 1);
            page->hideInput();
        },
        [weak](const base::Error& error) {
            auto page = weak.lock();
            if (!page) return;
            page->removeAllHUDViews(true);
            if (codeForError(error) == "FANS_INNEED") {
                page->alert_ = ui::AlertView::create(
                    kFollowFirstTitle, "",
                    std::static_pointer_cast<ui::AlertViewDelegate>(
                        std::static_pointer_cast<QVFGFeedDetailController>(page->shared_from_this())),
                    "取消", {"关注"});
                page->alert_->show();
                return;
            }
            page->dealWithError(&error);
        });
    if (!request) removeAllHUDViews(true);
}

// ---- Moderation

void QVFGFeedDetailController::cellDidClickDelete(QVFGCell& cell) { deleteFrom(&cell); }

void QVFGFeedDetailController::showSheet(std::optional<std::string> destructive, std::vector<std::string> others) {
    sheet_ = ui::ActionSheet::create("", std::static_pointer_cast<ui::ActionSheetDelegate>(
                                             std::static_pointer_cast<QVFGFeedDetailController>(shared_from_this())),
                                     "取消", std::move(destructive), std::move(others));
    sheet_->showInView(view());
}

void QVFGFeedDetailController::deleteFrom(QVFGCell* cell) {
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    base::ObjectPtr rowItem = cell && cell->layout() ? cell->layout()->item() : nullptr;
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem)) {
        if (!comment->cid || comment->cid->utf8().empty() || !enterInfo || !enterInfo->anchorId) return;
        const std::string anchor = *enterInfo->anchorId;
        deleteAction_ = [weak, comment, anchor] {
            auto page = weak.lock();
            if (!page) return;
            page->showChrysanthemumHUD(true);
            QVFansGroupRequestManager::deleteCommentWithId(
                comment->cid->utf8(), anchor,
                [weak, comment](const base::ObjectPtr&) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->removeAllHUDViews(true);
                    auto& rows = page->items_[kTabComments];
                    auto found = std::find(rows.begin(), rows.end(), std::static_pointer_cast<base::Object>(comment));
                    if (found == rows.end()) return;
                    rows.erase(found);
                    auto& layouts = page->layouts_[kTabComments];
                    auto layout = std::find_if(layouts.begin(), layouts.end(), [&](const auto& row) {
                        return row->item() == std::static_pointer_cast<base::Object>(comment);
                    });
                    if (layout == layouts.end()) return;
                    layouts.erase(layout);
                    page->item->commentCount = detailDecrement(page->item->commentCount);
                    page->toolHeader_->setCommentCount(page->item->commentCount);
                    page->backWithChange_ = true;
                    if (page->currentTab_ == kTabComments) {
                        if (rows.empty() && !page->hasMore_[kTabComments])
                            page->setCurrentTabStatus(kStatusEmpty);
                        else
                            page->updatePlaceholderHeight();
                    }
                },
                [weak](const base::Error& error) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->removeAllHUDViews(true);
                    page->dealWithError(&error);
                });
        };
        showSheet("删除", {});
        return;
    }
    if (rowItem && !std::dynamic_pointer_cast<QVFGFeedItem>(rowItem)) return;
    if (!item) return;
    auto post = item;
    if (detailIsLocalNormal(post)) refreshLocalBid();
    if (detailIsLocalNormal(post) && post->sendStatus != QVFGFeedItem::kSendSucceeded) {
        deleteAction_ = [weak, post] {
            auto page = weak.lock();
            if (!page) return;
            QVAnalytics::shared().logEvent("fanswall_ugc_delete");
            // The queue stops the post's upload before it forgets the post.
            if (auto service = detailPublishService())
                if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post)) service->deleteByQVFGFeedNormal(normal);
            page->removeAllHUDViews(true);
            page->BaseViewController::showTimedHUD(true, "删除成功", 1.0);
            page->backWithDelete_ = true;
            std::weak_ptr<QVFGFeedDetailController> later = weak;
            page->leaveTimer_ = base::Timer::scheduled(std::chrono::seconds(1), false, [later](base::Timer&) {
                if (auto gone = later.lock()) gone->goBack();
            });
        };
    } else {
        deleteAction_ = [weak, post] {
            auto page = weak.lock();
            if (!page) return;
            QVAnalytics::shared().logEvent("fanswall_ugc_delete");
            QVFansGroupRequestManager::deleteFeedWithBid(
                detailOptional(post->bid), post->type,
                [weak](const base::ObjectPtr&) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->removeAllHUDViews(true);
                    page->BaseViewController::showTimedHUD(true, "删除成功", 1.0);
                    page->backWithDelete_ = true;
                    std::weak_ptr<QVFGFeedDetailController> later = weak;
                    page->leaveTimer_ = base::Timer::scheduled(std::chrono::seconds(1), false, [later](base::Timer&) {
                        if (auto gone = later.lock()) gone->goBack();
                    });
                },
                [weak](const base::Error& error) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->removeAllHUDViews(true);
                    page->dealWithError(&error);
                });
        };
    }
    showSheet("删除", {});
}

void QVFGFeedDetailController::cellDidClickKickout(QVFGCell& cell) {
    base::ObjectPtr rowItem = cell.layout() ? cell.layout()->item() : nullptr;
    std::string user;
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem))
        user = detailText(comment->uid);
    else if (auto poster = detailPostUid(rowItem))
        user = *poster;
    if (user.empty()) return;
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    const std::string anchor = enterInfo && enterInfo->anchorId ? *enterInfo->anchorId : std::string();
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    kickoutAction_ = [weak, user, anchor](double seconds) {
        auto page = weak.lock();
        if (!page) return;
        QVAnalytics::shared().logEvent("fanswall_ugc_kickout");
        page->showChrysanthemumHUD(true);
        auto request = QVFansGroupRequestManager::kickoutUser(
            user, anchor.empty() ? std::nullopt : std::optional<std::string_view>(anchor), seconds,
            [weak](const base::ObjectPtr&) {
                auto page = weak.lock();
                if (!page) return;
                page->removeAllHUDViews(true);
                page->BaseViewController::showTimedHUD(true, "已踢出", 1.0);
            },
            [weak](const base::Error& error) {
                auto page = weak.lock();
                if (!page) return;
                page->removeAllHUDViews(true);
                page->dealWithError(&error);
            });
        if (!request) page->removeAllHUDViews(true);
    };
    showSheet(std::nullopt, {"踢出一小时", "踢出一天", "踢出一月", "踢出一年"});
}

void QVFGFeedDetailController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    const std::string title = sheet.buttonTitleAtIndex(index);
    auto deleteAction = std::move(deleteAction_);
    auto kickoutAction = std::move(kickoutAction_);
    deleteAction_ = nullptr;
    kickoutAction_ = nullptr;
    if (title == "删除") {
        if (deleteAction) deleteAction();
    } else if (kickoutAction) {
        if (title == "踢出一小时") kickoutAction(3600);
        if (title == "踢出一天") kickoutAction(86400);
        if (title == "踢出一月") kickoutAction(2592000);
        if (title == "踢出一年") kickoutAction(31536000);
    }
}

void QVFGFeedDetailController::cellDidClickReport(QVFGCell& cell) { report(cell); }

void QVFGFeedDetailController::report(QVFGCell& cell) {
    hideInput();
    if (!networkUp()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    base::ObjectPtr rowItem = cell.layout() ? cell.layout()->item() : nullptr;
    auto remark = base::MutableDictionary::make();
    std::string shown;
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem)) {
        remark->setObjectForKey(base::String::make(detailText(comment->cid)), "cid");
        shown = "举报评论\n评论:" + detailText(comment->cid);
    } else if (auto post = std::dynamic_pointer_cast<QVFGFeedItem>(rowItem)) {
        remark->setObjectForKey(base::String::make(detailText(post->bid)), "bid");
        shown = "举报动态\n动态:" + detailText(post->bid);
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

void QVFGFeedDetailController::cellDidClickUser(const std::string& userId) {
    if (userId.empty()) return;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToUserPage(userId);
}

bool QVFGFeedDetailController::isOpenableLink(const std::string& link) {
    const auto colon = link.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = base::asciiLowered(std::string_view(link).substr(0, colon));
    return scheme == "http" || scheme == "https" || scheme == "qv";
}

void QVFGFeedDetailController::cellDidClickLink(QVFGCell&, const std::string& link) {
    hideInput();
    if (link.empty() || !isOpenableLink(link)) return;
    if (link.rfind("qv:", 0) == 0 || link.rfind("QV:", 0) == 0) {
        QVRouter::openURL(link);
        return;
    }
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->presentToWebURL(link);
}

void QVFGFeedDetailController::cellDidClickImage(QVFGCell& cell, const std::shared_ptr<ui::View>& image, std::size_t) {
    hideInput();
    auto row = dynamic_cast<QVFGFeedNormalCell*>(&cell);
    auto post = cell.layout() ? std::dynamic_pointer_cast<QVFGFeedNormalItem>(cell.layout()->item()) : nullptr;
    if (!row || !post) return;
    std::vector<std::shared_ptr<ui::ImageView>> views(row->images().begin(), row->images().end());
    QVAnalytics::shared().logEvent("fanswall_ugc_image_look");
    auto viewer = QVFGPhotoAlbumView::create();
    viewer->setPageInfos(QVFGPhotoAlbumView::pageInfosForPhotos(post->photos, views));
    viewer->setFeedId(detailText(post->fid));
    viewer->showFromImageView(image, view()->window());
}

// ---- Thanks

void QVFGFeedDetailController::cellDidClickThanks(QVFGCell& cell) {
    auto row = dynamic_cast<QVFGDetailUserCell*>(&cell);
    if (!row) return;
    hideInput();
    auto reward = cell.layout() ? std::dynamic_pointer_cast<QVFGRewardItem>(cell.layout()->item()) : nullptr;
    if (!reward || !reward->rid || reward->rid->utf8().empty() || !item || !item->fid || item->fid->utf8().empty())
        return;
    auto strongRow = std::static_pointer_cast<QVFGDetailUserCell>(row->shared_from_this());
    auto choice = QVThanksChoiceView::create();
    auto popover = QVPopoverView::initWithContentView(choice);
    popover->setShrinkEffectEnabled(true);
    std::weak_ptr<QVFGFeedDetailController> weak = weakSelf();
    std::weak_ptr<QVPopoverView> weakPopover = popover;
    const std::string fid = item->fid->utf8();
    choice->setDidChoice([weak, weakPopover, reward, strongRow, fid](std::uint64_t code) {
        if (auto shown = weakPopover.lock()) shown->dismiss();
        auto page = weak.lock();
        if (!page) return;
        page->showChrysanthemumHUD(true);
        QVFansGroupRequestManager::doThanksToReward(
            reward->rid->utf8(), fid, code,
            [weak, reward, strongRow](const std::optional<std::string>&) {
                auto page = weak.lock();
                if (!page) return;
                page->removeAllHUDViews(true);
                reward->alreadyThanks = true;
                strongRow->setLayout(strongRow->layout());
                QVAnalytics::shared().logEvent("dynamicdetail_feedback_success");
            },
            [weak](const base::Error& error) {
                auto page = weak.lock();
                if (!page) return;
                page->removeAllHUDViews(true);
                page->dealWithError(&error);
            });
    });
    const auto& button = row->thanksButton();
    auto window = button ? button->window() : nullptr;
    if (!window) return;
    popover->popFromRect(button->convertRectToView(button->bounds(), window.get()), window, true);
}
