// The personal page's answers to its rows: likes, comments and replies,
// sponsorships, the photo viewer, links, the post detail and its hand-back,
// deletion, reports, kick-outs, retries, the notice and the picture grid; and
// its sheets and alerts.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/QVTableView.h"
#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"
#include "app/FansGroup/Cells/QVFGToolbarCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankCell.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/QVActorInfoFeedMerge.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/Ascii.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/ui/AnimationOptions.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

std::string actionText(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::optional<std::string_view> actionOptional(const std::shared_ptr<base::String>& value) {
    if (!value || value->utf8().empty()) return std::nullopt;
    return std::string_view(value->utf8());
}

std::int64_t actionNowMs() {
    return static_cast<std::int64_t>(std::floor(base::Date::now()->timeIntervalSince1970())) * 1000;
}

std::uint64_t actionAdd(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

std::uint64_t actionLevel(const std::shared_ptr<AppUser>& user) {
    return user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
}

std::shared_ptr<QVPublishService> actionPublishService() {
    return QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
}

std::shared_ptr<QVFGFeedItem> rowPost(QVFGCell& cell) {
    return cell.layout() ? std::dynamic_pointer_cast<QVFGFeedItem>(cell.layout()->item()) : nullptr;
}

// The post's preview comments: the first marked first, the last marked last.
void markComments(QVFGFeedItem& post) {
    if (!post.comments) return;
    auto& comments = *post.comments;
    for (std::size_t i = 0; i < comments.size(); ++i) {
        comments[i]->isFirst = i == 0;
        comments[i]->isLast = i + 1 == comments.size();
    }
}

// A list shows at most three preview comments.
void cutComments(QVFGFeedItem& post) {
    if (!post.comments) return;
    while (post.comments->size() > 3) post.comments->pop_back();
}

bool isWebLink(const std::string& link) {
    const auto colon = link.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = base::asciiLowered(std::string_view(link).substr(0, colon));
    return scheme == "http" || scheme == "https";
}

} // namespace

// ---- Shared steps

bool QVPersonalPageViewController::localPostReady(const std::shared_ptr<QVFGFeedItem>& post) {
    if (!post || !post->isFake) return true;
    if (post->type == QVFGFeedItem::kTypeNormal)
        if (auto service = actionPublishService())
            if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post)) service->refreshFeedNormalBid(normal);
    if (post->sendStatus != QVFGFeedItem::kSendSucceeded) {
        BaseViewController::showTimedHUD(true, "正在发送中,请稍后重试", 1.0);
        return false;
    }
    return true;
}

void QVPersonalPageViewController::rebuildSection(std::size_t section, const std::shared_ptr<QVFGFeedItem>& post,
                                                  ui::TableViewRowAnimation animation) {
    if (section >= feedLayoutGroups_.size()) return;
    auto group = QVFGLayoutGroup::initWithItem(post, QVFGLayout::kStyleList, enterInfo_);
    if (!group) return;
    feedLayoutGroups_[section] = group;
    if (tableView_ && !isPictureMode_) tableView_->reloadSections({static_cast<int>(section)}, animation);
}

void QVPersonalPageViewController::removeSection(std::size_t section, ui::TableViewRowAnimation animation) {
    if (section >= feedLayoutGroups_.size()) return;
    feedLayoutGroups_.erase(feedLayoutGroups_.begin() + static_cast<std::ptrdiff_t>(section));
    if (tableView_ && !isPictureMode_) tableView_->deleteSections({static_cast<int>(section)}, animation);
}

void QVPersonalPageViewController::scrollLater(double seconds) {
    auto self = std::static_pointer_cast<QVPersonalPageViewController>(shared_from_this());
    base::DispatchQueue::main().after(std::chrono::milliseconds(static_cast<int>(seconds * 1000)), [self] {
        if (self->tableView_) self->scrollViewDidScroll(*self->tableView_);
    });
}

