#pragma once

// The check-in and post bar of the anchor feed panel, 50 points high: the
// check-in half ("签到", or "今日已签" with an arrow to the check-in calendar)
// and the post half. It only draws its two looks and exposes its buttons; the
// panel attaches their actions. Laid out in code. Main thread only.

#include <memory>

#include "platform/ui/View.h"

namespace ui {
class Button;
class ImageView;
class Label;
}

class QVActorInfoSuspendView : public ui::View {
public:
    static constexpr double kHeight = 50;

    static std::shared_ptr<QVActorInfoSuspendView> create(double width);
    explicit QVActorInfoSuspendView(double width);
    ~QVActorInfoSuspendView() override;

    // The checked-in-today look (YES) or the check-in look.
    void setIsRegister(bool registered);
    bool isRegister() const { return isRegister_; }
    void layoutSubviews() override;

    // How far the check-in half's icon and text move left when checked in.
    double offsetConstant() const { return offsetConstant_; }

    const std::shared_ptr<ui::View>& registerBgView() const { return registerBgView_; }
    const std::shared_ptr<ui::View>& releaseBgView() const { return releaseBgView_; }
    const std::shared_ptr<ui::Button>& registerBtn() const { return registerBtn_; }
    const std::shared_ptr<ui::Button>& releaseBtn() const { return releaseBtn_; }
    const std::shared_ptr<ui::Button>& didRegisterBtn() const { return didRegisterBtn_; }
    const std::shared_ptr<ui::ImageView>& registerIcon() const { return registerIcon_; }
    const std::shared_ptr<ui::Label>& registerLabel() const { return registerLabel_; }
    const std::shared_ptr<ui::ImageView>& releaseIcon() const { return releaseIcon_; }
    const std::shared_ptr<ui::Label>& releaseLabel() const { return releaseLabel_; }
    const std::shared_ptr<ui::ImageView>& didRegisterArrowImageView() const { return didRegisterArrowImageView_; }
    const std::shared_ptr<ui::View>& sepView() const { return sepView_; }
    const std::shared_ptr<ui::View>& sepSecondView() const { return sepSecondView_; }
    const std::shared_ptr<ui::View>& ssView() const { return ssView_; }

private:
    void buildViews();
    void placeRegisterContent();

    bool isRegister_ = false;
    double offsetConstant_ = 0;
    std::shared_ptr<ui::View> registerBgView_;
    std::shared_ptr<ui::View> releaseBgView_;
    std::shared_ptr<ui::View> registerContainerView_;
    std::shared_ptr<ui::Button> registerBtn_;
    std::shared_ptr<ui::Button> releaseBtn_;
    std::shared_ptr<ui::Button> didRegisterBtn_;
    std::shared_ptr<ui::ImageView> registerIcon_;
    std::shared_ptr<ui::Label> registerLabel_;
    std::shared_ptr<ui::ImageView> releaseIcon_;
    std::shared_ptr<ui::Label> releaseLabel_;
    std::shared_ptr<ui::ImageView> didRegisterArrowImageView_;
    std::shared_ptr<ui::View> sepView_;
    std::shared_ptr<ui::View> sepSecondView_;
    std::shared_ptr<ui::View> ssView_;
};
