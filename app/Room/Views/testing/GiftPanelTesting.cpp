#include "app/Room/Views/testing/GiftPanelTesting.h"

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVProfile.h"
#include "app/Room/Gift/GiftCacheManager.h"
#include "app/Room/Views/PresentCell.h"
#include "app/Room/Views/PresentCollectionContentView.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Json.h"
#include "platform/base/String.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/testing/Finger.h"

namespace gift_testing {

void storeCatalogue(const std::vector<CatalogueGift>& gifts,
                    const std::vector<std::pair<std::string, std::vector<std::vector<int>>>>& shows,
                    const std::string& multiConf) {
    std::string json = R"({"sign": "test-sign", "gifts": {)";
    for (std::size_t i = 0; i < gifts.size(); ++i) {
        const auto& g = gifts[i];
        const std::string id = std::to_string(g.id);
        json += (i ? "," : "") + std::string("\"") + id + "\": {\"id\": " + id + ", \"name\": \"礼物" + id +
                "\", \"price\": " + std::to_string(g.price) + ", \"bIcon\": \"\", \"lucky\": " + (g.lucky ? "1" : "0") +
                ", \"weak\": " + (g.weak ? "1" : "0") + (g.multi ? ", \"multi\": " + std::to_string(g.multi) : "") + "}";
    }
    json += R"(}, "show": {)";
    for (std::size_t s = 0; s < shows.size(); ++s) {
        json += (s ? "," : "") + std::string("\"") + shows[s].first + "\": [";
        for (std::size_t k = 0; k < shows[s].second.size(); ++k) {
            json += (k ? "," : "") + std::string(R"({"gid": )") + std::to_string(k + 1) + R"(, "name": "第)" +
                    std::to_string(k + 1) + R"(页", "giftIds": [)";
            const auto& ids = shows[s].second[k];
            for (std::size_t n = 0; n < ids.size(); ++n) json += (n ? "," : "") + std::to_string(ids[n]);
            json += "]}";
        }
        json += "]";
    }
    json += R"(}, "multiConf": {)" + multiConf + "}}";
    auto parsed = base::Json::parse(json);
    ASSERT_TRUE(parsed) << json;
    ASSERT_TRUE(GiftCacheManager::shareInstance().storeGiftConfigure(*parsed));
}

std::string sixCounts() {
    return R"("1": [{"num": 1, "name": "一心一意"}, {"num": 10, "name": "十全十美"}, {"num": 66, "name": "六六大顺"},
                 {"num": 99, "name": "长长久久"}, {"num": 520, "name": "我爱你"}, {"num": 1314, "name": "一生一世"}])";
}

PanelScene::PanelScene(double width, double height)
    : oldWidth_(base::DeviceSettings::shared().screenWidth()), oldHeight_(base::DeviceSettings::shared().screenHeight()) {
    base::DeviceSettings::shared().setScreenSize(width, height);
    UserGlobalSetting::setCurrentGiftSign(nullptr);
    window = ui::Window::create({0, 0, width, height});
    window->makeKeyAndVisible();
    host = ui::View::create(window->bounds());
    window->setRootView(host);
    owner->host = host;
    setCoins(0);
}

PanelScene::~PanelScene() {
    window->endEditing(true);
    ui::Keyboard::shared().update();
    run(std::chrono::milliseconds(400));
    window->setHidden(true);
    QVApp::sharedApp().setCurrentUser(nullptr);
    QVProfile::setCurrentProfile(nullptr);
    base::DeviceSettings::shared().setScreenSize(oldWidth_, oldHeight_);
}

void PanelScene::setCoins(std::int64_t coins) {
    if (!QVProfile::currentProfile()) {
        auto profile = QVProfile::initWithUserID(base::String::make("10101"));
        profile->isLogged = true;
        QVProfile::setCurrentProfile(profile);
    }
    auto user = QVApp::sharedApp().currentUser();
    if (!user) {
        user = std::make_shared<AppUser>();
        QVApp::sharedApp().setCurrentUser(user);
    }
    user->setCoins(coins);
}

void PanelScene::run(std::chrono::milliseconds time) {
    ui::testing::Finger::wait(clock, static_cast<int>(time / ui::testing::Finger::kFrame) + 1);
}

void PanelScene::settle() {
    window->layoutIfNeeded();
    run(std::chrono::milliseconds(50));
    window->layoutIfNeeded();
}

void PanelScene::tap(gfx::Point at) {
    settle();
    ui::testing::Finger finger(*window, clock);
    finger.down(at);
    finger.hold(2);
    finger.up();
    run(std::chrono::milliseconds(50));
}

void PanelScene::drag(gfx::Point from, gfx::Point to, int frames) {
    settle();
    ui::testing::Finger finger(*window, clock);
    finger.down(from);
    finger.moveTo(to, frames);
    finger.up();
}

gfx::Point PanelScene::centerOf(const ui::View& view) const {
    return view.convertPointToView(view.bounds().center(), nullptr);
}

std::shared_ptr<PresentCell> cellAt(PresentCollectionContentView& page, int row) {
    page.layoutIfNeeded();
    return std::dynamic_pointer_cast<PresentCell>(
        page.ui::CollectionView::cellForItemAtIndexPath(ui::IndexPath::forItem(row, 0)));
}

} // namespace gift_testing
