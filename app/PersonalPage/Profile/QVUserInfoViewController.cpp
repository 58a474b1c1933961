#include "app/PersonalPage/Profile/QVUserInfoViewController.h"

#include <algorithm>
#include <cmath>

#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/LoginScreens/QVBindTelViewController.h"
#include "app/Me/MeHomeModel.h"
#include "app/NetWork/HomeRequestManager.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/PersonalPage/Profile/QVProfileModel.h"
#include "app/PersonalPage/Profile/QVProfileTextEditor.h"
#include "app/PersonalPage/Profile/QVUserInfoCell.h"
#include "app/PersonalPage/UserBirthdayObject.h"
#include "app/QVCore/QVAddress.h"
#include "app/QVCore/QVApp.h"
#include "app/QVCore/QVAppNavigator.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/ColorQVAdd.h"
#include "app/Tools/Category/DateQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "app/Tools/ToolsHelper.h"
#include "app/Tools/UserHomeTownObject.h"
#include "platform/base/Array.h"
#include "platform/base/Calendar.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Error.h"
#include "platform/base/Number.h"
#include "platform/base/String.h"
#include "platform/base/URL.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"

QV_REGISTER_CLASS(QVUserInfoViewController)

namespace {

constexpr double kSheetSeconds = 0.3;

std::string textOf(const std::optional<std::string>& text) { return text.value_or(std::string()); }
std::string textOf(const std::shared_ptr<base::String>& text) { return text ? text->utf8() : std::string(); }

std::string stringOf(const base::ObjectPtr& object) {
    auto text = std::dynamic_pointer_cast<base::String>(object);
    return text ? text->utf8() : std::string();
}

std::string formatted(const base::Date& date, const char* pattern) {
    return base::DateFormatter(pattern, "en_US_POSIX").stringFromDate(date);
}

std::shared_ptr<base::Date> parsed(const std::string& text, const char* pattern) {
    if (text.empty()) return nullptr;
    return base::DateFormatter(pattern, "en_US_POSIX").dateFromString(text);
}

// "今天 HH:mm", "明天 HH:mm" or "MM-dd HH:mm" against `now`.
std::string dayText(const base::Date& date, const base::Date& now) {
    const std::string day = formatted(date, "yyyy-MM-dd");
    if (day == formatted(now, "yyyy-MM-dd")) return "今天 " + formatted(date, "HH:mm");
    if (day == formatted(*now.dateByAddingTimeInterval(86400), "yyyy-MM-dd")) return "明天 " + formatted(date, "HH:mm");
    return formatted(date, "MM-dd HH:mm");
}

} // namespace

std::shared_ptr<QVUserInfoViewController> QVUserInfoViewController::initWithUserId(const std::string& userId) {
    return std::make_shared<QVUserInfoViewController>(userId);
}

QVUserInfoViewController::QVUserInfoViewController(std::string userId) : receivedUserId_(std::move(userId)) {
    auto profile = QVProfile::currentProfile();
    type_ = profile && profile->userIDText() == receivedUserId_ && !receivedUserId_.empty() ? 0 : 1;
}

std::shared_ptr<QVUserInfoViewController> QVUserInfoViewController::selfPtr() {
    return std::static_pointer_cast<QVUserInfoViewController>(shared_from_this());
}

void QVUserInfoViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("个人资料");
    if (!enterInfo_) enterInfo_ = std::make_shared<QVFGEnterInfo>();
    homeModel_ = MeHomeModel::shareInstace();
    provinces_ = ToolsHelper::loadBundledProvinces();
    homeObj_ = std::make_shared<UserHomeTownObject>();
    if (enterInfo_->cityID) homeObj_->cityCode = base::String::make(*enterInfo_->cityID);
    if (type_ == 0) {
        titleArray_ = {{"编 辑头像"}, {"昵称", "UID", "性别", "生日", "城市", "开播预告", "签名"}, {"手机"}, {"首次开播"}};
    } else {
        titleArray_ = {{"编 辑头像"}, {"昵称", "UID", "性别", "生日", "城市", "开播预告", "签名"}, {"首次开播"}};
    }
    loadDataArray();

    auto table = ui::TableView::create(view()->bounds(), ui::TableViewStyle::Grouped);
    table->setBackgroundColor(QVColorFromHex(0xf1f1f1));
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setContentInset({64, 0, 0, 0});
    table->setScrollIndicatorInsets({64, 0, 0, 0});
    auto self = selfPtr();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    view()->addSubview(table);
    tableView_ = table;
}

