#pragma once

#include <memory>
#include <string>

#include "app/LoginScreens/QVQuenVarLoginViewController.h"
#include "platform/base/ClassDeclaration.h"
#include "platform/base/ObserverToken.h"
#include "platform/ui/ViewController.h"

namespace ui {
class Button;
class ImageView;
class Label;
class View;
}
class QVLabel;
class QVLoginViewController;

// Told when a sign-in or a sign-up has finished; both optional.
class QVLoginViewControllerDelegate {
public:
    virtual ~QVLoginViewControllerDelegate() = default;
    virtual void loginViewControllerDidFinishingSignIn(QVLoginViewController&) {}
    virtual void loginViewControllerDidFinishingSignUp(QVLoginViewController&) {}
};

// The first screen of a signed-out user: WeChat (when installed), QQ and the
// own account; it runs the outside-platform sign-ins itself and tells its
// delegate when a sign-in or sign-up has finished.
class QVLoginViewController : public ui::ViewController, public QVQuenVarLoginViewControllerDelegate {
    QV_CLASS(QVLoginViewController, ui::ViewController)
public:
    static constexpr const char* kAgreementText = "登录即代表你同意岚屿服务及隐私条款";
    static constexpr const char* kAgreementLinkText = "岚屿服务及隐私条款";

    QVLoginViewController();
    ~QVLoginViewController() override;

    std::shared_ptr<QVLoginViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QVLoginViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    std::shared_ptr<ui::ImageView> backgroundView() const { return backgroundView_.lock(); }
    std::shared_ptr<ui::Label> checkPlatformLabel() const { return checkPlatformLabel_.lock(); }
    std::shared_ptr<ui::View> toolView() const { return toolView_.lock(); }
    std::shared_ptr<ui::Button> wechatButton() const { return wechatButton_.lock(); }
    std::shared_ptr<ui::Button> tencentButton() const { return tencentButton_.lock(); }
    std::shared_ptr<ui::Button> sinaWeiboButton() const { return sinaWeiboButton_.lock(); }
    std::shared_ptr<ui::Button> quenVarButton() const { return quenVarButton_.lock(); }
    std::shared_ptr<QVLabel> agreementLabel() const { return agreementLabel_.lock(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void _clickedWechatButton();
    void _clickedTencentQQButton();
    void _clickedSinaWeiboButton();
    void _clickedQuenVarButton();
    void _logInFromWechat();
    void _logInFromTencentQQ();
    void _logInFromSinaWeibo();
    void _signInSucceedAfter(double seconds);
    void _addInformationCompletion();
    void _layoutButtons();
    // The agreement link's action: the terms page, presented in its own bar.
    void _openAgreement();

    void QVQuenVarLoginViewControllerDidFinishingSignIn(QVQuenVarLoginViewController& screen) override;
    void QVQuenVarLoginViewControllerClickedWechatButton(QVQuenVarLoginViewController& screen,
                                                         ui::Button& button) override;
    void QVQuenVarLoginViewControllerClickedSinaWeiboButton(QVQuenVarLoginViewController& screen,
                                                            ui::Button& button) override;
    void QVQuenVarLoginViewControllerClickedTencentQQButton(QVQuenVarLoginViewController& screen,
                                                            ui::Button& button) override;

private:
    void logInWithPlatform(int platform);

    std::weak_ptr<QVLoginViewControllerDelegate> delegate_;
    std::weak_ptr<ui::ImageView> backgroundView_;
    std::weak_ptr<ui::Label> checkPlatformLabel_;
    std::weak_ptr<ui::View> toolView_;
    std::weak_ptr<ui::Button> wechatButton_;
    std::weak_ptr<ui::Button> tencentButton_;
    std::weak_ptr<ui::Button> sinaWeiboButton_;
    std::weak_ptr<ui::Button> quenVarButton_;
    std::weak_ptr<QVLabel> agreementLabel_;
    base::ObserverToken completionToken_;
};
