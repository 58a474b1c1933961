// The anchor feed panel's actions: likes, comments and sponsorships; deletion,
// reports and kick-outs; check-in, posting and follow; opening posts,
// pictures and links; the detail screen's and the picker's answers.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/BaseUI/BaseViewController.h"
#include "app/BaseUI/QVTableView.h"
#include "app/Emoticons/QVRichTextLabel.h"
#include "app/Emoticons/QVRichTextLayout.h"
#include "app/FansGroup/Cells/QVFGFeedNormalCell.h"
#include "app/FansGroup/Cells/QVFGToolbarCell.h"
#include "app/FansGroup/Checkin/QVFGCheckinRankCell.h"
#include "app/FansGroup/Checkin/QVFGFdCheckinRankItem.h"
#include "app/FansGroup/Feed/QVFGCommentItem.h"
#include "app/FansGroup/Feed/QVFGFeedItem.h"
#include "app/FansGroup/Feed/QVFGFeedMoodItem.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGLayout.h"
#include "app/FansGroup/Feed/QVFGLayoutGroup.h"
#include "app/FansGroup/Feed/QVFGLikeItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Feed/QVFGRewardItem.h"
#include "app/FansGroup/Feed/QVFGSinglePicItem.h"
#include "app/FansGroup/PhotoPicker/QVALAsset.h"
#include "app/FansGroup/Publish/QVPublishService.h"
#include "app/FansGroup/Publish/QVReleaseContainerView.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/FansGroup/Views/QVFGFeedActionView.h"
#include "app/FansGroup/Views/QVFGPhotoAlbumView.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/LiveHouse/Views/QVActorInfoFeedMerge.h"
#include "app/LiveHouse/Views/QVActorInfoFeedView.h"
#include "app/LiveHouse/Views/QVActorInfoHeaderTabView.h"
#include "app/LiveHouse/Views/QVActorInfoSuspendView.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/ViewDealWithError.h"
#include "app/Recharge/InAppPurchasesViewController.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "app/Room/Models/RoomUserObject.h"
#include "app/Room/Views/QVMessageInputView.h"
#include "app/Room/Views/QVMessageTextView.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/TableViewQVAdd.h"
#include "app/Tools/Category/ViewQVAdd.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/Views/QVScreenView.h"
#include "platform/base/Date.h"
#include "platform/base/Number.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/String.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextAttributes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<QVPublishService> panelPublishService() {
    return QVAppPersistence::getInstance().serviceAs<QVPublishService>(QVAppPersistence::ServiceKind::Publish);
}

std::string text(const std::shared_ptr<base::String>& value) { return value ? value->utf8() : std::string(); }

std::int64_t nowMs() { return static_cast<std::int64_t>(std::llround(base::Date::now()->timeIntervalSince1970() * 1000)); }

// A reply value as text: a text as it is, a number in decimal.
std::optional<std::string> replyText(const base::Dictionary& reply, std::string_view key) {
    auto value = reply.objectForKey(key);
    if (auto textValue = std::dynamic_pointer_cast<base::String>(value)) return textValue->utf8();
    if (auto number = std::dynamic_pointer_cast<base::Number>(value)) return number->stringValue();
    return std::nullopt;
}

std::int64_t replyInteger(const base::Dictionary& reply, std::string_view key) {
    auto value = reply.objectForKey(key);
    if (auto number = std::dynamic_pointer_cast<base::Number>(value)) return number->longLongValue();
    if (auto textValue = std::dynamic_pointer_cast<base::String>(value)) {
        std::int64_t parsed = 0;
        auto view = textValue->view();
        if (std::from_chars(view.data(), view.data() + view.size(), parsed).ec == std::errc()) return parsed;
    }
    return 0;
}

std::optional<std::string> postUidOf(const base::ObjectPtr& item) {
    if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item)) return text(normal->postUid);
    if (auto mood = std::dynamic_pointer_cast<QVFGFeedMoodItem>(item)) return text(mood->postUid);
    return std::nullopt;
}

std::string trimmed(const std::string& value) {
    const char* blanks = " \t\r\n\v\f";
    const auto first = value.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

// Characters as the composer counts them (UTF-16 units).
std::size_t characterCount(const std::string& value) { return base::String::make(value)->length(); }

} // namespace

// ---- Messages and navigation

void QVActorInfoFeedView::screenToast(const std::string& message, double seconds) {
    if (auto base = baseVC()) base->showTimedHUD(true, message, seconds);
    else ::showTimedHUD(self(), true, message, seconds);
}

void QVActorInfoFeedView::viewToast(const std::string& message) { ::showTimedHUD(self(), true, message); }

void QVActorInfoFeedView::spinner() { ::showChrysanthemumHUD(self(), true); }

void QVActorInfoFeedView::removeSpinner() { ::removeAllHUDViews(*this, true); }

void QVActorInfoFeedView::dealWithError(const base::Error& error) { ::dealWithError(self(), &error); }

void QVActorInfoFeedView::pushController(const std::shared_ptr<ui::ViewController>& controller) {
    auto owner = viewController(*this);
    auto navigation = owner ? owner->navigationController() : nullptr;
    if (navigation) navigation->pushViewController(controller, true);
}

void QVActorInfoFeedView::presentInNavigation(const std::shared_ptr<ui::ViewController>& controller) {
    auto owner = viewController(*this);
    auto navigation = owner ? owner->navigationController() : nullptr;
    if (navigation) navigation->presentViewController(ui::NavigationController::create(controller), true);
}

// ---- Sections

bool QVActorInfoFeedView::sectionShowsPost(std::size_t section, const QVFGFeedItem& post) const {
    if (section >= feedLayoutGroups_.size()) return false;
    auto first = feedLayoutGroups_[section]->firstLayout();
    return first && first->item().get() == &post &&
           (first->type() == QVFGLayout::kTypeNormal || first->type() == QVFGLayout::kTypeMood);
}

std::optional<std::size_t> QVActorInfoFeedView::sectionOfPost(const QVFGFeedItem& post) const {
    for (std::size_t i = 0; i < feedLayoutGroups_.size(); ++i)
        if (sectionShowsPost(i, post)) return i;
    return std::nullopt;
}

void QVActorInfoFeedView::rebuildSection(std::size_t section, const std::shared_ptr<QVFGFeedItem>& post,
                                         ui::TableViewRowAnimation animation) {
    auto group = QVFGLayoutGroup::initWithItem(post, QVFGLayout::kStyleList, enterInfo_);
    if (!group || section >= feedLayoutGroups_.size()) return;
    feedLayoutGroups_[section] = group;
    if (!isPictureMode_) tableView_->reloadSections({static_cast<int>(section)}, animation);
}

