#pragma once

#include <functional>
#include <memory>

#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

class QVLoginManagerLoginResult;
namespace base {
class Dictionary;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

// The captcha step of an own-account sign-in the server asked to verify: a
// picture, the typed text, and the sign-in again with it.
class QVSignInVerificationViewController : public ui::ViewController, public ui::TextFieldDelegate {
public:
    using SignInSuccessBlock = std::function<void(const std::shared_ptr<QVLoginManagerLoginResult>& result)>;

    // `parameters`: the sign-in's "username" and "password".
    static std::shared_ptr<QVSignInVerificationViewController> initWithSignInParameters(
        const std::shared_ptr<const base::Dictionary>& parameters);
    explicit QVSignInVerificationViewController(std::shared_ptr<const base::Dictionary> parameters);
    ~QVSignInVerificationViewController() override;

    const std::shared_ptr<const base::Dictionary>& parameters() const { return parameters_; }
    const SignInSuccessBlock& signInSuccessBlock() const { return signInSuccessBlock_; }
    void setSignInSuccessBlock(SignInSuccessBlock block) { signInSuccessBlock_ = std::move(block); }
    std::shared_ptr<ui::ImageView> captchaView() const { return captchaView_.lock(); }
    std::shared_ptr<ui::TextField> captchaTextField() const { return captchaTextField_.lock(); }
    std::shared_ptr<ui::Button> changeButton() const { return changeButton_.lock(); }
    std::shared_ptr<ui::Label> promptLabel() const { return promptLabel_.lock(); }

    void loadView() override;
    void viewDidLoad() override;

    void _clickedChangeButton(const base::ObjectPtr& sender);
    void _clickedDoneButton(const base::ObjectPtr& sender);
    void _clickedBackButton(const base::ObjectPtr& sender);
    bool textFieldShouldReturn(ui::TextField& textField) override;

private:
    // With a progress HUD while it loads, or quietly (a failure still says so).
    void _loadCaptcha(bool showsProgress);

    std::shared_ptr<const base::Dictionary> parameters_;
    SignInSuccessBlock signInSuccessBlock_;
    // The view tree holds these, as an interface file's outlets would.
    std::weak_ptr<ui::ImageView> captchaView_;
    std::weak_ptr<ui::TextField> captchaTextField_;
    std::weak_ptr<ui::Button> changeButton_;
    std::weak_ptr<ui::Label> promptLabel_;
};
