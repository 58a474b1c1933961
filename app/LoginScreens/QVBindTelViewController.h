#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/BaseUI/BaseViewController.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
}
class QVScrollView;
class RegisterTextField;

// Binds a phone number to the signed-in account: the number, an SMS code
// (with the server's resend countdown), then the bind; the profile and the
// opener's block get the number that was bound, and the screen pops itself.
class QVBindTelViewController : public BaseViewController,
                                public ui::TextFieldDelegate,
                                public ui::ScrollViewDelegate {
    QV_CLASS(QVBindTelViewController, BaseViewController)
public:
    using CommitBlock = std::function<void(const std::optional<std::string>& number)>;

    QVBindTelViewController();
    ~QVBindTelViewController() override;

    void viewDidLoad() override;

    const CommitBlock& commitBlock() const { return commitBlock_; }
    void setCommitBlock(CommitBlock block) { commitBlock_ = std::move(block); }

    const std::shared_ptr<QVScrollView>& contenView() const { return contenView_; }
    const std::shared_ptr<RegisterTextField>& phoneTextField() const { return phoneTextField_; }
    const std::shared_ptr<RegisterTextField>& identifyField() const { return identifyField_; }
    const std::shared_ptr<ui::Button>& sendIdentifyButton() const { return sendIdentifyButton_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<base::Timer>& timer() const { return timer_; }
    std::int64_t currentTime() const { return currentTime_; }
    const std::optional<std::string>& telNumber() const { return telNumber_; }

    void identifyButtonClicked();
    void submitButtonClicked();
    void onTimter();
    void textFieldDidChange();
    void tapGesture();
    bool checkTextBeforeSubmit();
    void resignFirstResponderForAll();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField&) override {}
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    void stopTimer();
    void moveContentTopToZero(double seconds);

    std::shared_ptr<QVScrollView> contenView_;
    std::shared_ptr<RegisterTextField> phoneTextField_;
    std::shared_ptr<RegisterTextField> identifyField_;
    std::shared_ptr<ui::Button> sendIdentifyButton_;
    std::shared_ptr<ui::Button> submitButton_;
    std::shared_ptr<base::Timer> timer_;
    std::int64_t currentTime_ = 0;
    std::optional<std::string> telNumber_;
    CommitBlock commitBlock_;
    base::ObserverToken textChangeToken_;
};
