#include "app/Settings/TurnToRoomWithIDViewController.h"

#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/Tools/Category/BarButtonItemCustomImage.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Array.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/MutableArray.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

QV_REGISTER_CLASS(TurnToRoomWithIDViewController, QV_METHOD(confirmBtnClick))
QV_REGISTER_CLASS(ApiUrlSelectViewController, QV_METHOD(addBtnClick))
QV_REGISTER_CLASS(ApiUrlAddViewController, QV_METHOD(confirmBtnClick))

namespace {

std::shared_ptr<ui::BarButtonItem> developerBarItem(const std::shared_ptr<base::Object>& target, const char* action,
                                                    const std::optional<std::string>& title = std::nullopt) {
    if (title) return BarButtonItemCustomImage::rsBarButtonItemWithTitle(title, nullptr, nullptr, nullptr, target,
                                                                         base::Selector::named(action));
    return BarButtonItemCustomImage::rsBarButtonItemWithTitle(std::nullopt, ImageResource::imageForKey("btn_alive2_ok"),
                                                              nullptr, nullptr, target, base::Selector::named(action));
}

std::string developerUrlAt(const AppConfig& config, std::size_t index) {
    auto url = config.apiUrls ? base::as<base::String>(config.apiUrls->objectAtIndex(index)) : nullptr;
    return url ? url->utf8() : std::string();
}

} // namespace

// ---- room by id

void TurnToRoomWithIDViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    roomIDField_ = ui::TextField::create({20, 124, 280, 40});
    auto inset = std::make_shared<ui::View>(gfx::Rect{0, 0, 10, 1});
    roomIDField_->setLeftView(inset);
    roomIDField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    roomIDField_->setBorderWidth(1);
    roomIDField_->setBorderColor(QVColorFromHex(0xD1D3D4));
    roomIDField_->setTextColor(QVColorFromHex(0x414141));
    roomIDField_->setKeyboardType(ui::KeyboardType::NumberPad);
    roomIDField_->setFont(typeset::Font::systemFont(15));
    roomIDField_->setPlaceholder("输入频道号");
    roomIDField_->setDelegate(std::static_pointer_cast<TurnToRoomWithIDViewController>(shared_from_this()));
    view()->addSubview(roomIDField_);

    selectApiBtn_ = ui::Button::create(ui::ButtonType::Custom, {roomIDField_->frame().minX(), roomIDField_->frame().maxY() + 5, 100, 40});
    selectApiBtn_->setHidden(!hasSelectApiEntrance_);
    selectApiBtn_->setBackgroundColor(gfx::Color::clearColor());
    selectApiBtn_->setTitle("api地址选择");
    selectApiBtn_->setTitleColor(gfx::Color::grayColor());
    std::weak_ptr<TurnToRoomWithIDViewController> weak =
        std::static_pointer_cast<TurnToRoomWithIDViewController>(shared_from_this());
    addBlockForControlEvents(*selectApiBtn_, ui::ControlEvent::TouchUpInside, [weak](const base::ObjectPtr&) {
        if (auto self = weak.lock()) self->selectApiAction();
    });
    view()->addSubview(selectApiBtn_);
    setRightBarButtonItem(developerBarItem(shared_from_this(), "confirmBtnClick"));
}

void TurnToRoomWithIDViewController::confirmBtnClick() {
    roomIDField_->endEditing(true);
    turnToLiveHouseifShowing(roomIDField_->text(), std::nullopt);
}

bool TurnToRoomWithIDViewController::textFieldShouldReturn(ui::TextField& field) {
    turnToLiveHouseifShowing(field.text(), std::nullopt);
    return true;
}

void TurnToRoomWithIDViewController::turnToLiveHouseifShowing(const std::string& roomId,
                                                              const std::optional<std::string>& cover) {
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->navToRoomWithRoomID(roomId, cover);
}

void TurnToRoomWithIDViewController::selectApiAction() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<ApiUrlSelectViewController>(), true);
}

// ---- the URL list

