#pragma once

// The nickname and signature editors: one row in a grouped table, "取消" on
// the left, the send button on the right enabled only for a text that is not
// empty, not only spaces and within the width limit, the "输入过长" footer
// while the text is over the limit. The text goes out as typed, once at a
// time; success hands it to refreshBlock and pops, a failure keeps the screen.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/BaseUI/BaseViewController.h"
#include "app/Me/Cells/QVMeBaseCell.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace base {
struct Error;
}
namespace ui {
class Button;
class Label;
} // namespace ui
class BaseRequest;
class QVProfileModel;
class QVTableView;

// UTF-16 units, each from 0x80 counting 2 and each below 1.
std::size_t profileWidthCount(std::string_view text);
// The signature's remaining count: 25 less the whole half count (units below
// 0x80 count a half), never below 0.
std::size_t profileSignRemaining(std::string_view text);

class QVProfileTextEditor : public BaseViewController,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
    QV_CLASS(QVProfileTextEditor, BaseViewController)
public:
    using RefreshBlock = std::function<void(const std::string&)>;

    std::shared_ptr<QVProfileModel> dataModel;
    RefreshBlock refreshBlock;

    void viewDidLoad() override;
    // The keyboard comes with the screen.
    void viewDidAppear(bool animated) override;

    // The bar buttons' actions.
    void cancel();
    void finish();
    void exit();

    // The text check: the send button and the footer notice.
    void textDidChange();
    bool isRequesting() const { return requesting_; }
    const std::shared_ptr<QVTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& rightButton() const { return rightButton_; }
    const std::shared_ptr<ui::Label>& footerLabel() const { return footer_; }

    int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::optional<double> heightForFooterInSection(ui::TableView&, int) override { return 0.00000001; }

protected:
    virtual std::size_t limit() const = 0;
    virtual std::string screenTitle() const = 0;
    virtual std::string doneTitle() const = 0;
    virtual std::string text() const = 0;
    virtual void endEditing() = 0;
    virtual void beginEditing() = 0;
    virtual void setupCell() = 0;
    virtual void observeChanges() = 0;
    virtual std::shared_ptr<BaseRequest> send(const std::string& text, std::function<void()> done,
                                              std::function<void(const base::Error&)> failed) = 0;

    base::ObserverToken changes_;

private:
    void setRightBtnEnabled(bool enabled);

    std::shared_ptr<QVTableView> tableView_;
    std::shared_ptr<ui::Button> rightButton_;
    std::shared_ptr<ui::Label> footer_;
    bool requesting_ = false;
};

class QVEditNickCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    double rowHeight() const override { return 44; }
    std::shared_ptr<ui::Label> tip;
    std::shared_ptr<ui::TextField> textField;
    void layoutSubviews() override;

protected:
    void setUpViews() override;
};

class QVEditNickViewController : public QVProfileTextEditor, public ui::TextFieldDelegate {
    QV_CLASS(QVEditNickViewController, QVProfileTextEditor)
public:
    static constexpr std::size_t kLimit = 14;
    const std::shared_ptr<QVEditNickCell>& textFieldCell() const { return cell_; }

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    bool textFieldShouldReturn(ui::TextField&) override { return false; }

protected:
    std::size_t limit() const override { return kLimit; }
    std::string screenTitle() const override { return "个人资料"; }
    std::string doneTitle() const override { return "保存"; }
    std::string text() const override;
    void endEditing() override;
    void beginEditing() override;
    void setupCell() override;
    void observeChanges() override;
    std::shared_ptr<BaseRequest> send(const std::string& text, std::function<void()> done,
                                      std::function<void(const base::Error&)> failed) override;

private:
    std::shared_ptr<QVEditNickCell> cell_;
};

class QVEditSignCell : public QVMeBaseCell {
public:
    using QVMeBaseCell::QVMeBaseCell;
    double rowHeight() const override { return 88; }
    std::shared_ptr<ui::TextView> textView;
    std::shared_ptr<ui::Label> tip;
    // "%zd/25" with the remaining count of `text`.
    void setCounterText(std::string_view text);
    void layoutSubviews() override;

protected:
    void setUpViews() override;
};

class QVEditSignViewController : public QVProfileTextEditor, public ui::TextViewDelegate {
    QV_CLASS(QVEditSignViewController, QVProfileTextEditor)
public:
    static constexpr std::size_t kLimit = 50;
    const std::shared_ptr<QVEditSignCell>& textViewCell() const { return cell_; }

    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 88; }
    std::optional<double> heightForHeaderInSection(ui::TableView&, int) override { return 10; }
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int) override;
    // The return key closes the keyboard and inserts nothing.
    bool shouldChangeTextInRange(ui::TextView& view, base::Range range, const std::string& replacement) override;

protected:
    std::size_t limit() const override { return kLimit; }
    std::string screenTitle() const override { return "个性签名"; }
    std::string doneTitle() const override { return "完成"; }
    std::string text() const override;
    void endEditing() override;
    void beginEditing() override;
    void setupCell() override;
    void observeChanges() override;
    std::shared_ptr<BaseRequest> send(const std::string& text, std::function<void()> done,
                                      std::function<void(const base::Error&)> failed) override;

private:
    std::shared_ptr<QVEditSignCell> cell_;
};