void QVPersonalPageViewController::openDetail(const std::shared_ptr<QVFGFeedItem>& post, bool toComments) {
    if (!post) return;
    auto detail = QVFGFeedDetailController::create();
    detail->item = post;
    detail->enterInfo = enterInfo_;
    detail->moveToTab = toComments;
    detail->detailDelegate = selfAs<QVFGFeedDetailDelegate>();
    pushScreen(detail);
}

// ---- Likes

void QVPersonalPageViewController::cellDidClickLike(QVFGCell& cell) {
    QVAnalytics::shared().logEvent("v30_click_userpage_like");
    hideInput();
    if (!isLogin()) return;
    auto post = rowPost(cell);
    if (!post || post->isLiked || subjectId().empty()) return;
    if (!isNetworkAvaliable()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    if (!localPostReady(post) || actionText(post->bid).empty()) return;
    QVAnalytics::shared().logEvent("fanswall_ugc_like");
    QVAnalytics::shared().logEvent("dynamic_like_click");
    if (auto toolbar = dynamic_cast<QVFGToolbarCell*>(&cell)) {
        const auto& bar = toolbar->actionView();
        bar->setLikeCount(actionAdd(bar->likeCount(), 1));
        bar->setIsLike(true);
        bar->playLikeAnim();
    }
    post->isLiked = true;
    post->likeCount = actionAdd(post->likeCount, 1);
    auto user = QVApp::sharedApp().currentUser();
    auto like = std::make_shared<QVFGLikeItem>();
    like->lid = base::String::make("-1");
    like->uid = base::String::make(currentUserId());
    like->userLevel = actionLevel(user);
    like->role = enterInfo_ ? enterInfo_->role : 0;
    like->userName = user ? user->userName() : nullptr;
    like->avatarURL = user ? user->headUrl() : nullptr;
    like->timestamp = static_cast<std::uint64_t>(actionNowMs());
    if (!post->likes) post->likes.emplace();
    post->likes->insert(post->likes->begin(), like);
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    QVFansGroupRequestManager::doLikeWithAnchorId(
        subjectId(), actionOptional(post->bid), post->type, [](const base::ObjectPtr&) {},
        [weak, post, like](const base::Error& error) {
            if (auto page = weak.lock()) page->rollBackLike(post, like, error);
        });
}

void QVPersonalPageViewController::rollBackLike(const std::shared_ptr<QVFGFeedItem>& post,
                                                const std::shared_ptr<base::Object>& like, const base::Error& error) {
    // The server refused the like: the post, its like and its bar go back.
    post->isLiked = false;
    post->likeCount = post->likeCount > 0 ? post->likeCount - 1 : 0;
    if (post->likes)
        std::erase_if(*post->likes, [&](const auto& entry) { return std::static_pointer_cast<base::Object>(entry) == like; });
    if (auto section = sectionOfPost(post)) rebuildSection(*section, post, ui::TableViewRowAnimation::None);
    dealWithError(&error);
}

// ---- Comments

void QVPersonalPageViewController::cellDidClickComment(QVFGCell& cell) {
    QVAnalytics::shared().logEvent("v30_click_userpage_comment");
    if (!inputText_) return;
    if (inputText_->isBecomeFirstResponder()) {
        hideInput();
        return;
    }
    if (!isLogin() || !cell.layout()) return;
    const auto rowItem = cell.layout()->item();
    auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem);
    auto post = comment ? comment->item.lock() : std::dynamic_pointer_cast<QVFGFeedItem>(rowItem);
    if (!post) return;
    if (!localPostReady(post)) return;
    const bool isCommentRow = cell.layout()->type() == QVFGLayout::kTypeComment && comment;
    // One's own comment opens the post on its comments instead of a reply.
    if (isCommentRow && actionText(comment->uid) == currentUserId()) {
        hideInput();
        QVAnalytics::shared().logEvent("fanswall_ugc_alldiscuss");
        openDetail(post, true);
        return;
    }
    const auto rowFrame = cell.frame();
    std::optional<ui::IndexPath> indexPath = tableView_ ? tableView_->indexPathForCell(cell) : std::nullopt;
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    inputText_->changeKeyboardSizeBlock = [weak, rowFrame](double, double covered) {
        auto page = weak.lock();
        if (!page || covered == 0 || !page->tableView_) return;
        const double x = page->tableView_->contentOffset().x;
        const double y = rowFrame.maxY() + covered - page->view()->bounds().height() - 5;
        ui::View::animate(0.2, 0,
                          ui::AnimationOptions::CurveEaseOut | ui::AnimationOptions::AllowUserInteraction |
                              ui::AnimationOptions::BeginFromCurrentState,
                          [page, x, y] { page->tableView_->setContentOffset({x, y}); });
    };
    std::weak_ptr<QVFGFeedItem> weakPost = post;
    std::weak_ptr<QVFGCommentItem> weakComment = isCommentRow ? comment : nullptr;
    inputText_->sendActionBlock = [weak, weakPost, weakComment, indexPath](const std::string& text) {
        auto page = weak.lock();
        auto post = weakPost.lock();
        if (page && post) page->sendComment(text, post, weakComment.lock(), indexPath);
    };
    inputText_->textView()->setPlaceHolder(isCommentRow ? "回复" + actionText(comment->name)
                                                        : std::string("可输入150个汉字"));
    // Another row's half-written text goes; the same row keeps it.
    if (rowItem != lastCommentItem_) inputText_->textView()->setText("");
    lastCommentItem_ = rowItem;
    if (auto parent = inputText_->superview()) parent->bringSubviewToFront(inputText_);
    inputText_->makeFirstResponder();
}

