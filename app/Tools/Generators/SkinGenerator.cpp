// Draws the app's skin: the interface images of skin_common.bundle (at 1x, 2x
// and 3x), its emoticons and style configuration, the mood descriptors and the
// small animated loading GIF. Everything is drawn here with Cairo; run it with
// the resources folder as its argument to regenerate them.

#include <cairo.h>
#include <gif_lib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Rgb {
    double r, g, b;
};

constexpr Rgb kBrand{1.0, 0.38, 0.47};     // the app's pink
constexpr Rgb kGrey{0.62, 0.62, 0.65};
constexpr Rgb kDark{0.2, 0.2, 0.22};
constexpr Rgb kGold{1.0, 0.78, 0.2};
constexpr Rgb kWhite{1, 1, 1};

void setColor(cairo_t* cr, Rgb c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, std::numbers::pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, std::numbers::pi / 2, std::numbers::pi);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_close_path(cr);
}

void chevron(cairo_t* cr, double w, double h, bool pointsLeft, Rgb color, double width) {
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    double near = pointsLeft ? w * 0.35 : w * 0.65, far = pointsLeft ? w * 0.65 : w * 0.35;
    cairo_move_to(cr, far, h * 0.2);
    cairo_line_to(cr, near, h * 0.5);
    cairo_line_to(cr, far, h * 0.8);
    cairo_stroke(cr);
}

void face(cairo_t* cr, double w, double h, Rgb skin, double mouthCurve) {
    double r = std::min(w, h) / 2 - 1;
    setColor(cr, skin);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setColor(cr, kDark);
    cairo_arc(cr, w / 2 - r * 0.35, h / 2 - r * 0.2, r * 0.11, 0, 2 * std::numbers::pi);
    cairo_arc(cr, w / 2 + r * 0.35, h / 2 - r * 0.2, r * 0.11, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w / 2 - r * 0.4, h / 2 + r * 0.3);
    cairo_curve_to(cr, w / 2 - r * 0.2, h / 2 + r * (0.3 + mouthCurve), w / 2 + r * 0.2,
                   h / 2 + r * (0.3 + mouthCurve), w / 2 + r * 0.4, h / 2 + r * 0.3);
    cairo_stroke(cr);
}

void avatar(cairo_t* cr, double w, double h, Rgb back) {
    setColor(cr, back);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setColor(cr, kWhite, 0.9);
    cairo_arc(cr, w / 2, h * 0.4, w * 0.18, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h * 0.95, w * 0.34, std::numbers::pi, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void star(cairo_t* cr, double w, double h, Rgb color) {
    setColor(cr, color);
    for (int i = 0; i < 10; ++i) {
        double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        double radius = (i % 2 ? 0.2 : 0.48) * std::min(w, h);
        double x = w / 2 + radius * std::cos(angle), y = h / 2 + radius * std::sin(angle);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_fill(cr);
}

struct Icon {
    std::string key;
    double width, height;  // points
    std::function<void(cairo_t*, double, double)> draw;
};

std::vector<Icon> interfaceIcons() {
    return {
        {"titlebar_back", 24, 24, [](cairo_t* cr, double w, double h) { chevron(cr, w, h, true, kDark, 2.2); }},
        {"login_navi_back_btn", 24, 24, [](cairo_t* cr, double w, double h) { chevron(cr, w, h, true, kWhite, 2.2); }},
        {"list_arrows", 8, 14, [](cairo_t* cr, double w, double h) { chevron(cr, w, h, false, kGrey, 1.5); }},
        {"avatar_placeholder_gray", 40, 40, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kGrey); }},
        {"headIcon_small", 30, 30, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kBrand); }},
        {"morenFace", 60, 60, [](cairo_t* cr, double w, double h) { face(cr, w, h, kGold, 0.25); }},
        {"star_8pt", 8, 8, [](cairo_t* cr, double w, double h) { star(cr, w, h, kGold); }},
        {"xingxing", 16, 16, [](cairo_t* cr, double w, double h) { star(cr, w, h, kBrand); }},
        {"sendPhoto_select", 22, 22,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kBrand);
             cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
             setColor(cr, kWhite);
             cairo_set_line_width(cr, 2);
             cairo_move_to(cr, w * 0.28, h * 0.52);
             cairo_line_to(cr, w * 0.45, h * 0.68);
             cairo_line_to(cr, w * 0.74, h * 0.35);
             cairo_stroke(cr);
         }},
        {"sendPhoto_unselect", 22, 22,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kDark, 0.3);
             cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
             cairo_fill_preserve(cr);
             setColor(cr, kWhite);
             cairo_set_line_width(cr, 1.5);
             cairo_stroke(cr);
         }},
        {"icon_close", 20, 20,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kDark);
             cairo_set_line_width(cr, 2);
             cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
             cairo_move_to(cr, w * 0.25, h * 0.25);
             cairo_line_to(cr, w * 0.75, h * 0.75);
             cairo_move_to(cr, w * 0.75, h * 0.25);
             cairo_line_to(cr, w * 0.25, h * 0.75);
             cairo_stroke(cr);
         }},
        {"icon_gift", 32, 32,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kBrand);
             roundedRect(cr, w * 0.12, h * 0.38, w * 0.76, h * 0.52, 3);
             cairo_fill(cr);
             setColor(cr, kGold);
             cairo_rectangle(cr, w * 0.44, h * 0.38, w * 0.12, h * 0.52);
             cairo_rectangle(cr, w * 0.06, h * 0.28, w * 0.88, h * 0.14);
             cairo_fill(cr);
         }},
        {"bubble_bg", 30, 30,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kWhite);
             roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 10);
             cairo_fill_preserve(cr);
             setColor(cr, kGrey);
             cairo_set_line_width(cr, 1);
             cairo_stroke(cr);
         }},
    };
}

