#pragma once

#include <memory>
#include <string>

#include "platform/base/ClassDeclaration.h"
#include "platform/ui/ViewController.h"

class QVPhoneRegisterView;

// Sign-up by phone: the form, then the login manager's sign-up, then the
// complete-profile step on the same navigation stack.
class QVSignUpViewController : public ui::ViewController {
    QV_CLASS(QVSignUpViewController, ui::ViewController)
public:
    // The platform's terms page (on the API's host).
    static std::string termsPageURL();

    QVSignUpViewController();

    void loadView() override;
    void viewDidLayoutSubviews() override;

    // Never filled: the view hierarchy holds the form.
    std::shared_ptr<QVPhoneRegisterView> registerView() const { return registerView_.lock(); }
    // The form as the view holds it (for checks).
    std::shared_ptr<QVPhoneRegisterView> form() const { return form_.lock(); }

    void _signUpWithPhoneNumber(const std::string& phone, const std::string& password, const std::string& smsCode);
    void _back();
    void _openTerms();

private:
    std::weak_ptr<QVPhoneRegisterView> registerView_;
    std::weak_ptr<QVPhoneRegisterView> form_;
};