ApiUrlSelectViewController::~ApiUrlSelectViewController() {
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
    }
}

void ApiUrlSelectViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(gfx::Color::clearColor());
    tableView_->setContentInset({64, 0, 0, 0});
    tableView_->setScrollIndicatorInsets({64, 0, 0, 0});
    tableView_->setContentOffset({0, -64});
    auto self = std::static_pointer_cast<ApiUrlSelectViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    setRightBarButtonItem(developerBarItem(shared_from_this(), "addBtnClick", "添加"));
}

void ApiUrlSelectViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (tableView_) tableView_->reloadData();
}

int ApiUrlSelectViewController::numberOfRowsInSection(ui::TableView&, int) {
    auto config = QVApp::sharedApp().config();
    return config && config->apiUrls ? static_cast<int>(config->apiUrls->count()) : 0;
}

std::shared_ptr<ui::TableViewCell> ApiUrlSelectViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell("apiUrlCell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "apiUrlCell");
    auto config = QVApp::sharedApp().config();
    cell->textLabel()->setTextColor(gfx::Color::blackColor());
    cell->textLabel()->setText(config ? developerUrlAt(*config, static_cast<std::size_t>(path.row)) : std::string());
    // A stored index beyond the list checks nothing.
    cell->setAccessoryType(path.row == UserGlobalSetting::selectedApiUrlIndex() ? ui::TableViewCellAccessoryType::Checkmark
                                                                                : ui::TableViewCellAccessoryType::None);
    return cell;
}

void ApiUrlSelectViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    if (auto config = QVApp::sharedApp().config()) config->setSelectedIndex(path.row);
    UserGlobalSetting::setSelectedApiUrlIndex(path.row);
    goBack();
    table.deselectRowAtIndexPath(path, true);
}

void ApiUrlSelectViewController::addBtnClick() {
    if (auto nav = navigationController()) nav->pushViewController(std::make_shared<ApiUrlAddViewController>(), true);
}

// ---- adding a URL

void ApiUrlAddViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    textFiled_ = ui::TextField::create({20, 80, view()->bounds().width() - 40, 40});
    textFiled_->setCornerRadius(4);
    textFiled_->setBorderWidth(1);
    textFiled_->setBorderColor(gfx::Color::lightGrayColor());
    textFiled_->setPlaceholder("添加服务器地址");
    textFiled_->setKeyboardType(ui::KeyboardType::URL);
    view()->addSubview(textFiled_);
    setRightBarButtonItem(developerBarItem(shared_from_this(), "confirmBtnClick"));
}

void ApiUrlAddViewController::confirmBtnClick() {
    const std::string url = textFiled_->text();
    if (url.empty()) {
        showTimedHUD(true, "不许为空哦");
        return;
    }
    // Every signed request would go there: only https on the configured hosts.
    if (!AppConfig::isAllowedTestApiUrl(url)) {
        showTimedHUD(true, "只能添加https地址");
        return;
    }
    auto config = QVApp::sharedApp().config();
    if (!config || !config->apiUrls) return;
    for (std::size_t i = 0; i < config->apiUrls->count(); ++i) {
        if (developerUrlAt(*config, i) == url) {
            showTimedHUD(true, "已经存在了哦");
            return;
        }
    }
    config->apiUrls->addObject(base::String::make(url));
    auto& defaults = base::UserDefaults::standard();
    auto stored = base::MutableArray::make();
    bool present = false;
    if (auto old = defaults.arrayForKey(AppConfig::kTestApiUrlsKey)) {
        for (const base::ObjectPtr& entry : *old) {
            auto text = base::as<base::String>(entry);
            if (!text) continue;
            present = present || text->utf8() == url;
            stored->addObject(entry);
        }
    }
    if (!present) stored->addObject(base::String::make(url));
    defaults.setObject(stored, AppConfig::kTestApiUrlsKey);
    defaults.synchronize();
    if (auto nav = navigationController()) nav->popViewController(true);
}
