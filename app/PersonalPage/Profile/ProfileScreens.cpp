#include "app/PersonalPage/Profile/ProfileScreens.h"

#include "app/FansGroup/QVFGEnterInfo.h"
#include "app/PersonalPage/Profile/QVPersonalPageHeadPVWViewController.h"
#include "app/PersonalPage/Profile/QVUserInfoViewController.h"
#include "app/PersonalPage/QVPersonalPageViewController.h"

namespace {

// Tells the page of a changed avatar while the page lives.
class PageHeadCover : public QVPersonalPageHeadPVWViewControllerProtocol {
public:
    explicit PageHeadCover(std::weak_ptr<QVPersonalPageViewController> page) : page_(std::move(page)) {}
    void setterHeadCover(const std::shared_ptr<gfx::Image>&) override {
        if (auto page = page_.lock()) page->setterHeadCover();
    }

private:
    std::weak_ptr<QVPersonalPageViewController> page_;
};

} // namespace

std::shared_ptr<ui::ViewController> makePageAvatarPreview(QVPersonalPageViewController& page,
                                                          const std::shared_ptr<QVFGEnterInfo>& info,
                                                          const std::shared_ptr<gfx::Image>& image) {
    auto preview = std::make_shared<QVPersonalPageHeadPVWViewController>();
    preview->anchorID = info ? info->anchorId.value_or("") : std::string();
    preview->setRetainedDelegate(std::make_shared<PageHeadCover>(
        std::static_pointer_cast<QVPersonalPageViewController>(page.shared_from_this())));
    preview->needImg = image;
    return preview;
}

std::shared_ptr<ui::ViewController> makePageProfileScreen(QVPersonalPageViewController&,
                                                          const std::shared_ptr<QVFGEnterInfo>& info,
                                                          const std::shared_ptr<gfx::Image>&) {
    auto screen = QVUserInfoViewController::initWithUserId(info ? info->anchorId.value_or("") : std::string());
    screen->setEnterInfo(info);
    return screen;
}