void QVPersonalPageViewController::sendComment(const std::string& typed, const std::shared_ptr<QVFGFeedItem>& post,
                                               const std::shared_ptr<base::Object>& target,
                                               std::optional<ui::IndexPath> indexPath) {
    const std::string text = stringByTrim(typed);
    if (text.empty()) {
        BaseViewController::showTimedHUD(true, "内容不能为空", 0.5);
        return;
    }
    const std::size_t length = base::String::make(text)->length();
    if (length > kCommentLimit) {
        BaseViewController::showTimedHUD(true, "超出了" + std::to_string(length - kCommentLimit) + "个字", 0.8);
        return;
    }
    if (!isNetworkAvaliable()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    if (actionText(post->bid).empty()) return;
    auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(target);
    const std::string toUser = comment ? actionText(comment->uid) : std::string();
    showChrysanthemumHUD(true);
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    request_ = QVFansGroupRequestManager::doCommentWithAnchorId(
        subjectId(), actionOptional(post->bid), post->type, text,
        toUser.empty() ? std::nullopt : std::optional<std::string_view>(toUser),
        [weak, post, comment, text, indexPath](const base::ObjectPtr& data) {
            auto page = weak.lock();
            if (!page) return;
            page->request_.reset();
            QVAnalytics::shared().logEvent("v30_click_userpage_comment_success");
            page->removeAllHUDViews(true);
            auto reply = base::as<base::Dictionary>(data);
            auto id = reply ? reply->objectForKeyAs<base::String>("id") : nullptr;
            if (!id) return;
            auto user = QVApp::sharedApp().currentUser();
            auto row = std::make_shared<QVFGCommentItem>();
            row->cid = id;
            row->uid = base::String::make(page->currentUserId());
            row->level = actionLevel(user);
            row->role = page->enterInfo_ ? page->enterInfo_->role : 0;
            row->gender = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->gender())) : 0;
            row->name = user ? user->userName() : nullptr;
            row->avatarURL = user ? user->headUrl() : nullptr;
            row->text = base::String::make(text);
            if (comment) {
                row->toUid = comment->uid;
                row->toName = comment->name;
            }
            auto tt = reply->objectForKeyAs<base::Number>("tt");
            row->timestamp = tt ? tt->longLongValue() : 0;
            row->item = post;
            if (!post->comments) post->comments.emplace();
            post->comments->insert(post->comments->begin(), row);
            post->commentCount = actionAdd(post->commentCount, 1);
            cutComments(*post);
            markComments(*post);
            if (!indexPath || static_cast<std::size_t>(indexPath->section) >= page->feedLayoutGroups_.size() ||
                page->sectionOfPost(post) != static_cast<std::size_t>(indexPath->section))
                return;
            page->rebuildSection(static_cast<std::size_t>(indexPath->section), post, ui::TableViewRowAnimation::Fade);
            page->inputText_->clearText();
            page->hideInput();
            page->scrollLater(0.2);
        },
        [weak](const base::Error& error) {
            auto page = weak.lock();
            if (!page) return;
            page->request_.reset();
            page->removeAllHUDViews(true);
            auto send = page->inputText_->sendActionBlock;
            page->hideInput();
            if (codeForError(error) == "FANS_INNEED") {
                // Kept for the follow-first alert, which sends the same text again.
                page->inputText_->sendActionBlock = send;
                page->alert_ = ui::AlertView::create(kFollowFirstTitle, "", page->selfAs<ui::AlertViewDelegate>(), "取消",
                                                     {"关注"});
                page->alert_->show();
                return;
            }
            page->dealWithError(&error);
        });
    if (!request_) removeAllHUDViews(true);
}