void QVActorInfoFeedView::removeSection(std::size_t section, ui::TableViewRowAnimation animation) {
    if (section >= feedLayoutGroups_.size()) return;
    feedLayoutGroups_.erase(feedLayoutGroups_.begin() + static_cast<std::ptrdiff_t>(section));
    if (!isPictureMode_) tableView_->deleteSections({static_cast<int>(section)}, animation);
}

void QVActorInfoFeedView::layoutHeadersLater(double seconds) {
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    base::DispatchQueue::main().after(base::fromSeconds(seconds), [weak] {
        if (auto panel = weak.lock()) panel->scrollViewDidScroll(*panel->tableView_);
    });
}

// A local post still in the publish queue: refreshed first; unless it is
// sent, the action waits.
bool QVActorInfoFeedView::pendingPostBlocks(const std::shared_ptr<QVFGFeedItem>& post) {
    if (!post || !post->isFake) return false;
    if (post->type == QVFGFeedItem::kTypeNormal)
        if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post))
            if (auto service = panelPublishService()) service->refreshFeedNormalBid(normal);
    if (post->sendStatus == QVFGFeedItem::kSendSucceeded) return false;
    screenToast("正在发送中,请稍后重试", 1);
    return true;
}

// ---- Likes

void QVActorInfoFeedView::cellDidClickLike(QVFGCell& cell) {
    hideInput();
    auto post = cell.layout() ? std::dynamic_pointer_cast<QVFGFeedItem>(cell.layout()->item()) : nullptr;
    if (!isLogin() || !post || post->isLiked || !enterInfo_ || !enterInfo_->anchorId) return;
    if (!isNetworkAvaliable()) {
        screenToast("网络不可用", 1);
        return;
    }
    if (pendingPostBlocks(post) || !post->bid) return;
    QVAnalytics::shared().logEvent("fanswall_ugc_like");
    QVAnalytics::shared().logEvent("dynamic_like_click");
    std::weak_ptr<QVFGFeedActionView> bar;
    if (auto toolbar = dynamic_cast<QVFGToolbarCell*>(&cell); toolbar && toolbar->actionView()) {
        toolbar->actionView()->setLikeCount(toolbar->actionView()->likeCount() + 1);
        toolbar->actionView()->setIsLike(true);
        toolbar->actionView()->playLikeAnim();
        bar = toolbar->actionView();
    }
    auto user = QVApp::sharedApp().currentUser();
    auto like = std::make_shared<QVFGLikeItem>();
    like->lid = base::String::make("-1");
    like->uid = base::String::make(currentUserId());
    like->userLevel = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
    like->role = enterInfo_->role;
    like->userName = user ? user->userName() : nullptr;
    like->avatarURL = user ? user->headUrl() : nullptr;
    like->timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, nowMs()));
    post->isLiked = true;
    post->likeCount += 1;
    if (!post->likes) post->likes.emplace();
    post->likes->insert(post->likes->begin(), like);
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    std::weak_ptr<QVFGFeedItem> weakPost = post;
    QVFansGroupRequestManager::doLikeWithAnchorId(
        *enterInfo_->anchorId, text(post->bid), post->type, [](const base::ObjectPtr&) {},
        [weak, weakPost, like, bar](const base::Error& error) {
            auto panel = weak.lock();
            auto refused = weakPost.lock();
            if (!panel || !refused) return;
            // The server refused: take the like back and say why.
            refused->isLiked = false;
            if (refused->likeCount > 0) refused->likeCount -= 1;
            if (refused->likes) std::erase(*refused->likes, like);
            if (auto actionBar = bar.lock()) {
                actionBar->setIsLike(false);
                actionBar->setLikeCount(refused->likeCount);
            }
            panel->dealWithError(error);
        });
}

// ---- Comments

void QVActorInfoFeedView::cellDidClickComment(QVFGCell& cell) {
    if (inputText_->isBecomeFirstResponder()) {
        hideInput();
        return;
    }
    if (!isLogin() || !cell.layout()) return;
    auto rowItem = cell.layout()->item();
    auto target = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem);
    auto post = target ? target->item.lock() : std::dynamic_pointer_cast<QVFGFeedItem>(rowItem);
    if (!post || pendingPostBlocks(post)) return;
    if (target && cell.layout()->type() == QVFGLayout::kTypeComment && text(target->uid) == currentUserId()) {
        hideInput();
        QVAnalytics::shared().logEvent("fanswall_ugc_alldiscuss");
        openDetail(post, true, true);
        return;
    }
    auto path = tableView_->indexPathForCell(cell);
    const gfx::Rect cellFrame = cell.superview() ? cell.superview()->convertRectToView(cell.frame(), tableView_.get())
                                                 : cell.frame();
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    inputText_->changeKeyboardSizeBlock = [weak, cellFrame](double, double covered) {
        auto panel = weak.lock();
        if (!panel || covered == 0) return;
        const double x = panel->tableView_->contentOffset().x;
        const double y = covered + cellFrame.maxY() - height(*panel) - 5;
        ui::View::animate(0.2, 0, ui::AnimationOptions::CurveEaseOut | ui::AnimationOptions::BeginFromCurrentState |
                                      ui::AnimationOptions::AllowUserInteraction,
                          [panel, x, y] { panel->tableView_->setContentOffset({x, y}); });
    };
    std::weak_ptr<QVFGFeedItem> weakPost = post;
    std::weak_ptr<base::Object> weakTarget = target;
    std::optional<std::size_t> section;
    if (path && path->section >= 0) section = static_cast<std::size_t>(path->section);
    inputText_->sendActionBlock = [weak, weakPost, weakTarget, section](const std::string& content) {
        if (auto panel = weak.lock()) panel->sendComment(content, weakPost, weakTarget, section);
    };
    inputText_->setPlaceHolder(target && cell.layout()->type() == QVFGLayout::kTypeComment
                                   ? "回复" + text(target->name)
                                   : std::string("可输入150个汉字"));
    if (rowItem != lastCommentItem_) inputText_->clearText();
    lastCommentItem_ = rowItem;
    if (auto parent = inputText_->superview()) parent->bringSubviewToFront(inputText_);
    inputText_->makeFirstResponder();
}