std::string QVUserInfoViewController::getNotice() const {
    const double now = static_cast<double>(enterInfo_->timestamp) / 1000;
    auto nowDate = base::Date::make(now);
    if (type_ == 0) {
        auto notice = parsed(textOf(homeModel_ ? homeModel_->notice : nullptr), "yyyy-MM-dd HH:mm:ss");
        if (!notice || notice->timeIntervalSince1970() <= now) return "未设置";
        return dayText(*notice, *nowDate);
    }
    if (enterInfo_->nextShow < 1 || enterInfo_->timestamp < 1) return "未设置";
    return dayText(*base::Date::make(static_cast<double>(enterInfo_->nextShow) / 1000), *nowDate);
}

void QVUserInfoViewController::loadDataArray() {
    const bool own = type_ == 0;
    auto model = std::make_shared<QVProfileModel>();
    const std::string big = textOf(enterInfo_->avatarBigURL);
    model->headUrl = base::URL::URLWithString(textOf(enterInfo_->avatarURL));
    model->bigHeadUrl = big.empty() ? nullptr : base::URL::URLWithString(big);
    model->userId = textOf(enterInfo_->anchorId);
    model->userName = textOf(enterInfo_->nickName);
    model->gender = enterInfo_->gender;
    // A birthday of 0 is no birthday.
    if (enterInfo_->birthday && enterInfo_->birthday->doubleValue() != 0 &&
        std::isfinite(enterInfo_->birthday->doubleValue())) {
        model->birthday = formatted(*base::Date::make(enterInfo_->birthday->doubleValue() / 1000), "yyyy-MM-dd");
    } else {
        model->birthday = own ? "选择你的生日" : "暂无生日";
    }
    const std::string city = textOf(enterInfo_->city);
    model->cityName = !city.empty() ? city : (own ? "添加你的城市" : "暂无城市");
    model->notice = getNotice();
    const std::string sign = textOf(enterInfo_->signature);
    model->sign = sign.empty() ? "欢迎来看我的直播" : sign;
    model->tel = own ? textOf(homeModel_ ? homeModel_->phoneNum : nullptr) : std::string();
    auto first = parsed(textOf(enterInfo_->firstPlayTimeStr), "yyyy-MM-dd HH:mm:ss");
    model->firstPlayTimeStr = first ? formatted(*first, "yyyy-MM-dd") : "还未开播过哦";
    dataModel_ = model;

    auto str = [](const std::string& text) -> base::ObjectPtr { return base::String::make(text); };
    base::ObjectPtr avatar = big.empty() ? str(textOf(enterInfo_->avatarURL)) : str(big);
    dataArray_.clear();
    dataArray_.push_back({avatar});
    dataArray_.push_back({str(model->userName), str(model->userId), base::Number::make(static_cast<long long>(model->gender)),
                          str(model->birthday), str(model->cityName), str(model->notice), str(model->sign)});
    if (own) dataArray_.push_back({str(model->tel)});
    dataArray_.push_back({str(model->firstPlayTimeStr)});
}

std::shared_ptr<ui::TableViewCell> QVUserInfoViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& at) {
    const std::string identifier = at.section == 0 ? "QVUserinfoHeadCell" : "QVUserInfoCell";
    auto cell = std::dynamic_pointer_cast<QVUserInfoCell>(table.dequeueReusableCell(identifier));
    if (!cell) {
        cell = at.section == 0 ? std::static_pointer_cast<QVUserInfoCell>(QVUserinfoHeadCell::create(identifier))
                               : QVUserInfoCell::create(identifier);
    }
    cell->type = type_;
    cell->dataArray = dataArray_;
    cell->titleArray = titleArray_;
    cell->setUpCellWithIndex(at);
    return cell;
}

