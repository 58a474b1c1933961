#include "app/Settings/UserSettingViewController.h"

#include "app/LoginGuide/QVLoginManagerV3.h"
#include "app/LoginGuide/QVShareView.h"
#include "app/LoginGuide/UMShareManager.h"
#include "app/Me/QVMeRequestManager.h"
#include "app/Me/Screens/BlackListViewController.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/RequestHelper.h"
#include "app/NetWork/UserGlobalSetting.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Settings/AboutQuenVarViewController.h"
#include "app/Settings/QVDiagnosisController.h"
#include "app/Settings/QVFeedbackViewController.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/ControlQVAdd.h"
#include "app/Tools/Category/StringQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "platform/base/Application.h"
#include "platform/base/DeviceSettings.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/net/HttpClient.h"
#include "platform/typeset/Font.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/web/WebCookies.h"

namespace {

gfx::Color settingColor(std::string_view hex) {
    return ColorQVAdd::colorWithHexString(hex).value_or(gfx::Color::whiteColor());
}

double settingScreenWidth() { return base::DeviceSettings::shared().screenWidth(); }

std::string settingSiteBase() {
    auto config = QVApp::sharedApp().config();
    return config ? config->mobileSiteBase() : std::string();
}

UserSettingItem settingRow(std::uint64_t type, std::string title, std::string desc = {}, bool closed = false) {
    UserSettingItem item;
    item.cellType = type;
    item.itemTitle = std::move(title);
    item.descText = std::move(desc);
    item.isClosed = closed;
    return item;
}

} // namespace

// ---- rows

bool UserSettingDataSource::notificationsAllowed() {
    return base::DeviceSettings::shared().setting("notificationsAllowed").value_or("1") == "1";
}

void UserSettingDataSource::resetData() {
    sections.clear();
    sections.push_back({settingRow(11, "账户与安全")});
    sections.push_back({settingRow(16, "不让他人看我的关注", {}, !UserGlobalSetting::hadClosedAttentionPrivacy()),
                        settingRow(17, "黑名单")});
    sections.push_back({settingRow(0, "展示礼物特效", {}, UserGlobalSetting::hadClosedGiftAnimation())});
    const std::string product = AppConfig::productName();
    sections.push_back({settingRow(1, "消息通知", notificationsAllowed() ? "已开启" : "已关闭"),
                        settingRow(14, {}, "如果你要关闭或开启" + product +
                                               "的新消息通知，请在iPhone的“设置”－“通知”功能中，找到应用程序“" +
                                               product + "”更改。")});
    sections.push_back({settingRow(11, "意见反馈"), settingRow(12, "帮助中心"), settingRow(5, "分享" + AppConfig::brandName())});
    sections.push_back({settingRow(2, "求好评", "您的支持是我们坚持的动力")});
    sections.push_back({settingRow(4, "关于我们")});
    sections.push_back({settingRow(4, "系统检测")});
    auto user = QVApp::sharedApp().currentUser();
    if (user && user->isLogined()) sections.push_back({settingRow(10, "退出登录")});
}

// ---- cell

UserSettingTableViewCell::UserSettingTableViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, "UserSettingTableViewCell") {
    const double width = settingScreenWidth();
    setBackgroundColor(gfx::Color::whiteColor());
    itemTitleLabel_ = ui::Label::create({18, 10, width, 24});
    itemTitleLabel_->setFont(typeset::Font::systemFont(16));
    itemTitleLabel_->setTextColor(gfx::Color(66 / 255.0, 68 / 255.0, 72 / 255.0, 1));
    contentView()->addSubview(itemTitleLabel_);
    auto arrow = ui::ImageView::create(ImageResource::QVImageNamed("list_arrows"));
    const auto arrowSize = arrow->frame().size;
    arrow->setFrame({width - 18 - arrowSize.width, 22 - arrowSize.height / 2, arrowSize.width, arrowSize.height});
    rightImageView_ = arrow;
    contentView()->addSubview(rightImageView_);
    contentLabel_ = ui::Label::create({0, 15, 200, 14});
    contentLabel_->setFont(typeset::Font::systemFont(12));
    contentLabel_->setTextColor(gfx::Color(157 / 255.0, 158 / 255.0, 159 / 255.0, 1));
    contentLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(contentLabel_);
    updateFlagView_ = ui::ImageView::create(ImageResource::QVImageNamed("mark_new"));
    updateFlagView_->setFrame({86, 16, 26, 12});
    contentView()->addSubview(updateFlagView_);
    switchView_ = ui::Switch::create({width - 49 - 18, 7, 50, 30});
    switchView_->setOnTintColor(settingColor("ffd855"));
    switchView_->setOn(true);
    contentView()->addSubview(switchView_);
    addBlockForControlEvents(*switchView_, ui::ControlEvent::ValueChanged, [this](const base::ObjectPtr&) {
        if (auto screen = owner.lock()) screen->switchChange(indexPath, switchView_->isOn());
    });
    splitLine_ = std::make_shared<ui::View>(gfx::Rect{0, 43.5, width, 0.5});
    addSubview(splitLine_);
}