// ---- Sponsorships

void QVPersonalPageViewController::cellDidClickRewards(QVFGCell& cell, std::size_t count, bool isBreak) {
    QVAnalytics::shared().logEvent("v30_click_userpage_support");
    if (!isLogin() || request_ || count == 0) return;
    auto post = rowPost(cell);
    if (!post || actionText(post->fid).empty()) return;
    hideInput();
    if (!isNetworkAvaliable()) {
        BaseViewController::showTimedHUD(true, "网络不可用,请稍后重试");
        return;
    }
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    std::weak_ptr<QVFGCell> weakCell = std::static_pointer_cast<QVFGCell>(cell.shared_from_this());
    request_ = QVFansGroupRequestManager::doRewardToFeed(
        actionOptional(post->fid), static_cast<std::int64_t>(std::min<std::size_t>(count, 100)),
        [weak, weakCell, post, count, isBreak](const std::optional<std::string>& message) {
            auto page = weak.lock();
            if (!page) return;
            page->request_.reset();
            QVAnalytics::shared().logEvent("v30_click_userpage_support_success");
            post->rewardCount = actionAdd(post->rewardCount, count);
            auto cell = weakCell.lock();
            if (auto toolbar = std::dynamic_pointer_cast<QVFGToolbarCell>(cell)) {
                toolbar->actionView()->setRewardCount(post->rewardCount);
                toolbar->actionView()->playRewardAnim();
            }
            auto user = QVApp::sharedApp().currentUser();
            if (user) {
                const auto spent = static_cast<std::int64_t>(std::min<std::size_t>(count, 1000000)) * kCoinsPerLollipop;
                user->setCoins(user->coins() < spent ? 0 : user->coins() - spent);
            }
            auto rank = post->rewardRank().value_or(std::vector<std::shared_ptr<QVFGRewardItem>>{});
            const bool hadRank = !rank.empty();
            const std::string me = page->currentUserId();
            const auto added = static_cast<std::int32_t>(std::min<std::size_t>(count, std::numeric_limits<std::int32_t>::max()));
            auto mine = std::find_if(rank.begin(), rank.end(), [&](const auto& entry) { return entry && actionText(entry->uid) == me; });
            if (mine != rank.end()) {
                const auto sum = static_cast<std::int64_t>((*mine)->count) + added;
                (*mine)->count = static_cast<std::int32_t>(std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
            } else {
                auto entry = std::make_shared<QVFGRewardItem>();
                entry->uid = base::String::make(me);
                entry->rid = base::String::make("-1");
                entry->count = added;
                entry->userLevel = actionLevel(user);
                entry->role = page->enterInfo_ ? page->enterInfo_->role : 0;
                entry->userName = user ? user->userName() : nullptr;
                entry->avatarURL = user ? user->headUrl() : nullptr;
                entry->timestamp = static_cast<std::uint64_t>(actionNowMs());
                rank.push_back(entry);
            }
            post->setRewardRank(std::move(rank));
            std::optional<ui::IndexPath> path = cell && page->tableView_ ? page->tableView_->indexPathForCell(*cell) : std::nullopt;
            if (path) {
                const auto section = static_cast<std::size_t>(path->section);
                if (section >= page->feedLayoutGroups_.size() || page->sectionOfPost(post) != section) return;
                page->rebuildSection(section, post,
                                     hadRank ? ui::TableViewRowAnimation::None : ui::TableViewRowAnimation::Fade);
            }
            std::string shown;
            if (isBreak)
                shown = "余额不足，只能赠送" + std::to_string(count) + "棒棒糖啦！";
            else if (message && !message->empty())
                shown = *message;
            else
                shown = "您本次赠送" + std::to_string(count) + "个棒棒糖";
            page->showTimedHUD(true, shown, 100, true);
        },
        [weak](const base::Error& error) {
            auto page = weak.lock();
            if (!page) return;
            page->request_.reset();
            if (codeForError(error) == "COIN_INNEED") {
                page->alert_ = ui::AlertView::create(kRechargeTitle, "", page->selfAs<ui::AlertViewDelegate>(), "取消",
                                                     {"去充值"});
                page->alert_->show();
                return;
            }
            page->dealWithError(&error);
        });
}

void QVPersonalPageViewController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    const std::string title = alert.buttonTitleAtIndex(index);
    if (alert.title() == kFollowFirstTitle) {
        if (title != "关注") {
            removeAllHUDViews(true);
            std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
            base::DispatchQueue::main().after(std::chrono::milliseconds(100), [weak] {
                if (auto page = weak.lock()) page->hideInput();
            });
            return;
        }
        const std::string subject = subjectId();
        if (subject.empty()) return;
        showChrysanthemumHUD(true);
        std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
        LiveHouseRequestManager::sendAttention(
            subject,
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
    if (title == "去充值") pushScreen(std::make_shared<InAppPurchasesViewController>());
}

// ---- Opening things

void QVPersonalPageViewController::cellDidClickImage(QVFGCell& cell, const std::shared_ptr<ui::View>& image, std::size_t) {
    QVAnalytics::shared().logEvent("v30_click_userpage_timemodeclickpic");
    hideInput();
    auto row = dynamic_cast<QVFGFeedNormalCell*>(&cell);
    auto post = cell.layout() ? std::dynamic_pointer_cast<QVFGFeedNormalItem>(cell.layout()->item()) : nullptr;
    if (!row || !post) return;
    std::vector<std::shared_ptr<ui::ImageView>> views(row->images().begin(), row->images().end());
    std::vector<std::shared_ptr<QVFGPhotoItem>> photos(post->photos.begin(),
                                                      post->photos.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(post->photos.size(), 9)));
    QVAnalytics::shared().logEvent("fanswall_ugc_image_look");
    auto viewer = QVFGPhotoAlbumView::create();
    viewer->setPageInfos(QVFGPhotoAlbumView::pageInfosForPhotos(photos, views));
    viewer->setFeedId(actionText(post->fid));
    viewer->showFromImageView(image, view()->window());
}

void QVPersonalPageViewController::cellDidClickLink(QVFGCell&, const std::string& link) {
    hideInput();
    // Only web links open; file, script, data and other schemes do nothing.
    if (link.empty() || !isWebLink(link)) return;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->presentToWebURL(link);
}

void QVPersonalPageViewController::cellDidClickSeeMore(QVFGCell& cell, bool fromSeeAllComments) {
    hideInput();
    if (!cell.layout()) return;
    std::shared_ptr<QVFGFeedItem> post;
    if (fromSeeAllComments) {
        QVAnalytics::shared().logEvent("fanswall_ugc_alldiscuss");
        if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(cell.layout()->item())) post = comment->item.lock();
    } else {
        QVAnalytics::shared().logEvent("fanswall_ugc_detail");
        post = rowPost(cell);
    }
    openDetail(post, fromSeeAllComments);
}