std::shared_ptr<ui::View> QVUserInfoViewController::viewForHeaderInSection(ui::TableView& table, int section) {
    if (section == 0) return nullptr;
    auto header = ui::View::create({0, 0, table.bounds().size.width, 10});
    header->setBackgroundColor(QVColorFromHex(0xf1f1f1));
    return header;
}

void QVUserInfoViewController::reloadCurrentRow() {
    if (tableView_) tableView_->reloadRows({currentIndexPath_}, ui::TableViewRowAnimation::Fade);
}

void QVUserInfoViewController::openEditor(bool nickname) {
    QVAnalytics::shared().logEvent("v30_click_mine_selfarea");
    std::shared_ptr<QVProfileTextEditor> editor;
    if (nickname) {
        editor = std::make_shared<QVEditNickViewController>();
    } else {
        editor = std::make_shared<QVEditSignViewController>();
    }
    editor->dataModel = dataModel_;
    std::weak_ptr<QVUserInfoViewController> weak = selfPtr();
    const ui::IndexPath at = currentIndexPath_;
    editor->refreshBlock = [weak, nickname, at](const std::string& text) {
        auto self = weak.lock();
        if (!self) return;
        if (nickname) {
            self->enterInfo_->nickName = text;
        } else {
            self->enterInfo_->signature = text;
        }
        self->loadDataArray();
        if (self->tableView_) self->tableView_->reloadRows({at}, ui::TableViewRowAnimation::Fade);
    };
    if (auto nav = navigationController()) nav->pushViewController(editor, true);
}

void QVUserInfoViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& at) {
    table.deselectRowAtIndexPath(at, true);
    if (type_ != 0 && at.section != 0) return;
    currentCell_ = std::dynamic_pointer_cast<QVUserInfoCell>(table.cellForRowAtIndexPath(at));
    currentIndexPath_ = at;
    if (at.section == 0) {
        QVAnalytics::shared().logEvent("v30_click_mine_selfarea");
        auto head = std::dynamic_pointer_cast<QVUserinfoHeadCell>(currentCell_);
        auto picture = head ? head->avatar()->image() : nullptr;
        auto preview = std::make_shared<QVPersonalPageHeadPVWViewController>();
        preview->delegate = std::static_pointer_cast<QVPersonalPageHeadPVWViewControllerProtocol>(selfPtr());
        preview->needImg = picture;
        preview->anchorID = receivedUserId_;
        if (auto nav = navigationController()) nav->pushViewController(preview, true);
        return;
    }
    if (at.section == 1) {
        switch (at.row) {
        case 0: openEditor(true); break;
        case 1:
            if (currentCell_) currentCell_->doShowMenu(std::static_pointer_cast<ui::View>(currentCell_));
            break;
        case 2: editGender(); break;
        case 3: editBirty(); break;
        case 4: editCity(); break;
        case 5: editNotice(); break;
        case 6: openEditor(false); break;
        default: break;
        }
        return;
    }
    if (at.section == 2 && type_ == 0) {
        if (!textOf(homeModel_->phoneNum).empty()) {
            removeAllHUDViews(true);
            showTimedHUD(true, "手机已绑定", kTimedHUDSeconds);
            return;
        }
        auto bind = std::make_shared<QVBindTelViewController>();
        std::weak_ptr<QVUserInfoViewController> weak = selfPtr();
        const ui::IndexPath row = at;
        bind->setCommitBlock([weak, row](const std::optional<std::string>& number) {
            auto self = weak.lock();
            if (!self || !number) return;
            self->homeModel_->phoneNum = base::String::make(*number);
            self->enterInfo_->phone = *number;
            self->loadDataArray();
            if (self->tableView_) self->tableView_->reloadRows({row}, ui::TableViewRowAnimation::Fade);
        });
        if (auto nav = navigationController()) nav->pushViewController(bind, true);
    }
}

void QVUserInfoViewController::setterHeadCover(const std::shared_ptr<gfx::Image>& image) {
    auto head = std::dynamic_pointer_cast<QVUserinfoHeadCell>(currentCell_);
    if (!head) return;
    head->avatar()->setImage(image ? image : ImageResource::imageForKey("portrait80"));
}

