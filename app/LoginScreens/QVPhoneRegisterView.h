#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/BaseUI/QVScrollView.h"
#include "app/LoginScreens/SignInPhoneCodeForm.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class Label;
}
class QVImageIdentifyView;

// The phone sign-up form: phone, image captcha, SMS code (with the button that
// asks for it and counts down), password and the terms box with its link.
// It checks the entries and hands phone, password and code to its submit block.
class QVPhoneRegisterView : public QVScrollView, public ui::TextFieldDelegate, public QVTextKeyboardObserver {
public:
    // (sender, phone, password, SMS code)
    using SubmitBlock = std::function<void(ui::Button& sender, const std::string& phone, const std::string& password,
                                           const std::string& smsCode)>;

    static constexpr double kContentHeight = 265;

    static std::shared_ptr<QVPhoneRegisterView> create(const gfx::Rect& frame, std::function<void()> openURLBlock,
                                                       SubmitBlock submitBlock);
    explicit QVPhoneRegisterView(const gfx::Rect& frame);
    ~QVPhoneRegisterView() override;

    const std::shared_ptr<ui::TextField>& phoneTextField() const { return codeForm_->phone(); }
    const std::shared_ptr<ui::TextField>& imageIdentifyField() const { return codeForm_->imageCode(); }
    const std::shared_ptr<ui::TextField>& phoneIdentifyField() const { return codeForm_->smsCode(); }
    const std::shared_ptr<ui::TextField>& passwordField() const { return codeForm_->password(); }
    const std::shared_ptr<ui::Button>& sendIdentifyButton() const { return codeForm_->sendCode(); }
    const std::shared_ptr<ui::Button>& checkBoxButton() const { return checkBoxButton_; }
    const std::shared_ptr<ui::Label>& registerDescLabel() const { return registerDescLabel_; }
    const std::shared_ptr<ui::Button>& legalbutton() const { return legalbutton_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<QVImageIdentifyView>& imageIdentifyView() const { return codeForm_->captcha(); }
    const std::shared_ptr<base::Timer>& timer() const { return codeForm_->timer(); }
    std::int64_t currentTime() const { return codeForm_->currentTime(); }
    const SubmitBlock& submitBlock() const { return submitBlock_; }
    void setSubmitBlock(SubmitBlock block) { submitBlock_ = std::move(block); }
    const std::optional<std::string>& roomId() const { return roomId_; }
    void setRoomId(std::optional<std::string> roomId) { roomId_ = std::move(roomId); }

    void textFieldDidChange();
    void updateSendIdentifyStatus();
    void checkboxClick();
    void identifyButtonClicked();
    void registerButtonClicked();
    bool checkTextBeforeRegister();
    void onTimter();
    void _tapContentView();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    void keyboardChangedWithTransition(const QVTextKeyboardTransition& transition) override;

    std::string dumpClassName() const override { return "QVPhoneRegisterView"; }

private:
    void build(std::function<void()> openURLBlock);

    std::shared_ptr<SignInPhoneCodeForm> codeForm_ = std::make_shared<SignInPhoneCodeForm>();
    std::shared_ptr<ui::Button> checkBoxButton_;
    std::shared_ptr<ui::Label> registerDescLabel_;
    std::shared_ptr<ui::Button> legalbutton_;
    std::shared_ptr<ui::Button> submitButton_;
    SubmitBlock submitBlock_;
    std::optional<std::string> roomId_;
    base::ObserverToken textChangeToken_;
};