void QVActorInfoFeedView::sendComment(const std::string& content, std::weak_ptr<QVFGFeedItem> weakPost,
                                      std::weak_ptr<base::Object> weakTarget, std::optional<std::size_t> section) {
    const std::string body = trimmed(content);
    const std::size_t count = characterCount(body);
    if (body.empty()) {
        screenToast("内容不能为空", 0.5);
        return;
    }
    if (count > kCommentLimit) {
        screenToast("超出了" + std::to_string(count - kCommentLimit) + "个字", 0.8);
        return;
    }
    if (!isNetworkAvaliable()) {
        screenToast("网络不可用", 1);
        return;
    }
    auto post = weakPost.lock();
    if (!post || !post->bid || !enterInfo_ || !enterInfo_->anchorId) return;
    auto target = std::dynamic_pointer_cast<QVFGCommentItem>(weakTarget.lock());
    spinner();
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    std::optional<std::string> toUser;
    if (target && target->uid && !target->uid->utf8().empty()) toUser = target->uid->utf8();
    const bool reply = static_cast<bool>(target);
    request_ = QVFansGroupRequestManager::doCommentWithAnchorId(
        *enterInfo_->anchorId, text(post->bid), post->type, body, toUser,
        [weak, weakPost, weakTarget, section, body, reply](const base::ObjectPtr& answer) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            QVAnalytics::shared().logEvent("fanswall_ugc_discuss");
            QVAnalytics::shared().logEvent(reply ? "fanswall_resp_ohter" : "fanswall_resp_icon");
            panel->removeSpinner();
            auto dictionary = std::dynamic_pointer_cast<base::Dictionary>(answer);
            auto id = dictionary ? replyText(*dictionary, "id") : std::nullopt;
            auto post = weakPost.lock();
            if (!id || id->empty() || !post) return;
            auto target = std::dynamic_pointer_cast<QVFGCommentItem>(weakTarget.lock());
            auto user = QVApp::sharedApp().currentUser();
            auto comment = std::make_shared<QVFGCommentItem>();
            comment->cid = base::String::make(*id);
            comment->uid = base::String::make(panel->currentUserId());
            comment->level = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
            comment->role = panel->enterInfo_ ? panel->enterInfo_->role : 0;
            comment->gender = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->gender())) : 0;
            comment->name = user ? user->userName() : nullptr;
            comment->avatarURL = user ? user->headUrl() : nullptr;
            comment->text = base::String::make(body);
            if (target) {
                comment->toUid = target->uid;
                comment->toName = target->name;
            }
            comment->timestamp = replyInteger(*dictionary, "tt");
            comment->isFirst = true;
            if (!post->comments) post->comments.emplace();
            comment->isLast = post->comments->empty();
            if (!post->comments->empty()) post->comments->front()->isFirst = false;
            comment->item = post;
            post->comments->insert(post->comments->begin(), comment);
            post->commentCount += 1;
            while (post->comments->size() > 3) post->comments->pop_back();
            if (section && panel->sectionShowsPost(*section, *post)) {
                panel->rebuildSection(*section, post, ui::TableViewRowAnimation::Fade);
                panel->inputText_->clearText();
                panel->hideInput();
                panel->layoutHeadersLater(0.2);
            }
        },
        [weak](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            auto kept = panel->inputText_->sendActionBlock;
            panel->hideInput();
            if (codeForError(error) == "FANS_INNEED") {
                panel->inputText_->sendActionBlock = kept;
                ui::AlertView::create(kFollowFirstTitle, "", std::static_pointer_cast<ui::AlertViewDelegate>(panel), "取消",
                                      {"关注"})
                    ->show();
            } else {
                panel->dealWithError(error);
            }
        });
    if (!request_) removeSpinner();
}

// ---- Sponsorships

void QVActorInfoFeedView::cellDidClickRewards(QVFGCell& cell, std::size_t count, bool isBreak) {
    auto post = cell.layout() ? std::dynamic_pointer_cast<QVFGFeedItem>(cell.layout()->item()) : nullptr;
    if (!isLogin() || request_ || !post || !post->fid || post->fid->utf8().empty() || count == 0) return;
    hideInput();
    spinner();
    if (!isNetworkAvaliable()) {
        viewToast("网络不可用,请稍后重试");
        return;
    }
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    std::weak_ptr<QVFGFeedItem> weakPost = post;
    std::weak_ptr<QVFGCell> weakCell = std::static_pointer_cast<QVFGCell>(cell.shared_from_this());
    auto path = tableView_->indexPathForCell(cell);
    std::optional<std::size_t> section;
    if (path && path->section >= 0) section = static_cast<std::size_t>(path->section);
    request_ = QVFansGroupRequestManager::doRewardToFeed(
        post->fid->utf8(), static_cast<std::int64_t>(count),
        [weak, weakPost, weakCell, section, count, isBreak](const std::optional<std::string>& message) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            QVAnalytics::shared().logEvent("dynamic_sponsor_fromfanswall");
            QVAnalytics::shared().logEvent("dynamic_spon_success");
            panel->removeSpinner();
            auto post = weakPost.lock();
            if (!post) return;
            post->rewardCount += count;
            auto cell = weakCell.lock();
            if (auto toolbar = std::dynamic_pointer_cast<QVFGToolbarCell>(cell); toolbar && toolbar->actionView()) {
                toolbar->actionView()->setRewardCount(post->rewardCount);
                toolbar->actionView()->playRewardAnim();
            }
            if (auto user = QVApp::sharedApp().currentUser())
                user->setCoins(std::max<std::int64_t>(0, user->coins() - kCoinsPerLollipop * static_cast<std::int64_t>(count)));
            auto rank = post->rewardRank().value_or(std::vector<std::shared_ptr<QVFGRewardItem>>{});
            const bool hadEntries = !rank.empty();
            const std::string me = panel->currentUserId();
            bool found = false;
            for (const auto& entry : rank)
                if (text(entry->uid) == me) {
                    entry->count += static_cast<std::int32_t>(count);
                    found = true;
                }
            if (!found) {
                auto user = QVApp::sharedApp().currentUser();
                auto entry = std::make_shared<QVFGRewardItem>();
                entry->uid = base::String::make(me);
                entry->rid = base::String::make("-1");
                entry->count = static_cast<std::int32_t>(count);
                entry->userLevel = user ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, user->nobleLevel())) : 0;
                entry->role = panel->enterInfo_ ? panel->enterInfo_->role : 0;
                entry->userName = user ? user->userName() : nullptr;
                entry->avatarURL = user ? user->headUrl() : nullptr;
                entry->timestamp = static_cast<std::uint64_t>(std::max<std::int64_t>(0, nowMs()));
                rank.push_back(entry);
            }
            post->setRewardRank(rank);
            if (cell && section) {
                if (!panel->sectionShowsPost(*section, *post)) return;
                panel->rebuildSection(*section, post,
                                      hadEntries ? ui::TableViewRowAnimation::None : ui::TableViewRowAnimation::Fade);
            }
            std::string shown;
            if (isBreak) shown = "余额不足，只能赠送" + std::to_string(count) + "棒棒糖啦！";
            else if (message && !message->empty()) shown = *message;
            else shown = "您本次赠送" + std::to_string(count) + "个棒棒糖";
            panel->showTimedHUD(true, shown, 100, true);
        },
        [weak](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            if (codeForError(error) == "COIN_INNEED") {
                ui::AlertView::create(kRechargeTitle, "", std::static_pointer_cast<ui::AlertViewDelegate>(panel), "取消",
                                      {"去充值"})
                    ->show();
            } else {
                panel->dealWithError(error);
            }
        });
    if (!request_) removeSpinner();
}

// ---- Alerts