// ---- Gender

void QVUserInfoViewController::editGender() {
    auto sheet = ui::ActionSheet::create("选择性别", std::static_pointer_cast<ui::ActionSheetDelegate>(selfPtr()),
                                         std::string("取消"), std::nullopt, {"男", "女"});
    genderActionSheet_ = sheet;
    if (auto navigator = QVApp::sharedApp().navigator()) navigator->actionSheetArray().push_back(sheet);
    sheet->showInView(view());
}

void QVUserInfoViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    if (&sheet != genderActionSheet_.get() || (index != 0 && index != 1)) return;
    showChrysanthemumHUD(true);
    const std::int64_t gender = index;
    std::weak_ptr<QVUserInfoViewController> weak = selfPtr();
    auto info = enterInfo_;
    const ui::IndexPath at = currentIndexPath_;
    HomeRequestManager::sendSetGender(
        gender,
        [weak, info, gender, at] {
            // The sent value is written even when the screen has closed.
            if (auto current = QVProfile::currentProfile()) {
                auto copy = std::static_pointer_cast<QVProfile>(current->copy());
                copy->gender = gender;
                copy->refreshDate = base::Date::now();
                QVProfile::setCurrentProfile(copy);
            }
            info->gender = gender;
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(true);
            self->loadDataArray();
            if (self->tableView_) self->tableView_->reloadRows({at}, ui::TableViewRowAnimation::Fade);
        },
        [weak](const base::Error& error) {
            auto self = weak.lock();
            if (!self) return;
            self->removeAllHUDViews(false);
            self->dealWithError(&error);
        });
}

void QVUserInfoViewController::didDismissWithButtonIndex(ui::ActionSheet& sheet, int) {
    auto navigator = QVApp::sharedApp().navigator();
    if (!navigator) return;
    auto& sheets = navigator->actionSheetArray();
    sheets.erase(std::remove_if(sheets.begin(), sheets.end(), [&](const auto& s) { return s.get() == &sheet; }),
                 sheets.end());
}

// ---- The bottom sheet

std::shared_ptr<base::Date> QVUserInfoViewController::earliestNotice() const {
    // Now + 10 minutes, back to the last whole ten minutes (the seconds stay).
    auto soon = base::Date::now()->dateByAddingTimeInterval(600);
    base::Calendar calendar("en_US_POSIX");
    auto c = calendar.components(*soon);
    return soon->dateByAddingTimeInterval(-60.0 * static_cast<double>(c.minute % 10));
}

void QVUserInfoViewController::setupPickerView() {
    if (pickerBackground_) return;
    const gfx::Rect b = view()->bounds();
    std::weak_ptr<QVUserInfoViewController> weak = selfPtr();
    birthdayPicker_ = ui::DatePicker::create({0, 40, b.size.width, ui::PickerView::kDefaultHeight});
    birthdayPicker_->setDatePickerMode(ui::DatePicker::Mode::Date);
    base::CalendarComponents first;
    first.year = 1900;
    first.month = 1;
    first.day = 1;
    birthdayPicker_->setMinimumDate(base::Calendar("en_US_POSIX").dateFromComponents(first));
    birthdayPicker_->setMaximumDate(base::Date::now());
    birthObj_ = std::make_shared<UserBirthdayObject>();
    noticePicker_ = ui::DatePicker::create({0, 40, b.size.width, ui::PickerView::kDefaultHeight});
    noticePicker_->setDatePickerMode(ui::DatePicker::Mode::DateAndTime);
    noticePicker_->setMinuteInterval(10);
    auto earliest = earliestNotice();
    noticePicker_->setMinimumDate(earliest);
    noticePicker_->setMaximumDate(DateQVAdd::dateByAddingMonths(*earliest, 1));
    for (const auto& picker : {birthdayPicker_, noticePicker_}) {
        std::weak_ptr<ui::DatePicker> weakPicker = picker;
        picker->addHandler(ui::ControlEvent::ValueChanged, [weak, weakPicker](ui::Control&) {
            auto self = weak.lock();
            auto p = weakPicker.lock();
            if (self && p) self->readPickedDate(*p);
        });
        picker->setBackgroundColor(gfx::Color::whiteColor());
    }
    hometownPicker_ = ui::PickerView::create(birthdayPicker_->frame());
    hometownPicker_->setBackgroundColor(gfx::Color::whiteColor());
    hometownPicker_->setShowsSelectionIndicator(true);
    cities_ = citiesOf(0);
    hometownPicker_->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(selfPtr()));
    hometownPicker_->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(selfPtr()));

    pickerBackground_ = ui::View::create(b);
    pickerBackground_->setBackgroundColor(gfx::Color::clearColor());
    pickerContainer_ = ui::View::create({0, b.size.height, b.size.width, ui::PickerView::kDefaultHeight + 40});
    pickerContainer_->setBackgroundColor(gfx::Color::fromWhite(1, 0.9));
    pickerConfirmBtn_ = ui::Button::create(ui::ButtonType::Custom, {b.size.width - 60, 0, 60, 40});
    pickerConfirmBtn_->setTitle(std::string("确定"));
    pickerConfirmBtn_->setTitleColor(QVColorFromHex(0x007AFF), ui::ControlState::Normal);
    pickerConfirmBtn_->setTitleColor(gfx::Color::fromRgb(0x007AFF).withAlpha(0.5), ui::ControlState::Highlighted);
    pickerConfirmBtn_->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->confirmPicker();
    });
    pickerContainer_->addSubview(pickerConfirmBtn_);
    pickerBackground_->addSubview(pickerContainer_);
}

