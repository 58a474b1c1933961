#pragma once

// The personal page's avatar viewer and profile screen, made for its record.

#include <memory>

namespace gfx {
class Image;
}
namespace ui {
class ViewController;
}
class QVFGEnterInfo;
class QVPersonalPageViewController;

// The avatar preview of the record's user; a changed avatar reloads the page.
std::shared_ptr<ui::ViewController> makePageAvatarPreview(QVPersonalPageViewController& page,
                                                          const std::shared_ptr<QVFGEnterInfo>& info,
                                                          const std::shared_ptr<gfx::Image>& image);
// "个人资料" of the record's user, writing its edits into that record.
std::shared_ptr<ui::ViewController> makePageProfileScreen(QVPersonalPageViewController& page,
                                                          const std::shared_ptr<QVFGEnterInfo>& info,
                                                          const std::shared_ptr<gfx::Image>& image);
