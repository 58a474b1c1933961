#pragma once

// The report of a phone broadcast's anchor: the reported user's name, five
// reason buttons (one must be tapped before "提交" works), the room's
// screenshot and an explanation of at most 100 characters. The room builds
// the report and pushes the screen; "提交" sends it. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace gfx {
class Image;
}
namespace ui {
class BarButtonItem;
class Button;
class ImageView;
class Label;
} // namespace ui
class QVFeedback;
class QVFeedbackAsset;
class QVFeedbackReason;
class QVScrollView;

using QVFeedbackReasons = std::vector<std::shared_ptr<QVFeedbackReason>>;

class QVFeedbackView;
class QVFeedbackViewDelegate {
public:
    virtual ~QVFeedbackViewDelegate() = default;
    virtual void feedbackViewDidChangeReasons(QVFeedbackView& view, const QVFeedbackReasons& reasons) = 0;
    virtual void feedbackViewDidChangeText(QVFeedbackView& view, const std::string& text) = 0;
};

class QVFeedbackReasonView;
class QVFeedbackReasonViewDelegate {
public:
    virtual ~QVFeedbackReasonViewDelegate() = default;
    virtual void reasonViewDidChangeReasons(QVFeedbackReasonView& view, const QVFeedbackReasons& reasons) = 0;
};

// A section's title row: the title, a small note beside it and a line below.
class QVFeedbackTitleView : public ui::View {
public:
    static constexpr double kHeight = 44;
    static std::shared_ptr<QVFeedbackTitleView> create(const std::string& text, const std::string& detail);
    using ui::View::View;
    const std::shared_ptr<ui::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ui::Label>& detailLabel() const { return detailLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> textLabel_;
    std::shared_ptr<ui::Label> detailLabel_;
    std::shared_ptr<ui::View> line_;
};

class QVFeedbackPersonalInfoView : public ui::View {
public:
    static std::shared_ptr<QVFeedbackPersonalInfoView> create();
    using ui::View::View;
    std::string name() const;
    void setName(const std::string& name);
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<QVFeedbackTitleView> titleView_;
    std::shared_ptr<ui::Label> nameLabel_;
};

class QVFeedbackReasonView : public ui::View {
public:
    // The first button's tag; the tags run to 104 ("其他").
    static constexpr std::int64_t kFirstTag = 100;
    static std::shared_ptr<QVFeedbackReasonView> create();
    using ui::View::View;

    const QVFeedbackReasons& selectedReasons() const { return selectedReasons_; }
    // Shows the first reason's button as chosen.
    void setSelectedReasons(QVFeedbackReasons reasons);
    const std::vector<std::shared_ptr<ui::Button>>& allButtons() const { return allButtons_; }
    std::shared_ptr<ui::Button> selectedButton() const { return selectedButton_.lock(); }
    void setDelegate(std::weak_ptr<QVFeedbackReasonViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The tap of a reason button.
    void clickedButton(ui::Button& button);
    void layoutSubviews() override;

private:
    void build();
    void select(const std::shared_ptr<ui::Button>& button);

    QVFeedbackReasons selectedReasons_;
    std::vector<std::shared_ptr<ui::Button>> allButtons_;
    std::shared_ptr<QVFeedbackTitleView> titleView_;
    std::weak_ptr<ui::Button> selectedButton_;
    std::weak_ptr<QVFeedbackReasonViewDelegate> delegate_;
};

class QVFeedbackFileView : public ui::View {
public:
    static std::shared_ptr<QVFeedbackFileView> create();
    using ui::View::View;
    void setPreview(const std::shared_ptr<gfx::Image>& image);
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void layoutSubviews() override;

private:
    std::shared_ptr<QVFeedbackTitleView> titleView_;
    std::shared_ptr<ui::ImageView> imageView_;
};

class QVFeedbackTextDescriptionView : public ui::View, public ui::TextViewDelegate {
public:
    static std::shared_ptr<QVFeedbackTextDescriptionView> create();
    using ui::View::View;

    std::string text() const;
    void setText(const std::string& text);
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Label>& inputTipLabel() const { return inputTipLabel_; }
    void setDelegate(std::weak_ptr<ui::TextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    void textViewDidChange(ui::TextView& view) override;
    void layoutSubviews() override;

private:
    void adjustTipLabel();

    std::shared_ptr<QVFeedbackTitleView> titleView_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> inputTipLabel_;
    std::weak_ptr<ui::TextViewDelegate> delegate_;
};

class QVFeedbackView : public ui::View,
                       public QVFeedbackReasonViewDelegate,
                       public ui::TextViewDelegate,
                       public QVTextKeyboardObserver {
public:
    static constexpr double kContentHeight = 613;
    static constexpr double kBarHeight = 64;
    static std::shared_ptr<QVFeedbackView> create(const gfx::Rect& frame);
    using ui::View::View;

    void setToUserName(const std::string& name);
    void setAsset(const std::shared_ptr<QVFeedbackAsset>& asset);
    void setFeedbackReasons(QVFeedbackReasons reasons);
    void setText(const std::string& text);
    void setDelegate(std::weak_ptr<QVFeedbackViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<QVScrollView>& contentView() const { return contentView_; }
    const std::shared_ptr<QVFeedbackPersonalInfoView>& personalInfoView() const { return personalInfoView_; }
    const std::shared_ptr<QVFeedbackReasonView>& reasonView() const { return reasonView_; }
    const std::shared_ptr<QVFeedbackFileView>& fileView() const { return fileView_; }
    const std::shared_ptr<QVFeedbackTextDescriptionView>& textDescriptionView() const { return textDescriptionView_; }

    void reasonViewDidChangeReasons(QVFeedbackReasonView& view, const QVFeedbackReasons& reasons) override;
    void textViewDidChange(ui::TextView& view) override;
    void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) override;
    void layoutSubviews() override;

private:
    void build();

    std::shared_ptr<QVScrollView> contentView_;
    std::shared_ptr<QVFeedbackPersonalInfoView> personalInfoView_;
    std::shared_ptr<QVFeedbackReasonView> reasonView_;
    std::shared_ptr<QVFeedbackFileView> fileView_;
    std::shared_ptr<QVFeedbackTextDescriptionView> textDescriptionView_;
    std::weak_ptr<QVFeedbackViewDelegate> delegate_;
};

class QVFeedbackViewControllerV2 : public BaseViewController, public QVFeedbackViewDelegate {
    QV_CLASS(QVFeedbackViewControllerV2, BaseViewController)
public:
    static std::shared_ptr<QVFeedbackViewControllerV2> initWithFeedback(std::shared_ptr<QVFeedback> feedback);
    QVFeedbackViewControllerV2();

    const std::shared_ptr<QVFeedback>& feedback() const { return feedback_; }
    std::shared_ptr<QVFeedbackView> feedbackView() const { return feedbackView_.lock(); }
    // "提交", the right bar item, and its button.
    const std::shared_ptr<ui::BarButtonItem>& submitItem() const { return submitItem_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void feedbackViewDidChangeReasons(QVFeedbackView& view, const QVFeedbackReasons& reasons) override;
    void feedbackViewDidChangeText(QVFeedbackView& view, const std::string& text) override;
    // Sends the report; a failure keeps it and shows why, a success pops the screen.
    void submitFeedback();

private:
    std::shared_ptr<QVFeedback> feedback_;
    std::weak_ptr<QVFeedbackView> feedbackView_;
    std::shared_ptr<ui::BarButtonItem> submitItem_;
    std::shared_ptr<ui::Button> submitButton_;
};
