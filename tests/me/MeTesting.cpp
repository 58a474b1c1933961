#include "tests/me/MeTesting.h"

#include "app/BaseUI/BaseViewController.h"
#include "app/Me/MeHomeModel.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/Array.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/AlertCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "tests/support/MainLoopWait.h"

namespace me_testing {

using testing_support::runUntil;

std::unique_ptr<testing_support::StandIn> MeScreenTest::standIn_;

void MeScreenTest::SetUpTestSuite() { standIn_ = std::make_unique<testing_support::StandIn>(); }

void MeScreenTest::TearDownTestSuite() { standIn_.reset(); }

void MeScreenTest::SetUp() {
    ASSERT_TRUE(standIn_->ready());
    session_.emplace(*standIn_);
    post("__test/fault/clear", "{}");
    setOffline(false);
    MeHomeModel::shareInstace()->set(MeHomeModel());
    navigator_ = std::make_shared<RecordingAppNavigator>();
    QVApp::sharedApp().setNavigator(navigator_);
    window_ = ui::Window::create({0, 0, 375, 667});
    navigation_ = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    QVApp::sharedApp().setAppWindow(window_);
    navigator_->setCurrentContentNav(navigation_);
}

void MeScreenTest::TearDown() {
    post("__test/fault/clear", "{}");
    setOffline(false);
    ui::AlertCenter::shared().reset();
    navigator_->actionSheetArray().clear();
    window_->setRootViewController(nullptr);
    window_->setHidden(true);
    QVApp::sharedApp().setAppWindow(nullptr);
    QVApp::sharedApp().setNavigator(nullptr);
    navigation_.reset();
    window_.reset();
    MeHomeModel::shareInstace()->set(MeHomeModel());
    session_.reset();
}

base::ObjectPtr MeScreenTest::post(const std::string& path, const std::string& json) const {
    net::HttpRequest request;
    request.url = standIn_->baseUrl() + path;
    request.method = net::HttpMethod::Post;
    request.setHeader("Content-Type", "application/json");
    request.body = json;
    std::optional<net::HttpResponse> reply;
    net::HttpClient::shared().start(std::move(request), [&](net::HttpResponse r) { reply = std::move(r); });
    if (!runUntil([&] { return reply.has_value(); }, std::chrono::seconds(60)) || reply->failed()) return nullptr;
    auto parsed = base::Json::parse(reply->body);
    auto outer = parsed ? base::as<base::Dictionary>(*parsed) : nullptr;
    auto response = outer ? outer->objectForKeyAs<base::Dictionary>("response") : nullptr;
    return response ? response->objectForKey("data") : nullptr;
}

base::ObjectPtr MeScreenTest::get(const std::string& pathAndQuery) const { return session_->hook(pathAndQuery); }

void MeScreenTest::fault(const std::string& path, const std::string& mode, int count, const std::string& data) const {
    std::string json = R"({"path":")" + path + R"(","mode":")" + mode + R"(","count":)" + std::to_string(count);
    if (!data.empty()) json += R"(,"data":)" + data;
    post("__test/fault", json + "}");
}

std::vector<std::shared_ptr<base::Dictionary>> MeScreenTest::actions(const std::string& action,
                                                                     const std::string& uid) const {
    std::vector<std::shared_ptr<base::Dictionary>> out;
    auto state = base::as<base::Dictionary>(get("__test/room/state"));
    auto list = state ? state->objectForKeyAs<base::Array>("actions") : nullptr;
    for (std::size_t i = 0; list && i < list->count(); ++i) {
        auto entry = base::as<base::Dictionary>(list->objectAtIndex(i));
        if (!entry) continue;
        auto name = entry->objectForKeyAs<base::String>("action");
        auto by = entry->objectForKeyAs<base::Number>("by");
        if (!name || name->utf8() != action || !by || std::to_string(by->longLongValue()) != uid) continue;
        if (auto query = entry->objectForKeyAs<base::Dictionary>("query")) out.push_back(query);
    }
    return out;
}

std::vector<std::string> MeScreenTest::relations(const std::string& uid, const std::string& kind) const {
    std::vector<std::string> out;
    auto data = base::as<base::Dictionary>(get("__test/account/relations?userId=" + uid));
    auto list = data ? data->objectForKeyAs<base::Array>(kind) : nullptr;
    for (std::size_t i = 0; list && i < list->count(); ++i) {
        if (auto id = base::as<base::Number>(list->objectAtIndex(i))) out.push_back(std::to_string(id->longLongValue()));
    }
    return out;
}

std::size_t MeScreenTest::requests(const std::string& path) const {
    auto data = base::as<base::Dictionary>(get("__test/log"));
    auto log = data ? data->objectForKeyAs<base::Array>("log") : nullptr;
    std::size_t count = 0;
    for (std::size_t i = 0; log && i < log->count(); ++i) {
        auto entry = base::as<base::Dictionary>(log->objectAtIndex(i));
        auto taken = entry ? entry->objectForKeyAs<base::String>("path") : nullptr;
        count += taken && taken->utf8() == path;
    }
    return count;
}

void MeScreenTest::push(const std::shared_ptr<ui::ViewController>& screen) {
    navigation_->pushViewController(screen, false);
    testing_support::runMainQueueDry();
}

void MeScreenTest::scrollToEnd(ui::TableView& table) {
    table.layoutIfNeeded();
    const double end = table.contentSize().height + table.contentInset().bottom - table.bounds().size.height;
    table.setContentOffset({0, std::max(end, -table.contentInset().top)});
    table.layoutIfNeeded();
    testing_support::runMainQueueDry();
}

namespace {

void collect(const ui::View& view, std::vector<std::string>& out) {
    if (view.hidden() || view.alpha() <= 0.01) return;
    if (auto* label = dynamic_cast<const ui::Label*>(&view)) out.push_back(label->text());
    if (auto* hud = dynamic_cast<const ui::ProgressHUD*>(&view)) out.push_back(hud->labelText());
    for (const auto& child : view.subviews()) collect(*child, out);
}

} // namespace

std::vector<std::string> MeScreenTest::texts(const ui::View& view) {
    std::vector<std::string> out;
    collect(view, out);
    return out;
}

std::string MeScreenTest::hudText(const ui::View& view) {
    for (const auto& child : view.subviews()) {
        auto hud = std::dynamic_pointer_cast<ui::ProgressHUD>(child);
        if (!hud || hud->hidden()) continue;
        if (!hud->labelText().empty()) return hud->labelText();
        for (const auto& text : texts(*hud)) {
            if (!text.empty()) return text;
        }
    }
    return {};
}

bool MeScreenTest::shows(const ui::View& view, const std::string& text) {
    for (const auto& shown : texts(view)) {
        if (shown == text) return true;
    }
    return false;
}

void MeScreenTest::setOffline(bool offline) {
    base::DeviceSettings::shared().setSetting("networkType", offline ? "none" : "wifi");
}

} // namespace me_testing
