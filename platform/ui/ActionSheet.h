#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/AlertCenter.h"

namespace ui {

class ActionSheet;
class View;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate();
    virtual void clickedButtonAtIndex(ActionSheet&, int /*index*/) {}
    virtual void willPresentActionSheet(ActionSheet&) {}
    virtual void didPresentActionSheet(ActionSheet&) {}
    virtual void willDismissWithButtonIndex(ActionSheet&, int /*index*/) {}
    virtual void didDismissWithButtonIndex(ActionSheet&, int /*index*/) {}
    // The sheet is called off from outside (not by a button).
    virtual void actionSheetCancel(ActionSheet&) {}
};

// A list of choices rising from the bottom: the destructive button (index 0
// when given, in red), the others, and the cancel button last, apart.
class ActionSheet : public base::Object {
public:
    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    static std::shared_ptr<ActionSheet> create(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                                               std::optional<std::string> cancelButtonTitle,
                                               std::optional<std::string> destructiveButtonTitle,
                                               std::vector<std::string> otherButtonTitles = {});

    int numberOfButtons() const { return int(buttons_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int destructiveButtonIndex() const { return destructiveIndex_; }
    int firstOtherButtonIndex() const { return firstOther_; }
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    // A subclass that reports to itself may refuse other delegates.
    virtual void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

    void showInView(const std::shared_ptr<View>& view);
    void dismissWithClickedButtonIndex(int index, bool animated);
    // Calls the sheet off as the system would: the delegate hears actionSheetCancel,
    // then the dismissal with the cancel index.
    void cancel();
    bool isVisible() const;

protected:
    // The delegate the sheet reports to, whatever setDelegate() does.
    void setSheetDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }

private:
    std::string title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::vector<AlertContent::Button> buttons_;
    int cancelIndex_ = -1;
    int destructiveIndex_ = -1;
    int firstOther_ = -1;
    std::int64_t tag_ = 0;
    std::shared_ptr<AlertCenter::Entry> entry_;
};

} // namespace ui
