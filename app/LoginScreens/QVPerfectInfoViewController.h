#pragma once

#include <memory>
#include <string_view>

#include "platform/base/ClassDeclaration.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ViewController.h"

namespace gfx {
class Image;
}
namespace ui {
class Button;
class ImageView;
class TextField;
}

// Posted (no object) on the main thread when the profile step of a sign-up ends.
inline constexpr std::string_view QVAddInformationCompletionNotification =
    "com.korvu.quenvar.QVAddInformationCompletionNotification";

// The last step of a phone sign-up: an avatar and a gender, saved as soon as
// they are chosen, and the nickname, sent on submit. Submitting or leaving
// ends the sign-up by the completion notification; the screen itself never
// pops.
class QVPerfectInfoViewController : public ui::ViewController {
    QV_CLASS(QVPerfectInfoViewController, ui::ViewController)
public:
    static constexpr int kGenderMale = 0;
    static constexpr int kGenderFemale = 1;

    QVPerfectInfoViewController();

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    std::shared_ptr<ui::ImageView> avatarView() const { return avatarView_.lock(); }
    std::shared_ptr<ui::TextField> nickname() const { return nickname_.lock(); }
    std::shared_ptr<ui::Button> maleButton() const { return maleButton_.lock(); }
    std::shared_ptr<ui::Button> femaleButton() const { return femaleButton_.lock(); }
    std::shared_ptr<ui::Button> submitButton() const { return submitButton_.lock(); }

    void clickedAvatarView();
    void clickedMaleButton();
    void clickedFemaleButton();
    void clickedSubmitButton();
    void _back();
    void _piTextDidChange();
    void _setGender(int gender);
    // The picker's save block: the uploaded picture shows as the avatar.
    void avatarSaved(const std::shared_ptr<gfx::Image>& image);

private:
    std::weak_ptr<ui::ImageView> avatarView_;
    std::weak_ptr<ui::TextField> nickname_;
    std::weak_ptr<ui::Button> maleButton_;
    std::weak_ptr<ui::Button> femaleButton_;
    std::weak_ptr<ui::Button> submitButton_;
    base::ObserverToken textChangeToken_;
};
