#include "app/FansGroup/Checkin/QVCheckInCalendarViewController.h"

#include <spdlog/spdlog.h>

#include "app/FansGroup/Checkin/QVCheckInCalendarView.h"
#include "app/FansGroup/Checkin/QVCheckinText.h"
#include "app/FansGroup/Checkin/QVFGCheckinTableData.h"
#include "app/FansGroup/Checkin/QVFGCheckinUserRank.h"
#include "app/FansGroup/Checkin/QVPresentTabView.h"
#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/FansGroup/QVFansGroupRequestManager.h"
#include "app/LiveHouse/Managers/LiveHouseRequestManager.h"
#include "app/NetWork/BaseRequest.h"
#include "app/NetWork/ErrorQVAppError.h"
#include "app/NetWork/QVAnalytics.h"
#include "app/NetWork/QVError.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/NotificationCenterQVAdd.h"
#include "app/Tools/Views/QVBlockAlertView.h"
#include "platform/base/Calendar.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Date.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Error.h"
#include "platform/base/Number.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressHUD.h"

QV_REGISTER_CLASS(QVCheckInCalendarViewController)

namespace {

const gfx::Color kDark = gfx::Color::fromRgb(0x424448);
const gfx::Color kOrange = gfx::Color::fromRgb(0xFFA000);

std::string currentUserId() {
    auto user = QVApp::sharedApp().currentUser();
    return user ? user->userIdText() : std::string();
}

} // namespace

QVCheckInCalendarViewController::QVCheckInCalendarViewController() {
    setTitle(checkin_text::localized("签到表"));
    calendar_ = QVFGCheckinTableData::platformCalendar();
    auto range = QVFGCheckinTableData::monthRange(*calendar_, *base::Date::now());
    startDate_ = range.start;
    endDate_ = range.end;
}

QVCheckInCalendarViewController::~QVCheckInCalendarViewController() = default;

bool QVCheckInCalendarViewController::isOwnGroup() const {
    const std::string me = currentUserId();
    return !me.empty() && me == podcastID;
}

void QVCheckInCalendarViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto root = view();
    const double w = root->bounds().width();
    const double h = root->bounds().height();
    auto self = std::static_pointer_cast<QVCheckInCalendarViewController>(shared_from_this());
    std::weak_ptr<QVCheckInCalendarViewController> weak = self;

    checkinCalendarView_ = QVCheckInCalendarView::create({0, 0, w, QVCheckInCalendarView::kHeight}, calendar_);
    checkinCalendarView_->calendarView->setDataSource(std::weak_ptr<ui::MonthCalendarDataSource>(self));
    checkinCalendarView_->calendarView->setAppearanceDelegate(std::weak_ptr<ui::MonthCalendarAppearanceDelegate>(self));
    checkinCalendarView_->calendarView->setToday(base::Date::now());
    checkinCalendarView_->calendarView->setCurrentPage(*startDate_);
    checkinCalendarView_->calendarView->reloadData();
    checkinCalendarView_->checkinButton->addHandler(ui::ControlEvent::TouchUpInside, [weak](ui::Control&) {
        if (auto screen = weak.lock()) screen->checkin();
    });
    pan_ = std::make_shared<QVHorizontalPanGestureRecognizer>();
    pan_->addHandler([](ui::GestureRecognizer&) { spdlog::info(">>>>>>>>>水平手势>>>>>>>>>"); });
    checkinCalendarView_->addGestureRecognizer(pan_);

    auto rank = QVFGCheckinRankView::createWithTopView(checkinCalendarView_, 1, {0, 0, w, h - 40});
    rank->delegate = std::weak_ptr<QVFGCheckinRankViewDelegate>(self);
    root->addSubview(rank);
    checkinRankView_ = rank;

    auto prompt = ui::Label::create({0, h - 40, w, 40});
    prompt->setBackgroundColor(gfx::Color::whiteColor());
    prompt->setTextAlignment(ui::TextAlignment::Center);
    prompt->setFont(typeset::Font::systemFont(12));
    prompt->setBorderWidth(1);
    prompt->setBorderColor(gfx::Color::fromWhite(0.97));
    prompt->setTextColor(gfx::Color::fromWhite(0.49));
    prompt->setAttributedText(checkin_text::prompt(static_cast<std::int64_t>(selectedIndex_), nullptr));
    root->addSubview(prompt);
    promptLabel_ = prompt;

    loadData(1);
}

void QVCheckInCalendarViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (auto d = delegate.lock()) d->calendarViewDisAppeared();
}

void QVCheckInCalendarViewController::stayAtPostion(std::int64_t position, std::int64_t listIndex) {
    if (auto rank = checkinRankView()) rank->Postion(position, listIndex);
}

void QVCheckInCalendarViewController::loadData(std::int64_t kind) {
    if (kind == 1) stayAtPostion(type, index);
    showChrysanthemumHUD(true);
    // The screen keeps its request, so the replies hold it weakly.
    std::weak_ptr<QVCheckInCalendarViewController> weak =
        std::static_pointer_cast<QVCheckInCalendarViewController>(shared_from_this());
    loadRequest_ = QVFansGroupRequestManager::checkinDataWithPodcastID_V1(
        podcastID, 60,
        [weak](const base::ObjectPtr& reply) {
            if (auto screen = weak.lock()) screen->showReply(reply);
        },
        [weak](const base::Error& error) {
            if (auto screen = weak.lock()) screen->showTimedHUD(true, titleForError(error));
        });
}

void QVCheckInCalendarViewController::showReply(const base::ObjectPtr& reply) {
    auto data = QVFGCheckinTableData::itemWithCheckListDic(reply, enterInfo);
    if (!data) {
        // A reply of another shape keeps what is shown, and says so.
        showTimedHUD(true, "数据异常，请稍后再试");
        return;
    }
    postNotificationOnMainThreadWithName(kDynamicCheckInSuccessNotification, nullptr);
    data_ = data;
    if (auto rank = checkinRankView()) {
        rank->dSource.assign(data->dUsers.begin(), data->dUsers.end());
        rank->mSource.assign(data->mUsers.begin(), data->mUsers.end());
        rank->refreshList();
    }
    chenkedDays_ = data->checkinTable;
    checkinCalendarView_->calendarView->setToday(base::Date::now());
    checkinCalendarView_->calendarView->reloadData();
    checkinCalendarView_->checkinButton->setChecked(data->isCheckedToday);
    if (auto prompt = promptLabel())
        prompt->setAttributedText(checkin_text::prompt(static_cast<std::int64_t>(selectedIndex_), data_.get()));
    std::int64_t yesterday = 0;
    if (auto d = base::as<base::Dictionary>(reply))
        if (auto number = d->objectForKeyAs<base::Number>("lc")) yesterday = number->longLongValue();
    checkinCalendarView_->promptLabel->setText(checkin_text::yesterdayLine(isOwnGroup(), podcastName, yesterday));
    checkinCalendarView_->setNeedsLayout();
    removeAllHUDViews(true);
}

void QVCheckInCalendarViewController::checkin() {
    if (isFans || isOwnGroup()) {
        sendCheckInRequest();
        return;
    }
    auto alert = QVBlockAlertView::create("", checkin_text::localized("需要先关注才可以与其互动"), "取消",
                                          {checkin_text::localized("关注")});
    std::weak_ptr<QVCheckInCalendarViewController> weak =
        std::static_pointer_cast<QVCheckInCalendarViewController>(shared_from_this());
    alert->setClickedButtonBlock([weak](std::int64_t button) {
        if (button != 1) return;
        if (auto screen = weak.lock()) screen->sendFollowRequest();
    });
    alert->show();
}