void QVPersonalPageViewController::cellDidClickGoCheckinList(QVFGCell& cell) {
    auto rank = dynamic_cast<QVFGCheckinRankCell*>(&cell);
    goCheckListController(2, rank ? rank->cIndex : 0);
}

void QVPersonalPageViewController::cellDidClickSinglePicItem(const std::shared_ptr<QVFGSinglePicItem>& item) {
    if (!item || actionText(item->dataID).empty()) return;
    if (request_) request_->cancel();
    showChrysanthemumHUD(true);
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    request_ = QVFansGroupRequestManager::getFeedDetail(
        item->dataID->utf8(), QVFGFeedItem::kTypeNormal,
        [weak](const std::shared_ptr<QVFGFeedItem>& post) {
            auto page = weak.lock();
            if (!page) return;
            page->request_.reset();
            page->removeAllHUDViews(true);
            if (!post) return;
            auto detail = QVFGFeedDetailController::create();
            detail->item = post;
            detail->enterInfo = page->enterInfo_;
            page->pushScreen(detail);
        },
        [weak](const base::Error& error) {
            auto page = weak.lock();
            if (!page) return;
            page->request_.reset();
            page->removeAllHUDViews(true);
            page->dealWithError(&error);
        });
    if (!request_) removeAllHUDViews(true);
}

