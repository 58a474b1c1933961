#include "app/Tools/Text/QVTextContainerView.h"

#include <gtest/gtest.h>

#include "app/Tools/Text/QVTextInput.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/gfx/Bitmap.h"
#include "platform/typeset/AttributedString.h"
#include "platform/typeset/Font.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/OffscreenHost.h"
#include "platform/ui/Window.h"

namespace {

struct ContainerViewScreen {
    std::shared_ptr<ui::OffscreenHost> host = ui::OffscreenHost::create();
    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<QVTextView> view = QVTextView::create({0, 0, 375, 667});

    explicit ContainerViewScreen(const std::string& text) {
        window->setBackgroundColor(gfx::Color::whiteColor());
        view->setFont(typeset::Font::systemFont(17));
        view->setText(text);
        window->addSubview(view);
        host->setWindow(window);
        window->makeKeyAndVisible();
        host->renderFrame();
    }
    ~ContainerViewScreen() { window->setHidden(true); }
};

std::string containerViewParagraphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "第" + std::to_string(i) + "段：今晚八点开播，先唱歌 then chat.\n";
    return text;
}

TEST(QVTextContainerViewTest, AnEditPutsOnlyTheRowsThatChangedOnScreenAndTheyMatchAFreshDrawing) {
    const std::string text = containerViewParagraphs(12);
    struct Case {
        const char* name;
        base::Range range;
        std::string replacement;
        double mostDamageHeight;  // points
    };
    const std::size_t middle = 200;
    const Case cases[] = {
        {"typing on the last line", {typeset::toUtf16(text).size() - 1, 0}, "好", 80},
        {"typing in the middle", {middle, 0}, "a", 80},
        {"a new paragraph in the middle", {middle, 0}, "\n", 667},
    };
    for (const auto& c : cases) {
        ContainerViewScreen edited(text);
        edited.view->replaceRange(QVTextRange::rangeWithRange(c.range), c.replacement);
        edited.view->textLayout();
        edited.host->renderFrame();
        const gfx::Rect damage = edited.host->compositor()->lastDamage();
        EXPECT_LE(damage.size.height / 2, c.mostDamageHeight) << c.name;
        EXPECT_GT(damage.size.height, 0) << c.name;
        // What shows is what a fresh drawing of the new text shows.
        ContainerViewScreen fresh(edited.view->innerText().string());
        const gfx::Bitmap& a = edited.host->compositor()->bitmap();
        const gfx::Bitmap& b = fresh.host->compositor()->bitmap();
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
        EXPECT_EQ(differing, 0) << c.name;
    }
}

} // namespace