void QVUserInfoViewController::enterPicker(const std::shared_ptr<ui::View>& picker) {
    const double height = pickerBackground_->bounds().size.height;
    pickerBackground_->setBackgroundColor(gfx::Color::clearColor());
    gfx::Rect frame = pickerContainer_->frame();
    pickerContainer_->setFrame({frame.origin.x, height, frame.size.width, frame.size.height});
    for (const auto& p : std::vector<std::shared_ptr<ui::View>>{birthdayPicker_, noticePicker_, hometownPicker_})
        p->removeFromSuperview();
    pickerContainer_->addSubview(picker);
    currentPicker_ = picker;
    view()->addSubview(pickerBackground_);
    auto container = pickerContainer_;
    auto background = pickerBackground_;
    std::weak_ptr<QVUserInfoViewController> weak = selfPtr();
    ui::View::animate(
        kSheetSeconds, 0, ui::AnimationOptions::BeginFromCurrentState,
        [container, background, height] {
            background->setBackgroundColor(gfx::Color::fromWhite(0, 0.3));
            gfx::Rect f = container->frame();
            container->setFrame({f.origin.x, height - f.size.height, f.size.width, f.size.height});
        },
        [weak, background](bool) {
            auto self = weak.lock();
            if (!self || !self->currentPicker_) return;
            auto tap = std::make_shared<ui::TapGestureRecognizer>();
            tap->addHandler([weak](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->endPicker();
            });
            background->addGestureRecognizer(tap);
        });
}

void QVUserInfoViewController::endPicker() {
    if (!pickerBackground_) return;
    auto recognizers = pickerBackground_->gestureRecognizers();
    for (const auto& r : recognizers) pickerBackground_->removeGestureRecognizer(r);
    auto container = pickerContainer_;
    auto background = pickerBackground_;
    const double height = background->bounds().size.height;
    std::weak_ptr<QVUserInfoViewController> weak = selfPtr();
    ui::View::animate(
        kSheetSeconds, 0, ui::AnimationOptions::BeginFromCurrentState,
        [container, background, height] {
            background->setBackgroundColor(gfx::Color::clearColor());
            gfx::Rect f = container->frame();
            container->setFrame({f.origin.x, height, f.size.width, f.size.height});
        },
        [weak, background](bool) {
            background->removeFromSuperview();
            auto self = weak.lock();
            if (!self || !self->currentPicker_) return;
            self->currentPicker_->removeFromSuperview();
            self->currentPicker_ = nullptr;
        });
}

