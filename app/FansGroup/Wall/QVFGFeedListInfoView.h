#pragma once

// Three small right-aligned lines behind the wall's header, shown as the list
// is pulled down: the anchor's age, city and birthday with its star-sign
// icon. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace base {
class Date;
class Number;
} // namespace base
namespace gfx {
class Image;
}
namespace ui {
class ImageView;
class Label;
} // namespace ui

class QVFGFeedListInfoView : public ui::View {
public:
    static std::shared_ptr<QVFGFeedListInfoView> create();
    QVFGFeedListInfoView();

    // Milliseconds since 1970; null or less than a year ago shows no age,
    // date or sign.
    void setBirthday(std::shared_ptr<base::Number> birthday);
    void setCity(std::optional<std::string> city);
    void doLayout();
    std::shared_ptr<ui::Label> getNewLabel() const;
    static std::shared_ptr<gfx::Image> getXingzuoImage(const base::Date& date);
    // 1 to 12 from the table of signs; 0 for a month or day out of range.
    static int getXingzuoIndexWithMonth(std::int64_t month, std::int64_t day);

    const std::shared_ptr<base::Number>& birthday() const { return birthday_; }
    const std::optional<std::string>& city() const { return city_; }
    const std::shared_ptr<ui::Label>& ageLabel() const { return ageLabel_; }
    const std::shared_ptr<ui::Label>& cityLabel() const { return cityLabel_; }
    const std::shared_ptr<ui::Label>& birthdayLabel() const { return birthdayLabel_; }
    const std::shared_ptr<ui::ImageView>& xingzuoImageView() const { return xingzuoImageView_; }
    // The sign index of the shown birthday (0 for none).
    int xingzuoIndex() const { return xingzuoIndex_; }

private:
    void build();

    std::shared_ptr<base::Number> birthday_;
    std::optional<std::string> city_;
    std::shared_ptr<ui::Label> ageLabel_;
    std::shared_ptr<ui::Label> cityLabel_;
    std::shared_ptr<ui::Label> birthdayLabel_;
    std::shared_ptr<ui::ImageView> xingzuoImageView_;
    int xingzuoIndex_ = 0;
};