// ---- Moderation

void QVPersonalPageViewController::cellDidClickDelete(QVFGCell& cell) {
    if (!isNetworkAvaliable()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    if (!cell.layout()) return;
    const auto rowItem = cell.layout()->item();
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem)) {
        auto post = comment->item.lock();
        if (actionText(comment->cid).empty() || subjectId().empty() || !post) return;
        deleteAction_ = [weak, comment, post] {
            auto page = weak.lock();
            if (!page) return;
            page->showChrysanthemumHUD(true);
            page->request_ = QVFansGroupRequestManager::deleteCommentWithId(
                comment->cid->utf8(), page->subjectId(),
                [weak, comment, post](const base::ObjectPtr&) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->request_.reset();
                    page->removeAllHUDViews(true);
                    if (post->comments) {
                        auto& list = *post->comments;
                        auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) {
                            return actionText(entry->cid) == actionText(comment->cid);
                        });
                        if (found != list.end()) list.erase(found);
                    }
                    if (post->commentCount > 0) post->commentCount -= 1;
                    markComments(*post);
                    if (auto section = page->sectionOfPost(post)) {
                        page->rebuildSection(*section, post, ui::TableViewRowAnimation::Fade);
                        page->scrollLater(0.05);
                    }
                },
                [weak](const base::Error& error) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->request_.reset();
                    page->removeAllHUDViews(true);
                    page->dealWithError(&error);
                });
        };
        showSheet("删除", {});
        return;
    }
    auto post = std::dynamic_pointer_cast<QVFGFeedItem>(rowItem);
    if (!post) return;
    auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post);
    if (post->isFake && normal)
        if (auto service = actionPublishService()) service->refreshFeedNormalBid(normal);
    // Removing the post's section, and its retry section with it.
    auto removePost = [weak, post] {
        auto page = weak.lock();
        if (!page) return;
        if (auto section = page->sectionOfPost(post)) page->removeSection(*section, ui::TableViewRowAnimation::Middle);
        for (std::size_t i = 0; i < page->feedLayoutGroups_.size(); ++i) {
            auto main = page->feedLayoutGroups_[i]->firstLayout();
            if (main && main->type() == QVFGLayout::kTypeRetry && main->item() == std::static_pointer_cast<base::Object>(post)) {
                page->removeSection(i, ui::TableViewRowAnimation::Fade);
                break;
            }
        }
        std::erase_if(page->fakeItems_, [&](const auto& fake) { return fake == post; });
        page->scrollLater(0.05);
    };
    if (post->isFake && normal && post->sendStatus != QVFGFeedItem::kSendSucceeded) {
        deleteAction_ = [normal, removePost] {
            QVAnalytics::shared().logEvent("fanswall_ugc_delete");
            // The queue stops the post's upload before it forgets the post.
            if (auto service = actionPublishService()) service->deleteByQVFGFeedNormal(normal);
            removePost();
        };
    } else {
        deleteAction_ = [weak, post, removePost] {
            auto page = weak.lock();
            if (!page) return;
            QVAnalytics::shared().logEvent("fanswall_ugc_delete");
            page->showChrysanthemumHUD(true);
            page->request_ = QVFansGroupRequestManager::deleteFeedWithBid(
                actionOptional(post->bid), post->type,
                [weak, removePost](const base::ObjectPtr&) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->request_.reset();
                    page->removeAllHUDViews(true);
                    removePost();
                },
                [weak](const base::Error& error) {
                    auto page = weak.lock();
                    if (!page) return;
                    page->request_.reset();
                    page->removeAllHUDViews(true);
                    page->dealWithError(&error);
                });
            if (!page->request_) page->removeAllHUDViews(true);
        };
    }
    showSheet("删除", {});
}

