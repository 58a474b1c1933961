#pragma once

// The rows of the profile data screen: a title and value row with its arrow,
// hairlines and the UID copy menu, and the avatar row.

#include <cstdint>
#include <optional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class GestureRecognizer;
class ImageView;
class Label;
} // namespace ui
class QVWebImageView;

class QVUserInfoCell : public ui::TableViewCell {
public:
    static constexpr double kRowHeight = 44;
    static constexpr const char* kCopyAction = "doCopy";

    QVUserInfoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<QVUserInfoCell> create(std::string reuseIdentifier = "QVUserInfoCell");

    // 0 own profile, 1 another user's.
    std::int64_t type = 0;
    std::vector<std::vector<std::string>> titleArray;
    // Texts, numbers (gender) or an avatar URL, by section and row.
    std::vector<std::vector<base::ObjectPtr>> dataArray;

    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Label>& rLabel() const { return rLabel_; }
    const std::shared_ptr<ui::ImageView>& next() const { return next_; }
    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

    // Fills the row from the arrays (nothing while dataArray is empty).
    virtual void setUpCellWithIndex(const ui::IndexPath& indexPath);

    // The "复制UID" menu over `view` (its bounds inset by 5).
    void doShowMenu(const std::shared_ptr<ui::View>& view);
    // Over a recognizer's view (0.7 of its height), in its began state only.
    void doShowMenu(ui::GestureRecognizer& recognizer);
    // The value onto the pasteboard, when there is one.
    void doCopy();

    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformMenuAction(std::string_view action) const override { return action == kCopyAction; }
    void performMenuAction(std::string_view action) override;

    // "男"/"女" for 0 and 1, nothing for anything else.
    static std::optional<std::string> genderText(const base::ObjectPtr& value);
    // The own phone row's text: "绑定手机号" for none, "暂未绑定" as is, else
    // its 4th to 7th characters (those that exist) as "*".
    static std::string maskedPhone(const std::string& phone);
    static std::string textOf(const base::ObjectPtr& value);

protected:
    const base::ObjectPtr* valueAt(const ui::IndexPath& indexPath) const;
    double screenWidth() const;

    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::Label> rLabel_;
    std::shared_ptr<ui::ImageView> next_;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> bottomLine_;
};

// The avatar row: "编辑头像" on the own profile, "查看头像" on another's,
// the round 57-point avatar beside the arrow.
class QVUserinfoHeadCell : public QVUserInfoCell {
public:
    static constexpr double kRowHeight = 85;

    QVUserinfoHeadCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    static std::shared_ptr<QVUserinfoHeadCell> create(std::string reuseIdentifier = "QVUserinfoHeadCell");

    const std::shared_ptr<QVWebImageView>& avatar() const { return avatar_; }

    void setUpCellWithIndex(const ui::IndexPath& indexPath) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<QVWebImageView> avatar_;
};