struct Emoticon {
    std::string name;
    Rgb skin;
    double mouth;
};

const std::vector<Emoticon> kEmoticons = {
    {"smile", kGold, 0.25}, {"laugh", {1.0, 0.7, 0.25}, 0.45}, {"sad", {0.6, 0.75, 1.0}, -0.25}, {"calm", kGold, 0},
};

struct Mood {
    int tag;
    std::string key;
    Rgb color;
    double mouth;
};

const std::vector<Mood> kMoods = {
    {1, "mood_happy", kGold, 0.3}, {2, "mood_calm", {0.55, 0.85, 0.6}, 0}, {3, "mood_sad", {0.6, 0.75, 1.0}, -0.3},
};

bool writePng(const fs::path& path, double width, double height, double scale,
              const std::function<void(cairo_t*, double, double)>& draw) {
    const int pw = static_cast<int>(std::lround(width * scale)), ph = static_cast<int>(std::lround(height * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    draw(cr, width, height);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

bool writeScaledSet(const fs::path& directory, const std::string& key, double w, double h,
                    const std::function<void(cairo_t*, double, double)>& draw) {
    return writePng(directory / (key + ".png"), w, h, 1, draw) &&
           writePng(directory / (key + "@2x.png"), w, h, 2, draw) &&
           writePng(directory / (key + "@3x.png"), w, h, 3, draw);
}

bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

std::string styleConfig() {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>mainColor</key>
	<string>#ff6178</string>
	<key>textColor</key>
	<string>#333333</string>
	<key>subTextColor</key>
	<string>#999999</string>
	<key>backgroundColor</key>
	<string>#f5f5f5</string>
	<key>lineColor</key>
	<string>#e5e5e5</string>
</dict>
</plist>
)";
}

std::string moodsDescription() {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
)";
    for (const auto& mood : kMoods) {
        text += "\t<dict>\n\t\t<key>moodTag</key>\n\t\t<integer>" + std::to_string(mood.tag) +
                "</integer>\n\t\t<key>moodImageName</key>\n\t\t<string>" + mood.key + "</string>\n\t</dict>\n";
    }
    return text + "</array>\n</plist>\n";
}

// Three dots lighting up in turn, on a transparent background, looping without end.
bool writeLoadingGif(const fs::path& path, int width, int height) {
    const int frames = 4;
    const int delays[frames] = {12, 12, 12, 24};  // hundredths of a second
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) return false;
    GifColorType colors[4] = {{255, 255, 255}, {255, 97, 120}, {255, 200, 210}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, width, height, 2, 0, map) == GIF_OK;
    unsigned char loop[3] = {1, 0, 0};
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK && EGifPutExtensionBlock(gif, 3, loop) == GIF_OK &&
         EGifPutExtensionTrailer(gif) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int frame = 0; ok && frame < frames; ++frame) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_BACKGROUND;
        control.DelayTime = delays[frame];
        control.TransparentColor = 0;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
             EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                int dot = x * 3 / width;
                double cx = (dot + 0.5) * width / 3.0, cy = height / 2.0;
                double r = std::min(width / 3.0, static_cast<double>(height)) * 0.35;
                bool inside = std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= r;
                row[static_cast<std::size_t>(x)] = !inside ? 0 : (dot == frame % 3 && frame < 3) ? 1 : 2;
            }
            ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
        }
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

} // namespace

// ---- Launch screen, pop-up and empty-panel images (launch22's block) ----

