#include "tests/anchorpanels/AnchorPanelsTesting.h"

#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Guardian/QVPatronusDetailObj.h"
#include "app/Room/Models/LivingRankUserObject.h"
#include "app/Room/Models/RoomAnchorObject.h"
#include "app/Room/Models/RoomInfoObject.h"
#include "app/Room/Models/RoomObject.h"
#include "platform/base/String.h"
#include "platform/base/testing/TempFolder.h"

namespace anchor_testing {

std::shared_ptr<QVPatronusDetailObj> guardian(const std::string& userId, bool online, bool super) {
    auto entry = std::make_shared<QVPatronusDetailObj>();
    entry->userId = base::String::make(userId);
    entry->nickName = base::String::make("守护者" + userId);
    entry->faceUrl = base::String::make("");
    entry->isOnline = online;
    entry->isSuper = super;
    return entry;
}

std::vector<std::shared_ptr<QVPatronusDetailObj>> guardians(std::size_t count, const std::string& userId,
                                                            std::size_t userIndex) {
    std::vector<std::shared_ptr<QVPatronusDetailObj>> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(guardian(!userId.empty() && i == userIndex ? userId : std::to_string(1001 + i)));
    return list;
}

std::shared_ptr<LivingRankUserObject> giver(const std::string& userId, std::int64_t coins, const std::string& name) {
    auto entry = std::make_shared<LivingRankUserObject>();
    entry->userId = base::String::make(userId);
    entry->nickName = base::String::make(name);
    entry->faceUrl = base::String::make("");
    entry->coins = coins;
    entry->level = 3;
    return entry;
}

std::vector<std::shared_ptr<LivingRankUserObject>> givers(std::size_t count) {
    std::vector<std::shared_ptr<LivingRankUserObject>> list;
    for (std::size_t i = 0; i < count; ++i)
        list.push_back(giver(std::to_string(2001 + i), 10000 - 1000 * static_cast<std::int64_t>(i), "送礼人" + std::to_string(i + 1)));
    return list;
}

std::shared_ptr<RoomObject> room(const std::string* notice, std::int64_t stars, std::int64_t needBeans, std::int64_t hadBeans) {
    auto made = std::make_shared<RoomObject>();
    made->roomInfoObject = std::make_shared<RoomInfoObject>();
    if (notice) made->roomInfoObject->notice = base::String::make(*notice);
    made->anchorObject = std::make_shared<RoomAnchorObject>();
    made->anchorObject->anchorID = base::String::make("10201");
    made->anchorObject->nickName = base::String::make("星光小鹿");
    made->anchorObject->headUrl = base::String::make("");
    made->anchorObject->anchorlevel = 5;
    made->anchorObject->userlevel = 2;
    made->anchorObject->starNum = stars;
    made->anchorObject->fansNum = 88;
    made->anchorObject->needBeans = needBeans;
    made->anchorObject->hadBeans = hadBeans;
    return made;
}

SignedIn::SignedIn(const std::string& userId, const std::string& name)
    : root_(std::make_unique<base::testing::ScopedDataRoot>()) {
    QVAccessToken::setCurrentAccessToken(QVAccessToken::make(userId, kQVAccessTokenPlatformQuenVarSignIn, "t", "s"), false);
    auto profile = QVProfile::initWithUserID(userId);
    profile->isLogged = true;
    profile->username = base::String::make(name);
    QVProfile::setCurrentProfile(profile);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
}

SignedIn::~SignedIn() {
    QVProfile::setCurrentProfile(nullptr);
    QVAccessToken::setCurrentAccessToken(nullptr, false);
    QVApp::sharedApp().setCurrentUser(std::make_shared<AppUser>());
}

void WindowTest::SetUp() {
    window_ = ui::Window::create({0, 0, 375, 667});
    window_->makeKeyAndVisible();
}

void WindowTest::TearDown() {
    window_->setHidden(true);
    window_ = nullptr;
}

void WindowTest::frames(base::Duration time) {
    for (auto t = base::Duration::zero(); t < time; t += std::chrono::milliseconds(16)) clock_.advance(std::chrono::milliseconds(16));
    window_->layoutTree();
}

} // namespace anchor_testing
