#pragma once
// The shared full-area placeholder of a list with nothing to show or whose
// content failed to load: a picture, a headline, a second line and one wide
// yellow button, centred as a block. Kinds: 1 follows nobody, 2 followed
// people posted nothing, 3 network failure, 4 no messages.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// What the panel's button asks of its owner; both optional (no-ops by default).
class QVHomeFollowErrorProtocol {
public:
    virtual ~QVHomeFollowErrorProtocol();
    virtual void goLookLive() {}
    virtual void refreshPage() {}
};

class QVHomeFollowErrorView : public ui::View {
public:
    static constexpr double kButtonWidth = 300;
    static constexpr double kButtonHeight = 44;
    static constexpr double kPictureGap = 25;   // picture to headline, second line to button
    static constexpr double kHeadlineGap = 10;  // headline to second line

    static std::shared_ptr<QVHomeFollowErrorView> create(const gfx::Rect& frame = {});
    explicit QVHomeFollowErrorView(const gfx::Rect& frame = {});  // use create()

    // The per-kind tables, filled once: picture keys, headlines, second lines, button titles.
    static std::string imageKeyForType(std::int64_t type);
    static std::string h1ForType(std::int64_t type);
    static std::string h2ForType(std::int64_t type);
    static std::string buttonTitleForType(std::int64_t type);

    std::int64_t errorType() const { return errorType_; }
    // Stores the kind and lays the panel out for it, centred in the view as it is now.
    void setErrorType(std::int64_t type);
    std::shared_ptr<QVHomeFollowErrorProtocol> retDelegate() const { return retDelegate_.lock(); }
    void setRetDelegate(std::weak_ptr<QVHomeFollowErrorProtocol> delegate) { retDelegate_ = std::move(delegate); }
    void setHidden(bool hidden) override;
    void didClickRetBtn();

    const std::shared_ptr<ui::ImageView>& picImageView() const { return picImageView_; }
    const std::shared_ptr<ui::Label>& h1Label() const { return h1Label_; }
    const std::shared_ptr<ui::Label>& h2Label() const { return h2Label_; }
    const std::shared_ptr<ui::Button>& retBtn() const { return retBtn_; }
    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }

private:
    void loadElements();
    void goLayout();

    std::int64_t errorType_ = 0;
    std::weak_ptr<QVHomeFollowErrorProtocol> retDelegate_;
    std::shared_ptr<ui::ImageView> picImageView_;
    std::shared_ptr<ui::Label> h1Label_;
    std::shared_ptr<ui::Label> h2Label_;
    std::shared_ptr<ui::Button> retBtn_;
    std::shared_ptr<ui::View> containerView_;
    std::mutex hiddenLock_;
};
