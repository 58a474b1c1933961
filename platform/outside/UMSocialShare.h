#pragma once

// The social SDK's share flow: the share data it keeps (a default part and
// one part per platform), the share action of a platform and the direct post.
// Each share goes to the simulator, which plays the other app; the outcome
// comes back through the result delegate (a response code, 200 on success)
// or, for QQ and QQ zone, as a link QQ opens in the app. Main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gfx {
class Image;
}

namespace outside {

struct UMSocialResponseEntity {
    static constexpr int kSuccess = 200;
    int responseCode = 0;
    std::string platformName;
};

class UMSocialUIDelegate {
public:
    virtual ~UMSocialUIDelegate() = default;
    virtual void didFinishGetUMSocialDataInViewController(const UMSocialResponseEntity& response) = 0;
};

// One platform's part of the share data.
struct UMSocialPlatformData {
    std::string title;
    std::string url;
    std::string urlResource;
    int messageType = -1;  // the platform's message kind; -1 when unset
};

struct UMSocialShareData {
    // The default part.
    std::string title;
    std::string shareText;
    std::string urlResource;
    std::shared_ptr<gfx::Image> shareImage;
    // The common title of the per-platform data, and the parts by platform
    // name ("qq", "qzone", "wxsession", "wxtimeline", "wxfavorite", "tencent", "sina").
    std::string commonTitle;
    std::map<std::string, UMSocialPlatformData> platforms;
};

class UMSocialShare {
public:
    UMSocialShare() = delete;

    static constexpr int kCancelled = 5005;
    static constexpr int kFailed = 510;

    // The share data the next share uses.
    static UMSocialShareData& data();
    static void setWechatHandler(std::string appId, std::string appSecret, std::string url);
    static void setQQHandler(std::string appId, std::string appKey, std::string url);
    static void setHideToast(bool hidden, int position);

    // The platform's share action: the text and image given here and the
    // data's part for the platform go to the other app.
    static void shareWithPlatform(const std::string& platformName, const std::string& shareText,
                                  std::shared_ptr<gfx::Image> image, std::weak_ptr<UMSocialUIDelegate> delegate);
    // A post without the edit screen (Sina Weibo while going live).
    static void postSNSWithTypes(const std::vector<std::string>& platforms, const std::string& content,
                                 std::shared_ptr<gfx::Image> image,
                                 std::function<void(const UMSocialResponseEntity&)> completion);

    // The simulator's reply to a share, whose data is {"responseCode": n} or,
    // for shares that return by a link, {"byLink": true}. Exposed for tests.
    static int responseCodeOfReply(const std::string& body, bool* byLink);
    // Hex SHA-256 of the image's PNG ("" without an image).
    static std::string imageDigest(const std::shared_ptr<gfx::Image>& image);
};

} // namespace outside
