#pragma once

#include <memory>

#include "platform/base/ClassDeclaration.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

namespace base {
class Dictionary;
}
namespace ui {
class Button;
class ImageView;
class View;
}
class QVLoginAccounHistoryItem;
class QVQuenVarLoginViewController;

// What the own-account login screen tells the login entry screen. Every
// method is optional.
class QVQuenVarLoginViewControllerDelegate {
public:
    virtual ~QVQuenVarLoginViewControllerDelegate() = default;
    virtual void QVQuenVarLoginViewControllerDidFinishingSignIn(QVQuenVarLoginViewController&) {}
    virtual void QVQuenVarLoginViewControllerClickedWechatButton(QVQuenVarLoginViewController&, ui::Button&) {}
    virtual void QVQuenVarLoginViewControllerClickedSinaWeiboButton(QVQuenVarLoginViewController&, ui::Button&) {}
    virtual void QVQuenVarLoginViewControllerClickedTencentQQButton(QVQuenVarLoginViewController&, ui::Button&) {}
};

// Sign-in with the platform's own account and password, pre-filled with the
// most recent own-account login; leads on to sign-up, password recovery and,
// when the server asks for one, the captcha step.
class QVQuenVarLoginViewController : public ui::ViewController, public ui::TextFieldDelegate {
    QV_CLASS(QVQuenVarLoginViewController, ui::ViewController)
public:
    QVQuenVarLoginViewController();
    ~QVQuenVarLoginViewController() override;

    std::shared_ptr<QVQuenVarLoginViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVQuenVarLoginViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    std::shared_ptr<ui::TextField> accountTextField() const { return accountTextField_.lock(); }
    std::shared_ptr<ui::TextField> passTextField() const { return passTextField_.lock(); }
    std::shared_ptr<ui::Button> loginButton() const { return loginButton_.lock(); }
    std::shared_ptr<ui::View> toolView() const { return toolView_.lock(); }
    std::shared_ptr<ui::Button> wechatButton() const { return wechatButton_.lock(); }
    std::shared_ptr<ui::Button> qqButton() const { return qqButton_.lock(); }
    std::shared_ptr<ui::Button> sinaWeiboButton() const { return sinaWeiboButton_.lock(); }
    std::shared_ptr<ui::ImageView> avatarView() const { return avatarView_.lock(); }
    const std::shared_ptr<QVLoginAccounHistoryItem>& historyItem() const { return historyItem_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void textFieldDidChange();
    void _clickedLoginButton();
    void _clickedFindPassButton();
    void _clickedBackgroundView();
    void _clickedWeixinButton();
    void _clickQQButton();
    void _clickedSinaWeiboButton();
    void _back();
    void _signUp();
    void _showSignInVerificationViewControllerWithParameters(const std::shared_ptr<const base::Dictionary>& parameters);

    bool textFieldShouldReturn(ui::TextField& field) override;

private:
    std::weak_ptr<QVQuenVarLoginViewControllerDelegate> delegate_;
    std::weak_ptr<ui::TextField> accountTextField_;
    std::weak_ptr<ui::TextField> passTextField_;
    std::weak_ptr<ui::Button> loginButton_;
    std::weak_ptr<ui::View> toolView_;
    std::weak_ptr<ui::Button> wechatButton_;
    std::weak_ptr<ui::Button> qqButton_;
    std::weak_ptr<ui::Button> sinaWeiboButton_;
    std::weak_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<QVLoginAccounHistoryItem> historyItem_;
    base::ObserverToken textChangeToken_;
};
