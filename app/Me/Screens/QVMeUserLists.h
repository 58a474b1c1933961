#pragma once

// The follow, fans and browse-history lists (see QVMeListController): the
// signed-in user's own ("我的关注", "我的粉丝", "我浏览过") or, for follows
// and fans, another user's when opened with his page's enter record.

#include "app/Me/Screens/QVMeListController.h"

class MeAttentionModel;

// Whom someone follows: GET "v2/anchors/get" by "fanId". A hidden list
// (FANS_AUTH_A) shows its own placeholder without a message; unfollowing in
// one's own list takes the row away.
class QVMeAttentionViewController : public QVMeListController {
protected:
    std::string ownTitle() const override { return "我的关注"; }
    std::string otherTitleSuffix() const override { return "的关注"; }
    std::string ownerKey() const override { return "fanId"; }
    std::shared_ptr<BaseRequest> sendPage(const std::shared_ptr<const base::Dictionary>& parameters, PageDone done,
                                          Failed failed) override;
    std::int64_t emptyPlaceholderType() const override { return type() == 0 ? 0 : 1; }
    std::optional<std::int64_t> failurePlaceholderType(const base::Error& error) const override;
    std::string roomEvent() const override { return "v30_click_mine_attentiontotga"; }
    std::string pageEvent() const override { return "v30_click_mine_attentiontopage"; }
    bool deletesOnUnfollow() const override { return true; }
};

// Who follows someone: GET "v1/fans/get" by "anchorId".
class QVMeFansViewController : public QVMeListController {
public:
    // The own empty list's "去直播吧": the go-live screen.
    void gotoBroadcastPage() override;

protected:
    std::string ownTitle() const override { return "我的粉丝"; }
    std::string otherTitleSuffix() const override { return "的粉丝"; }
    std::string ownerKey() const override { return "anchorId"; }
    std::shared_ptr<BaseRequest> sendPage(const std::shared_ptr<const base::Dictionary>& parameters, PageDone done,
                                          Failed failed) override;
    std::int64_t emptyPlaceholderType() const override { return type() == 0 ? 2 : 3; }
    std::string roomEvent() const override { return "v30_click_mine_fanstotga"; }
    std::string pageEvent() const override { return "v30_click_mine_fanstopage"; }
    std::string followEvent() const override { return "v30_click_mine_fansclickattention"; }
};

// Whom the signed-in user visited: GET "v3/user/visit_history" by
// "anchorId", one page. The owner is the current profile's user, so the list
// loads before any Me summary did; signed out, it shows its empty placeholder.
class QVMeBrowseViewController : public QVMeListController {
protected:
    std::string ownTitle() const override { return "我浏览过"; }
    std::optional<std::string> ownerId() const override;
    std::string ownerKey() const override { return "anchorId"; }
    std::shared_ptr<BaseRequest> sendPage(const std::shared_ptr<const base::Dictionary>& parameters, PageDone done,
                                          Failed failed) override;
    std::int64_t emptyPlaceholderType() const override { return 4; }
    void noOwner() override;
    std::string roomEvent() const override { return "v30_click_mine_visitytotga"; }
    std::string pageEvent() const override { return "v30_click_mine_visitytopage"; }
    std::string followEvent() const override { return "v30_click_mine_visityclickattention"; }
};

// The page of a Me list reply as the list keeps it (rows, page numbers).
QVMeListController::Page meListPageOf(const MeAttentionModel& reply);
