#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/LoginScreens/SignInPhoneCodeForm.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/base/ClassDeclaration.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class TextView;
class View;
}
class QVImageIdentifyView;
class QVScrollView;

// Sets a new password through the phone bound to the account: phone and image
// captcha ask for an SMS code (with a resend countdown), code and new password
// reset it; after a reset the screen closes by itself.
class QVFindPassViewController : public ui::ViewController,
                                 public ui::TextFieldDelegate,
                                 public QVTextKeyboardObserver {
    QV_CLASS(QVFindPassViewController, ui::ViewController)
public:
    // The customer-service number of the help note (a setting; not a real line).
    static std::string serviceTelephone();

    QVFindPassViewController();
    ~QVFindPassViewController() override;

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    const std::shared_ptr<QVScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::TextField>& phoneTextField() const { return codeForm_->phone(); }
    const std::shared_ptr<ui::TextField>& imageIdentifyField() const { return codeForm_->imageCode(); }
    const std::shared_ptr<ui::TextField>& phoneIdentifyField() const { return codeForm_->smsCode(); }
    const std::shared_ptr<ui::TextField>& passwordField() const { return codeForm_->password(); }
    const std::shared_ptr<ui::Button>& sendIdentifyButton() const { return codeForm_->sendCode(); }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<ui::TextView>& helpTextView() const { return helpTextView_; }
    const std::shared_ptr<QVImageIdentifyView>& imageIdentifyView() const { return codeForm_->captcha(); }
    const std::shared_ptr<base::Timer>& timer() const { return codeForm_->timer(); }
    std::int64_t currentTime() const { return codeForm_->currentTime(); }

    void identifyButtonClicked();
    void submitButtonClicked();
    void textFieldDidChange();
    void updateSendIdentifyStatus();
    bool checkTextBeforeSubmit();
    void onTimter();
    void _tapContentView();
    void _back();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) override;

private:
    std::shared_ptr<QVScrollView> scrollView_;
    std::shared_ptr<SignInPhoneCodeForm> codeForm_ = std::make_shared<SignInPhoneCodeForm>();
    std::shared_ptr<ui::Button> submitButton_;
    std::shared_ptr<ui::TextView> helpTextView_;
    base::ObserverToken textChangeToken_;
};
