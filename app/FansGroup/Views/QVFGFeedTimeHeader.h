#pragma once

// A one-line strip for a post: its time on the left, a name on the right, and
// for a post that failed to send "内容发送失败" in place of the time (its
// button has no action of its own; a host attaches one). Main thread.

#include <cstdint>
#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class Label;
}
class QVRichTextLabel;
class QVRichTextLayout;

class QVFGFeedTimeHeader : public ui::View {
public:
    static constexpr double kHeight = 35;

    static std::shared_ptr<QVFGFeedTimeHeader> create();
    QVFGFeedTimeHeader();

    std::uint64_t timestamp() const { return timestamp_; }
    // Milliseconds since 1970; 0 clears the time.
    void setTimestamp(std::uint64_t timestamp);
    const std::shared_ptr<QVRichTextLayout>& name() const { return name_; }
    // A name of some width ends 24 points before the right edge.
    void setName(std::shared_ptr<QVRichTextLayout> name);
    bool isAnchor() const { return isAnchor_; }
    void setIsAnchor(bool isAnchor);
    bool showRetry() const { return showRetry_; }
    void setShowRetry(bool showRetry);
    // Nothing is drawn for the anchor flag.
    void updatePointImage() {}

    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    void setTimeLabel(std::shared_ptr<ui::Label> label) { timeLabel_ = std::move(label); }
    const std::shared_ptr<ui::Button>& retryButton() const { return retryButton_; }
    void setRetryButton(std::shared_ptr<ui::Button> button) { retryButton_ = std::move(button); }
    const std::shared_ptr<QVRichTextLabel>& nameLabel() const { return nameLabel_; }
    void setNameLabel(std::shared_ptr<QVRichTextLabel> label) { nameLabel_ = std::move(label); }

private:
    void build();

    std::uint64_t timestamp_ = 0;
    std::shared_ptr<QVRichTextLayout> name_;
    bool isAnchor_ = false;
    bool showRetry_ = false;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Button> retryButton_;
    std::shared_ptr<QVRichTextLabel> nameLabel_;
};