void QVActorInfoFeedView::followFromPrompt(bool resendComment) {
    if (!enterInfo_ || !enterInfo_->anchorId || enterInfo_->anchorId->empty()) return;
    spinner();
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    LiveHouseRequestManager::sendAttention(
        *enterInfo_->anchorId,
        [weak, resendComment] {
            auto panel = weak.lock();
            if (!panel) return;
            panel->removeSpinner();
            if (resendComment) {
                if (auto send = panel->inputText_->sendActionBlock) send(panel->inputText_->textView()->text());
                return;
            }
            panel->viewToast("已关注");
            if (panel->enterInfo_) panel->enterInfo_->role |= QVFGEnterInfo::kRoleFan;
        },
        [weak](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->removeSpinner();
            panel->dealWithError(error);
        });
}

void QVActorInfoFeedView::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    const std::string button = alert.buttonTitleAtIndex(index);
    const std::string& title = alert.title();
    if (title == kFollowFirstTitle) {
        if (button == "关注") {
            followFromPrompt(true);
        } else {
            removeSpinner();
            std::weak_ptr<QVActorInfoFeedView> weak = self();
            base::DispatchQueue::main().after(base::fromSeconds(0.1), [weak] {
                if (auto panel = weak.lock()) panel->hideInput();
            });
        }
    } else if (title == kCheckinFollowFirstTitle || title == kPostFollowFirstTitle) {
        if (button == "关注") followFromPrompt(false);
    } else if (title == kRechargeTitle && button == "去充值") {
        pushController(std::make_shared<InAppPurchasesViewController>());
    } else if (alert.tag() == 2015 && index == 0) {
        // The unfollow confirmation.
        auto anchor = liveHouseObject_ && liveHouseObject_->anchorObject ? liveHouseObject_->anchorObject->anchorID : nullptr;
        if (!anchor) return;
        std::weak_ptr<QVActorInfoFeedView> weak = self();
        LiveHouseRequestManager::sendCancelAttention(
            anchor->utf8(),
            [weak] {
                if (auto panel = weak.lock()) panel->showTimedHUD(true, "已取消关注", 0);
            },
            [weak](const base::Error& error) {
                if (auto panel = weak.lock()) panel->dealWithError(error);
            });
    }
}

// ---- Deletion, reports and kick-outs

void QVActorInfoFeedView::cellDidClickDelete(QVFGCell& cell) {
    auto path = tableView_->indexPathForCell(cell);
    std::optional<std::size_t> section;
    if (path && path->section >= 0) section = static_cast<std::size_t>(path->section);
    if (!isNetworkAvaliable()) {
        screenToast("网络不可用", 1);
        return;
    }
    auto rowItem = cell.layout() ? cell.layout()->item() : nullptr;
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem)) {
        auto post = comment->item.lock();
        if (!comment->cid || !enterInfo_ || !enterInfo_->anchorId) return;
        deleteAction_ = [weak, comment, post, section] {
            if (auto panel = weak.lock()) panel->deleteComment(comment, post, section);
        };
    } else if (auto post = std::dynamic_pointer_cast<QVFGFeedItem>(rowItem)) {
        auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post);
        if (post->isFake && post->type == QVFGFeedItem::kTypeNormal && normal)
            if (auto service = panelPublishService()) service->refreshFeedNormalBid(normal);
        const bool local = post->isFake && post->type == QVFGFeedItem::kTypeNormal &&
                           post->sendStatus != QVFGFeedItem::kSendSucceeded;
        deleteAction_ = [weak, post, section, local] {
            if (auto panel = weak.lock()) panel->deletePost(post, section, local);
        };
    } else {
        return;
    }
    ui::ActionSheet::create("", std::static_pointer_cast<ui::ActionSheetDelegate>(self()), "取消", "删除")
        ->showInView(self());
}

void QVActorInfoFeedView::deleteComment(const std::shared_ptr<QVFGCommentItem>& comment,
                                        const std::shared_ptr<QVFGFeedItem>& post, std::optional<std::size_t> section) {
    if (!enterInfo_ || !enterInfo_->anchorId) return;
    spinner();
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    request_ = QVFansGroupRequestManager::deleteCommentWithId(
        text(comment->cid), *enterInfo_->anchorId,
        [weak, comment, post, section](const base::ObjectPtr&) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            if (!post || !post->comments) return;
            auto& comments = *post->comments;
            auto found = std::find_if(comments.begin(), comments.end(),
                                      [&](const auto& c) { return text(c->cid) == text(comment->cid); });
            if (found == comments.end()) return;
            comments.erase(found);
            if (post->commentCount > 0) post->commentCount -= 1;
            for (std::size_t i = 0; i < comments.size(); ++i) {
                comments[i]->isFirst = i == 0;
                comments[i]->isLast = i + 1 == comments.size();
            }
            if (section && panel->sectionShowsPost(*section, *post)) {
                panel->rebuildSection(*section, post, ui::TableViewRowAnimation::Fade);
                panel->layoutHeadersLater(0.05);
            }
        },
        [weak](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            panel->dealWithError(error);
        });
    if (!request_) removeSpinner();
}

void QVActorInfoFeedView::deletePost(const std::shared_ptr<QVFGFeedItem>& post, std::optional<std::size_t> section,
                                     bool local) {
    QVAnalytics::shared().logEvent("fanswall_ugc_delete");
    auto removeRows = [this, post, section] {
        if (section && sectionShowsPost(*section, *post)) {
            removeSection(*section, ui::TableViewRowAnimation::Middle);
            layoutHeadersLater(0.05);
        }
    };
    if (local) {
        if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post)) {
            if (auto service = panelPublishService()) service->deleteByQVFGFeedNormal(normal);
            std::erase(fakeItems_, normal);
        }
        removeRows();
        // Its retry row goes too.
        for (std::size_t i = 0; i < feedLayoutGroups_.size(); ++i) {
            auto first = feedLayoutGroups_[i]->firstLayout();
            if (first && first->type() == QVFGLayout::kTypeRetry && first->item() == post) {
                removeSection(i, ui::TableViewRowAnimation::Middle);
                break;
            }
        }
        return;
    }
    spinner();
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    request_ = QVFansGroupRequestManager::deleteFeedWithBid(
        text(post->bid), post->type,
        [weak, post, section](const base::ObjectPtr&) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            if (section && panel->sectionShowsPost(*section, *post)) {
                panel->removeSection(*section, ui::TableViewRowAnimation::Middle);
                panel->layoutHeadersLater(0.05);
            }
        },
        [weak](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            panel->dealWithError(error);
        });
    if (!request_) removeSpinner();
}