void QVUserInfoViewController::readPickedDate(ui::DatePicker& picker) {
    // The Gregorian fields, never locale text.
    auto f = picker.fields();
    birthObj_->year = f.year;
    birthObj_->month = f.month;
    birthObj_->day = f.day;
    if (&picker == noticePicker_.get()) {
        birthObj_->hour = f.hour;
        birthObj_->minute = f.minute;
    }
}

void QVUserInfoViewController::editBirty() {
    setupPickerView();
    if (enterInfo_->birthday && enterInfo_->birthday->doubleValue() != 0 &&
        std::isfinite(enterInfo_->birthday->doubleValue())) {
        birthdayPicker_->setDate(*base::Date::make(enterInfo_->birthday->doubleValue() / 1000));
    } else {
        birthdayPicker_->setDate(*base::Date::now());
    }
    readPickedDate(*birthdayPicker_);
    enterPicker(birthdayPicker_);
}

void QVUserInfoViewController::editNotice() {
    setupPickerView();
    auto earliest = earliestNotice();
    auto stored = parsed(textOf(homeModel_->notice), "yyyy-MM-dd HH:mm:ss");
    if (stored && stored->timeIntervalSince1970() >= earliest->timeIntervalSince1970()) {
        noticePicker_->setDate(*stored);
    } else {
        noticePicker_->setDate(*earliest);
    }
    readPickedDate(*noticePicker_);
    enterPicker(noticePicker_);
}

void QVUserInfoViewController::editCity() {
    setupPickerView();
    enterPicker(hometownPicker_);
    initHometownPickerInfo();
}

std::shared_ptr<base::Array> QVUserInfoViewController::citiesOf(int province) const {
    if (!provinces_ || province < 0 || static_cast<std::size_t>(province) >= provinces_->count()) return nullptr;
    auto entry = base::as<base::Dictionary>(provinces_->objectAtIndex(static_cast<std::size_t>(province)));
    return entry ? entry->objectForKeyAs<base::Array>("cities") : nullptr;
}

void QVUserInfoViewController::takeCity(int province, int city, bool withProvince) {
    if (withProvince && provinces_ && static_cast<std::size_t>(province) < provinces_->count()) {
        auto entry = base::as<base::Dictionary>(provinces_->objectAtIndex(static_cast<std::size_t>(province)));
        homeObj_->province = entry ? entry->objectForKeyAs<base::String>("province") : nullptr;
    }
    if (cities_ && city >= 0 && static_cast<std::size_t>(city) < cities_->count()) {
        auto entry = base::as<base::Dictionary>(cities_->objectAtIndex(static_cast<std::size_t>(city)));
        homeObj_->city = entry ? entry->objectForKeyAs<base::String>("cityName") : nullptr;
        homeObj_->cityCode = entry ? entry->objectForKeyAs<base::String>("cityID") : nullptr;
    }
}

void QVUserInfoViewController::initHometownPickerInfo() {
    int p = 0;
    int c = 0;
    const std::string code = textOf(homeObj_->cityCode);
    if (!code.empty()) {
        bool found = false;
        for (std::size_t i = 0; provinces_ && i < provinces_->count() && !found; ++i) {
            auto cities = citiesOf(static_cast<int>(i));
            for (std::size_t j = 0; cities && j < cities->count(); ++j) {
                auto entry = base::as<base::Dictionary>(cities->objectAtIndex(j));
                if (entry && stringOf(entry->objectForKey("cityID")) == code) {
                    p = static_cast<int>(i);
                    c = static_cast<int>(j);
                    found = true;
                    break;
                }
            }
        }
        cities_ = citiesOf(p);
        hometownPicker_->reloadAllComponents();
        hometownPicker_->selectRow(p, 0, true);
        hometownPicker_->selectRow(c, 1, true);
    } else {
        cities_ = citiesOf(0);
        hometownPicker_->reloadAllComponents();
    }
    if (!homeObj_->province) {
        homeObj_->cityCode = nullptr;
        takeCity(p, c, true);
    }
}

int QVUserInfoViewController::numberOfComponentsInPickerView(ui::PickerView& picker) {
    return &picker == hometownPicker_.get() ? 2 : 1;
}

