#pragma once

#include <memory>

#include "platform/base/Object.h"

class QVAccessToken;
class QVProfile;

// What a successful sign-in hands its caller. There is no default
// construction: the token and profile come in through initWithToken only.
class QVLoginManagerLoginResult : public base::Object {
    struct Passkey {};

public:
    QVLoginManagerLoginResult() = delete;
    QVLoginManagerLoginResult(Passkey, std::shared_ptr<QVAccessToken> token, std::shared_ptr<QVProfile> profile,
                              bool isCancelled)
        : token_(std::move(token)), profile_(std::move(profile)), isCancelled_(isCancelled) {}

    static std::shared_ptr<QVLoginManagerLoginResult> initWithToken(std::shared_ptr<QVAccessToken> token,
                                                                    std::shared_ptr<QVProfile> profile,
                                                                    bool isCancelled) {
        return std::make_shared<QVLoginManagerLoginResult>(Passkey{}, std::move(token), std::move(profile),
                                                           isCancelled);
    }

    const std::shared_ptr<QVAccessToken>& token() const { return token_; }
    const std::shared_ptr<QVProfile>& profile() const { return profile_; }
    bool isCancelled() const { return isCancelled_; }
    void setIsCancelled(bool value) { isCancelled_ = value; }

private:
    std::shared_ptr<QVAccessToken> token_;
    std::shared_ptr<QVProfile> profile_;
    bool isCancelled_;
};
