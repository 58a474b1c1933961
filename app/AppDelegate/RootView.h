#pragma once

#include <memory>
#include <optional>

#include "platform/gfx/Color.h"
#include "platform/typeset/TextLine.h"
#include "platform/ui/View.h"

// The first screen: the app's colour with its name in the middle.
class RootView : public ui::View {
public:
    static constexpr gfx::Color kBackgroundColor = gfx::Color::fromRgb(0xFF4F79);
    static constexpr gfx::Color kTitleColor = gfx::Color::whiteColor();
    static constexpr double kTitleSize = 28;

    static std::shared_ptr<RootView> create();
    RootView();

    void draw(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::optional<typeset::TextLine> title_;
};