void QVActorInfoFeedView::cellDidClickReport(QVFGCell& cell) {
    if (!isNetworkAvaliable()) {
        screenToast("网络不可用", 1);
        return;
    }
    auto rowItem = cell.layout() ? cell.layout()->item() : nullptr;
    auto remark = base::MutableDictionary::make();
    std::string shown;
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem)) {
        remark->setObjectForKey(base::String::make(text(comment->cid)), "cid");
        shown = "举报评论\n评论:" + text(comment->cid);
    } else if (auto post = std::dynamic_pointer_cast<QVFGFeedItem>(rowItem)) {
        remark->setObjectForKey(base::String::make(text(post->bid)), "bid");
        shown = "举报动态\n动态:" + text(post->bid);
    } else {
        return;
    }
    if (enterInfo_ && enterInfo_->anchorId) remark->setObjectForKey(base::String::make(*enterInfo_->anchorId), "aid");
    QVAnalytics::shared().logEvent("fanswall_ugc_report");
    auto screen = QVFeedbackViewController::create();
    screen->setType(1);
    screen->setShowText(shown);
    screen->setPostText(shown);
    screen->setRemark(remark);
    pushController(screen);
}

void QVActorInfoFeedView::cellDidClickKickout(QVFGCell& cell) {
    auto rowItem = cell.layout() ? cell.layout()->item() : nullptr;
    std::optional<std::string> user;
    if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem)) user = text(comment->uid);
    else user = postUidOf(rowItem);
    if (!user || user->empty()) return;
    if (!isNetworkAvaliable()) {
        screenToast("网络不可用", 1);
        return;
    }
    ui::ActionSheet::create("", std::static_pointer_cast<ui::ActionSheetDelegate>(self()), "取消", std::nullopt,
                            {"踢出一小时", "踢出一天", "踢出一月", "踢出一年"})
        ->showInView(self());
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    const std::string target = *user;
    kickoutAction_ = [weak, target](double seconds) {
        if (auto panel = weak.lock()) panel->kickout(target, seconds);
    };
}

void QVActorInfoFeedView::kickout(const std::string& userId, double seconds) {
    if (!enterInfo_ || !enterInfo_->anchorId) return;
    spinner();
    QVAnalytics::shared().logEvent("fanswall_ugc_kickout");
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    request_ = QVFansGroupRequestManager::kickoutUser(
        userId, *enterInfo_->anchorId, seconds,
        [weak](const base::ObjectPtr&) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            panel->screenToast("已踢出", 1);
        },
        [weak](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            panel->dealWithError(error);
        });
    if (!request_) removeSpinner();
}

void QVActorInfoFeedView::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    const std::string button = sheet.buttonTitleAtIndex(index);
    auto remove = std::move(deleteAction_);
    auto kick = std::move(kickoutAction_);
    deleteAction_ = nullptr;
    kickoutAction_ = nullptr;
    if (button == "删除" && remove) remove();
    else if (button == "踢出一小时" && kick) kick(3600);
    else if (button == "踢出一天" && kick) kick(86400);
    else if (button == "踢出一月" && kick) kick(2592000);
    else if (button == "踢出一年" && kick) kick(31536000);
}

// ---- Check-in

void QVActorInfoFeedView::doCheckIn() {
    spinner();
    hideInput();
    if (!isNetworkAvaliable()) {
        removeSpinner();
        viewToast("网络不可用");
        return;
    }
    if (!isLogin() || !enterInfo_ || !enterInfo_->anchorId) {
        removeSpinner();
        return;
    }
    if (isNotFans()) {
        removeSpinner();
        ui::AlertView::create(kCheckinFollowFirstTitle, "", std::static_pointer_cast<ui::AlertViewDelegate>(self()), "取消",
                              {"关注"})
            ->show();
        return;
    }
    QVAnalytics::shared().logEvent("fanswall_sign_finish");
    setIsPictureMode(false);
    const std::string anchorId = *enterInfo_->anchorId;
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    QVFansGroupRequestManager::checkinWithPodcastID_V2(
        anchorId,
        [weak, anchorId](const base::ObjectPtr&) {
            if (!weak.lock()) return;
            QVFansGroupRequestManager::checkinDataWithPodcastID_V1(
                anchorId, 7,
                [weak](const base::ObjectPtr& reply) {
                    auto panel = weak.lock();
                    if (!panel) return;
                    base::NotificationCenter::defaultCenter().post({"DynamicCheckInSuccessNotification", nullptr, nullptr});
                    panel->removeSpinner();
                    auto item = QVFGFeedItem::itemWithDic(reply);
                    if (!item) return;
                    item->setEnterInfo(panel->enterInfo_);
                    auto group = QVFGLayoutGroup::initWithItem(item, QVFGLayout::kStyleList, panel->enterInfo_);
                    if (!group || group->layouts().empty()) return;
                    if (auto rank = std::dynamic_pointer_cast<QVFGFdCheckinRankItem>(item); rank && rank->dRank != 0)
                        panel->enterInfo_->checkRank = rank->dRank;
                    else if (panel->enterInfo_->checkRank == 0)
                        panel->enterInfo_->checkRank = 1;
                    // The success notice: white rich text in a custom HUD for 1 s.
                    typeset::TextAttributes attributes;
                    attributes.setFont(typeset::Font::systemFont(12));
                    attributes.setForegroundColor(gfx::Color::whiteColor());
                    auto layout = QVRichTextLayout::layoutWithText(
                        typeset::AttributedString::make("已签到，去看动态吧", attributes), {300, 100});
                    auto label = QVRichTextLabel::create();
                    label->setLayout(layout);
                    if (layout) label->setFrame({0, 0, layout->size().width + 2, layout->size().height + 2});
                    panel->removeSpinner();
                    auto hud = ui::ProgressHUD::create(panel);
                    hud->setMode(ui::ProgressHUDMode::CustomView);
                    hud->setCustomView(label);
                    hud->setMargin(10);
                    hud->setYOffset(0);
                    hud->setRemoveFromSuperViewOnHide(true);
                    panel->addSubview(hud);
                    hud->show(true);
                    hud->hide(true, 1);
                    panel->suspendView_->setIsRegister(true);
                    std::size_t at = 0;
                    for (std::size_t i = 0; i < panel->feedLayoutGroups_.size(); ++i) {
                        const auto type = QVActorInfoFeedMerge::groupType(*panel->feedLayoutGroups_[i]);
                        if (type == QVFGLayout::kTypeNotice || type == QVFGLayout::kTypeRetry) at = i + 1;
                    }
                    panel->feedLayoutGroups_.insert(panel->feedLayoutGroups_.begin() + static_cast<std::ptrdiff_t>(at), group);
                    panel->reloadData();
                    scrollToRow(*panel->tableView_, 0, static_cast<int>(at), ui::TableViewScrollPosition::Bottom, false);
                },
                [weak](const base::Error& error) {
                    auto panel = weak.lock();
                    if (!panel) return;
                    panel->removeSpinner();
                    panel->dealWithError(error);
                });
        },
        [weak](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->removeSpinner();
            if (titleForError(error) == "已签到") {
                if (panel->enterInfo_ && panel->enterInfo_->checkRank == 0) panel->enterInfo_->checkRank = 1;
                return;
            }
            panel->dealWithError(error);
        });
}