void QVCheckInCalendarViewController::sendFollowRequest() {
    showChrysanthemumHUD(true);
    std::weak_ptr<QVCheckInCalendarViewController> weak =
        std::static_pointer_cast<QVCheckInCalendarViewController>(shared_from_this());
    const std::string roomId = enterInfo && enterInfo->roomId ? *enterInfo->roomId : std::string();
    LiveHouseRequestManager::sendFollowV2RequestWithUserID(
        podcastID, roomId,
        [weak](const base::ObjectPtr&) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->removeAllHUDViews(true);
            screen->isFans = true;
            screen->sendCheckInRequest();
        },
        [weak](const base::Error& error) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->showTimedHUD(true, QVError::messageWithError(error).value_or(titleForError(error)),
                                 BaseViewController::kTimedHUDSeconds);
        });
}

void QVCheckInCalendarViewController::sendCheckInRequest() {
    showChrysanthemumHUD(true);
    std::weak_ptr<QVCheckInCalendarViewController> weak =
        std::static_pointer_cast<QVCheckInCalendarViewController>(shared_from_this());
    checkinRequest_ = QVFansGroupRequestManager::checkinWithPodcastID_V2(
        podcastID,
        [weak](const base::ObjectPtr&) {
            auto screen = weak.lock();
            if (!screen) return;
            QVAnalytics::shared().logEvent("v30_click_userpage_attention");
            screen->removeAllHUDViews(true);
            screen->reloadData();
        },
        [weak](const base::Error& error) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->showTimedHUD(true, QVError::messageWithError(error).value_or(titleForError(error)),
                                 BaseViewController::kTimedHUDSeconds);
        });
}

void QVCheckInCalendarViewController::didSwitchTab(std::int64_t list) {
    selectedIndex_ = list < 0 ? 0 : static_cast<std::uint64_t>(list);
    if (auto prompt = promptLabel()) prompt->setAttributedText(checkin_text::prompt(list, data_.get()));
}

// ---- the month calendar's questions ----

bool QVCheckInCalendarViewController::isChecked(const base::Date& date) const {
    for (const auto& day : chenkedDays_)
        if (day && calendar_->isDateInSameDay(*day, date)) return true;
    return false;
}

int QVCheckInCalendarViewController::compareWithToday(const base::Date& date) const {
    auto today = calendar_->startOfDay(*base::Date::now());
    auto day = calendar_->startOfDay(date);
    if (!today || !day) return -1;
    if (day->timeIntervalSince1970() > today->timeIntervalSince1970()) return 1;
    return day->timeIntervalSince1970() == today->timeIntervalSince1970() ? 0 : -1;
}

std::shared_ptr<base::Date> QVCheckInCalendarViewController::minimumDateForCalendar(ui::MonthCalendarView&) {
    return startDate_;
}

std::shared_ptr<base::Date> QVCheckInCalendarViewController::maximumDateForCalendar(ui::MonthCalendarView&) {
    return endDate_;
}

std::string QVCheckInCalendarViewController::subtitleForDate(ui::MonthCalendarView&, const base::Date& date) {
    const int when = compareWithToday(date);
    if (when > 0) return "签到";
    if (isChecked(date)) return "已签";
    return when == 0 ? "今日" : "未签";
}

std::shared_ptr<gfx::Image> QVCheckInCalendarViewController::imageForDate(ui::MonthCalendarView&, const base::Date& date) {
    return isChecked(date) ? ImageResource::QVImageNamed("yiqiandao") : nullptr;
}

std::optional<gfx::Color> QVCheckInCalendarViewController::titleDefaultColorForDate(ui::MonthCalendarView&,
                                                                                   const base::Date& date) {
    const int when = compareWithToday(date);
    if (when == 0) return kDark;
    if (when > 0) return gfx::Color::fromWhite(0.72);
    return isChecked(date) ? kOrange : kDark;
}

std::optional<gfx::Color> QVCheckInCalendarViewController::subtitleDefaultColorForDate(ui::MonthCalendarView&,
                                                                                      const base::Date& date) {
    if (compareWithToday(date) == 0) return kDark;
    return isChecked(date) ? kOrange : gfx::Color::fromWhite(0.76);
}