void QVPersonalPageViewController::cellDidClickReport(QVFGCell& cell) {
    hideInput();
    if (!isNetworkAvaliable()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    if (!cell.layout()) return;
    const auto rowItem = cell.layout()->item();
    QVAnalytics::shared().logEvent("fanswall_ugc_report");
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem)) {
        const std::string cid = actionText(comment->cid);
        pushReport("举报评论\n评论:" + cid, "举报评论\n评论:" + cid + "\n内容:" + actionText(comment->text),
                   {{"targetUser", actionText(comment->uid)}, {"comId", cid}});
        return;
    }
    auto post = std::dynamic_pointer_cast<QVFGFeedItem>(rowItem);
    if (!post) return;
    std::string poster;
    if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post)) poster = actionText(normal->postUid);
    if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(post)) poster = actionText(mood->postUid);
    const std::string bid = actionText(post->bid);
    pushReport("举报动态\n动态:" + bid, "举报动态\n动态:" + bid,
               {{"targetUser", poster.empty() ? subjectId() : poster}, {"bid", bid}});
}

void QVPersonalPageViewController::cellDidClickKickout(QVFGCell& cell) {
    if (!cell.layout()) return;
    const auto rowItem = cell.layout()->item();
    std::string user;
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem))
        user = actionText(comment->uid);
    else if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(rowItem))
        user = actionText(normal->postUid);
    else if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(rowItem))
        user = actionText(mood->postUid);
    if (user.empty()) return;
    if (!isNetworkAvaliable()) {
        BaseViewController::showTimedHUD(true, "网络不可用", 1.0);
        return;
    }
    std::weak_ptr<QVPersonalPageViewController> weak = weakSelf();
    kickoutAction_ = [weak, user](double seconds) {
        auto page = weak.lock();
        if (!page) return;
        page->showChrysanthemumHUD(true);
        QVAnalytics::shared().logEvent("fanswall_ugc_kickout");
        const std::string anchor = page->subjectId();
        page->request_ = QVFansGroupRequestManager::kickoutUser(
            user, anchor.empty() ? std::nullopt : std::optional<std::string_view>(anchor), seconds,
            [weak](const base::ObjectPtr&) {
                auto page = weak.lock();
                if (!page) return;
                page->request_.reset();
                page->removeAllHUDViews(true);
                page->BaseViewController::showTimedHUD(true, "已踢出", 1.0);
            },
            [weak](const base::Error& error) {
                auto page = weak.lock();
                if (!page) return;
                page->request_.reset();
                page->removeAllHUDViews(true);
                page->dealWithError(&error);
            });
        if (!page->request_) page->removeAllHUDViews(true);
    };
    showSheet(std::nullopt, {"踢出一小时", "踢出一天", "踢出一月", "踢出一年"});
}

void QVPersonalPageViewController::cellDidClickRetry(QVFGCell& cell) {
    if (!cell.layout()) return;
    auto post = rowPost(cell);
    if (!post) return;
    if (cell.layout()->type() == QVFGLayout::kTypeRetry) {
        QVAnalytics::shared().logEvent("fanswall_ugc_detail_pubfail");
        hideInput();
        openDetail(post, false);
    } else if (cell.layout()->type() == QVFGLayout::kTypeNormal) {
        detailDidRetryItem(post);
    }
}