int QVUserInfoViewController::numberOfRowsInComponent(ui::PickerView&, int component) {
    if (component == 0) return provinces_ ? static_cast<int>(provinces_->count()) : 0;
    return cities_ ? static_cast<int>(cities_->count()) : 0;
}

std::string QVUserInfoViewController::titleForRow(ui::PickerView&, int row, int component) {
    if (row < 0) return {};
    if (component == 0) {
        if (!provinces_ || static_cast<std::size_t>(row) >= provinces_->count()) return {};
        auto entry = base::as<base::Dictionary>(provinces_->objectAtIndex(static_cast<std::size_t>(row)));
        return entry ? stringOf(entry->objectForKey("province")) : std::string();
    }
    if (!cities_ || static_cast<std::size_t>(row) >= cities_->count()) return {};
    auto entry = base::as<base::Dictionary>(cities_->objectAtIndex(static_cast<std::size_t>(row)));
    return entry ? stringOf(entry->objectForKey("cityName")) : std::string();
}

void QVUserInfoViewController::didSelectRow(ui::PickerView& picker, int row, int component) {
    if (&picker != hometownPicker_.get()) return;
    if (component == 0) {
        cities_ = citiesOf(row);
        hometownPicker_->reloadComponent(1);
        hometownPicker_->selectRow(0, 1, true);
        takeCity(row, 0, true);
    } else {
        takeCity(0, row, false);
    }
}

void QVUserInfoViewController::confirmPicker() {
    if (!currentPicker_) return;
    showChrysanthemumHUD(true);
    std::weak_ptr<QVUserInfoViewController> weak = selfPtr();
    auto info = enterInfo_;
    const ui::IndexPath at = currentIndexPath_;
    auto failed = [weak](const base::Error& error) {
        auto self = weak.lock();
        if (!self) return;
        self->removeAllHUDViews(false);
        self->dealWithError(&error);
    };
    auto finish = [weak, at] {
        auto self = weak.lock();
        if (!self) return;
        self->removeAllHUDViews(true);
        self->loadDataArray();
        if (self->tableView_) self->tableView_->reloadRows({at}, ui::TableViewRowAnimation::Fade);
    };
    if (currentPicker_ == birthdayPicker_) {
        // The sent value, captured with the request.
        const std::string sent = birthObj_->transBirthDayToString();
        HomeRequestManager::sendSetBrith(
            sent,
            [info, sent, finish] {
                auto date = parsed(sent, "yyyy-MM-dd");
                if (date) {
                    if (auto current = QVProfile::currentProfile()) {
                        auto copy = std::static_pointer_cast<QVProfile>(current->copy());
                        copy->birthday = date;
                        copy->refreshDate = base::Date::now();
                        QVProfile::setCurrentProfile(copy);
                    }
                    info->birthday = base::Number::make(std::llround(date->timeIntervalSince1970() * 1000));
                }
                finish();
            },
            failed);
    } else if (currentPicker_ == hometownPicker_) {
        auto province = homeObj_->province;
        auto cityName = homeObj_->city;
        auto code = homeObj_->cityCode;
        HomeRequestManager::sendSetCity(
            textOf(code),
            [info, province, cityName, code, finish] {
                if (auto current = QVProfile::currentProfile()) {
                    auto copy = std::static_pointer_cast<QVProfile>(current->copy());
                    copy->address = QVAddress::create(nullptr, province, cityName, nullptr, code);
                    copy->refreshDate = base::Date::now();
                    QVProfile::setCurrentProfile(copy);
                }
                info->cityID = textOf(code);
                info->city = textOf(cityName);
                finish();
            },
            failed);
    } else if (currentPicker_ == noticePicker_) {
        const std::string sent = birthObj_->transBirthDayLongToString();
        auto home = homeModel_;
        HomeRequestManager::sendSetMyAnchorNextTime(
            sent,
            [home, sent, finish] {
                QVAnalytics::shared().logEvent("mine_anchor_slogan");
                home->notice = base::String::make(sent);
                finish();
            },
            [weak](const base::Error& error) {
                auto self = weak.lock();
                if (!self) return;
                self->removeAllHUDViews(true);
                self->dealWithError(&error);
            });
    }
    endPicker();
}