void UserSettingTableViewCell::setObject(const UserSettingItem& item, bool first, bool last) {
    const double width = settingScreenWidth();
    itemTitleLabel_->setText(item.itemTitle);
    contentLabel_->setText(item.descText);
    updateFlagView_->setHidden(!(item.cellType == 3 && item.hasNew));
    gfx::Rect content = contentLabel_->frame();
    const auto type = item.cellType;
    if (type == 0 || type == 16 || type == 7 || type == 8) {
        rightImageView_->setHidden(true);
        switchView_->setHidden(false);
        switchView_->setOn(!item.isClosed);
        content.origin.x = width - 18 - content.size.width;
    } else if (type == 1 || type == 10) {
        rightImageView_->setHidden(true);
        switchView_->setHidden(true);
        content.origin.x = width - 18 - content.size.width;
    } else {
        switchView_->setHidden(true);
        rightImageView_->setHidden(false);
        content.origin.x = rightImageView_->frame().origin.x - 5 - content.size.width;
    }
    contentLabel_->setFrame(content);
    if (first && !topSplitLine_) {
        topSplitLine_ = std::make_shared<ui::View>(gfx::Rect{0, 0, width, 0.5});
        topSplitLine_->setBackgroundColor(settingColor("dddddd"));
        addSubview(topSplitLine_);
    }
    if (topSplitLine_) topSplitLine_->setHidden(!first);
    splitLine_->setBackgroundColor(settingColor(last ? "dddddd" : "e8e8e8"));
    itemTitleLabel_->setFrame({18, 10, width, 24});
    if (type == 10) {
        itemTitleLabel_->setFrame({0, 10, width, 24});
        itemTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    } else {
        itemTitleLabel_->setTextAlignment(ui::TextAlignment::Left);
    }
}

// ---- screen

std::string UserSettingViewController::downloadPageURL() { return settingSiteBase() + "/app/download"; }

std::string UserSettingViewController::cookieDomain() {
    auto url = base::URL::URLWithString(settingSiteBase());
    return url && !url->host().empty() ? "." + url->host() : std::string();
}

std::string UserSettingViewController::shareText() {
    return "小伙伴们都在玩" + AppConfig::productName() + "，可以跟很多明星美女直播互动，面对面私聊，快试试！#" +
           AppConfig::brandName() + "#";
}

UserSettingViewController::UserSettingViewController() = default;

UserSettingViewController::~UserSettingViewController() {
    if (privacyRequest_) privacyRequest_->cancel();
    if (touristRequest_) touristRequest_->cancel();
}

void UserSettingViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("设置");
    view()->setBackgroundColor(settingColor("e6e6e6"));
    tableView_ = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(settingColor("f1f1f1"));
    tableView_->setContentInset({64, 0, 0, 0});
    tableView_->setScrollIndicatorInsets({64, 0, 0, 0});
    // The first row starts below the navigation bar the view extends under.
    tableView_->setContentOffset({0, -64});
    auto self = std::static_pointer_cast<UserSettingViewController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(tableView_);
    umShareView_ = QVShareView::create();
}

void UserSettingViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    settingDataSource_.resetData();
    if (tableView_) tableView_->reloadData();
}

int UserSettingViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<int>(settingDataSource_.sections.size());
}

int UserSettingViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= settingDataSource_.sections.size()) return 0;
    return static_cast<int>(settingDataSource_.sections[static_cast<std::size_t>(section)].size());
}

std::optional<double> UserSettingViewController::heightForFooterInSection(ui::TableView&, int section) {
    return section + 1 == numberOfSectionsInTableView(*tableView_) ? 10 : 0.00000001;
}