void QVActorInfoFeedView::goCheckListController(std::int64_t type, std::optional<std::int64_t> index) {
    auto navigator = QVApp::sharedApp().navigator();
    auto navigation = navigator ? navigator->currentContentNav() : nullptr;
    if (!navigation) {
        auto owner = viewController(*this);
        navigation = owner ? owner->navigationController() : nullptr;
    }
    if (!navigation || !enterInfo_) return;
    auto calendar = std::make_shared<QVCheckInCalendarViewController>();
    calendar->podcastID = enterInfo_->anchorId.value_or("");
    calendar->podcastName = enterInfo_->nickName.value_or("");
    calendar->type = type;
    if (index) calendar->index = *index;
    calendar->isFans = !isNotFans();
    calendar->enterInfo = enterInfo_;
    calendar->delegate = std::static_pointer_cast<QVCheckInCalendarDelegate>(self());
    navigation->pushViewController(calendar, true);
}

// ---- Posting

void QVActorInfoFeedView::doPost() {
    if (!enterInfo_) return;
    const std::string me = currentUserId();
    const bool isAnchor = enterInfo_->anchorId && *enterInfo_->anchorId == me;
    auto user = liveHouseObject_ ? liveHouseObject_->userObject : nullptr;
    if (!(user && user->isAttention) && !isAnchor) {
        ui::AlertView::create(kPostFollowFirstTitle, "", std::static_pointer_cast<ui::AlertViewDelegate>(self()), "取消",
                              {"关注"})
            ->show();
        return;
    }
    const bool showRoom = liveHouseObject_ && liveHouseObject_->roomInfoObject && liveHouseObject_->roomInfoObject->type == 0;
    if (showRoom && !((user && (user->goldLevel >= 3 || user->activeLevel >= 4)) || isAnchor)) {
        viewToast("只有活跃等级>3级或金主等级>2级的粉丝才能发动态哦！");
        return;
    }
    const double H = DeviceQVAdd::screenSize().height;
    const double h = H * 180 / 480;
    releaseContainerView_ = std::make_shared<QVReleaseContainerView>(gfx::Rect{0, H - h, width(*this), h}, H);
    releaseContainerView_->setBackgroundColor(gfx::Color::clearColor());
    releaseContainerView_->setOpaque(false);
    if (!(enterInfo_->allow & 0x02)) {
        viewToast("无法获取用户发布权限信息,请稍后再试");
        return;
    }
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    releaseContainerView_->setPostAction([weak](std::uint64_t type) {
        auto panel = weak.lock();
        if (!panel) return;
        panel->goPost(type);
        if (panel->bgScreenView_) panel->bgScreenView_->removeFromSuperview();
    });
    releaseContainerView_->setTypes((enterInfo_->allow & 0x04) ? (kPostAlbum | kPostShoot | kPostMood) : (kPostAlbum | kPostShoot));
    releaseContainerView_->cancelBtn()->addHandler(ui::ControlEvent::TouchUpInside, [weak, H](ui::Control&) {
        auto panel = weak.lock();
        if (!panel || !panel->bgScreenView_) return;
        auto overlay = panel->bgScreenView_;
        overlay->setBackgroundColor(gfx::Color::clearColor());
        ui::View::animate(0.8, [overlay, H] { setTop(*overlay, H); }, [weak, overlay](bool) {
            overlay->removeFromSuperview();
            if (auto panel = weak.lock(); panel && panel->bgScreenView_ == overlay) panel->bgScreenView_ = nullptr;
        });
    });
    bgScreenView_ = QVScreenView::create({0, 0, DeviceQVAdd::screenSize().width, H});
    bgScreenView_->setBackgroundColor(gfx::Color::clearColor());
    bgScreenView_->setContentHeight(h);
    addSubview(bgScreenView_);
    bgScreenView_->addSubview(releaseContainerView_);
    setTop(*releaseContainerView_, H);
    auto sheet = releaseContainerView_;
    ui::View::animate(0.3, [sheet, H] { setBottom(*sheet, H); });
}

void QVActorInfoFeedView::goPost(std::uint64_t type) {
    auto owner = viewController(*this);
    if (type == kPostMood) {
        auto composer = QVFansGroupPublishViewController::create();
        composer->setPublishDelegate(std::static_pointer_cast<QVFGPubishProtocol>(self()));
        presentInNavigation(composer);
    } else if (type == kPostShoot) {
        imagePicker_ = QVImagePickerNavController::initWithDefault(0);
        imagePicker_->setImagePickerNavDelegate(std::static_pointer_cast<QVImagePickerNavControllerDelegate>(self()));
        if (auto note = willOpenCamera) note();
        if (owner) imagePicker_->openCamara(owner);
    } else if (type == kPostAlbum) {
        imagePicker_ = QVImagePickerNavController::initWithDefault(0);
        imagePicker_->setImagePickerNavDelegate(std::static_pointer_cast<QVImagePickerNavControllerDelegate>(self()));
        auto navigation = owner ? owner->navigationController() : nullptr;
        if (navigation) navigation->presentViewController(imagePicker_, true);
    }
}

void QVActorInfoFeedView::showPostView() {
    const double target = height(*this) - height(*suspendView_);
    if (top(*suspendView_) == target) return;
    auto bar = suspendView_;
    ui::View::animate(0.3, [bar, target] { setTop(*bar, target); });
}

// The picked pictures go on to the composer.
void QVActorInfoFeedView::composerWith(std::vector<std::shared_ptr<QVALAsset>> assets) {
    if (assets.empty()) return;
    auto composer = QVFansGroupPublishViewController::create();
    composer->setPublishDelegate(std::static_pointer_cast<QVFGPubishProtocol>(self()));
    composer->setAssetsArray(std::move(assets));
    presentInNavigation(composer);
}

// The camera's picture goes through the picker, which shrinks it and dismisses the camera.
void QVActorInfoFeedView::imagePickerControllerDidFinishPickingImage(ui::ImagePickerController& picker,
                                                                     const std::shared_ptr<gfx::Image>& image) {
    if (auto picking = imagePicker_) picking->imagePickerControllerDidFinishPickingMediaWithInfo(picker, image);
    else picker.dismissViewController(false);
}

void QVActorInfoFeedView::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewController(true);
    imagePicker_ = nullptr;
}

void QVActorInfoFeedView::imagePickerControllerDidFinishPickingFormCamera(QVImagePickerNavController&,
                                                                          const std::shared_ptr<gfx::Image>& photo) {
    imagePicker_ = nullptr;
    if (photo) composerWith({QVALAsset::initWithFromCameraImage(photo)});
}

