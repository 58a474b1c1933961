#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/BaseUI/BaseViewController.h"
#include "platform/outside/UMFeedback.h"
#include "platform/ui/TextView.h"

namespace base {
class Dictionary;
}
namespace ui {
class Button;
class Label;
class ScrollView;
class TextField;
class View;
} // namespace ui

// A short opinion (type 0) or report (type 1) handed to the analytics
// platform's feedback service. The screen only posts.
class QVFeedbackViewController : public BaseViewController,
                                 public ui::TextViewDelegate,
                                 public outside::UMFeedbackDataDelegate {
    QV_CLASS(QVFeedbackViewController, BaseViewController)
public:
    static constexpr std::size_t kTextLimit = 50;

    // Openers use this: it builds the views and sets type 0.
    static std::shared_ptr<QVFeedbackViewController> create();
    QVFeedbackViewController();
    ~QVFeedbackViewController() override;

    std::int64_t type() const { return type_; }
    void setType(std::int64_t type);
    const std::string& showText() const { return showText_; }
    void setShowText(std::string text);
    const std::string& postText() const { return postText_; }
    void setPostText(std::string text) { postText_ = std::move(text); }
    const std::shared_ptr<base::Dictionary>& remark() const { return remark_; }
    void setRemark(std::shared_ptr<base::Dictionary> remark);

    const std::shared_ptr<ui::ScrollView>& rootView() const { return rootView_; }
    const std::shared_ptr<ui::Label>& topLabel() const { return topLabel_; }
    const std::shared_ptr<ui::View>& textContainer() const { return textContainer_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Label>& textHolder() const { return textHolder_; }
    const std::shared_ptr<ui::Label>& textTip() const { return textTip_; }
    const std::shared_ptr<ui::View>& contactContainer() const { return contactContainer_; }
    const std::shared_ptr<ui::TextField>& contactField() const { return contactField_; }
    const std::shared_ptr<ui::TextView>& bottomText() const { return bottomText_; }
    bool rightButtonEnabled() const;
    void setRightBtnEnabled(bool enabled);

    // The device line: "设备:%@ 系统:%@ %@\n客户端版本:%@".
    static std::string deviceLine();
    // Whether an app of the device opens the link (its scheme is in the
    // device setting "installedApps", e.g. "mqqapi tel").
    static bool canOpenURL(const std::string& url);
    // What send() would post now.
    std::shared_ptr<base::Dictionary> postedDictionary() const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void send();
    void tap();

    void textViewDidChange(ui::TextView& view) override;
    bool shouldInteractWithURL(ui::TextView& view, const std::string& url, base::Range range) override;
    void postFinishedWithError(const std::optional<base::Error>& error) override;

private:
    void buildViews();
    void relayout();
    void announce(const std::string& text);

    std::int64_t type_ = 0;
    std::string showText_;
    std::string postText_;
    std::shared_ptr<base::Dictionary> remark_;
    std::shared_ptr<ui::ScrollView> rootView_;
    std::shared_ptr<ui::Label> topLabel_;
    std::shared_ptr<ui::View> textContainer_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> textHolder_;
    std::shared_ptr<ui::Label> textTip_;
    std::shared_ptr<ui::View> contactContainer_;
    std::shared_ptr<ui::TextField> contactField_;
    std::shared_ptr<ui::TextView> bottomText_;
    std::shared_ptr<ui::Button> sendButton_;
};