std::shared_ptr<ui::View> UserSettingViewController::viewForHeaderInSection(ui::TableView& table, int) {
    auto header = std::make_shared<ui::View>(gfx::Rect{0, 0, table.bounds().width(), 10});
    header->setBackgroundColor(settingColor("f1f1f1"));
    return header;
}

std::shared_ptr<ui::View> UserSettingViewController::viewForFooterInSection(ui::TableView& table, int section) {
    if (section + 1 != numberOfSectionsInTableView(table)) return nullptr;
    auto footer = std::make_shared<ui::View>(gfx::Rect{0, 0, table.bounds().width(), 10});
    footer->setBackgroundColor(settingColor("f1f1f1"));
    return footer;
}

std::optional<double> UserSettingViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    const auto& item = settingDataSource_.sections[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)];
    if (item.cellType != 14) return 44;
    const double width = settingScreenWidth() - 36;
    const double height = heightForFont(item.descText, typeset::Font::systemFont(12), width, 100);
    return height + 28;
}

std::shared_ptr<ui::TableViewCell> UserSettingViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
    const auto& rows = settingDataSource_.sections[static_cast<std::size_t>(path.section)];
    const auto& item = rows[static_cast<std::size_t>(path.row)];
    if (item.cellType == 14) {
        auto cell = table.dequeueReusableCell("UserSettingBriefCell");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "UserSettingBriefCell");
            cell->setBackgroundColor(gfx::Color::whiteColor());
            auto brief = ui::Label::create();
            brief->setTag(1);
            brief->setFont(typeset::Font::systemFont(12));
            brief->setTextColor(settingColor("9d9e9f"));
            brief->setNumberOfLines(0);
            cell->contentView()->addSubview(brief);
        }
        const double height = heightForRowAtIndexPath(table, path).value_or(44);
        if (auto brief = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(1))) {
            brief->setText(item.descText);
            brief->setFrame({18, 0, settingScreenWidth() - 36, height});
        }
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<UserSettingTableViewCell>(table.dequeueReusableCell("UserSettingTableViewCell"));
    if (!cell) cell = std::make_shared<UserSettingTableViewCell>();
    cell->owner = std::static_pointer_cast<UserSettingViewController>(shared_from_this());
    cell->indexPath = path;
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setObject(item, path.row == 0, static_cast<std::size_t>(path.row) + 1 == rows.size());
    return cell;
}

void UserSettingViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

void UserSettingViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    auto navigator = QVApp::sharedApp().navigator();
    const std::string site = settingSiteBase();
    switch (path.section) {
    case 0:
        if (navigator) navigator->navToWebURL(site + "/identity/list/m", 0);
        break;
    case 1:
        if (path.row == 1) push(std::make_shared<BlackListViewController>());
        break;
    case 4:
        if (path.row == 0) {
            auto feedback = QVFeedbackViewController::create();
            feedback->setType(0);
            push(feedback);
        } else if (path.row == 1) {
            QVAnalytics::shared().logEvent("enter_help_page");
            if (navigator) navigator->navToWebURL(site + "/help/help-center/m", 0);
        } else if (path.row == 2) {
            shareApp();
            QVAnalytics::shared().logEvent("click_share_app");
        }
        break;
    case 5:
        QVAnalytics::shared().logEvent("click_rate_in_setting_page");
        base::Application::shared().openURL("itms-apps://itunes.apple.com/app/id" + AppConfig::configuredText("appStoreID"));
        break;
    case 6:
        push(std::make_shared<AboutQuenVarViewController>());
        QVAnalytics::shared().logEvent("click_about");
        break;
    case 7:
        push(std::make_shared<QVDiagnosisController>());
        break;
    case 8:
        loginOut();
        break;
    default:
        break;
    }
}

void UserSettingViewController::shareApp() {
    if (!umShareView_) return;
    std::weak_ptr<UserSettingViewController> weak =
        std::static_pointer_cast<UserSettingViewController>(shared_from_this());
    umShareView_->setShareTypeBlock([weak](std::int64_t index) {
        if (auto self = weak.lock()) self->shareTypeChosen(index);
    });
    umShareView_->show();
}

