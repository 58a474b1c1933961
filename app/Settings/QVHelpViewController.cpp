#include "app/Settings/QVHelpViewController.h"

#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Web/WebViewController.h"
#include "platform/base/Bundle.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Invocation.h"
#include "platform/base/URL.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

QV_REGISTER_CLASS(QVHelpItem)
QV_REGISTER_CLASS(QVHelpCell)
QV_REGISTER_CLASS(QVHelpViewController, QV_METHOD(_showLevelHelpController), QV_METHOD(_showAdminRulesController))

namespace {

std::string helpLocalized(const char* key) {
    auto bundle = base::Bundle::main();
    return bundle ? bundle->localizedString(key, "", "QuenVar") : std::string(key);
}

} // namespace

std::shared_ptr<QVHelpItem> QVHelpItem::helpItemWithTitle(std::string title, const std::shared_ptr<base::Object>& target,
                                                          std::string action) {
    auto item = std::make_shared<QVHelpItem>();
    item->title = std::move(title);
    item->target = target;
    item->action = std::move(action);
    return item;
}

QVHelpCell::QVHelpCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : BaseTableViewCell(style, std::move(reuseIdentifier)) {
    setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

QVHelpViewController::QVHelpViewController() { setTitle(helpLocalized("帮助")); }

std::string QVHelpViewController::helpPageURL(const std::string& path) {
    auto config = QVApp::sharedApp().config();
    const std::string site = config ? config->mobileSiteBase() : std::string();
    // The pages share the site's session cookie: never over plain http.
    auto url = base::URL::URLWithString(site);
    std::string origin = url && !url->host().empty() ? "https://" + url->host() : site;
    if (url && url->port()) origin += ":" + std::to_string(*url->port());
    return origin + path;
}

void QVHelpViewController::viewDidLoad() {
    BaseTableViewController::viewDidLoad();
    auto table = tableView();
    table->setBackgroundColor(QVColorFromHex(0xF1F1F1));
    setAutomaticallyAdjustsScrollViewInsets(true);
    array_ = {QVHelpItem::helpItemWithTitle(helpLocalized("贵族等级"), self(), "_showLevelHelpController"),
              QVHelpItem::helpItemWithTitle(helpLocalized("管理员守则"), self(), "_showAdminRulesController")};
    table->registerCellClass<QVHelpCell>(kCellIdentifier);
    table->setTableFooterView(std::make_shared<ui::View>());

    const double width = table->bounds().width();
    auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, width, 150});
    auto image = ui::ImageView::create(ImageResource::QVImageNamed("recommend_guide_blue"));
    image->setFrame({0, 0, 75, 75});
    image->setCenter({width / 2, 75});
    header->addSubview(image);
    auto label = ui::Label::create({0, image->frame().maxY() + 8, width, 15});
    label->setFont(typeset::Font::systemFont(13));
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(QVColorFromHex(0xA2A2A2));
    label->setText(helpLocalized("为您解决问题、帮您了解") + AppConfig::brandName());
    header->addSubview(label);
    table->setTableHeaderView(header);
}

int QVHelpViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(array_.size()); }

std::shared_ptr<ui::TableViewCell> QVHelpViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCell(kCellIdentifier, path);
    if (cell && static_cast<std::size_t>(path.row) < array_.size())
        cell->textLabel()->setText(array_[static_cast<std::size_t>(path.row)]->title);
    return cell;
}

void QVHelpViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.row < 0 || static_cast<std::size_t>(path.row) >= array_.size()) return;
    const auto& item = array_[static_cast<std::size_t>(path.row)];
    auto target = item->target.lock();
    if (target && target->respondsToSelector(item->action)) (void)base::invoke(*target, item->action);
}

void QVHelpViewController::goBack() {
    if (auto nav = navigationController()) nav->popViewController(true);
}

void QVHelpViewController::pushPage(const std::string& path) {
    if (auto nav = navigationController()) nav->pushViewController(WebViewController::initWithURLString(helpPageURL(path)), true);
}

void QVHelpViewController::_showLevelHelpController() { pushPage("/help/guizu-level/m"); }

void QVHelpViewController::_showAdminRulesController() { pushPage("/help/manager-rule/m"); }
