#include "app/AppDelegate/RootView.h"

#include "platform/typeset/Font.h"

namespace {
constexpr std::string_view kAppName = "岚屿直播";
}

std::shared_ptr<RootView> RootView::create() { return std::make_shared<RootView>(); }

RootView::RootView() { setBackgroundColor(kBackgroundColor); }

void RootView::draw(gfx::Context& context, const gfx::Rect&) {
    if (!title_) title_.emplace(kAppName, typeset::Font::systemFont(kTitleSize));
    gfx::Rect area = bounds();
    gfx::Point baseline{area.midX() - title_->width() / 2, area.midY() - title_->height() / 2 + title_->ascent()};
    title_->draw(context, baseline, kTitleColor);
}