void UserSettingViewController::shareTypeChosen(std::int64_t index) {
    if (!umShareView_) return;
    if (index == QVShareView::Cancel) {
        umShareView_->dismiss();
        return;
    }
    umShareView_->dismissWithTime(0.05);
    const std::string url = downloadPageURL();
    if (index == QVShareView::CopyLink) {
        ui::Pasteboard::general().setString(url);
        showTimedHUD(true, "复制链接成功", 1);
        return;
    }
    if (index < QVShareView::Sina || index > QVShareView::WechatSession) return;
    const std::string text = shareText();
    UMShareManager::shareManager()->umShare(std::static_pointer_cast<ui::ViewController>(shared_from_this()), text, text, ImageResource::imageForKey("quenar_icon"),
                                            QVShareView::snsNameForTag(index), url, false);
}

void UserSettingViewController::switchChange(const ui::IndexPath& path, bool on) {
    if (static_cast<std::size_t>(path.section) >= settingDataSource_.sections.size()) return;
    auto& rows = settingDataSource_.sections[static_cast<std::size_t>(path.section)];
    if (static_cast<std::size_t>(path.row) >= rows.size()) return;
    auto& item = rows[static_cast<std::size_t>(path.row)];
    item.isClosed = !on;
    if (item.cellType == 0) UserGlobalSetting::setCloseGiftAnimation(!on);
    else if (item.cellType == 16) enableAttentionPrivacy(path, on);
}

void UserSettingViewController::enableAttentionPrivacy(const ui::IndexPath& path, bool on) {
    auto parameters = base::MutableDictionary::make();
    parameters->setObjectForKey(base::String::make(on ? "1" : "0"), "flag");
    auto profile = QVProfile::currentProfile();
    parameters->setObjectForKey(base::String::make(profile ? profile->userIDText() : std::string()), "userId");
    showChrysanthemumHUD(true);
    std::weak_ptr<UserSettingViewController> weak =
        std::static_pointer_cast<UserSettingViewController>(shared_from_this());
    if (privacyRequest_) privacyRequest_->cancel();
    privacyRequest_ = QVMeRequestManager::setAttentionPrivacy(
        parameters,
        [weak, on] {
            UserGlobalSetting::setCloseAttentionPrivacy(on);
            if (auto self = weak.lock()) self->removeAllHUDViews(true);
        },
        [weak, path](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            const bool stored = UserGlobalSetting::hadClosedAttentionPrivacy();
            auto& rows = self->settingDataSource_.sections;
            if (static_cast<std::size_t>(path.section) < rows.size() &&
                static_cast<std::size_t>(path.row) < rows[static_cast<std::size_t>(path.section)].size()) {
                rows[static_cast<std::size_t>(path.section)][static_cast<std::size_t>(path.row)].isClosed = !stored;
            }
            if (self->tableView_) {
                if (auto cell = std::dynamic_pointer_cast<UserSettingTableViewCell>(self->tableView_->cellForRowAtIndexPath(path))) {
                    cell->switchView()->setOn(stored);
                }
            }
            self->dealWithError(&error);
        });
}

void UserSettingViewController::loginOut() {
    auto alert = ui::AlertController::create("退出登录", "你确认要退出登录么?", ui::AlertControllerStyle::Alert);
    alert->addAction(ui::AlertAction::create("取消", ui::AlertActionStyle::Cancel));
    std::weak_ptr<UserSettingViewController> weak =
        std::static_pointer_cast<UserSettingViewController>(shared_from_this());
    alert->addAction(ui::AlertAction::create("确定", ui::AlertActionStyle::Default, [weak](const auto&) {
        if (auto self = weak.lock()) self->confirmLogOut();
    }));
    presentViewController(alert, true, nullptr);
}

void UserSettingViewController::confirmLogOut() {
    // Everything of the account goes here and now; the tourist token follows
    // when the network allows (the next request asks for it otherwise).
    net::HttpClient::shared().clearCookies();
    RequestHelper::shareInstance().cookieClean();
    if (const std::string domain = cookieDomain(); !domain.empty()) ui::WebCookies::deleteCookiesForDomain(domain, nullptr);
    QVLoginManagerV3::defaultManager().logOut();
    touristRequest_ = HomeRequestManager::getTouristToken([](const std::shared_ptr<AppUser>&) {},
                                                          [](const base::Error&) {});
    if (auto nav = navigationController()) nav->popToRootViewController(true);
}
