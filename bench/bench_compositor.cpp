// A screen of 200 views (cards with rounded corners, borders and shadows, icons
// and text labels drawn as images) at 375×667, scale 2, composited offscreen:
// a full frame and a frame where one cell changed, beside the same scene drawn
// with plain Cairo calls in one pass (using the same text, icon and shadow pictures).
#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/base/ScopedVirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"
#include "platform/typeset/Font.h"
#include "platform/typeset/TextLine.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/ViewRenderCache.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kScale = 2;
constexpr double kWidth = 375, kHeight = 667;
constexpr int kColumns = 5, kRows = 10;  // 50 cells of 4 views
constexpr double kCellWidth = kWidth / kColumns, kCellHeight = kHeight / kRows;
constexpr double kRadius = 8, kBorder = 1, kShadowRadius = 3;

std::shared_ptr<gfx::Image> textImage(const std::string& text, double size, const gfx::Color& color) {
    typeset::TextLine line(text, typeset::Font::systemFont(size));
    gfx::Bitmap bitmap(static_cast<int>(std::ceil(line.width() * kScale)) + 1,
                       static_cast<int>(std::ceil(line.height() * kScale)) + 1);
    {
        gfx::Context context(bitmap);
        context.scale(kScale, kScale);
        line.draw(context, {0, line.ascent()}, color);
    }
    return gfx::Image::withBitmap(std::move(bitmap), kScale);
}

std::shared_ptr<gfx::Image> iconImage(int index) {
    gfx::Bitmap bitmap(static_cast<int>(24 * kScale), static_cast<int>(24 * kScale));
    gfx::Context context(bitmap);
    context.scale(kScale, kScale);
    context.setFillColor(gfx::Color::fromHsb(index / 50.0, 0.7, 0.9));
    context.fillRect({0, 0, 24, 24});
    context.setFillColor(gfx::Color::whiteColor());
    context.fillRect({6, 6, 12, 12});
    return gfx::Image::withBitmap(std::move(bitmap), kScale);
}

struct Cell {
    gfx::Rect card;
    gfx::Rect icon;
    gfx::Rect title;
    gfx::Rect subtitle;
    std::shared_ptr<gfx::Image> iconPicture, titlePicture, subtitlePicture;
    std::shared_ptr<ui::View> cardView, titleView;
};

