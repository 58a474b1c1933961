#pragma once

// The 32-point bar above a fans-wall feed with two tabs: the post list (0)
// and the picture wall (1). It shows which mode is selected and a "new" badge
// over the picture tab, and reports every tab tap (even on the selected tab)
// through `tabTapAction`; its owner switches the feed and tells the bar the
// mode. Title, follow and close values are only kept for the owner: the bar
// has no control for them and never calls those blocks.
// Main thread only. Tap handlers hold the bar weakly.
//
// The picture wall's "new" flag is one value for the whole process, shared by
// every owner of the bar and read once from the user default
// "QVActorInfoFeedViewPictureModeActived" (1 once the wall was opened; a
// missing key reads as new).

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
}

class QVActorInfoHeaderTabView : public ui::View {
public:
    static constexpr double kHeight = 32;
    static constexpr const char* kPictureModeActivedKey = "QVActorInfoFeedViewPictureModeActived";

    // Sized (portrait screen width, 32) with its top at -32; list tab selected.
    static std::shared_ptr<QVActorInfoHeaderTabView> create();
    QVActorInfoHeaderTabView();
    ~QVActorInfoHeaderTabView() override;

    bool isPictureMode() const { return isPictureMode_; }
    void setIsPictureMode(bool pictureMode);
    bool isPictureModeNew() const { return isPictureModeNew_; }
    void setIsPictureModeNew(bool isNew);

    // Called with the tapped tab's index.
    std::function<void(int)> tabTapAction;

    // Kept for the owner.
    bool isTopMode = false;
    void setIsTopMode(bool topMode) { isTopMode = topMode; }
    std::string actorName;
    void setActorName(std::string name) { actorName = std::move(name); }
    bool isFollowed = false;
    void setIsFollowed(bool followed) { isFollowed = followed; }
    bool allowFollow = false;
    void setAllowFollow(bool allow) { allowFollow = allow; }
    std::function<void()> titleTapAction;
    std::function<void()> tapFollowAction;
    std::function<void()> tapCloseAction;

    // A tab tap as the buttons make it.
    void tapTab(int index);

    const std::shared_ptr<ui::Button>& leftButton() const { return leftButton_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::ImageView>& newBadge() const { return newBadge_; }

    // ---- The process-wide picture-wall "new" flag (read from the user
    // defaults on first use).
    static bool sharedPictureModeNew();
    // Stores 1 (seen) or 0 (new) under the key, flushed at once.
    static void setSharedPictureModeNew(bool isNew);
    // Forgets the value read, so the next read goes to the user defaults (tests).
    static void resetSharedPictureModeNewForTesting();

private:
    void buildViews();

    bool isPictureMode_ = false;
    bool isPictureModeNew_ = false;
    std::shared_ptr<ui::Button> leftButton_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> btnTopLine_;
    std::shared_ptr<ui::View> btnBottomLine_;
    std::shared_ptr<ui::View> btnMiddleLine_;
    std::shared_ptr<ui::ImageView> newBadge_;
};