void QVPersonalPageViewController::cellDidClickNotice(QVFGCell&) {
    noticeHasClosed_ = true;
    for (std::size_t i = 0; i < feedLayoutGroups_.size(); ++i)
        if (QVActorInfoFeedMerge::groupType(*feedLayoutGroups_[i]) == QVFGLayout::kTypeNotice) {
            removeSection(i, ui::TableViewRowAnimation::Fade);
            return;
        }
}

void QVPersonalPageViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    const std::string title = sheet.buttonTitleAtIndex(index);
    auto deleteAction = std::move(deleteAction_);
    auto kickoutAction = std::move(kickoutAction_);
    deleteAction_ = nullptr;
    kickoutAction_ = nullptr;
    if (title == "删除") {
        if (deleteAction) deleteAction();
    } else if (title == "踢出一小时" || title == "踢出一天" || title == "踢出一月" || title == "踢出一年") {
        if (!kickoutAction) return;
        if (title == "踢出一小时") kickoutAction(3600);
        if (title == "踢出一天") kickoutAction(86400);
        if (title == "踢出一月") kickoutAction(2592000);
        if (title == "踢出一年") kickoutAction(31536000);
    } else if (title == "举报") {
        moreDidClickReport();
    } else if (title == "拉黑") {
        makeBlackList();
    } else if (title == "已拉黑") {
        removeBlackList();
    }
}

// ---- Back from the post detail

void QVPersonalPageViewController::detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& item) {
    auto section = sectionOfPost(item);
    if (!section) return;
    cutComments(*item);
    markComments(*item);
    rebuildSection(*section, item, ui::TableViewRowAnimation::None);
}

void QVPersonalPageViewController::detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& item) {
    if (!item) return;
    std::optional<std::size_t> postSection = sectionOfPost(item);
    std::optional<std::size_t> retrySection;
    for (std::size_t i = 0; i < feedLayoutGroups_.size(); ++i) {
        auto main = feedLayoutGroups_[i]->firstLayout();
        if (main && main->type() == QVFGLayout::kTypeRetry && main->item() == std::static_pointer_cast<base::Object>(item)) {
            retrySection = i;
            break;
        }
    }
    // Retry sections lie before the posts: remove the later index first.
    if (postSection) feedLayoutGroups_.erase(feedLayoutGroups_.begin() + static_cast<std::ptrdiff_t>(*postSection));
    if (retrySection) feedLayoutGroups_.erase(feedLayoutGroups_.begin() + static_cast<std::ptrdiff_t>(*retrySection));
    std::erase_if(fakeItems_, [&](const auto& fake) { return fake == item; });
    if (postSection || retrySection) {
        reloadData();
        doRefreshFeedWithLoadMore(false);
    }
}

void QVPersonalPageViewController::detailDidRetryItem(const std::shared_ptr<QVFGFeedItem>& item) {
    if (!item) return;
    if (item->type == QVFGFeedItem::kTypeNormal)
        if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item))
            if (auto service = actionPublishService())
                if (auto fresh = service->sendFailQVFGFeedNormal(normal)) {
                    item->bid = fresh->bid;
                    item->sendStatus = fresh->sendStatus;
                }
    std::optional<std::size_t> retrySection;
    for (std::size_t i = 0; i < feedLayoutGroups_.size(); ++i) {
        auto main = feedLayoutGroups_[i]->firstLayout();
        if (main && main->type() == QVFGLayout::kTypeRetry && main->item() == std::static_pointer_cast<base::Object>(item)) {
            retrySection = i;
            break;
        }
    }
    if (!retrySection) return;
    if (auto section = sectionOfPost(item)) {
        if (auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, enterInfo_))
            feedLayoutGroups_[*section] = group;
    }
    feedLayoutGroups_.erase(feedLayoutGroups_.begin() + static_cast<std::ptrdiff_t>(*retrySection));
    reloadData();
}