double medianMilliseconds(int runs, const std::function<void()>& body) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void cairoImage(cairo_t* cr, const gfx::Image& image, const gfx::Rect& r) {
    const gfx::Bitmap& pixels = image.bitmap();
    cairo_save(cr);
    cairo_translate(cr, r.origin.x, r.origin.y);
    cairo_scale(cr, r.size.width / pixels.width(), r.size.height / pixels.height());
    cairo_set_source_surface(cr, pixels.cairoSurface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);  // pixel for pixel, as the compositor does
    cairo_rectangle(cr, 0, 0, pixels.width(), pixels.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

int main() {
    base::ScopedVirtualClock clock;
    auto window = ui::Window::create({0, 0, kWidth, kHeight});
    window->setBackgroundColor(gfx::Color::fromWhite(0.95));
    std::vector<Cell> cells;
    for (int i = 0; i < kColumns * kRows; ++i) {
        Cell cell;
        double x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight;
        cell.card = {x + 4, y + 4, kCellWidth - 8, kCellHeight - 8};
        cell.icon = {4, 4, 24, 24};
        cell.iconPicture = iconImage(i);
        cell.titlePicture = textImage("Show " + std::to_string(i), 11, gfx::Color::blackColor());
        cell.subtitlePicture = textImage(std::to_string(1000 + i * 37) + " fans", 9, gfx::Color::darkGrayColor());
        cell.title = {4, 32, cell.titlePicture->size().width, cell.titlePicture->size().height};
        cell.subtitle = {32, 8, cell.subtitlePicture->size().width, cell.subtitlePicture->size().height};

        auto card = ui::View::create(cell.card);
        card->setBackgroundColor(gfx::Color::whiteColor());
        card->setCornerRadius(kRadius);
        card->setBorderWidth(kBorder);
        card->setBorderColor(gfx::Color::lightGrayColor());
        card->setShadowOpacity(0.3);
        card->setShadowRadius(kShadowRadius);
        card->setShadowOffset({0, 2});
        auto icon = ui::View::create(cell.icon);
        icon->setContents(cell.iconPicture);
        icon->setCornerRadius(6);
        icon->setClipsToBounds(true);
        auto title = ui::View::create(cell.title);
        title->setContents(cell.titlePicture);
        auto subtitle = ui::View::create(cell.subtitle);
        subtitle->setContents(cell.subtitlePicture);
        card->addSubview(icon);
        card->addSubview(title);
        card->addSubview(subtitle);
        window->addSubview(card);
        cell.cardView = card;
        cell.titleView = title;
        cells.push_back(std::move(cell));
    }

    ui::Compositor compositor(window, kScale);
    compositor.renderIfNeeded();  // warms the caches (shadows)

    const int runs = 60;
    double fullOurs = medianMilliseconds(runs, [&] {
        window->addDirtyRect(window->bounds());
        compositor.renderIfNeeded();
    });
    int flip = 0;
    double cellOurs = medianMilliseconds(runs, [&] {
        auto& cell = cells[17];
        cell.titleView->setContents(++flip % 2 ? cell.subtitlePicture : cell.titlePicture);
        compositor.renderIfNeeded();
    });

    // The peer: the same picture with Cairo calls, in one pass over the scene.
    const auto& shadowCache = cells[0].cardView->renderCache();
    const gfx::Bitmap& shadow = *shadowCache.shadow;
    gfx::Rect shadowRect = shadowCache.shadowRect;
    gfx::Bitmap target(static_cast<int>(kWidth * kScale), static_cast<int>(kHeight * kScale));
    double fullCairo = medianMilliseconds(runs, [&] {
        cairo_t* cr = cairo_create(target.cairoSurface());
        cairo_scale(cr, kScale, kScale);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        cairo_paint(cr);
        for (const auto& cell : cells) {
            const gfx::Rect& c = cell.card;
            cairo_save(cr);
            cairo_translate(cr, c.origin.x, c.origin.y);
            // Shadow.
            cairo_save(cr);
            cairo_translate(cr, shadowRect.origin.x, shadowRect.origin.y + 2);
            cairo_scale(cr, 1 / kScale, 1 / kScale);
            cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
            cairo_mask_surface(cr, shadow.cairoSurface(), 0, 0);
            cairo_restore(cr);
            // Card.
            cairo_set_source_rgb(cr, 1, 1, 1);
            ui::addRoundedRectPath(cr, {0, 0, c.size.width, c.size.height}, kRadius, 0xf);
            cairo_fill(cr);
            // Icon with rounded corners.
            cairo_save(cr);
            ui::addRoundedRectPath(cr, cell.icon, 6, 0xf);
            cairo_clip(cr);
            cairoImage(cr, *cell.iconPicture, cell.icon);
            cairo_restore(cr);
            cairoImage(cr, *cell.titlePicture, cell.title);
            cairoImage(cr, *cell.subtitlePicture, cell.subtitle);
            // Border.
            ui::addRoundedRectPath(cr, {0, 0, c.size.width, c.size.height}, kRadius, 0xf);
            ui::addRoundedRectPath(cr, {kBorder, kBorder, c.size.width - 2 * kBorder, c.size.height - 2 * kBorder},
                                   kRadius - kBorder, 0xf);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            cairo_set_source_rgb(cr, 2.0 / 3, 2.0 / 3, 2.0 / 3);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        cairo_surface_flush(target.cairoSurface());
    });

    std::printf("scene: %d views, %.0fx%.0f points at scale %.0f\n", kColumns * kRows * 4, kWidth, kHeight, kScale);
    std::printf("full frame:  compositor %.3f ms, plain Cairo %.3f ms\n", fullOurs, fullCairo);
    std::printf("one cell changed: compositor %.3f ms (budget 2 ms)\n", cellOurs);
    std::printf("RATIO composite_vs_cairo %.3f\n", fullOurs / fullCairo);
    std::printf("RATIO cell_change_vs_2ms %.3f\n", cellOurs / 2.0);
    return 0;
}
