#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/AlertCenter.h"

namespace ui {

class AlertView;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate();
    virtual void clickedButtonAtIndex(AlertView&, int /*index*/) {}
    virtual void willPresentAlertView(AlertView&) {}
    virtual void didPresentAlertView(AlertView&) {}
    virtual void willDismissWithButtonIndex(AlertView&, int /*index*/) {}
    virtual void didDismissWithButtonIndex(AlertView&, int /*index*/) {}
};

// A box in the middle of the screen with a title, a message and buttons: the
// cancel button (index 0 when given) and the others in order. A tap tells the
// delegate the index and dismisses; code may dismiss with any index.
class AlertView : public base::Object {
public:
    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles = {});
    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return int(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const;
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void show();
    void dismissWithClickedButtonIndex(int index, bool animated);
    // On screen (not waiting behind another alert).
    bool isVisible() const;

private:
    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::vector<AlertContent::Button> buttons_;
    int cancelIndex_ = -1;
    std::int64_t tag_ = 0;
    std::shared_ptr<AlertCenter::Entry> entry_;
};

} // namespace ui
