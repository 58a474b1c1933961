#pragma once

// The Me screens' full placeholder over their table: a picture, a title, an
// optional second line and an optional button, all chosen by a type given
// at creation (0-11: empty follow, fans, browse, earnings and black lists, a
// failed load, a hidden follow list). The button asks a weak delegate to
// reload (types 7 and 9), to go live (2) or to go to Discover (the rest).
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/ScrollView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

// What the placeholder's button asks of its screen; all optional.
class QVMeErrowViewTypeProtocol {
public:
    virtual ~QVMeErrowViewTypeProtocol();
    virtual void refreshCurrntPage() {}
    virtual void gotoBroadcastPage() {}
    virtual void gotoDiscoverPage() {}
};

class QVMeErrorView : public ui::ScrollView {
public:
    static std::shared_ptr<QVMeErrorView> initWithType(std::int64_t type);
    explicit QVMeErrorView(std::int64_t type);  // use initWithType()

    // Adds the placeholder to `view` with `delegate` as its delegate.
    void showErrorViewIn(const std::shared_ptr<ui::View>& view, std::weak_ptr<QVMeErrowViewTypeProtocol> delegate);
    // Takes it off its superview (nothing when it has none).
    void hideErrorView();
    void btnAction();
    void layoutSubviews() override;

    std::int64_t errorType() const { return errorType_; }
    std::shared_ptr<QVMeErrowViewTypeProtocol> myDelegate() const { return myDelegate_.lock(); }
    void setMyDelegate(std::weak_ptr<QVMeErrowViewTypeProtocol> delegate) { myDelegate_ = std::move(delegate); }
    const std::shared_ptr<ui::ImageView>& logo() const { return logo_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& subTitle() const { return subTitle_; }
    const std::shared_ptr<ui::Button>& btn() const { return btn_; }

private:
    void setUpViews();

    std::shared_ptr<ui::ImageView> logo_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subTitle_;
    std::shared_ptr<ui::Button> btn_;
    std::int64_t errorType_ = 0;
    std::weak_ptr<QVMeErrowViewTypeProtocol> myDelegate_;
};
