#include "app/Me/Cells/MeHomeCells.h"

#include <algorithm>
#include <string>

#include "app/Me/MeHomeModel.h"
#include "app/Me/Views/MeLook.h"
#include "app/QVCore/QVProfile.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/QVWebImageView.h"
#include "platform/base/String.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

// A count as the rows show it: nothing below 1.
std::string countText(std::uint64_t count) { return count < 1 ? std::string() : std::to_string(count); }

double arrowWidthOfHomeRows() {
    auto arrow = ImageResource::imageForKey("list_arrows");
    return arrow ? arrow->size().width : 0;
}

} // namespace

// ---- MeHomeHeadCell

void MeHomeHeadCell::setUpViews() {
    avatar_ = QVWebImageView::create({18, 18, 62, 62});
    avatar_->setCornerRadius(31);
    avatar_->setClipsToBounds(true);
    avatar_->setImage(ImageResource::imageForKey("portrait120"));
    name_ = meLabel(18, "424448");
    gender_ = ui::ImageView::create();
    signText_ = meLabel(12, "9d9e9f");
    next_ = ui::ImageView::create(ImageResource::imageForKey("list_arrows"));
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             avatar_, name_, gender_, signText_, next_}) {
        contentView()->addSubview(view);
    }
    name_->setText("岚屿用户");
    signText_->setText("欢迎来看我的直播");
}

void MeHomeHeadCell::loadCell() {
    auto model = std::dynamic_pointer_cast<MeHomeModel>(data());
    const std::string face = model ? meText(model->faceUrl) : std::string();
    auto placeholder = ImageResource::imageForKey("portrait120");
    if (face.empty()) {
        avatar_->setImage(placeholder);
    } else {
        avatar_->setImageWithURL(face, placeholder, placeholder);
    }
    const std::string name = model ? meText(model->name) : std::string();
    name_->setText(name.empty() ? "岚屿用户" : name);
    const std::string gender = model ? meText(model->gender) : std::string();
    if (gender == "0") gender_->setImage(ImageResource::imageForKey("boy"));
    if (gender == "1") gender_->setImage(ImageResource::imageForKey("girl"));
    const std::string sign = model ? meText(model->signature) : std::string();
    signText_->setText(sign.empty() ? "欢迎来看我的直播" : sign);
    setNeedsLayout();
}

void MeHomeHeadCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    const double width = screenWidth();
    avatar_->setFrame({18, 18, 62, 62});
    const double left = avatar_->frame().maxX() + 10;
    meFit(*name_);
    name_->setFrame({left, 28, name_->frame().size.width, name_->frame().size.height});
    gender_->sizeToFit();
    const gfx::Size g = gender_->frame().size;
    gender_->setFrame({name_->frame().maxX() + 4, name_->frame().midY() - g.height / 2, g.width, g.height});
    meFitCapped(*signText_, width - 36 - 62 - 10 - arrowWidthOfHomeRows() - 6);
    const gfx::Size s = signText_->frame().size;
    signText_->setFrame({left, avatar_->frame().maxY() - 8 - s.height, s.width, s.height});
    next_->sizeToFit();
    const gfx::Size n = next_->frame().size;
    next_->setFrame({width - 18 - n.width, (rowHeight() - n.height) / 2, n.width, n.height});
}

// ---- MeHomeNormalCell

void MeHomeNormalCell::setUpViews() {
    logo_ = ui::ImageView::create();
    logo_->setCornerRadius(2);
    logo_->setClipsToBounds(true);
    name_ = meLabel(16, "424448");
    number_ = meLabel(12, "9d9e9f");
    number_->setTextAlignment(ui::TextAlignment::Right);
    next_ = ui::ImageView::create(ImageResource::imageForKey("list_arrows"));
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{logo_, name_, number_, next_}) {
        contentView()->addSubview(view);
    }
}

void MeHomeNormalCell::loadCell() {
    auto model = std::dynamic_pointer_cast<MeHomeModel>(data());
    const int section = indexPath() ? indexPath()->section : 0;
    const int row = indexPath() ? indexPath()->row : 0;
    const char* icon = "";
    const char* title = "";
    std::optional<std::string> number;
    if (section == 1 && row == 0) {
        icon = "icon_concern";
        title = "我的关注";
        if (model) number = countText(model->follows);
    } else if (section == 1 && row == 1) {
        icon = "icon_funs_me";
        title = "我的粉丝";
        if (model) number = countText(model->fans);
    } else if (section == 1 && row == 2) {
        icon = "icon_history";
        title = "我浏览过";
        if (model) number = countText(model->historyView);
    } else if (section == 2) {
        icon = "icon_wallet";
        title = "钱包";
        if (model) {
            auto profile = QVProfile::currentProfile();
            const std::int64_t coins = profile ? profile->idealMoney : 0;
            number = coins < 1 ? std::string() : std::to_string(coins) + "星币";
        }
    } else if (section == 3) {
        icon = "icon_setting";
        title = "设置";
        number = std::string();
    }
    logo_->setImage(ImageResource::imageForKey(icon));
    name_->setText(title);
    if (number) number_->setText(*number);
    setNeedsLayout();
}

void MeHomeNormalCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    const double width = screenWidth();
    const double middle = rowHeight() / 2;
    logo_->setFrame({18, middle - 11.5, 23, 23});
    meFit(*name_);
    const gfx::Size n = name_->frame().size;
    name_->setFrame({logo_->frame().maxX() + 8, middle - n.height / 2, n.width, n.height});
    meFit(*number_);
    const gfx::Size c = number_->frame().size;
    number_->setFrame({width - 18 - arrowWidthOfHomeRows() - 6 - c.width, middle - c.height / 2, c.width, c.height});
    next_->sizeToFit();
    const gfx::Size a = next_->frame().size;
    next_->setFrame({width - 18 - a.width, middle - a.height / 2, a.width, a.height});
}

// ---- MeHomeAdmireCell

void MeHomeAdmireCell::setUpViews() {
    logo_ = ui::ImageView::create(ImageResource::imageForKey("icon_great"));
    logo_->setCornerRadius(2);
    logo_->setClipsToBounds(true);
    name_ = meLabel(16, "2d2d2d");
    name_->setText("我的赞");
    number_ = meLabel(12, "9d9e9f");
    number_->setTextAlignment(ui::TextAlignment::Right);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{logo_, name_, number_}) {
        contentView()->addSubview(view);
    }
}

void MeHomeAdmireCell::loadCell() {
    auto model = std::dynamic_pointer_cast<MeHomeModel>(data());
    number_->setText(model ? countText(model->like) : std::string());
    setNeedsLayout();
}

void MeHomeAdmireCell::layoutSubviews() {
    QVMeBaseCell::layoutSubviews();
    const double width = screenWidth();
    const double middle = rowHeight() / 2;
    logo_->setFrame({18, middle - 12, 24, 24});
    meFit(*name_);
    const gfx::Size n = name_->frame().size;
    name_->setFrame({logo_->frame().maxX() + 8, middle - n.height / 2, n.width, n.height});
    number_->setFrame({width - 18 - 100, middle - 10, 100, 20});
}