void QVActorInfoFeedView::imagePickerNavControllerDidFinishPickingWithAssetsArray(
    QVImagePickerNavController& controller, const std::vector<std::shared_ptr<QVALAsset>>& assets) {
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    auto picked = assets;
    controller.dismissViewController(false, [weak, picked] {
        if (auto panel = weak.lock()) panel->composerWith(picked);
    });
    imagePicker_ = nullptr;
}

void QVActorInfoFeedView::imagePickerNavControllerDidCancel(QVImagePickerNavController& controller) {
    controller.dismissViewController(false);
    imagePicker_ = nullptr;
}

// ---- Follow

void QVActorInfoFeedView::toggleFollow() {
    auto anchor = liveHouseObject_ && liveHouseObject_->anchorObject ? liveHouseObject_->anchorObject->anchorID : nullptr;
    if (topTabView_->isFollowed) {
        auto alert = ui::AlertView::create("不再关注该主播?", "不再关注后，活跃等级会被清零",
                                           std::static_pointer_cast<ui::AlertViewDelegate>(self()), "不再关注", {"取消"});
        alert->setTag(2015);
        if (auto navigator = QVApp::sharedApp().navigator()) navigator->alertViewArray().push_back(alert);
        alert->show();
        return;
    }
    if (!anchor) return;
    if (anchor->utf8() == currentUserId()) {
        showTimedHUD(true, "不能关注自己", 0);
        return;
    }
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    LiveHouseRequestManager::sendAttention(
        anchor->utf8(),
        [weak] {
            if (auto panel = weak.lock()) panel->showTimedHUD(true, "已关注、可以收到直播提醒哦", 0);
        },
        [weak](const base::Error& error) {
            if (auto panel = weak.lock()) panel->dealWithError(error);
        });
}

// ---- Opening posts, pictures and links

void QVActorInfoFeedView::openDetail(const std::shared_ptr<QVFGFeedItem>& item, bool moveToTab, bool withDelegate) {
    auto detail = QVFGFeedDetailController::create();
    detail->item = item;
    detail->enterInfo = enterInfo_;
    detail->moveToTab = moveToTab;
    if (withDelegate) detail->detailDelegate = std::static_pointer_cast<QVFGFeedDetailDelegate>(self());
    pushController(detail);
}

void QVActorInfoFeedView::cellDidClickImage(QVFGCell& cell, const std::shared_ptr<ui::View>& image, std::size_t) {
    hideInput();
    auto normalCell = dynamic_cast<QVFGFeedNormalCell*>(&cell);
    auto post = cell.layout() ? std::dynamic_pointer_cast<QVFGFeedNormalItem>(cell.layout()->item()) : nullptr;
    if (!normalCell || !post) return;
    std::vector<std::shared_ptr<QVFGPhotoAlbumPageInfo>> pages;
    const auto& views = normalCell->images();
    for (std::size_t i = 0; i < std::min<std::size_t>({post->photos.size(), 9, views.size()}); ++i) {
        auto page = std::make_shared<QVFGPhotoAlbumPageInfo>();
        page->thumbView = views[i];
        page->thumbSize = post->photos[i]->thumbSize;
        page->largeURL = text(post->photos[i]->largeURL);
        page->largeSize = post->photos[i]->largeSize;
        pages.push_back(page);
    }
    QVAnalytics::shared().logEvent("fanswall_ugc_image_look");
    auto album = QVFGPhotoAlbumView::create();
    album->setPageInfos(std::move(pages));
    if (auto container = window()) album->showFromImageView(image, container);
}

void QVActorInfoFeedView::cellDidClickLink(QVFGCell&, const std::string& link) {
    hideInput();
    // Web pages only.
    if (link.empty() || !QVFGCell::isWebLink(link)) return;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->presentToWebURL(link);
}

void QVActorInfoFeedView::cellDidClickSeeMore(QVFGCell& cell, bool fromSeeAllComments) {
    hideInput();
    auto rowItem = cell.layout() ? cell.layout()->item() : nullptr;
    std::shared_ptr<QVFGFeedItem> post;
    if (fromSeeAllComments) {
        QVAnalytics::shared().logEvent("fanswall_ugc_alldiscuss");
        if (auto comment = std::dynamic_pointer_cast<QVFGCommentItem>(rowItem)) post = comment->item.lock();
    } else {
        QVAnalytics::shared().logEvent("fanswall_ugc_detail");
        post = std::dynamic_pointer_cast<QVFGFeedItem>(rowItem);
    }
    if (post) openDetail(post, fromSeeAllComments, true);
}

void QVActorInfoFeedView::cellDidClickGoCheckinList(QVFGCell& cell) {
    auto rank = dynamic_cast<QVFGCheckinRankCell*>(&cell);
    goCheckListController(2, rank ? std::optional<std::int64_t>(rank->cIndex) : std::nullopt);
}

void QVActorInfoFeedView::cellDidClickNotice(QVFGCell&) {
    noticeHasClosed_ = true;
    for (std::size_t i = 0; i < feedLayoutGroups_.size(); ++i)
        if (QVActorInfoFeedMerge::groupType(*feedLayoutGroups_[i]) == QVFGLayout::kTypeNotice) {
            removeSection(i, ui::TableViewRowAnimation::Fade);
            return;
        }
}

void QVActorInfoFeedView::cellDidClickSinglePicItem(const std::shared_ptr<QVFGSinglePicItem>& item) {
    if (!item || !item->dataID || item->dataID->utf8().empty()) return;
    cancelRequest();
    spinner();
    std::weak_ptr<QVActorInfoFeedView> weak = self();
    request_ = QVFansGroupRequestManager::getFeedDetail(
        item->dataID->utf8(), QVFGFeedItem::kTypeNormal,
        [weak](const std::shared_ptr<QVFGFeedItem>& detail) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            if (detail) panel->openDetail(detail, false, false);
        },
        [weak](const base::Error& error) {
            auto panel = weak.lock();
            if (!panel) return;
            panel->request_ = nullptr;
            panel->removeSpinner();
            panel->dealWithError(error);
        });
    if (!request_) removeSpinner();
}

void QVActorInfoFeedView::cellDidClickRetry(QVFGCell& cell) {
    if (!cell.layout()) return;
    if (cell.layout()->type() == QVFGLayout::kTypeRetry) {
        QVAnalytics::shared().logEvent("fanswall_ugc_detail_pubfail");
        if (auto post = std::dynamic_pointer_cast<QVFGFeedItem>(cell.layout()->item())) {
            QVAnalytics::shared().logEvent("fanswall_ugc_detail");
            openDetail(post, false, true);
        }
    } else if (cell.layout()->type() == QVFGLayout::kTypeNormal) {
        detailDidRetryItem(std::dynamic_pointer_cast<QVFGFeedItem>(cell.layout()->item()));
    }
}

// ---- The detail screen's answers

