#pragma once

// "个人资料": one user's avatar, nickname, UID, gender, birthday, city,
// next-show notice, signature, bound phone (own profile) and first show, from
// the page record. On the own profile the rows open the editors and choosers
// (gender sheet; birthday, city and notice wheels in a bottom sheet) and each
// success writes the page record and reloads the row; on another's only the
// avatar row acts.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/BaseUI/BaseViewController.h"
#include "app/PersonalPage/Profile/QVPersonalPageHeadPVWViewController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"

namespace base {
class Array;
class Date;
} // namespace base
namespace gfx {
class Image;
}
namespace ui {
class Button;
class DatePicker;
} // namespace ui
class MeHomeModel;
class QVFGEnterInfo;
class QVProfileModel;
class QVUserInfoCell;
class UserBirthdayObject;
class UserHomeTownObject;

class QVUserInfoViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::ActionSheetDelegate,
                                 public ui::PickerViewDataSource,
                                 public ui::PickerViewDelegate,
                                 public QVPersonalPageHeadPVWViewControllerProtocol {
    QV_CLASS(QVUserInfoViewController, BaseViewController)
public:
    static std::shared_ptr<QVUserInfoViewController> initWithUserId(const std::string& userId);
    explicit QVUserInfoViewController(std::string userId);

    void setEnterInfo(std::shared_ptr<QVFGEnterInfo> info) { enterInfo_ = std::move(info); }
    const std::shared_ptr<QVFGEnterInfo>& enterInfo() const { return enterInfo_; }
    std::int64_t type() const { return type_; }
    const std::vector<std::vector<std::string>>& titleArray() const { return titleArray_; }
    const std::vector<std::vector<base::ObjectPtr>>& dataArray() const { return dataArray_; }
    const std::shared_ptr<QVProfileModel>& dataModel() const { return dataModel_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

    void viewDidLoad() override;
    void loadDataArray();
    std::string getNotice() const;
    // The avatar preview's report of a new avatar.
    void setterHeadCover(const std::shared_ptr<gfx::Image>& image) override;

    // ---- Choosers
    void editGender();
    void editBirty();
    void editCity();
    void editNotice();
    void confirmPicker();
    void endPicker();
    const std::shared_ptr<ui::View>& currentPicker() const { return currentPicker_; }
    const std::shared_ptr<ui::DatePicker>& birthdayPicker() const { return birthdayPicker_; }
    const std::shared_ptr<ui::DatePicker>& noticePicker() const { return noticePicker_; }
    const std::shared_ptr<ui::PickerView>& hometownPicker() const { return hometownPicker_; }
    const std::shared_ptr<ui::Button>& pickerConfirmBtn() const { return pickerConfirmBtn_; }
    const std::shared_ptr<ui::View>& pickerBackground() const { return pickerBackground_; }
    const std::shared_ptr<UserHomeTownObject>& homeObj() const { return homeObj_; }
    const std::shared_ptr<UserBirthdayObject>& birthObj() const { return birthObj_; }
    const std::shared_ptr<ui::ActionSheet>& genderActionSheet() const { return genderActionSheet_; }

    // ---- Table
    int numberOfSectionsInTableView(ui::TableView&) override { return static_cast<int>(titleArray_.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 1 ? 7 : 1; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& at) override {
        return at.section == 0 ? 85 : 44;
    }
    std::optional<double> heightForHeaderInSection(ui::TableView&, int section) override {
        return section == 0 ? 0.00000001 : 10;
    }
    std::optional<double> heightForFooterInSection(ui::TableView&, int section) override {
        return section == 3 ? 10 : 0.00000001;
    }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& at) override;

    // ---- Gender sheet and wheels
    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void didDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;
    int numberOfComponentsInPickerView(ui::PickerView& picker) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    std::string titleForRow(ui::PickerView& picker, int row, int component) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
    std::shared_ptr<QVUserInfoViewController> selfPtr();
    void reloadCurrentRow();
    void setupPickerView();
    void enterPicker(const std::shared_ptr<ui::View>& picker);
    void readPickedDate(ui::DatePicker& picker);
    void initHometownPickerInfo();
    std::shared_ptr<base::Date> earliestNotice() const;
    std::shared_ptr<base::Array> citiesOf(int province) const;
    void takeCity(int province, int city, bool withProvince);
    void openEditor(bool nickname);

    std::string receivedUserId_;
    std::int64_t type_ = 1;
    std::shared_ptr<QVFGEnterInfo> enterInfo_;
    std::shared_ptr<MeHomeModel> homeModel_;
    std::vector<std::vector<std::string>> titleArray_;
    std::vector<std::vector<base::ObjectPtr>> dataArray_;
    std::shared_ptr<QVProfileModel> dataModel_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<QVUserInfoCell> currentCell_;
    ui::IndexPath currentIndexPath_;

    std::shared_ptr<base::Array> provinces_;
    std::shared_ptr<base::Array> cities_;
    std::shared_ptr<UserHomeTownObject> homeObj_;
    std::shared_ptr<UserBirthdayObject> birthObj_;
    std::shared_ptr<ui::ActionSheet> genderActionSheet_;
    std::shared_ptr<ui::View> pickerBackground_;
    std::shared_ptr<ui::View> pickerContainer_;
    std::shared_ptr<ui::Button> pickerConfirmBtn_;
    std::shared_ptr<ui::DatePicker> birthdayPicker_;
    std::shared_ptr<ui::DatePicker> noticePicker_;
    std::shared_ptr<ui::PickerView> hometownPicker_;
    std::shared_ptr<ui::View> currentPicker_;
};
