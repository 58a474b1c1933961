#pragma once

// The tab pages of a live-house room under the player: a paged scroll view
// with one page per visible tab type (1 chat, 2 audience, 4 vote, 8
// community, 16 information, in that order), made when the types are set,
// and the segment bar over their top. Swipes and taps keep the bar and the
// pages in step; the delegate (the room) hears which tab became current. The
// chat page is the live-house chat tab; the other pages are slots their own
// features fill by registering a page maker (an empty page until then).
// Main thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LiveHouse/Views/QVRoomTabSegment.h"
#include "platform/ui/ScrollView.h"

class QVLHChatView;
class QVLHChatViewDelegate;

class QVRoomTabContainerViewDelegate {
public:
    virtual ~QVRoomTabContainerViewDelegate() = default;
    virtual void tabContainerDidTapTab(std::uint64_t type) = 0;
};

// A page that takes the room as its delegate (the outer delegate).
class QVRoomTabPage {
public:
    virtual ~QVRoomTabPage() = default;
    virtual void setOuterDelegate(const std::weak_ptr<void>& delegate) = 0;
};

class QVRoomTabContainerView : public ui::View, public ui::ScrollViewDelegate {
public:
    enum TabType : std::uint64_t { Chat = 1, Audience = 2, Vote = 4, Community = 8, Information = 16 };
    static constexpr double kSegmentHeight = QVRoomTabSegment::kHeight;
    // Makes the page of a tab type (frame, is-live-house); null: an empty page.
    using PageMaker = std::function<std::shared_ptr<ui::View>(const gfx::Rect& frame, bool isLiveHouse)>;

    static std::shared_ptr<QVRoomTabContainerView> initWithLiveHouse(bool isLiveHouse);
    QVRoomTabContainerView(const gfx::Rect& frame, bool isLiveHouse);
    ~QVRoomTabContainerView() override;

    // The feature that fills a slot registers its page maker once.
    static void setPageMaker(std::uint64_t type, PageMaker maker);
    static std::string titleOfType(std::uint64_t type);
    static const std::vector<std::uint64_t>& sortedTabTypes();

    bool isLiveHouse() const { return isLiveHouse_; }
    std::uint64_t tabTypes() const { return tabTypes_; }
    void setTabTypes(std::uint64_t types);
    std::uint64_t currentTab() const { return currentTab_; }
    void setCurrentTab(std::uint64_t type) { setCurrentTab(type, false); }
    void setCurrentTab(std::uint64_t type, bool animated);
    double tabPaddingRight() const { return tabPaddingRight_; }
    void setTabPaddingRight(double padding);

    std::shared_ptr<QVRoomTabContainerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVRoomTabContainerViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // Given to the pages as their delegate (the community page gets none).
    void setOuterDelegate(std::weak_ptr<QVLHChatViewDelegate> chatDelegate, std::weak_ptr<void> pageDelegate);

    bool hasNotifyOnTab(std::uint64_t type) const { return segment_->hasNotifyOnTab(type); }
    void setShowNotify(bool show, std::uint64_t type) { segment_->setShowNotify(show, type); }
    std::string titleForTab(std::uint64_t type) const { return segment_->titleForTab(type); }
    void setTitle(const std::optional<QVRoomTabSegment::Title>& title, std::uint64_t type) {
        segment_->setTitle(title, type);
    }
    std::shared_ptr<QVRoomTabSegmentCell> tabViewForType(std::uint64_t type) const {
        return segment_->tabViewForType(type);
    }

    const std::shared_ptr<QVLHChatView>& chatView() const { return chatView_; }
    std::shared_ptr<ui::View> pageForType(std::uint64_t type) const;
    std::shared_ptr<ui::View> fansView() const { return pageForType(Audience); }
    std::shared_ptr<ui::View> voteView() const { return pageForType(Vote); }
    std::shared_ptr<ui::View> communityView() const { return pageForType(Community); }
    std::shared_ptr<ui::View> informationView() const { return pageForType(Information); }
    const std::shared_ptr<ui::ScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<QVRoomTabSegment>& segment() const { return segment_; }

    // ui::ScrollViewDelegate
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    void didStop();

    // The position of the scroll view in pages, with its fraction.
    double currentTabIndexFloat() const;
    std::optional<std::size_t> tabIndexForType(std::uint64_t type) const;

    std::string dumpClassName() const override { return "QVRoomTabContainerView"; }

private:
    void build();
    void createContentSubViewForType(std::uint64_t type);
    void removeContentSubViewForType(std::uint64_t type);
    void updateTabContentViews();
    void applyOuterDelegate();
    void segmentDidTap(std::uint64_t type);
    std::vector<std::uint64_t> visibleTypes() const;

    bool isLiveHouse_ = false;
    std::uint64_t tabTypes_ = 0;
    std::uint64_t currentTab_ = 1;
    double tabPaddingRight_ = 0;
    std::weak_ptr<QVRoomTabContainerViewDelegate> delegate_;
    std::weak_ptr<QVLHChatViewDelegate> chatDelegate_;
    std::weak_ptr<void> pageDelegate_;
    std::shared_ptr<ui::ScrollView> contentView_;
    std::shared_ptr<QVRoomTabSegment> segment_;
    std::shared_ptr<QVLHChatView> chatView_;
    std::map<std::uint64_t, std::shared_ptr<ui::View>> pages_;
};