// A rounded pill button with an optional darker pressed look.
void pillButton(cairo_t* cr, double w, double h, Rgb fill, double alpha, bool outline) {
    roundedRect(cr, 1, 1, w - 2, h - 2, (h - 2) / 2);
    setColor(cr, fill, alpha);
    if (outline) {
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// The empty-panel pictures: a soft disc with a small glyph drawn on it.
void emptyPanelPicture(cairo_t* cr, double w, double h, int glyph) {
    setColor(cr, kGrey, 0.25);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setColor(cr, kGrey);
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (glyph == 0) {  // a person
        cairo_arc(cr, w / 2, h * 0.4, w * 0.12, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h * 0.78, w * 0.22, std::numbers::pi, 2 * std::numbers::pi);
        cairo_stroke(cr);
    } else if (glyph == 1) {  // an empty envelope
        cairo_rectangle(cr, w * 0.28, h * 0.36, w * 0.44, h * 0.3);
        cairo_move_to(cr, w * 0.28, h * 0.36);
        cairo_line_to(cr, w / 2, h * 0.52);
        cairo_line_to(cr, w * 0.72, h * 0.36);
        cairo_stroke(cr);
    } else {  // a broken link
        cairo_move_to(cr, w * 0.3, h * 0.62);
        cairo_line_to(cr, w * 0.45, h * 0.47);
        cairo_move_to(cr, w * 0.55, h * 0.53);
        cairo_line_to(cr, w * 0.7, h * 0.38);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.4, h * 0.36);
        cairo_line_to(cr, w * 0.44, h * 0.42);
        cairo_move_to(cr, w * 0.6, h * 0.64);
        cairo_line_to(cr, w * 0.56, h * 0.58);
        cairo_stroke(cr);
    }
}

std::vector<Icon> launchAndPanelIcons() {
    return {
        {"launch_screen_skip_bg", 49, 30, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kDark, 0.4, false); }},
        {"launch_screen_skip_hl_bg", 49, 30, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kDark, 0.7, false); }},
        {"launch_screen_start_bg", 251, 47, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kBrand, 1, false); }},
        {"launch_screen_start_hl_bg", 251, 47, [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kBrand, 0.7, false); }},
        {"dash_line", 6, 1,
         [](cairo_t* cr, double, double h) {
             setColor(cr, kGrey);
             cairo_rectangle(cr, 0, 0, 3, h);
             cairo_fill(cr);
         }},
        {"peopleNull", 120, 120, [](cairo_t* cr, double w, double h) { emptyPanelPicture(cr, w, h, 0); }},
        {"msgNull", 120, 120, [](cairo_t* cr, double w, double h) { emptyPanelPicture(cr, w, h, 1); }},
        {"netFail", 120, 120, [](cairo_t* cr, double w, double h) { emptyPanelPicture(cr, w, h, 2); }},
    };
}

// The portrait launch image of a 375 x 667 screen: the app's colour with its name.
void launchImage(cairo_t* cr, double w, double h) {
    setColor(cr, kBrand);
    cairo_paint(cr);
    setColor(cr, kWhite);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 40);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, "quenvar", &extents);
    cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, h * 0.42);
    cairo_show_text(cr, "quenvar");
    setColor(cr, kWhite, 0.6);
    cairo_arc(cr, w / 2, h * 0.55, 6, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

bool writeLaunchResources(const fs::path& resources, const fs::path& images) {
    bool ok = true;
    for (const auto& icon : launchAndPanelIcons()) ok = writeScaledSet(images, icon.key, icon.width, icon.height, icon.draw) && ok;
    // Named from the application bundle itself: the launch image and the guide's start button.
    ok = writePng(resources / "LaunchImage-800-667h@2x.png", 375, 667, 2, launchImage) && ok;
    ok = writePng(resources / "launching_start_btn_bg_normal@2x.png", 124, 40, 2,
                  [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kWhite, 0.95, true); }) &&
         ok;
    ok = writePng(resources / "launching_start_btn_bg_highlight@2x.png", 124, 40, 2,
                  [](cairo_t* cr, double w, double h) { pillButton(cr, w, h, kWhite, 0.6, false); }) &&
         ok;
    return ok;
}

// ---- end of launch22's block ----

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path resources = argv[1];
    const fs::path bundle = resources / "skin_common.bundle";
    const fs::path images = bundle / "Images";
    const fs::path emotions = images / "emotions";
    std::error_code ignored;
    fs::create_directories(emotions, ignored);

    bool ok = true;
    for (const auto& icon : interfaceIcons()) ok = writeScaledSet(images, icon.key, icon.width, icon.height, icon.draw) && ok;
    for (const auto& mood : kMoods) {
        ok = writeScaledSet(images, mood.key, 24, 24,
                            [&](cairo_t* cr, double w, double h) { face(cr, w, h, mood.color, mood.mouth); }) &&
             ok;
    }
    for (const auto& emoticon : kEmoticons) {
        ok = writePng(emotions / (emoticon.name + ".png"), 24, 24, 2,
                      [&](cairo_t* cr, double w, double h) { face(cr, w, h, emoticon.skin, emoticon.mouth); }) &&
             ok;
    }
    // The last fallback of the lookup: "<key>@2x" at the bundle's top.
    ok = writePng(bundle / "skin_placeholder@2x.png", 20, 20, 2,
                  [](cairo_t* cr, double w, double h) {
                      setColor(cr, kGrey, 0.4);
                      roundedRect(cr, 0, 0, w, h, 4);
                      cairo_fill(cr);
                  }) &&
         ok;
    ok = writeText(bundle / "styleConfig.plist", styleConfig()) && ok;
    ok = writeText(resources / "moodsDesc.plist", moodsDescription()) && ok;
    ok = writeLoadingGif(resources / "qv_loading@2x.gif", 60, 20) && ok;
    ok = writeLaunchResources(resources, images) && ok;
    return ok ? 0 : 1;
}
