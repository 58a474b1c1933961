#pragma once

// The header of a post row: the poster's round avatar, name line and post
// time (70 points high), or the compact 36-point form without avatar; for a
// post of the viewer's own that failed to publish, the send-failed marker and
// "内容发送失败" in their place. The setters skip unchanged values.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
} // namespace ui
class QVRichTextLabel;
class QVRichTextLayout;
class QVWebImageView;

class QVFGFeedAvatarInfoView : public ui::View {
public:
    static constexpr double kNormalHeight = 70;
    static constexpr double kSmallHeight = 36;

    static std::shared_ptr<QVFGFeedAvatarInfoView> create();
    QVFGFeedAvatarInfoView();

    const std::shared_ptr<QVWebImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<QVRichTextLabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<ui::Button>& retryButton() const { return retryButton_; }
    const std::shared_ptr<ui::Button>& retryLabel() const { return retryLabel_; }

    bool showRetry() const { return showRetry_; }
    void setShowRetry(bool showRetry);
    const std::shared_ptr<QVRichTextLayout>& name() const { return name_; }
    void setName(std::shared_ptr<QVRichTextLayout> name);
    // Stored for the row's owner; the view does not read it.
    bool isAnchor() const { return isAnchor_; }
    void setIsAnchor(bool isAnchor) { isAnchor_ = isAnchor; }
    // Milliseconds since 1970; 0 shows no time.
    std::uint64_t timestamp() const { return timestamp_; }
    void setTimestamp(std::uint64_t timestamp);
    const std::string& avatarURL() const { return avatarURL_; }
    void setAvatarURL(std::string avatarURL);
    bool isSmallStyle() const { return isSmallStyle_; }
    void setIsSmallStyle(bool isSmallStyle);

private:
    void buildViews();
    void applyVisibility();

    std::shared_ptr<QVWebImageView> avatarView_;
    std::shared_ptr<QVRichTextLabel> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> retryButton_;
    std::shared_ptr<ui::Button> retryLabel_;
    bool showRetry_ = false;
    std::shared_ptr<QVRichTextLayout> name_;
    bool isAnchor_ = false;
    std::uint64_t timestamp_ = 0;
    std::string avatarURL_;
    bool isSmallStyle_ = false;
};
