#pragma once

// The emoticon keyboard input bars show instead of the system keyboard: the
// normal and the noble table paged in a pager, a tab bar to switch between
// them, and a send button. The noble tab starts hidden; a lock panel over the
// whole noble page keeps users without the rank from picking its emoticons.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Emoticons/EmoticonTables.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}
class EmotionCellDelegate;
class EmotionSelectPageView;
class EmotionTabView;

class EmotionSelectView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kTabBarHeight = 40;
    static constexpr double kAnimationSeconds = 0.3;

    static std::shared_ptr<EmotionSelectView> create(const gfx::Rect& frame = {});
    explicit EmotionSelectView(const gfx::Rect& frame = {});

    // The tables as stored (image name to code), read once; null when unreadable.
    static std::shared_ptr<const std::vector<EmoticonEntry>> getFaceMap();
    static std::shared_ptr<const std::vector<EmoticonEntry>> getFaceExMap();

    void layoutSubviews() override;
    // Sizes both pages and fills them; nothing while the keyboard has no area.
    void layoutEmotions();
    void setEmotionCellDelegate(std::weak_ptr<EmotionCellDelegate> delegate);
    std::shared_ptr<EmotionCellDelegate> emotionCellDelegate() const { return delegate_.lock(); }
    // YES hides the lock panel.
    void enabledGuizuEmotion(bool enabled);
    void hideGuizuEmotion(bool hide);
    bool isGuizuEmotionHidden() const { return hideGuizuEmotion_; }
    void enabledSendButton(bool enabled);
    void setSendButtonTitle(const std::string& title);
    std::shared_ptr<EmotionTabView> tabViewAtIndex(std::size_t index) const;
    std::uint64_t activeTabIndex() const { return activeTabIndex_; }
    void setActiveTabIndex(std::uint64_t index);
    void addTabView(const std::string& title);
    void tapSendButton();
    void handleTapGesture(std::size_t index);
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    const std::shared_ptr<ui::ScrollView>& contentView() const { return contentView_; }
    const std::vector<std::shared_ptr<EmotionTabView>>& tabs() const { return tabs_; }
    const std::shared_ptr<ui::ScrollView>& tabsView() const { return tabsView_; }
    const std::shared_ptr<ui::View>& tabsBgView() const { return tabsBgView_; }
    const std::shared_ptr<ui::View>& tabsViewBorder() const { return tabsViewBorder_; }
    const std::vector<std::shared_ptr<ui::Label>>& tabTitleViews() const { return tabTitleViews_; }
    const std::shared_ptr<ui::View>& tabBottomBarView() const { return tabBottomBarView_; }
    const std::shared_ptr<EmotionSelectPageView>& emotionSelectPageView() const { return emotionSelectPageView_; }
    const std::shared_ptr<EmotionSelectPageView>& emotionExSelectPageView() const { return emotionExSelectPageView_; }
    const std::shared_ptr<ui::View>& disabledGuiZuPanel() const { return disabledGuiZuPanel_; }
    const std::shared_ptr<ui::Label>& disabledGuiZuLabel() const { return disabledGuiZuLabel_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    std::string displayedText() const override;

private:
    void build();
    void moveTabBar(std::size_t index);

    std::shared_ptr<ui::View> tabBottomBarView_;
    double tabViewOffset_ = 0;
    bool hideGuizuEmotion_ = true;
    std::weak_ptr<EmotionCellDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> contentView_;
    std::vector<std::shared_ptr<EmotionTabView>> tabs_;
    std::shared_ptr<ui::ScrollView> tabsView_;
    std::shared_ptr<ui::View> tabsBgView_;
    std::shared_ptr<ui::View> tabsViewBorder_;
    std::vector<std::shared_ptr<ui::Label>> tabTitleViews_;
    std::uint64_t activeTabIndex_ = 0;
    std::shared_ptr<EmotionSelectPageView> emotionSelectPageView_;
    std::shared_ptr<EmotionSelectPageView> emotionExSelectPageView_;
    std::shared_ptr<ui::View> disabledGuiZuPanel_;
    std::shared_ptr<ui::Label> disabledGuiZuLabel_;
    std::shared_ptr<ui::Button> sendButton_;
};
