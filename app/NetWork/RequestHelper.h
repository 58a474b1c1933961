#pragma once

#include <optional>
#include <string>

// The process-wide holder of the cookie some account requests carry from one
// request to the next (an image captcha's Set-Cookie, sent back by the SMS
// code requests). Main thread only.
class RequestHelper {
public:
    static RequestHelper& shareInstance();

    const std::optional<std::string>& cookie() const { return cookie_; }
    void setCookie(std::optional<std::string> value) { cookie_ = std::move(value); }
    const std::optional<std::string>& apiUrl() const { return apiUrl_; }
    void setApiUrl(std::optional<std::string> value) { apiUrl_ = std::move(value); }
    const std::optional<std::string>& captchaUrl() const { return captchaUrl_; }
    void setCaptchaUrl(std::optional<std::string> value) { captchaUrl_ = std::move(value); }
    void cookieClean() { cookie_.reset(); }

private:
    std::optional<std::string> cookie_;
    std::optional<std::string> apiUrl_;
    std::optional<std::string> captchaUrl_;
};