void QVActorInfoFeedView::detailDidChangeItem(const std::shared_ptr<QVFGFeedItem>& item) {
    if (!item) return;
    auto section = sectionOfPost(*item);
    if (!section) return;
    if (item->comments)
        while (item->comments->size() > 3) item->comments->pop_back();
    rebuildSection(*section, item, ui::TableViewRowAnimation::None);
}

void QVActorInfoFeedView::detailDidDeleteItem(const std::shared_ptr<QVFGFeedItem>& item) {
    if (!item) return;
    std::optional<std::size_t> postSection;
    std::optional<std::size_t> retrySection;
    for (std::size_t i = 0; i < feedLayoutGroups_.size() && !(postSection && retrySection); ++i) {
        auto first = feedLayoutGroups_[i]->firstLayout();
        if (!first || first->item() != item) continue;
        if (first->type() == QVFGLayout::kTypeRetry) retrySection = i;
        else if (first->type() == QVFGLayout::kTypeNormal || first->type() == QVFGLayout::kTypeMood) postSection = i;
    }
    if (!postSection && !retrySection) return;
    tableView_->beginUpdates();
    if (postSection) removeSection(*postSection, ui::TableViewRowAnimation::Fade);
    if (retrySection) removeSection(*retrySection, ui::TableViewRowAnimation::Fade);
    tableView_->endUpdates();
}

void QVActorInfoFeedView::detailDidRetryItem(const std::shared_ptr<QVFGFeedItem>& item) {
    if (!item) return;
    if (auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(item); normal && item->type == QVFGFeedItem::kTypeNormal)
        if (auto service = panelPublishService())
            if (auto fresh = service->sendFailQVFGFeedNormal(normal)) {
                item->bid = fresh->bid;
                item->sendStatus = fresh->sendStatus;
            }
    std::optional<std::size_t> retrySection;
    std::optional<std::size_t> postSection;
    for (std::size_t i = 0; i < feedLayoutGroups_.size() && !(postSection && retrySection); ++i) {
        auto first = feedLayoutGroups_[i]->firstLayout();
        if (!first || first->item() != item) continue;
        if (first->type() == QVFGLayout::kTypeRetry) retrySection = i;
        else if (first->type() == QVFGLayout::kTypeNormal) postSection = i;
    }
    if (retrySection) tableView_->beginUpdates();
    if (postSection) rebuildSection(*postSection, item, ui::TableViewRowAnimation::Fade);
    if (retrySection) {
        removeSection(*retrySection, ui::TableViewRowAnimation::Fade);
        tableView_->endUpdates();
    }
}

// ---- Publish hooks

std::size_t QVActorInfoFeedView::getCheckinRankIndex() const {
    for (std::size_t i = 0; i < feedLayoutGroups_.size(); ++i) {
        const auto type = QVActorInfoFeedMerge::groupType(*feedLayoutGroups_[i]);
        if (type == QVFGLayout::kTypeNormal || type == QVFGLayout::kTypeMood || type == QVFGLayout::kTypeLoadMore) return i;
        if (type == QVFGLayout::kTypeCheckinRank) return i + 1;
    }
    return 0;
}

void QVActorInfoFeedView::requestToAddMood(const std::shared_ptr<QVFGFeedItem>& mood) {
    setIsPictureMode(false);
    const std::size_t at = getCheckinRankIndex();
    if (auto item = std::dynamic_pointer_cast<QVFGFeedMoodItem>(mood); item && enterInfo_ && item->anchorId &&
                                                                        enterInfo_->anchorId &&
                                                                        item->anchorId->utf8() == *enterInfo_->anchorId)
        item->anchorLevel = enterInfo_->anchorLevel;
    auto group = QVFGLayoutGroup::initWithItem(mood, QVFGLayout::kStyleList, enterInfo_);
    if (!group) return;
    feedLayoutGroups_.insert(feedLayoutGroups_.begin() + static_cast<std::ptrdiff_t>(std::min(at, feedLayoutGroups_.size())), group);
    tableView_->insertSections({static_cast<int>(at)}, ui::TableViewRowAnimation::Top);
    scrollToRow(*tableView_, 0, static_cast<int>(at), ui::TableViewScrollPosition::Top, false);
    const gfx::Point offset = tableView_->contentOffset();
    tableView_->setContentOffset({offset.x, offset.y + tableView_->contentInset().top - 122}, true);
    hideInput();
}

gfx::Rect QVActorInfoFeedView::publishImagesAnimationWillBegin(const std::shared_ptr<QVFGFeedItem>& post) {
    setIsPictureMode(false);
    auto normal = std::dynamic_pointer_cast<QVFGFeedNormalItem>(post);
    if (normal && enterInfo_ && normal->anchorId && enterInfo_->anchorId && normal->anchorId->utf8() == *enterInfo_->anchorId)
        normal->anchorLevel = enterInfo_->anchorLevel;
    if (normal && (!normal->avatarURL || normal->avatarURL->utf8().empty()))
        if (auto user = QVApp::sharedApp().currentUser()) normal->avatarURL = user->headUrl();
    auto group = QVFGLayoutGroup::initWithItem(post, QVFGLayout::kStyleList, enterInfo_);
    if (!group) return {};
    const std::size_t at = std::min(getCheckinRankIndex(), feedLayoutGroups_.size());
    removeSpinner();
    feedLayoutGroups_.insert(feedLayoutGroups_.begin() + static_cast<std::ptrdiff_t>(at), group);
    reloadData();
    scrollToRow(*tableView_, 0, static_cast<int>(at), ui::TableViewScrollPosition::Top, false);
    const gfx::Point offset = tableView_->contentOffset();
    tableView_->setContentOffset({offset.x, offset.y + tableView_->contentInset().top - 122}, true);
    layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<QVFGFeedNormalCell>(
        tableView_->cellForRowAtIndexPath({static_cast<int>(at), 0}));
    gfx::Rect united;
    if (cell) {
        const auto& views = cell->images();
        for (std::size_t i = 0; i < views.size(); ++i) {
            if (!views[i]->hidden()) {
                const gfx::Rect rect = views[i]->convertRectToView(views[i]->bounds(), this);
                united = i == 0 ? rect : united.unionWith(rect);
            }
            views[i]->setHidden(true);
        }
    }
    return {12, united.minY() + 6, united.width(), united.height()};
}

void QVActorInfoFeedView::publishAnimationDidEnd() {
    const std::size_t at = getCheckinRankIndex();
    auto cell = std::dynamic_pointer_cast<QVFGFeedNormalCell>(tableView_->cellForRowAtIndexPath({static_cast<int>(at), 0}));
    auto post = cell && cell->layout() ? std::dynamic_pointer_cast<QVFGFeedNormalItem>(cell->layout()->item()) : nullptr;
    if (cell && post) {
        const auto& views = cell->images();
        for (std::size_t i = 0; i < std::min(post->photos.size(), views.size()); ++i) views[i]->setHidden(false);
    }
    hideInput();
}
