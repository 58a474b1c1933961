// Draws the app's skin: the interface images of skin_common.bundle (at 1x, 2x
// and 3x), its emoticons and style configuration, the mood descriptors and the
// small animated loading GIF. Everything is drawn here with Cairo; run it with
// the resources folder as its argument to regenerate them.

#include <cairo.h>
#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

// After <cstdio>: the JPEG library names FILE.
#include <jpeglib.h>

#include "app/FansGroup/Views/QVLollipopFrameCounts.h"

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

// A point given as fractions of the picture's width and height.
struct Fraction {
    double x, y;
};

// How a glyph's lines are stroked; the caps and joins default to Cairo's own.
struct Pen {
    Rgb color;
    double width;
    cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
    cairo_line_join_t join = CAIRO_LINE_JOIN_MITER;
};

void setPen(cairo_t* cr, const Pen& pen) {
    setColor(cr, pen.color);
    cairo_set_line_width(cr, pen.width);
    cairo_set_line_cap(cr, pen.cap);
    cairo_set_line_join(cr, pen.join);
}

// Adds an open line through the points to the path.
void polyline(cairo_t* cr, double w, double h, std::initializer_list<Fraction> points) {
    bool first = true;
    for (const Fraction& p : points) {
        if (first) cairo_move_to(cr, w * p.x, h * p.y);
        else cairo_line_to(cr, w * p.x, h * p.y);
        first = false;
    }
}

void strokePolyline(cairo_t* cr, double w, double h, const Pen& pen, std::initializer_list<Fraction> points) {
    setPen(cr, pen);
    polyline(cr, w, h, points);
    cairo_stroke(cr);
}

// Adds an X to the path: (x0, y0) to (x1, y1), then (x1, y0) to (x0, y1).
void crossPath(cairo_t* cr, double w, double h, Fraction from, Fraction to) {
    polyline(cr, w, h, {from, to});
    polyline(cr, w, h, {{to.x, from.y}, {from.x, to.y}});
}

// The close mark: an X whose arms run from `near` to `far` both ways.
void strokeCross(cairo_t* cr, double w, double h, const Pen& pen, double near, double far) {
    setPen(cr, pen);
    crossPath(cr, w, h, {near, near}, {far, far});
    cairo_stroke(cr);
}

// Adds a plus to the path: across, then down, each from `near` to `far`.
void plusPath(cairo_t* cr, double w, double h, double near, double far) {
    polyline(cr, w, h, {{near, 0.5}, {far, 0.5}});
    polyline(cr, w, h, {{0.5, near}, {0.5, far}});
}

// A filled disc in the middle of the picture, then the pen of the mark drawn on it.
void discUnderMark(cairo_t* cr, double w, double h, double radius, Rgb fill, const Pen& pen) {
    setColor(cr, fill);
    cairo_arc(cr, w / 2, h / 2, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setPen(cr, pen);
}

// A rounded box filled with one colour.
void fillRoundedRect(cairo_t* cr, Rgb color, double alpha, double x, double y, double w, double h, double r) {
    setColor(cr, color, alpha);
    roundedRect(cr, x, y, w, h, r);
    cairo_fill(cr);
}

// Shows the text with its ink centred on (cx, cy), in the colour already set.
void centredText(cairo_t* cr, const char* family, cairo_font_weight_t weight, double size, const char* text, double cx,
                 double cy) {
    cairo_select_font_face(cr, family, CAIRO_FONT_SLANT_NORMAL, weight);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
    cairo_show_text(cr, text);
}

// A keyboard's outline; its two rows of five keys are left in the path for the caller to fill.
void keyboardKeys(cairo_t* cr, double w, double h, Fraction origin, Fraction size, Fraction firstKey, double pitch) {
    cairo_set_line_width(cr, 1.6);
    setColor(cr, kDark);
    roundedRect(cr, w * origin.x, h * origin.y, w * size.x, h * size.y, 3);
    cairo_stroke(cr);
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 5; ++key)
            cairo_rectangle(cr, w * (firstKey.x + pitch * key), h * (firstKey.y + pitch * row), 2, 2);
}

void chevron(cairo_t* cr, double w, double h, bool pointsLeft, Rgb color, double width) {
    const double near = pointsLeft ? 0.35 : 0.65, far = pointsLeft ? 0.65 : 0.35;
    strokePolyline(cr, w, h, {color, width, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                   {{far, 0.2}, {near, 0.5}, {far, 0.8}});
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
             discUnderMark(cr, w, h, w / 2 - 1, kBrand, {kWhite, 2});
             polyline(cr, w, h, {{0.28, 0.52}, {0.45, 0.68}, {0.74, 0.35}});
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
         [](cairo_t* cr, double w, double h) { strokeCross(cr, w, h, {kDark, 2, CAIRO_LINE_CAP_ROUND}, 0.25, 0.75); }},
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

// ---- State views and the pull-to-refresh arrow (base screens)

constexpr Rgb kStateGrey{0.72, 0.73, 0.75};
constexpr Rgb kRefreshBlue{0.34, 0.42, 0.54};

// The picture of the network-error panel: a cloud with its link broken.
void drawErrorBackground(cairo_t* cr, double w, double h) {
    setColor(cr, kStateGrey);
    const double cx = w / 2, cy = h * 0.45;
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx - w * 0.16, cy + h * 0.05, h * 0.2, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + w * 0.02, cy - h * 0.08, h * 0.28, 0, 2 * std::numbers::pi);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx + w * 0.2, cy + h * 0.06, h * 0.19, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    roundedRect(cr, cx - w * 0.3, cy + h * 0.02, w * 0.6, h * 0.22, h * 0.11);
    cairo_fill(cr);
    // Two link ends that do not meet.
    setColor(cr, kWhite);
    cairo_set_line_width(cr, h * 0.045);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - w * 0.14, cy + h * 0.06);
    cairo_line_to(cr, cx - w * 0.04, cy + h * 0.06);
    cairo_move_to(cr, cx + w * 0.04, cy + h * 0.06);
    cairo_line_to(cr, cx + w * 0.14, cy + h * 0.06);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - w * 0.02, cy - h * 0.06);
    cairo_line_to(cr, cx + w * 0.02, cy + h * 0.18);
    cairo_stroke(cr);
}

// The empty list's coffee cup, with steam.
void drawCoffeeCup(cairo_t* cr, double w, double h) {
    setColor(cr, kStateGrey);
    polyline(cr, w, h, {{0.16, 0.42}, {0.72, 0.42}});
    cairo_curve_to(cr, w * 0.72, h * 0.78, w * 0.6, h * 0.86, w * 0.44, h * 0.86);
    cairo_curve_to(cr, w * 0.28, h * 0.86, w * 0.16, h * 0.78, w * 0.16, h * 0.42);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, w * 0.06);
    cairo_arc(cr, w * 0.74, h * 0.56, w * 0.09, -std::numbers::pi / 2, std::numbers::pi / 2);
    cairo_stroke(cr);
    roundedRect(cr, w * 0.08, h * 0.88, w * 0.72, h * 0.05, h * 0.025);
    cairo_fill(cr);
    cairo_set_line_width(cr, w * 0.04);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double x : {0.32, 0.44, 0.56}) {
        cairo_move_to(cr, w * x, h * 0.34);
        cairo_curve_to(cr, w * (x - 0.05), h * 0.26, w * (x + 0.05), h * 0.2, w * x, h * 0.1);
    }
    cairo_stroke(cr);
}

// The pull-to-refresh arrow, pointing down (it turns over when the pull is deep enough).
void drawRefreshArrow(cairo_t* cr, double w, double h) {
    strokePolyline(cr, w, h, {kRefreshBlue, w * 0.16, CAIRO_LINE_CAP_ROUND}, {{0.5, 0.1}, {0.5, 0.72}});
    polyline(cr, w, h, {{0.12, 0.6}, {0.5, 0.92}, {0.88, 0.6}});
    cairo_close_path(cr);
    cairo_fill(cr);
}

bool writeStateViewImages(const fs::path& resources, const fs::path& images) {
    return writeScaledSet(images, "erro_background_image", 160, 110, drawErrorBackground) &&
           writeScaledSet(images, "icon_coffee", 50, 50, drawCoffeeCup) &&
           writeScaledSet(resources, "blueArrow", 30, 55, drawRefreshArrow);
}

// ---- end of the state views

// ---- Emoticon tables and the emoticon keyboard's images.
// Normal emoticons are named without the letter "g", noble ones with it (the
// danmaku renderer tells them apart by that letter); the property lists map
// image name to code and are written beside the images.

const std::vector<std::string> kNormalEmoticonCodes = {
    "微笑", "大笑", "开心", "偷笑", "害羞", "得意", "酷",   "可爱", "亲亲", "色",   "惊讶", "疑问", "晕",   "困",
    "睡",   "哭",   "大哭", "委屈", "难过", "生气", "发怒", "抓狂", "吐",   "汗",   "尴尬", "无语", "鄙视", "白眼",
    "再见", "拜拜", "鼓掌", "赞",   "握手", "爱心", "心碎", "玫瑰", "礼物", "蛋糕", "太阳", "月亮"};
const std::vector<std::string> kNobleEmoticonCodes = {
    "皇冠", "权杖", "钻石", "金币", "宝箱", "城堡", "骑士", "盾牌", "宝剑", "战马", "号角", "旗帜",
    "王座", "披风", "勋章", "奖杯", "烟花", "火箭", "跑车", "游艇", "飞机", "豪宅", "香槟", "红毯",
    "金钥匙", "水晶", "翡翠", "珍珠", "玉玺", "凤冠", "龙袍", "锦旗", "红包", "灯笼", "金元宝", "福袋"};
struct DynamicIcon {
    std::string name, code;
    Rgb color;
};
const std::vector<DynamicIcon> kDynamicMsgIcons = {
    {"dyn_like", "点赞", {1.0, 0.38, 0.47}}, {"dyn_comment", "评论", {0.3, 0.6, 0.95}},
    {"dyn_share", "分享", {0.35, 0.8, 0.5}},  {"dyn_follow", "关注", {1.0, 0.65, 0.2}}};

std::string emoticonName(const char* prefix, std::size_t index) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s_%02zu", prefix, index + 1);
    return buffer;
}

Rgb hueColor(double hue, double saturation, double value) {
    double h = std::fmod(hue, 1.0) * 6, c = value * saturation, x = c * (1 - std::fabs(std::fmod(h, 2) - 1));
    double m = value - c;
    Rgb rgb = h < 1 ? Rgb{c, x, 0} : h < 2 ? Rgb{x, c, 0} : h < 3 ? Rgb{0, c, x} : h < 4 ? Rgb{0, x, c}
            : h < 5 ? Rgb{x, 0, c} : Rgb{c, 0, x};
    return {rgb.r + m, rgb.g + m, rgb.b + m};
}

// A face in its own colour with its own mouth and a small mark, so every emoticon reads apart.
void normalEmoticon(cairo_t* cr, double w, double h, std::size_t index) {
    const double mouth = -0.35 + 0.8 * static_cast<double>(index % 5) / 4;
    face(cr, w, h, hueColor(0.08 + 0.61 * static_cast<double>(index), 0.55, 1.0), mouth);
    setColor(cr, kDark, 0.7);
    for (std::size_t dot = 0; dot <= index / 10; ++dot) {
        cairo_arc(cr, w * (0.3 + 0.13 * static_cast<double>(dot)), h * 0.17, w * 0.05, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

// A golden badge with a star in the noble emoticon's colour and a count of bars.
void nobleEmoticon(cairo_t* cr, double w, double h, std::size_t index) {
    setColor(cr, {0.55, 0.3, 0.75});
    roundedRect(cr, 1, 1, w - 2, h - 2, w * 0.22);
    cairo_fill(cr);
    setColor(cr, kGold);
    cairo_set_line_width(cr, 1.2);
    roundedRect(cr, 1.6, 1.6, w - 3.2, h - 3.2, w * 0.2);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.15, h * 0.1);
    star(cr, w * 0.7, h * 0.7, hueColor(0.13 + 0.37 * static_cast<double>(index), 0.7, 1.0));
    cairo_restore(cr);
    setColor(cr, kWhite, 0.9);
    const std::size_t bars = 1 + index % 4;
    for (std::size_t bar = 0; bar < bars; ++bar) {
        cairo_rectangle(cr, w * (0.5 - 0.08 * static_cast<double>(bars) + 0.16 * static_cast<double>(bar)), h * 0.8,
                        w * 0.1, h * 0.08);
    }
    cairo_fill(cr);
}

void dynamicIcon(cairo_t* cr, double w, double h, Rgb color) {
    discUnderMark(cr, w, h, w / 2 - 1, color, {kWhite, w * 0.1, CAIRO_LINE_CAP_ROUND});
    plusPath(cr, w, h, 0.3, 0.7);
    cairo_stroke(cr);
}

std::string emoticonPlist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
)";
    for (const auto& [name, code] : entries)
        text += "\t<key>" + name + "</key>\n\t<string>[" + code + "]</string>\n";
    return text + "</dict>\n</plist>\n";
}

bool writeEmoticons(const fs::path& resources, const fs::path& images, const fs::path& emotions) {
    bool ok = true;
    std::vector<std::pair<std::string, std::string>> normal, noble, dynamic;
    for (std::size_t i = 0; i < kNormalEmoticonCodes.size(); ++i) {
        const std::string name = emoticonName("face", i);
        normal.emplace_back(name, kNormalEmoticonCodes[i]);
        ok = writePng(emotions / (name + ".png"), 24, 24, 2,
                      [i](cairo_t* cr, double w, double h) { normalEmoticon(cr, w, h, i); }) && ok;
    }
    for (std::size_t i = 0; i < kNobleEmoticonCodes.size(); ++i) {
        const std::string name = emoticonName("guizu", i);
        noble.emplace_back(name, kNobleEmoticonCodes[i]);
        ok = writePng(emotions / (name + ".png"), 24, 24, 2,
                      [i](cairo_t* cr, double w, double h) { nobleEmoticon(cr, w, h, i); }) && ok;
    }
    for (const auto& icon : kDynamicMsgIcons) {
        dynamic.emplace_back(icon.name, icon.code);
        ok = writePng(emotions / (icon.name + ".png"), 24, 24, 2,
                      [&icon](cairo_t* cr, double w, double h) { dynamicIcon(cr, w, h, icon.color); }) && ok;
    }
    ok = writePng(emotions / "marker_super_fans_4_em.png", 24, 24, 2,
                  [](cairo_t* cr, double w, double h) {
                      fillRoundedRect(cr, kBrand, 1, 1, 1, w - 2, h - 2, 5);
                      star(cr, w, h, kGold);
                  }) && ok;
    // The keyboard's delete key and the input bar's toggle between emoticons and keys.
    ok = writeScaledSet(images, "x-delete", 30, 30,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, kDark, 0.75);
                            polyline(cr, w, h, {{0.1, 0.5}, {0.32, 0.25}, {0.9, 0.25}, {0.9, 0.75}, {0.32, 0.75}});
                            cairo_close_path(cr);
                            cairo_fill(cr);
                            setPen(cr, {kWhite, 2, CAIRO_LINE_CAP_ROUND});
                            crossPath(cr, w, h, {0.47, 0.38}, {0.72, 0.62});
                            cairo_stroke(cr);
                        }) && ok;
    ok = writeScaledSet(images, "btn_emotion", 44, 44,
                        [](cairo_t* cr, double w, double h) {
                            cairo_set_line_width(cr, 1.6);
                            setColor(cr, kDark);
                            cairo_arc(cr, w / 2, h / 2, w * 0.3, 0, 2 * std::numbers::pi);
                            cairo_stroke(cr);
                            cairo_arc(cr, w * 0.41, h * 0.43, 1.6, 0, 2 * std::numbers::pi);
                            cairo_arc(cr, w * 0.59, h * 0.43, 1.6, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            cairo_arc(cr, w / 2, h * 0.5, w * 0.15, 0.15 * std::numbers::pi, 0.85 * std::numbers::pi);
                            cairo_stroke(cr);
                        }) && ok;
    ok = writeScaledSet(images, "btn_ keyboard", 44, 44,
                        [](cairo_t* cr, double w, double h) {
                            keyboardKeys(cr, w, h, {0.18, 0.3}, {0.64, 0.4}, {0.25, 0.37}, 0.1);
                            cairo_rectangle(cr, w * 0.33, h * 0.58, w * 0.34, 2);
                            cairo_fill(cr);
                        }) && ok;
    ok = writeText(resources / "emotionmap.plist", emoticonPlist(normal)) && ok;
    ok = writeText(resources / "emotionexmap.plist", emoticonPlist(noble)) && ok;
    ok = writeText(resources / "dynamicmsgmap.plist", emoticonPlist(dynamic)) && ok;
    return ok;
}
// ---- end of the emoticon tables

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
        polyline(cr, w, h, {{0.28, 0.36}, {0.5, 0.52}, {0.72, 0.36}});
        cairo_stroke(cr);
    } else {  // a broken link
        polyline(cr, w, h, {{0.3, 0.62}, {0.45, 0.47}});
        polyline(cr, w, h, {{0.55, 0.53}, {0.7, 0.38}});
        cairo_stroke(cr);
        polyline(cr, w, h, {{0.4, 0.36}, {0.44, 0.42}});
        polyline(cr, w, h, {{0.6, 0.64}, {0.56, 0.58}});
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
        // The Me tab's pictures: the hidden follow list, the rows' icons, arrows and avatar placeholders.
        {"attention_privacy", 120, 120, [](cairo_t* cr, double w, double h) { emptyPanelPicture(cr, w, h, 0); }},
        {"icon_concern", 23, 23, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kBrand); }},
        {"icon_funs_me", 23, 23, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kGold); }},
        {"icon_history", 23, 23, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, {0.4, 0.7, 0.95}); }},
        {"icon_wallet", 23, 23, [](cairo_t* cr, double w, double h) { star(cr, w, h, {1.0, 0.63, 0.0}); }},
        {"icon_setting", 23, 23, [](cairo_t* cr, double w, double h) { star(cr, w, h, kGrey); }},
        {"icon_great", 24, 24, [](cairo_t* cr, double w, double h) { star(cr, w, h, kBrand); }},
        {"list_arrows_orange", 8, 14, [](cairo_t* cr, double w, double h) { chevron(cr, w, h, false, {1.0, 0.63, 0.0}, 1.5); }},
        {"portrait80", 44, 44, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kGrey); }},
        {"portrait120", 62, 62, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kGrey); }},
        // Settings: the app's logo on the about screen, the help header, the "new" mark and the confirm button.
        {"quenar_icon", 80, 80,
         [](cairo_t* cr, double w, double h) {
             fillRoundedRect(cr, kBrand, 1, 0, 0, w, h, w * 0.22);
             setColor(cr, kWhite);
             centredText(cr, "DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, h * 0.5, "Q", w / 2, h / 2);
         }},
        {"recommend_guide_blue", 75, 75,
         [](cairo_t* cr, double w, double h) {
             discUnderMark(cr, w, h, w / 2 - 1, {0.04, 0.67, 0.85}, {kWhite, 3});
             centredText(cr, "DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, h * 0.5, "?", w / 2, h / 2);
         }},
        {"mark_new", 26, 12,
         [](cairo_t* cr, double w, double h) {
             fillRoundedRect(cr, {0.95, 0.26, 0.21}, 1, 0, 0, w, h, h / 2);
             setColor(cr, kWhite);
             centredText(cr, "DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, 8, "NEW", w / 2, h / 2);
         }},
        {"btn_alive2_ok", 24, 24,
         [](cairo_t* cr, double w, double h) {
             strokePolyline(cr, w, h, {kDark, 2.2}, {{0.18, 0.52}, {0.42, 0.74}, {0.82, 0.28}});
         }},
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

// The guide's start button says what it does: the button itself has no title.
void launchStartTitle(cairo_t* cr, double w, double h, double alpha) {
    setColor(cr, kWhite, alpha);
    centredText(cr, "Noto Sans CJK SC", CAIRO_FONT_WEIGHT_NORMAL, 16, "立即体验", w / 2, h / 2);
}

bool writeLaunchResources(const fs::path& resources, const fs::path& images) {
    bool ok = true;
    for (const auto& icon : launchAndPanelIcons()) ok = writeScaledSet(images, icon.key, icon.width, icon.height, icon.draw) && ok;
    // Named from the application bundle itself: the launch image and the guide's start button.
    ok = writePng(resources / "LaunchImage-800-667h@2x.png", 375, 667, 2, launchImage) && ok;
    const struct {
        const char* file;
        double alpha;
        bool outline;
        double titleAlpha;
    } startButtons[] = {{"launching_start_btn_bg_normal@2x.png", 0.95, true, 0.95},
                        {"launching_start_btn_bg_highlight@2x.png", 0.6, false, 1}};
    for (const auto& button : startButtons) {
        ok = writePng(resources / button.file, 124, 40, 2,
                      [&button](cairo_t* cr, double w, double h) {
                          pillButton(cr, w, h, kWhite, button.alpha, button.outline);
                          launchStartTitle(cr, w, h, button.titleAlpha);
                      }) &&
             ok;
    }
    return ok;
}

// ---- end of launch22's block ----

// ---- The web screen's bar buttons: share, follow and followed (accept22's block) ----

// Share: a box with an arrow rising out of it.
void webShareGlyph(cairo_t* cr, double w, double h) {
    strokePolyline(cr, w, h, {kDark, 2, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                   {{0.36, 0.42}, {0.24, 0.42}, {0.24, 0.84}, {0.76, 0.84}, {0.76, 0.42}, {0.64, 0.42}});
    polyline(cr, w, h, {{0.5, 0.62}, {0.5, 0.14}});
    polyline(cr, w, h, {{0.36, 0.28}, {0.5, 0.14}, {0.64, 0.28}});
    cairo_stroke(cr);
}

// Follow: a pink heart outline with a plus; followed: the heart filled.
void webFollowGlyph(cairo_t* cr, double w, double h, bool followed) {
    const double cx = w / 2;
    cairo_move_to(cr, cx, h * 0.82);
    cairo_curve_to(cr, w * 0.08, h * 0.52, w * 0.14, h * 0.14, cx, h * 0.32);
    cairo_curve_to(cr, w * 0.86, h * 0.14, w * 0.92, h * 0.52, cx, h * 0.82);
    cairo_close_path(cr);
    setColor(cr, kBrand);
    cairo_set_line_width(cr, 2);
    if (followed) {
        cairo_fill(cr);
        return;
    }
    cairo_stroke(cr);
    cairo_move_to(cr, cx, h * 0.4);
    cairo_line_to(cr, cx, h * 0.62);
    cairo_move_to(cr, cx - h * 0.11, h * 0.51);
    cairo_line_to(cr, cx + h * 0.11, h * 0.51);
    cairo_stroke(cr);
}

bool writeWebScreenBarButtons(const fs::path& images) {
    return writeScaledSet(images, "btn_share", 24, 24, webShareGlyph) &&
           writeScaledSet(images, "btn_alive2_follow", 24, 24,
                          [](cairo_t* cr, double w, double h) { webFollowGlyph(cr, w, h, false); }) &&
           writeScaledSet(images, "btn_alive2_followed", 24, 24,
                          [](cairo_t* cr, double w, double h) { webFollowGlyph(cr, w, h, true); });
}

// ---- end of accept22's block ----

// ---- Level badges: "level_1".."level_50" (user) and "alevel_1".."alevel_50" (anchor) (room23b's block) ----

// A rounded tag whose colour climbs with the level, with "Lv" and the level
// for users and a crown-like notch and the level for anchors.
void levelBadge(cairo_t* cr, double w, double h, int level, bool anchor) {
    const double t = (level - 1) / 49.0;
    const Rgb user{0.30 + 0.6 * t, 0.62 - 0.3 * t, 0.95 - 0.6 * t};
    const Rgb host{0.95, 0.45 - 0.25 * t, 0.55 - 0.35 * t};
    setColor(cr, anchor ? host : user);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    cairo_fill(cr);
    if (anchor) {
        cairo_set_source_rgba(cr, 1, 0.9, 0.3, 1);
        cairo_move_to(cr, 4, h * 0.72);
        cairo_line_to(cr, 4, h * 0.3);
        cairo_line_to(cr, 7, h * 0.5);
        cairo_line_to(cr, 10, h * 0.25);
        cairo_line_to(cr, 13, h * 0.5);
        cairo_line_to(cr, 16, h * 0.3);
        cairo_line_to(cr, 16, h * 0.72);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, h * 0.62);
    const std::string label = anchor ? std::to_string(level) : "Lv" + std::to_string(level);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label.c_str(), &extents);
    const double left = anchor ? 18 : 0;
    cairo_move_to(cr, left + (w - left - extents.x_advance) / 2, h / 2 - extents.y_bearing - extents.height / 2);
    cairo_show_text(cr, label.c_str());
}

bool writeLevelBadges(const fs::path& images) {
    bool ok = true;
    for (int level = 1; level <= 50; ++level) {
        ok = writePng(images / ("level_" + std::to_string(level) + "@2x.png"), 36, 16, 2,
                      [level](cairo_t* cr, double w, double h) { levelBadge(cr, w, h, level, false); }) &&
             ok;
        ok = writePng(images / ("alevel_" + std::to_string(level) + "@2x.png"), 40, 16, 2,
                      [level](cairo_t* cr, double w, double h) { levelBadge(cr, w, h, level, true); }) &&
             ok;
    }
    return ok;
}

// ---- Sign-in parts: the captcha's refresh arrow, the done tick and the share targets (sign24a's block) ----

// A grey circular arrow, open at the top right, its head pointing on round.
void signInRefreshArrow(cairo_t* cr, double w, double h) {
    const double r = std::min(w, h) / 2 - 1.5;
    setColor(cr, kGrey);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, w / 2, h / 2, r, -std::numbers::pi / 3, 1.6 * std::numbers::pi);
    cairo_stroke(cr);
    const double tipX = w / 2 + r * std::cos(-std::numbers::pi / 3);
    const double tipY = h / 2 + r * std::sin(-std::numbers::pi / 3);
    cairo_move_to(cr, tipX, tipY - 3.5);
    cairo_line_to(cr, tipX + 0.5, tipY + 0.8);
    cairo_line_to(cr, tipX - 3.8, tipY + 0.8);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// A white tick for the navigation bar.
void signInDoneTick(cairo_t* cr, double w, double h) {
    strokePolyline(cr, w, h, {kWhite, 2.2, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                   {{0.18, 0.52}, {0.42, 0.76}, {0.84, 0.28}});
}

// A share target: a filled disc in the platform's colour with a white mark.
void shareTargetDisc(cairo_t* cr, double w, double h, Rgb fill, int mark) {
    discUnderMark(cr, w, h, std::min(w, h) / 2 - 1, fill, {kWhite, 2.5, CAIRO_LINE_CAP_ROUND});
    const double r = std::min(w, h) * 0.18;
    switch (mark) {
        case 0:  // an eye: Weibo
            cairo_arc(cr, w / 2, h / 2, r, 0, 2 * std::numbers::pi);
            cairo_stroke(cr);
            break;
        case 1:  // one bubble: a friend
            cairo_arc(cr, w / 2, h / 2, r, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            break;
        case 2:  // a star: a zone
            cairo_move_to(cr, w / 2, h / 2 - r * 1.4);
            cairo_line_to(cr, w / 2 + r, h / 2 + r);
            cairo_line_to(cr, w / 2 - r * 1.3, h / 2 - r * 0.3);
            cairo_line_to(cr, w / 2 + r * 1.3, h / 2 - r * 0.3);
            cairo_line_to(cr, w / 2 - r, h / 2 + r);
            cairo_close_path(cr);
            cairo_fill(cr);
            break;
        case 3:  // a ring of moments
            cairo_arc(cr, w / 2, h / 2, r * 1.3, 0, 1.6 * std::numbers::pi);
            cairo_stroke(cr);
            break;
        case 4:  // two bubbles: a chat
            cairo_arc(cr, w / 2 - r * 0.6, h / 2 - r * 0.3, r * 0.8, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            cairo_arc(cr, w / 2 + r * 0.7, h / 2 + r * 0.4, r * 0.7, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            break;
        default:  // a chain link
            cairo_move_to(cr, w / 2 - r, h / 2 + r);
            cairo_line_to(cr, w / 2 + r, h / 2 - r);
            cairo_stroke(cr);
            cairo_arc(cr, w / 2 - r, h / 2 + r, r * 0.7, 0, 2 * std::numbers::pi);
            cairo_stroke(cr);
            cairo_arc(cr, w / 2 + r, h / 2 - r, r * 0.7, 0, 2 * std::numbers::pi);
            cairo_stroke(cr);
            break;
    }
}

bool writeSignInPartImages(const fs::path& images) {
    struct ShareTarget {
        const char* key;
        Rgb fill;
    };
    const ShareTarget targets[] = {{"share_sina", {0.90, 0.25, 0.22}}, {"share_qq", {0.18, 0.56, 0.93}},
                                   {"share_qzone", {0.98, 0.72, 0.15}}, {"share_wechat", {0.30, 0.75, 0.35}},
                                   {"share_weixin", {0.16, 0.68, 0.24}}, {"share_linked", {0.55, 0.57, 0.62}}};
    bool ok = writeScaledSet(images, "shuaxin", 14, 17, signInRefreshArrow) &&
              writeScaledSet(images, "login_done", 24, 24, signInDoneTick);
    int mark = 0;
    for (const auto& target : targets) {
        const int thisMark = mark++;
        ok = writeScaledSet(images, target.key, 50, 50,
                            [&](cairo_t* cr, double w, double h) { shareTargetDisc(cr, w, h, target.fill, thisMark); }) &&
             ok;
    }
    return ok;
}

// ---- end of room23b's block ----
// ---- end of sign24a's block ----

// ---- The sign-in screens: bar items, platform buttons, backgrounds, terms box (sign24b's block) ----

constexpr Rgb kSignInBlue{0x1E / 255.0, 0xAB / 255.0, 0xD1 / 255.0};

// A round platform badge with a simple mark inside.
void signInPlatformBadge(cairo_t* cr, double w, double h, Rgb fill, int mark) {
    discUnderMark(cr, w, h, w / 2 - 1, fill, {kWhite, 2.5, CAIRO_LINE_CAP_ROUND});
    switch (mark) {
    case 0:  // WeChat: two speech bubbles
        cairo_arc(cr, w * 0.42, h * 0.44, w * 0.17, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        cairo_arc(cr, w * 0.62, h * 0.58, w * 0.14, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        break;
    case 1:  // QQ: a penguin's round body
        cairo_arc(cr, w / 2, h * 0.42, w * 0.16, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h * 0.64, w * 0.2, M_PI, 2 * std::numbers::pi);
        cairo_fill(cr);
        break;
    case 2:  // Weibo: an eye
        cairo_arc(cr, w / 2, h / 2, w * 0.2, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h / 2, w * 0.07, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        break;
    default:  // own account: a person
        cairo_arc(cr, w / 2, h * 0.38, w * 0.13, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h * 0.78, w * 0.24, M_PI, 2 * std::numbers::pi);
        cairo_fill(cr);
        break;
    }
}

void signInBackground(cairo_t* cr, double w, double h) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.12, 0.24, 0.45);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.91, 0.39, 0.26);
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    setColor(cr, kWhite, 0.12);
    cairo_arc(cr, w * 0.7, h * 0.3, w * 0.35, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void signInCheckbox(cairo_t* cr, double w, double h, bool selected) {
    roundedRect(cr, 1, 1, w - 2, h - 2, 3);
    if (selected) {
        setColor(cr, kSignInBlue);
        cairo_fill(cr);
        strokePolyline(cr, w, h, {kWhite, 2}, {{0.25, 0.52}, {0.43, 0.7}, {0.76, 0.32}});
        return;
    }
    setColor(cr, kGrey);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

bool writeSignInScreenImages(const fs::path& images) {
    bool ok = true;
    ok = writeScaledSet(images, "sign_up", 36, 24,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, kWhite);
                            cairo_set_line_width(cr, 2);
                            cairo_arc(cr, w * 0.4, h * 0.34, h * 0.16, 0, 2 * std::numbers::pi);
                            cairo_stroke(cr);
                            cairo_arc(cr, w * 0.4, h * 0.9, h * 0.3, M_PI, 2 * std::numbers::pi);
                            cairo_stroke(cr);
                            polyline(cr, w, h, {{0.8, 0.3}, {0.8, 0.62}});
                            cairo_move_to(cr, w * 0.8 - h * 0.16, h * 0.46);
                            cairo_line_to(cr, w * 0.8 + h * 0.16, h * 0.46);
                            cairo_stroke(cr);
                        }) && ok;
    const struct {
        const char* key;
        Rgb fill;
        int mark;
    } badges[] = {{"btn_weixin", {0.16, 0.75, 0.32}, 0},
                  {"btn_QQ", {0.12, 0.6, 0.9}, 1},
                  {"btn_weibo", {0.9, 0.26, 0.2}, 2},
                  {"btn_quenvar", kBrand, 3}};
    for (const auto& badge : badges)
        ok = writeScaledSet(images, badge.key, 40, 40,
                            [&](cairo_t* cr, double w, double h) { signInPlatformBadge(cr, w, h, badge.fill, badge.mark); }) &&
             ok;
    ok = writePng(images / "login_main_bg@2x.png", 375, 667, 2, signInBackground) && ok;
    ok = writePng(images / "login_navigation_bg@2x.png", 375, 64, 2,
                  [](cairo_t* cr, double, double) {
                      setColor(cr, kSignInBlue);
                      cairo_paint(cr);
                  }) &&
         ok;
    ok = writeScaledSet(images, "checkbox_not_selected", 20, 20,
                        [](cairo_t* cr, double w, double h) { signInCheckbox(cr, w, h, false); }) &&
         ok;
    ok = writeScaledSet(images, "checkbox_selected", 20, 20,
                        [](cairo_t* cr, double w, double h) { signInCheckbox(cr, w, h, true); }) &&
         ok;
    return ok;
}

// ---- end of sign24b's block ----

// ---- The photo picker: close, album arrows, the camera cell and the no-access picture (sign24c's block) ----

// A small caret pointing up or down, centred.
void pickerCaret(cairo_t* cr, double w, double h, bool up) {
    const double top = up ? 0.7 : 0.3, bottom = up ? 0.3 : 0.7;
    strokePolyline(cr, w, h, {kDark, 1.5, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                   {{0.15, top}, {0.5, bottom}, {0.85, top}});
}

// A camera body with its lens.
void pickerCamera(cairo_t* cr, double w, double h, Rgb color, double line) {
    setColor(cr, color);
    cairo_set_line_width(cr, line);
    roundedRect(cr, line, h * 0.22, w - 2 * line, h * 0.74, h * 0.12);
    cairo_stroke(cr);
    cairo_rectangle(cr, w * 0.34, h * 0.06, w * 0.32, h * 0.16);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h * 0.6, h * 0.2, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
}

bool writePhotoPickerImages(const fs::path& images) {
    bool ok = writeScaledSet(images, "photo_close", 22, 22, [](cairo_t* cr, double w, double h) {
        strokeCross(cr, w, h, {kDark, 2, CAIRO_LINE_CAP_ROUND}, 0.22, 0.78);
    });
    ok = writeScaledSet(images, "photopicker_up", 12, 8, [](cairo_t* cr, double w, double h) { pickerCaret(cr, w, h, true); }) && ok;
    ok = writeScaledSet(images, "photopicker_down", 12, 8,
                        [](cairo_t* cr, double w, double h) { pickerCaret(cr, w, h, false); }) &&
         ok;
    ok = writeScaledSet(images, "camera", 22, 19,
                        [](cairo_t* cr, double w, double h) { pickerCamera(cr, w, h, kDark, 1.5); }) &&
         ok;
    ok = writeScaledSet(images, "empty_camera", 120, 100, [](cairo_t* cr, double w, double h) {
        pickerCamera(cr, w, h, kGrey, 3);
        // Struck through: no access.
        strokePolyline(cr, w, h, {kBrand, 4, CAIRO_LINE_CAP_ROUND}, {{0.15, 0.9}, {0.85, 0.1}});
    }) && ok;
    return ok;
}

// The image preview's delete button: a bin with its lid.
bool writeImagePreviewImages(const fs::path& images) {
    return writeScaledSet(images, "titlebar_delete", 24, 24, [](cairo_t* cr, double w, double h) {
        setColor(cr, kDark);
        cairo_set_line_width(cr, 1.8);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, w * 0.16, h * 0.26);
        cairo_line_to(cr, w * 0.84, h * 0.26);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.38, h * 0.26);
        cairo_line_to(cr, w * 0.4, h * 0.14);
        cairo_line_to(cr, w * 0.6, h * 0.14);
        cairo_line_to(cr, w * 0.62, h * 0.26);
        cairo_stroke(cr);
        cairo_move_to(cr, w * 0.24, h * 0.32);
        cairo_line_to(cr, w * 0.3, h * 0.88);
        cairo_line_to(cr, w * 0.7, h * 0.88);
        cairo_line_to(cr, w * 0.76, h * 0.32);
        cairo_stroke(cr);
        for (double x : {0.42, 0.58}) {
            cairo_move_to(cr, w * x, h * 0.42);
            cairo_line_to(cr, w * x, h * 0.76);
        }
        cairo_stroke(cr);
    });
}

// ---- end of sign24c's block ----
// ---- The photo-post composer: the picture-count icon, the "add" item and a picture's delete mark ----

constexpr Rgb kComposerGrey{0.616, 0.62, 0.624};  // #9d9e9f, as the count beside it

bool writeComposerImages(const fs::path& images) {
    bool ok = writeScaledSet(images, "publish_photo_icon", 14, 12, [](cairo_t* cr, double w, double h) {
        // A framed picture: a hill and the sun.
        setColor(cr, kComposerGrey);
        cairo_set_line_width(cr, 1.2);
        roundedRect(cr, 0.6, 0.6, w - 1.2, h - 1.2, 1.5);
        cairo_stroke(cr);
        polyline(cr, w, h, {{0.12, 0.85}, {0.42, 0.45}, {0.62, 0.68}, {0.74, 0.56}, {0.9, 0.85}});
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, w * 0.7, h * 0.3, h * 0.1, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    });
    ok = writeScaledSet(images, "publish_add", 28, 28, [](cairo_t* cr, double w, double h) {
        setPen(cr, {kGrey, 2.5, CAIRO_LINE_CAP_ROUND});
        plusPath(cr, w, h, 0.08, 0.92);
        cairo_stroke(cr);
    }) && ok;
    ok = writeScaledSet(images, "publish_photo_delete", 16, 16, [](cairo_t* cr, double w, double h) {
        setColor(cr, kDark, 0.6);
        cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        strokeCross(cr, w, h, {kWhite, 1.5, CAIRO_LINE_CAP_ROUND}, 0.32, 0.68);
    }) && ok;
    return ok;
}

// ---- end of the composer's block ----
// ---- The new-post menu: album, camera and mood, each a white glyph on its own disc ----

constexpr double kMenuIconSide = 64;

// The disc every kind stands on; the glyph's pen is white.
void menuDisc(cairo_t* cr, double w, double h, Rgb fill) {
    setColor(cr, fill);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setPen(cr, {kWhite, w * 0.045, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
}

bool writeReleaseMenuImages(const fs::path& images) {
    // The album: a framed picture of a hill under the sun.
    bool ok = writeScaledSet(images, "dynamic_new_photograph", kMenuIconSide, kMenuIconSide,
                             [](cairo_t* cr, double w, double h) {
        menuDisc(cr, w, h, {1.0, 0.627, 0.0});
        roundedRect(cr, w * 0.27, h * 0.31, w * 0.46, h * 0.38, w * 0.04);
        cairo_stroke(cr);
        polyline(cr, w, h, {{0.31, 0.65}, {0.45, 0.47}, {0.55, 0.58}, {0.61, 0.52}, {0.69, 0.65}});
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, w * 0.6, h * 0.41, w * 0.035, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    });
    // The camera: its body, the bump of the viewfinder and the lens.
    ok = writeScaledSet(images, "dynamic_new_shoot", kMenuIconSide, kMenuIconSide, [](cairo_t* cr, double w, double h) {
        menuDisc(cr, w, h, {0.24, 0.62, 0.96});
        roundedRect(cr, w * 0.26, h * 0.37, w * 0.48, h * 0.33, w * 0.05);
        cairo_stroke(cr);
        polyline(cr, w, h, {{0.4, 0.37}, {0.44, 0.3}, {0.56, 0.3}, {0.6, 0.37}});
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h * 0.535, w * 0.09, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
    }) && ok;
    // The mood: a smiling face.
    ok = writeScaledSet(images, "dynamic_new_mood", kMenuIconSide, kMenuIconSide, [](cairo_t* cr, double w, double h) {
        menuDisc(cr, w, h, kBrand);
        cairo_arc(cr, w / 2, h / 2, w * 0.22, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h * 0.52, w * 0.11, 0.15 * std::numbers::pi, 0.85 * std::numbers::pi);
        cairo_stroke(cr);
        for (double x : {0.42, 0.58}) {
            cairo_arc(cr, w * x, h * 0.44, w * 0.025, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        }
    }) && ok;
    return ok;
}

// ---- end of the new-post menu's block ----
// ---- The anchor feed panel: its tab bar, header counts and check-in bar ----

constexpr Rgb kPanelBlue{0x0B / 255.0, 0xAB / 255.0, 0xD1 / 255.0};
constexpr Rgb kPanelTabGrey{0.6, 0.6, 0.62};

// Three list lines with their bullets.
void panelListGlyph(cairo_t* cr, double w, double h, Rgb color) {
    setPen(cr, {color, w * 0.09, CAIRO_LINE_CAP_ROUND});
    for (double y : {0.28, 0.5, 0.72}) {
        cairo_move_to(cr, w * 0.38, h * y);
        cairo_line_to(cr, w * 0.86, h * y);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.18, h * y, w * 0.06, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
}

// Four picture tiles.
void panelPictureGlyph(cairo_t* cr, double w, double h, Rgb color) {
    for (double x : {0.12, 0.54})
        for (double y : {0.12, 0.54}) fillRoundedRect(cr, color, 1, w * x, h * y, w * 0.34, h * 0.34, w * 0.06);
}

bool writeAnchorFeedPanelImages(const fs::path& images) {
    bool ok = writeScaledSet(images, "mine_tab_list_normal", 18, 18,
                             [](cairo_t* cr, double w, double h) { panelListGlyph(cr, w, h, kPanelTabGrey); });
    ok = writeScaledSet(images, "mine_tab_list_checked", 18, 18,
                        [](cairo_t* cr, double w, double h) { panelListGlyph(cr, w, h, kPanelBlue); }) && ok;
    ok = writeScaledSet(images, "mine_tab_pic_normal", 18, 18,
                        [](cairo_t* cr, double w, double h) { panelPictureGlyph(cr, w, h, kPanelTabGrey); }) && ok;
    ok = writeScaledSet(images, "mine_tab_pic_checked", 18, 18,
                        [](cairo_t* cr, double w, double h) { panelPictureGlyph(cr, w, h, kPanelBlue); }) && ok;
    // The "new" badge: a red pill with its word.
    ok = writeScaledSet(images, "chat_tab_new_flag", 24, 12, [](cairo_t* cr, double w, double h) {
        fillRoundedRect(cr, {0.93, 0.26, 0.24}, 1, 0, 0, w, h, h / 2);
        setColor(cr, kWhite);
        centredText(cr, "DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, h * 0.7, "new", w / 2, h / 2);
    }) && ok;
    // The header's star and fans marks.
    ok = writeScaledSet(images, "xinxingxing", 10, 10, [](cairo_t* cr, double w, double h) {
        setColor(cr, kGold);
        for (int i = 0; i < 10; ++i) {
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const double r = (i % 2 == 0 ? 0.5 : 0.22) * w;
            if (i == 0) cairo_move_to(cr, w / 2 + r * std::cos(angle), h / 2 + r * std::sin(angle));
            else cairo_line_to(cr, w / 2 + r * std::cos(angle), h / 2 + r * std::sin(angle));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    }) && ok;
    ok = writeScaledSet(images, "xinfensi", 10, 10, [](cairo_t* cr, double w, double h) {
        setColor(cr, kBrand);
        cairo_arc(cr, w / 2, h * 0.3, w * 0.22, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h * 1.05, w * 0.45, std::numbers::pi, 2 * std::numbers::pi);
        cairo_fill(cr);
    }) && ok;
    // The bar's check-in calendar, its ticked form and the post pen, white.
    auto calendar = [](cairo_t* cr, double w, double h, bool ticked) {
        setPen(cr, {kWhite, w * 0.08, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
        roundedRect(cr, w * 0.12, h * 0.2, w * 0.76, h * 0.68, w * 0.08);
        cairo_stroke(cr);
        polyline(cr, w, h, {{0.12, 0.4}, {0.88, 0.4}});
        cairo_stroke(cr);
        for (double x : {0.32, 0.68}) {
            polyline(cr, w, h, {{x, 0.1}, {x, 0.28}});
            cairo_stroke(cr);
        }
        if (ticked) polyline(cr, w, h, {{0.34, 0.62}, {0.46, 0.74}, {0.68, 0.52}});
        else polyline(cr, w, h, {{0.4, 0.64}, {0.6, 0.64}});
        cairo_stroke(cr);
    };
    ok = writeScaledSet(images, "dynamic_sign", 20, 20,
                        [calendar](cairo_t* cr, double w, double h) { calendar(cr, w, h, false); }) && ok;
    ok = writeScaledSet(images, "dynamic_sign_finish", 20, 20,
                        [calendar](cairo_t* cr, double w, double h) { calendar(cr, w, h, true); }) && ok;
    ok = writeScaledSet(images, "dynamic_new", 20, 20, [](cairo_t* cr, double w, double h) {
        setPen(cr, {kWhite, w * 0.08, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
        polyline(cr, w, h, {{0.2, 0.8}, {0.24, 0.62}, {0.68, 0.18}, {0.82, 0.32}, {0.38, 0.76}, {0.2, 0.8}});
        cairo_stroke(cr);
        polyline(cr, w, h, {{0.5, 0.86}, {0.84, 0.86}});
        cairo_stroke(cr);
    }) && ok;
    return ok;
}

// ---- end of the anchor feed panel's block ----
// ---- shell27's block: the tab bar's item images and the go-live button ----

// One tab glyph, white at 0.5 when normal and opaque white when selected.
void shellTabGlyph(cairo_t* cr, double w, double h, int kind, bool selected) {
    cairo_set_source_rgba(cr, 1, 1, 1, selected ? 1.0 : 0.5);
    cairo_set_line_width(cr, 1.8);
    const double cx = w / 2, cy = h / 2;
    switch (kind) {
    case 0:  // home: a house
        cairo_move_to(cr, w * 0.15, h * 0.5);
        cairo_line_to(cr, cx, h * 0.15);
        cairo_line_to(cr, w * 0.85, h * 0.5);
        polyline(cr, w, h, {{0.25, 0.42}, {0.25, 0.85}, {0.75, 0.85}, {0.75, 0.42}});
        break;
    case 1:  // find: a compass
        cairo_arc(cr, cx, cy, w * 0.36, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        polyline(cr, w, h, {{0.65, 0.35}, {0.45, 0.45}, {0.35, 0.65}, {0.55, 0.55}});
        cairo_close_path(cr);
        if (selected) cairo_fill_preserve(cr);
        break;
    case 2:  // message: a speech bubble
        roundedRect(cr, w * 0.12, h * 0.18, w * 0.76, h * 0.52, 4);
        polyline(cr, w, h, {{0.35, 0.7}, {0.3, 0.88}, {0.5, 0.7}});
        break;
    default:  // mine: a person
        cairo_arc(cr, cx, h * 0.35, w * 0.18, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_arc(cr, cx, h * 0.95, w * 0.36, M_PI, 2 * std::numbers::pi);
        break;
    }
    cairo_stroke(cr);
}

bool writeShellTabBarImages(const fs::path& images) {
    static const char* const kShellTabNames[] = {"TabBar_home", "TabBar_find", "TabBar_message", "TabBar_mine"};
    bool ok = true;
    for (int kind = 0; kind < 4; ++kind) {
        const std::string name = kShellTabNames[kind];
        ok = writeScaledSet(images, name, 24, 24,
                            [kind](cairo_t* cr, double w, double h) { shellTabGlyph(cr, w, h, kind, false); }) && ok;
        ok = writeScaledSet(images, name + "_selected", 24, 24,
                            [kind](cairo_t* cr, double w, double h) { shellTabGlyph(cr, w, h, kind, true); }) && ok;
    }
    // The go-live button's plus, drawn at its size so it sits centred unscaled.
    ok = writeScaledSet(images, "TabBar_add", 22, 22, [](cairo_t* cr, double w, double h) {
             setPen(cr, {kWhite, 2.5});
             polyline(cr, w, h, {{0.5, 0.15}, {0.5, 0.85}});
             polyline(cr, w, h, {{0.15, 0.5}, {0.85, 0.5}});
             cairo_stroke(cr);
         }) && ok;
    return ok;
}

// ---- end of shell27's block ----

// ---- accept27's block: the default head of the sign-in and profile screens ----

// A grey disc with a white person, drawn at the size the screens show it.
bool writeDefaultHead(const fs::path& images) {
    return writeScaledSet(images, "default_head", 70, 70,
                          [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kGrey); });
}

// ---- end of accept27's block ----

// ---- gift36's block: the gift panels' images ----

// A wrapped gift in outline: a box with a lid and a ribbon.
void giftOutline(cairo_t* cr, double w, double h, Rgb color, double alpha) {
    setColor(cr, color, alpha);
    cairo_set_line_width(cr, std::max(1.0, w * 0.07));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    roundedRect(cr, w * 0.18, h * 0.42, w * 0.64, h * 0.42, w * 0.04);
    cairo_stroke(cr);
    roundedRect(cr, w * 0.12, h * 0.28, w * 0.76, h * 0.14, w * 0.04);
    cairo_stroke(cr);
    polyline(cr, w, h, {{0.5, 0.28}, {0.5, 0.84}});
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.4, h * 0.2, w * 0.09, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_arc(cr, w * 0.6, h * 0.2, w * 0.09, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
}

// A corner badge along the bottom right of a gift circle: a small pill with a glyph.
void giftTag(cairo_t* cr, double w, double h, Rgb color, bool star) {
    setColor(cr, color);
    roundedRect(cr, w - 26, h - 13, 22, 11, 5.5);
    cairo_fill(cr);
    setColor(cr, kWhite);
    const double cx = w - 15, cy = h - 7.5;
    if (star) {
        for (int i = 0; i < 10; ++i) {
            const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const double r = i % 2 ? 1.8 : 4.2;
            if (i == 0)
                cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            else
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    } else {  // four petals: luck
        for (int i = 0; i < 4; ++i) {
            const double a = i * std::numbers::pi / 2;
            cairo_arc(cr, cx + 2 * std::cos(a), cy + 2 * std::sin(a), 1.8, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
        }
    }
}

bool writeGiftPanelImages(const fs::path& images) {
    const Rgb panelGrey{0.72, 0.72, 0.74};
    const Rgb orange{1.0, 0.627, 0.0};
    const Rgb sliderBlue{0.365, 0.671, 0.824};
    bool ok = writeScaledSet(images, "toolbar_gift_none", 20, 20,
                             [&](cairo_t* cr, double w, double h) { giftOutline(cr, w, h, panelGrey, 1); });
    ok = writeScaledSet(images, "toolbar_portrait_none", 20, 20, [&](cairo_t* cr, double w, double h) {
             setColor(cr, panelGrey);
             cairo_arc(cr, w / 2, h * 0.34, w * 0.18, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
             cairo_arc(cr, w / 2, h * 0.98, w * 0.38, std::numbers::pi, 2 * std::numbers::pi);
             cairo_fill(cr);
         }) && ok;
    // "present_default", the gifts' placeholder, is the live-house chat's.
    ok = writeScaledSet(images, "tag_week", 70, 33,
                        [](cairo_t* cr, double w, double h) { giftTag(cr, w, h, {0.55, 0.35, 0.95}, true); }) && ok;
    ok = writeScaledSet(images, "tag_lucky", 70, 33,
                        [](cairo_t* cr, double w, double h) { giftTag(cr, w, h, {0.2, 0.75, 0.45}, false); }) && ok;
    ok = writeScaledSet(images, "noNet_vertical", 120, 120,
                        [](cairo_t* cr, double w, double h) { emptyPanelPicture(cr, w, h, 2); }) && ok;
    ok = writeScaledSet(images, "dynamic_notice_close", 14, 14, [](cairo_t* cr, double w, double h) {
             strokeCross(cr, w, h, {{0.55, 0.55, 0.58}, 1.5, CAIRO_LINE_CAP_ROUND}, 0.15, 0.85);
         }) && ok;
    ok = writeScaledSet(images, "dynamic_sign_go", 6, 10,
                        [&](cairo_t* cr, double w, double h) { chevron(cr, w, h, false, orange, 1.2); }) && ok;
    ok = writeScaledSet(images, "gift_count_back", 8, 15,
                        [&](cairo_t* cr, double w, double h) { chevron(cr, w, h, true, kGrey, 1.5); }) && ok;
    ok = writeScaledSet(images, "present_count_select_bar", 200, 5, [&](cairo_t* cr, double w, double h) {
             fillRoundedRect(cr, sliderBlue, 0.45, 0, 0, w, h, h / 2);
         }) && ok;
    ok = writeScaledSet(images, "btn_select_present_count", 30, 30, [&](cairo_t* cr, double w, double h) {
             setColor(cr, kWhite);
             cairo_arc(cr, w / 2, h / 2, w / 2 - 2, 0, 2 * std::numbers::pi);
             cairo_fill_preserve(cr);
             setColor(cr, sliderBlue);
             cairo_set_line_width(cr, 2);
             cairo_stroke(cr);
             cairo_arc(cr, w / 2, h / 2, w * 0.15, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
         }) && ok;
    return ok;
}

// ---- end of gift36's block ----

// ---- room overlay's block: the single-anchor room's bars over the video ----

// A round dark button of the room's bars with a white glyph drawn by `glyph`
// in the disc's unit square.
void roomDisc(cairo_t* cr, double w, double h, const std::function<void(cairo_t*, double, double)>& glyph) {
    setColor(cr, {0, 0, 0}, 0.35);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, std::max(1.5, w * 0.06));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    glyph(cr, w, h);
}

void roomHeart(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.5, h * 0.74);
    cairo_curve_to(cr, w * 0.18, h * 0.52, w * 0.22, h * 0.26, w * 0.5, h * 0.38);
    cairo_curve_to(cr, w * 0.78, h * 0.26, w * 0.82, h * 0.52, w * 0.5, h * 0.74);
    cairo_fill(cr);
}

bool writeRoomOverlayImages(const fs::path& images) {
    struct RoomIcon {
        const char* key;
        std::function<void(cairo_t*, double, double)> glyph;
    };
    const RoomIcon icons[] = {
        {"room_chat", [](cairo_t* cr, double w, double h) {
             roundedRect(cr, w * 0.26, h * 0.3, w * 0.48, h * 0.32, w * 0.08);
             polyline(cr, w, h, {{0.38, 0.62}, {0.34, 0.74}, {0.48, 0.62}});
             cairo_stroke(cr);
         }},
        {"room_share", [](cairo_t* cr, double w, double h) {
             polyline(cr, w, h, {{0.5, 0.26}, {0.5, 0.6}});
             polyline(cr, w, h, {{0.38, 0.38}, {0.5, 0.26}, {0.62, 0.38}});
             polyline(cr, w, h, {{0.3, 0.52}, {0.3, 0.74}, {0.7, 0.74}, {0.7, 0.52}});
             cairo_stroke(cr);
         }},
        {"room_gift", [](cairo_t* cr, double w, double h) {
             cairo_rectangle(cr, w * 0.28, h * 0.42, w * 0.44, h * 0.32);
             polyline(cr, w, h, {{0.24, 0.42}, {0.76, 0.42}});
             polyline(cr, w, h, {{0.5, 0.3}, {0.5, 0.74}});
             cairo_stroke(cr);
             cairo_arc(cr, w * 0.43, h * 0.34, w * 0.06, 0, 2 * std::numbers::pi);
             cairo_arc(cr, w * 0.57, h * 0.34, w * 0.06, 0, 2 * std::numbers::pi);
             cairo_stroke(cr);
         }},
        {"room_like", [](cairo_t* cr, double w, double h) {
             setColor(cr, kBrand);
             roomHeart(cr, w, h);
         }},
        {"room_more", [](cairo_t* cr, double w, double h) {
             for (double x : {0.32, 0.5, 0.68}) {
                 cairo_arc(cr, w * x, h * 0.5, w * 0.05, 0, 2 * std::numbers::pi);
                 cairo_fill(cr);
             }
         }},
        {"room_close", [](cairo_t* cr, double w, double h) {
             crossPath(cr, w, h, {0.34, 0.34}, {0.66, 0.66});
             cairo_stroke(cr);
         }},
        {"room_flip", [](cairo_t* cr, double w, double h) {
             cairo_arc(cr, w * 0.5, h * 0.5, w * 0.2, std::numbers::pi * 0.15, std::numbers::pi * 1.1);
             cairo_stroke(cr);
             cairo_arc(cr, w * 0.5, h * 0.5, w * 0.2, std::numbers::pi * 1.15, std::numbers::pi * 2.1);
             cairo_stroke(cr);
             polyline(cr, w, h, {{0.26, 0.42}, {0.3, 0.52}, {0.38, 0.45}});
             cairo_stroke(cr);
         }},
        {"room_beauty", [](cairo_t* cr, double w, double h) {
             // A small sun: a disc and eight rays.
             for (int i = 0; i < 8; ++i) {
                 double a = i * std::numbers::pi / 4;
                 cairo_move_to(cr, w * 0.5 + std::cos(a) * w * 0.16, h * 0.5 + std::sin(a) * h * 0.16);
                 cairo_line_to(cr, w * 0.5 + std::cos(a) * w * 0.24, h * 0.5 + std::sin(a) * h * 0.24);
             }
             cairo_stroke(cr);
             cairo_arc(cr, w * 0.5, h * 0.5, w * 0.09, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
         }},
    };
    bool ok = true;
    for (const auto& icon : icons) {
        ok = writeScaledSet(images, icon.key, 36, 36, [&icon](cairo_t* cr, double w, double h) {
                 roomDisc(cr, w, h, icon.glyph);
             }) && ok;
    }
    return ok;
}

// ---- end of room overlay's block ----
// ---- Live-house chat and danmaku images ----

// A loudspeaker: a box, a flaring cone and two sound arcs.
void loudspeaker(cairo_t* cr, double w, double h, Rgb color) {
    setColor(cr, color);
    cairo_rectangle(cr, w * 0.14, h * 0.38, w * 0.16, h * 0.24);
    cairo_fill(cr);
    polyline(cr, w, h, {{0.3, 0.38}, {0.55, 0.18}, {0.55, 0.82}, {0.3, 0.62}});
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, std::max(1.0, w * 0.07));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double r : {0.16, 0.3}) {
        cairo_arc(cr, w * 0.55, h * 0.5, w * r, -0.3 * std::numbers::pi, 0.3 * std::numbers::pi);
        cairo_stroke(cr);
    }
}

// A gender mark: a filled disc with a white stroke inside.
void genderMark(cairo_t* cr, double w, double h, Rgb color, bool male) {
    discUnderMark(cr, w, h, std::min(w, h) / 2, color, {kWhite, std::max(0.8, w * 0.12)});
    if (male) {
        polyline(cr, w, h, {{0.3, 0.7}, {0.7, 0.3}});
    } else {
        polyline(cr, w, h, {{0.5, 0.28}, {0.5, 0.72}});
        polyline(cr, w, h, {{0.3, 0.56}, {0.7, 0.56}});
    }
    cairo_stroke(cr);
}

// A gift box: body, lid and ribbon.
void giftBox(cairo_t* cr, double w, double h, Rgb box, Rgb ribbon) {
    setColor(cr, box);
    cairo_rectangle(cr, w * 0.18, h * 0.45, w * 0.64, h * 0.42);
    cairo_fill(cr);
    cairo_rectangle(cr, w * 0.12, h * 0.3, w * 0.76, h * 0.16);
    cairo_fill(cr);
    setColor(cr, ribbon);
    cairo_rectangle(cr, w * 0.45, h * 0.3, w * 0.1, h * 0.57);
    cairo_fill(cr);
    cairo_arc(cr, w * 0.4, h * 0.22, w * 0.09, 0, 2 * std::numbers::pi);
    cairo_arc(cr, w * 0.6, h * 0.22, w * 0.09, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

// The coloured ring around a head by gender.
void headRing(cairo_t* cr, double w, double h, Rgb color) {
    setColor(cr, color);
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
}

constexpr Rgb kLiveOrange{0.95, 0.59, 0.0};
constexpr Rgb kManBlue{0.29, 0.6, 0.93};
constexpr Rgb kWomanPink{0.98, 0.42, 0.62};

bool writeLiveHouseChatImages(const fs::path& images) {
    const std::vector<Icon> icons{
        {"present_default", 19, 19, [](cairo_t* cr, double w, double h) { giftBox(cr, w, h, kGrey, kWhite); }},
        {"oms_default", 19, 14,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kGrey, 0.6);
             roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 3);
             cairo_fill(cr);
             star(cr, w, h, kWhite);
         }},
        {"community_active_default", 44, 14,
         [](cairo_t* cr, double w, double h) { fillRoundedRect(cr, kLiveOrange, 1, 0, 0, w, h, h / 2); }},
        {"icon_man", 8, 8, [](cairo_t* cr, double w, double h) { genderMark(cr, w, h, kManBlue, true); }},
        {"icon_woman", 8, 8, [](cairo_t* cr, double w, double h) { genderMark(cr, w, h, kWomanPink, false); }},
        {"icon_laba", 20, 20, [](cairo_t* cr, double w, double h) { loudspeaker(cr, w, h, {0.95, 0.92, 0.43}); }},
        {"icon_laba_fullscreen", 28, 28,
         [](cairo_t* cr, double w, double h) { loudspeaker(cr, w, h, {0.95, 0.92, 0.43}); }},
        {"toolbar_btn_-broadcast_normal", 32, 32,
         [](cairo_t* cr, double w, double h) { loudspeaker(cr, w, h, kGrey); }},
        {"toolbar_btn_broadcast_on", 32, 32,
         [](cairo_t* cr, double w, double h) { loudspeaker(cr, w, h, kLiveOrange); }},
        {"toolbar_btn_emoticon", 32, 32, [](cairo_t* cr, double w, double h) { face(cr, w * 0.8, h * 0.8, kGold, 0.25); }},
        {"toolbar_btn_keyboard", 32, 32,
         [](cairo_t* cr, double w, double h) {
             keyboardKeys(cr, w, h, {0.14, 0.28}, {0.72, 0.44}, {0.22, 0.36}, 0.12);
             cairo_fill(cr);
         }},
        {"toolbar_btn_gift", 32, 32, [](cairo_t* cr, double w, double h) { giftBox(cr, w, h, kBrand, kGold); }},
        {"man_head_bgImage", 36, 36, [](cairo_t* cr, double w, double h) { headRing(cr, w, h, kManBlue); }},
        {"woman_head_bgImage", 36, 36, [](cairo_t* cr, double w, double h) { headRing(cr, w, h, kWomanPink); }},
    };
    bool ok = true;
    for (const auto& icon : icons) ok = writeScaledSet(images, icon.key, icon.width, icon.height, icon.draw) && ok;
    return ok;
}

// ---- end of the live-house chat images ----


// ---- The single-anchor room's chat: the new-lines hint's arrow, the gift-item
// red packet's envelope and the combo badge's star (its own bundle).
constexpr Rgb kChatEnvelopeRed{0.89, 0.23, 0.2};
constexpr Rgb kChatEnvelopeDark{0.72, 0.14, 0.13};

bool writeRoomChatImages(const fs::path& resources, const fs::path& images) {
    const auto arrow = [](cairo_t* cr, double w, double h) {
        setPen(cr, {kDark, 1.6, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
        polyline(cr, w, h, {{0.5, 0.12}, {0.5, 0.85}});
        polyline(cr, w, h, {{0.18, 0.55}, {0.5, 0.85}, {0.82, 0.55}});
        cairo_stroke(cr);
    };
    const auto envelope = [](cairo_t* cr, double w, double h) {
        setColor(cr, kChatEnvelopeRed);
        roundedRect(cr, 0, 0, w, h, 6);
        cairo_fill(cr);
        setColor(cr, kChatEnvelopeDark);
        cairo_move_to(cr, 0, 6);
        cairo_curve_to(cr, w * 0.3, h * 0.62, w * 0.7, h * 0.62, w, 6);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, 0, 0);
        cairo_close_path(cr);
        cairo_fill(cr);
        setColor(cr, kGold);
        cairo_arc(cr, w / 2, h * 0.5, h * 0.18, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        setColor(cr, kChatEnvelopeRed);
        cairo_rectangle(cr, w / 2 - h * 0.06, h * 0.5 - h * 0.06, h * 0.12, h * 0.12);
        cairo_fill(cr);
    };
    const fs::path roomMessages = resources / "QVKitRoomMessages.bundle";
    std::error_code ignored;
    fs::create_directories(roomMessages, ignored);
    return writePng(images / "play_news_arrow@3x.png", 10, 10, 3, arrow) &&
           writeScaledSet(images, "envelope_user", 200, 50, envelope) &&
           writeScaledSet(roomMessages, "star_8pt", 8, 8, [](cairo_t* cr, double w, double h) { star(cr, w, h, kGold); });
}

// ---- red packets' block: the envelopes, their buttons and the grab panel's picture ----

constexpr Rgb kEnvelopeRed{0.86, 0.2, 0.18};
constexpr Rgb kEnvelopeDark{0.7, 0.12, 0.12};
constexpr Rgb kEnvelopeGold{1.0, 0.8, 0.3};

// A red envelope filling the square's middle: the body, the flap's curve over
// its top third and a thin gold rim.
void redEnvelope(cairo_t* cr, double w, double h, double flapDepth) {
    const double x = w * 0.14, y = h * 0.02, ew = w * 0.72, eh = h * 0.96, r = w * 0.05;
    setColor(cr, kEnvelopeRed);
    roundedRect(cr, x, y, ew, eh, r);
    cairo_fill(cr);
    setColor(cr, kEnvelopeDark);
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + r);
    cairo_arc(cr, x + r, y + r, r, std::numbers::pi, 3 * std::numbers::pi / 2);
    cairo_line_to(cr, x + ew - r, y);
    cairo_arc(cr, x + ew - r, y + r, r, -std::numbers::pi / 2, 0);
    cairo_line_to(cr, x + ew, y + eh * 0.22);
    cairo_curve_to(cr, x + ew * 0.75, y + eh * flapDepth, x + ew * 0.25, y + eh * flapDepth, x, y + eh * 0.22);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColor(cr, kEnvelopeGold, 0.8);
    cairo_set_line_width(cr, 1.5);
    roundedRect(cr, x + 0.75, y + 0.75, ew - 1.5, eh - 1.5, r);
    cairo_stroke(cr);
}

// The grab button: a gold coin with "抢" in red.
void grabCoin(cairo_t* cr, double w, double h, double light) {
    const double r = std::min(w, h) / 2 - 1;
    setColor(cr, {kEnvelopeGold.r * light, kEnvelopeGold.g * light, kEnvelopeGold.b * light});
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setColor(cr, {0.85 * light, 0.55 * light, 0.1});
    cairo_set_line_width(cr, 2);
    cairo_arc(cr, w / 2, h / 2, r - 2, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    setColor(cr, kEnvelopeDark);
    centredText(cr, "Noto Sans CJK SC", CAIRO_FONT_WEIGHT_BOLD, r * 1.1, "抢", w / 2, h / 2);
}

bool writeRedPacketImages(const fs::path& images) {
    bool ok = writeScaledSet(images, "hongbao_bg", 250, 250,
                             [](cairo_t* cr, double w, double h) { redEnvelope(cr, w, h, 0.36); });
    ok = writeScaledSet(images, "envelope_bg", 250, 250, [](cairo_t* cr, double w, double h) {
             redEnvelope(cr, w, h, 0.3);
             // The gift item's ribbon behind the sender's avatar.
             setColor(cr, kEnvelopeGold, 0.35);
             cairo_arc(cr, w / 2, h * 0.345, w * 0.1, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
         }) && ok;
    ok = writeScaledSet(images, "hongbao_cancel", 40, 40, [](cairo_t* cr, double w, double h) {
             setColor(cr, {0, 0, 0}, 0.25);
             cairo_arc(cr, w / 2, h / 2, w * 0.3, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
             strokeCross(cr, w, h, {kWhite, 2, CAIRO_LINE_CAP_ROUND}, 0.4, 0.6);
         }) && ok;
    ok = writeScaledSet(images, "btn_rob_normal", 46, 55, [](cairo_t* cr, double w, double h) { grabCoin(cr, w, h, 1.0); }) && ok;
    ok = writeScaledSet(images, "btn_rob_pressed", 46, 55, [](cairo_t* cr, double w, double h) { grabCoin(cr, w, h, 0.8); }) && ok;
    // The grab panel's top: a red band with gold coins falling.
    ok = writeScaledSet(images, "qianghongbao_BG", 375, 78, [](cairo_t* cr, double w, double h) {
             cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
             cairo_pattern_add_color_stop_rgb(fill, 0, 0.95, 0.35, 0.3);
             cairo_pattern_add_color_stop_rgb(fill, 1, 0.9, 0.25, 0.25);
             cairo_set_source(cr, fill);
             cairo_rectangle(cr, 0, 0, w, h);
             cairo_fill(cr);
             cairo_pattern_destroy(fill);
             const double coins[][3] = {{0.08, 0.3, 7}, {0.2, 0.7, 5}, {0.82, 0.35, 6}, {0.93, 0.72, 8}, {0.7, 0.15, 4}};
             for (const auto& coin : coins) {
                 setColor(cr, kEnvelopeGold, 0.85);
                 cairo_arc(cr, w * coin[0], h * coin[1], coin[2], 0, 2 * std::numbers::pi);
                 cairo_fill(cr);
             }
         }) && ok;
    // The room's red-packet button on the information bar: a small envelope on a dark disc.
    ok = writeScaledSet(images, "room_redpack_pond", 36, 36, [](cairo_t* cr, double w, double h) {
             setColor(cr, {0, 0, 0}, 0.35);
             cairo_arc(cr, w / 2, h / 2, w / 2 - 0.5, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
             setColor(cr, kEnvelopeRed);
             roundedRect(cr, w * 0.3, h * 0.22, w * 0.4, h * 0.56, w * 0.05);
             cairo_fill(cr);
             setColor(cr, kEnvelopeGold);
             cairo_arc(cr, w / 2, h * 0.42, w * 0.08, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
         }) && ok;
    return ok;
}

// ---- end of red packets' block ----
// ---- gift effects: count badge glyphs, like hearts, stars, gift drops, gift boxes ----

void heart(cairo_t* cr, double w, double h, Rgb color) {
    setColor(cr, color);
    cairo_move_to(cr, w * 0.5, h * 0.88);
    cairo_curve_to(cr, w * 0.05, h * 0.58, w * 0.02, h * 0.22, w * 0.27, h * 0.15);
    cairo_curve_to(cr, w * 0.4, h * 0.11, w * 0.48, h * 0.2, w * 0.5, h * 0.28);
    cairo_curve_to(cr, w * 0.52, h * 0.2, w * 0.6, h * 0.11, w * 0.73, h * 0.15);
    cairo_curve_to(cr, w * 0.98, h * 0.22, w * 0.95, h * 0.58, w * 0.5, h * 0.88);
    cairo_close_path(cr);
    cairo_fill_preserve(cr);
    setColor(cr, kWhite, 0.9);
    cairo_set_line_width(cr, std::max(1.0, w / 18));
    cairo_stroke(cr);
}

// A seven-segment digit (or the multiplication sign for 'x'), gold with a dark rim.
void badgeGlyph(cairo_t* cr, double w, double h, char glyph) {
    const double t = w * 0.2;
    auto bar = [&](double x, double y, double bw, double bh) {
        roundedRect(cr, x, y, bw, bh, t / 2);
    };
    if (glyph == 'x') {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, t * 1.6);
        setColor(cr, kDark);
        crossPath(cr, w, h, {0.2, 0.2}, {0.8, 0.8});
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, t);
        setColor(cr, kGold);
        cairo_stroke(cr);
        return;
    }
    static const int segments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const int on = segments[glyph - '0'];
    const double l = w * 0.12, r = w * 0.88 - t, top = h * 0.08, mid = h * 0.5 - t / 2, bot = h * 0.92 - t;
    const double len = r - l + t;
    if (on & 0x01) bar(l, top, len, t);
    if (on & 0x02) bar(r, top, t, mid - top + t);
    if (on & 0x04) bar(r, mid, t, bot - mid + t);
    if (on & 0x08) bar(l, bot, len, t);
    if (on & 0x10) bar(l, mid, t, bot - mid + t);
    if (on & 0x20) bar(l, top, t, mid - top + t);
    if (on & 0x40) bar(l, mid, len, t);
    setColor(cr, kGold);
    cairo_fill_preserve(cr);
    setColor(cr, kDark, 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The gift box of a big burst: frames 0-5 open it, 6-9 close it again.
void giftBoxFrame(cairo_t* cr, double w, double h, int type, int frame) {
    const Rgb colours[] = {{0.95, 0.3, 0.4}, {0.55, 0.35, 0.95}, {0.2, 0.7, 0.95}, {0.98, 0.6, 0.15}};
    const int kind = type == 188 ? 0 : type == 520 ? 1 : type == 1314 ? 2 : 3;
    const double open[] = {0, 0.2, 0.45, 0.7, 0.9, 1, 0.8, 0.5, 0.25, 0};
    const double o = open[frame];
    const double bw = w * 0.6, bh = h * 0.42, bx = (w - bw) / 2, by = h * 0.5;
    setColor(cr, colours[kind]);
    roundedRect(cr, bx, by, bw, bh, 6);
    cairo_fill(cr);
    setColor(cr, kGold);
    cairo_rectangle(cr, w / 2 - bw * 0.08, by, bw * 0.16, bh);
    cairo_fill(cr);
    // The lid lifts and tilts as the box opens.
    cairo_save(cr);
    cairo_translate(cr, bx, by - h * 0.25 * o);
    cairo_rotate(cr, -0.5 * o);
    setColor(cr, colours[kind]);
    roundedRect(cr, -bw * 0.05, -h * 0.1, bw * 1.1, h * 0.1, 5);
    cairo_fill(cr);
    setColor(cr, kGold);
    cairo_rectangle(cr, bw / 2 - bw * 0.08, -h * 0.1, bw * 0.16, h * 0.1);
    cairo_fill(cr);
    cairo_restore(cr);
    if (o > 0.3) {
        setColor(cr, kWhite, o * 0.8);
        for (int i = 0; i < 6; ++i) {
            const double a = -std::numbers::pi * (0.15 + 0.14 * i);
            cairo_arc(cr, w / 2 + std::cos(a) * w * 0.3 * o, by - h * 0.05 + std::sin(a) * h * 0.3 * o, w * 0.02, 0,
                      2 * std::numbers::pi);
            cairo_fill(cr);
        }
    }
}

bool writeGiftEffectImages(const fs::path& images) {
    bool ok = writeScaledSet(images, "num_back", 120, 56, [](cairo_t* cr, double w, double h) {
        fillRoundedRect(cr, kDark, 0.35, 2, h * 0.2, w - 4, h * 0.7, h * 0.35);
    });
    ok = writeScaledSet(images, "num_x", 20, 22, [](cairo_t* cr, double w, double h) { badgeGlyph(cr, w, h, 'x'); }) && ok;
    for (char digit = '0'; digit <= '9'; ++digit) {
        ok = writeScaledSet(images, std::string("num_") + digit, 22, 32,
                            [digit](cairo_t* cr, double w, double h) { badgeGlyph(cr, w, h, digit); }) &&
             ok;
    }
    const std::pair<const char*, Rgb> hearts[] = {{"play_pic_praise_blue", {0.3, 0.6, 1.0}},
                                                  {"play_pic_praise_green", {0.3, 0.8, 0.45}},
                                                  {"play_pic_praise_purple", {0.65, 0.4, 0.95}},
                                                  {"play_pic_praise_red", {0.95, 0.25, 0.3}},
                                                  {"play_pic_praise_orange", {1.0, 0.55, 0.1}}};
    for (const auto& [key, colour] : hearts) {
        ok = writeScaledSet(images, key, 36, 36, [colour = colour](cairo_t* cr, double w, double h) { heart(cr, w, h, colour); }) &&
             ok;
    }
    ok = writeScaledSet(images, "phyx_star", 20, 20, [](cairo_t* cr, double w, double h) { star(cr, w, h, kGold); }) && ok;
    ok = writeScaledSet(images, "phyx_star_special", 20, 20,
                        [](cairo_t* cr, double w, double h) { star(cr, w, h, kBrand); }) &&
         ok;
    // Stand-ins for a drop whose pictures did not download.
    ok = writeScaledSet(images, "icon_dezizirudora@3x", 36, 36,
                        [](cairo_t* cr, double w, double h) { heart(cr, w, h, kGold); }) &&
         ok;
    ok = writeScaledSet(images, "pop_dezizirudora@3x", 120, 120, [](cairo_t* cr, double w, double h) {
        giftBoxFrame(cr, w, h, 520, 5);
    }) && ok;
    ok = writeScaledSet(images, "tancengguanbi", 24, 24,
                        [](cairo_t* cr, double w, double h) { strokeCross(cr, w, h, {kGrey, 2}, 0.25, 0.75); }) && ok;
    // Box frames are read by file name ("gift<type>_frame<n>.png"), at 1 pixel a point.
    for (int type : {188, 520, 1314, 3344}) {
        for (int frame = 0; frame <= 9; ++frame) {
            ok = writePng(images / ("gift" + std::to_string(type) + "_frame" + std::to_string(frame) + ".png"), 240, 220,
                          1, [type, frame](cairo_t* cr, double w, double h) { giftBoxFrame(cr, w, h, type, frame); }) &&
                 ok;
        }
    }
    return ok;
}

// ---- end of the gift effects' block ----

// ---- free stars' block: the star buttons, the 1/10/50 pop-outs and the +N marks ----

// A round button with a star and, below it, how many it sends.
void starCountButton(cairo_t* cr, double w, double h, Rgb disc, const char* label) {
    setColor(cr, disc);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 0.5, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, w * 0.25, h * 0.08);
    star(cr, w * 0.5, h * 0.5, kWhite);
    cairo_restore(cr);
    setColor(cr, kWhite);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, h * 0.32);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label, &extents);
    cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, h * 0.86);
    cairo_show_text(cr, label);
}

// "+N" in the stars' orange with a white edge.
void starAddition(cairo_t* cr, double w, double h, const char* label) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, h * 0.8);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, label, &extents);
    cairo_move_to(cr, (w - extents.width) / 2 - extents.x_bearing, (h - extents.height) / 2 - extents.y_bearing);
    cairo_text_path(cr, label);
    setColor(cr, {0.93, 0.52, 0.05});
    cairo_fill_preserve(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

bool writeStarImages(const fs::path& images) {
    const Rgb orange{0.93, 0.52, 0.05};
    const Rgb yellow{1.0, 0.85, 0.38};
    const Rgb off{0.8, 0.8, 0.8};
    bool ok = writeScaledSet(images, "toolbar_btn_star", 32, 32,
                             [&](cairo_t* cr, double w, double h) { star(cr, w * 0.7, h * 0.7, orange); });
    ok = writeScaledSet(images, "toolbar_btn_star_disable", 32, 32,
                        [&](cairo_t* cr, double w, double h) { star(cr, w * 0.7, h * 0.7, off); }) && ok;
    // The phone room's star sits inside its ring: drawn small in the middle.
    for (const auto& [key, color] : {std::pair{"play_star", yellow}, std::pair{"play_star_disabled", off}}) {
        const Rgb c = color;
        ok = writeScaledSet(images, key, 44, 44, [c](cairo_t* cr, double w, double h) {
                 setColor(cr, {0, 0, 0}, 0.35);
                 cairo_arc(cr, w / 2, h / 2, 14, 0, 2 * std::numbers::pi);
                 cairo_fill(cr);
                 cairo_save(cr);
                 cairo_translate(cr, w * 0.25, h * 0.25);
                 star(cr, w * 0.5, h * 0.5, c);
                 cairo_restore(cr);
             }) && ok;
    }
    for (const auto& [key, label] : {std::pair{"star_one", "1"}, std::pair{"star_ten", "10"}, std::pair{"star_fifty", "50"}}) {
        const std::string name = key;
        const char* text = label;
        ok = writeScaledSet(images, name, 32, 32,
                            [&](cairo_t* cr, double w, double h) { starCountButton(cr, w, h, orange, text); }) && ok;
        ok = writeScaledSet(images, name + "_disable", 32, 32,
                            [&](cairo_t* cr, double w, double h) { starCountButton(cr, w, h, off, text); }) && ok;
    }
    ok = writeScaledSet(images, "star_additional", 24, 24,
                        [&](cairo_t* cr, double w, double h) { star(cr, w, h, orange); }) && ok;
    for (const auto& [key, label] : {std::pair{"star_additional_1", "+1"}, std::pair{"star_additional_10", "+10"},
                                     std::pair{"star_additional_50", "+50"}}) {
        const char* text = label;
        ok = writeScaledSet(images, key, 36, 20, [&](cairo_t* cr, double w, double h) { starAddition(cr, w, h, text); }) && ok;
    }
    // The packet cell's count: a dark pill.
    ok = writeScaledSet(images, "cover_number_bg", 40, 14, [](cairo_t* cr, double w, double h) {
             fillRoundedRect(cr, {0, 0, 0}, 0.45, 0, 0, w, h, h / 2);
         }) && ok;
    return ok;
}

// ---- end of the free stars' block ----

// ---- guardians and the honor roll: privileges, length buttons, the vacant seat, close and gender marks ----

// A privilege picture: a round badge with a glyph, bright when granted.
void guardianPrivilege(cairo_t* cr, double w, double h, int glyph, bool granted) {
    const Rgb fill = granted ? Rgb{1.0, 0.85, 0.33} : Rgb{0.85, 0.85, 0.87};
    const Rgb ink = granted ? Rgb{0.55, 0.33, 0.05} : Rgb{0.6, 0.6, 0.62};
    discUnderMark(cr, w, h, std::min(w, h) / 2 - 1, fill, {ink, std::max(1.5, w / 22), CAIRO_LINE_CAP_ROUND});
    switch (glyph) {
    case 0:  // identity: a shield
        polyline(cr, w, h, {{0.5, 0.24}, {0.72, 0.32}});
        cairo_curve_to(cr, w * 0.72, h * 0.58, w * 0.6, h * 0.7, w * 0.5, h * 0.78);
        cairo_curve_to(cr, w * 0.4, h * 0.7, w * 0.28, h * 0.58, w * 0.28, h * 0.32);
        cairo_close_path(cr);
        cairo_stroke(cr);
        break;
    case 1:  // present: a box with a ribbon
        cairo_rectangle(cr, w * 0.3, h * 0.42, w * 0.4, h * 0.32);
        polyline(cr, w, h, {{0.26, 0.42}, {0.74, 0.42}});
        polyline(cr, w, h, {{0.5, 0.3}, {0.5, 0.74}});
        cairo_stroke(cr);
        break;
    case 2:  // seat: a sofa
        roundedRect(cr, w * 0.26, h * 0.36, w * 0.48, h * 0.22, w * 0.04);
        polyline(cr, w, h, {{0.3, 0.58}, {0.3, 0.7}});
        polyline(cr, w, h, {{0.7, 0.58}, {0.7, 0.7}});
        cairo_stroke(cr);
        break;
    case 3:  // rank: rising bars
        for (int i = 0; i < 3; ++i) cairo_rectangle(cr, w * (0.3 + 0.15 * i), h * (0.62 - 0.1 * i), w * 0.1, h * (0.12 + 0.1 * i));
        cairo_fill(cr);
        break;
    default:  // both: two heads
        cairo_arc(cr, w * 0.4, h * 0.45, w * 0.1, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        cairo_arc(cr, w * 0.6, h * 0.45, w * 0.1, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        polyline(cr, w, h, {{0.28, 0.72}, {0.72, 0.72}});
        cairo_stroke(cr);
        break;
    }
}

// A length button's face: a rounded box, outlined when normal, filled when chosen.
void guardianLengthFace(cairo_t* cr, double w, double h, Rgb color, bool selected) {
    roundedRect(cr, 1, 1, w - 2, h - 2, h / 4);
    if (selected) {
        setColor(cr, color);
        cairo_fill(cr);
    } else {
        setColor(cr, kWhite);
        cairo_fill_preserve(cr);
        setColor(cr, {0.8, 0.8, 0.82});
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

bool writeGuardianImages(const fs::path& images) {
    struct Privilege {
        const char* key;
        int glyph;
        bool granted;
    } privileges[] = {
        {"guardian_privilege_identity_highlight", 0, true}, {"guardian_privilege_present", 1, true},
        {"guardian_privilege_sofa", 2, true},               {"guardian_privilege_rank_normal", 3, false},
        {"guardian_privilege_rank_highlight", 3, true},     {"guardian_privilege_both_normal", 4, false},
        {"guardian_privilege_both_highlight", 4, true},
    };
    bool ok = true;
    for (const auto& p : privileges) {
        ok = writeScaledSet(images, p.key, 45, 45, [p](cairo_t* cr, double w, double h) { guardianPrivilege(cr, w, h, p.glyph, p.granted); }) && ok;
    }
    // The small badge of "特权" and "限时".
    ok = writeScaledSet(images, "guardian_privilege_tip", 28, 14, [](cairo_t* cr, double w, double h) {
             fillRoundedRect(cr, {0.99, 0.46, 0.42}, 1, 0, 0, w, h, h / 2);
         }) && ok;
    const Rgb blue{0.04, 0.67, 0.82};
    const Rgb orange{0.98, 0.67, 0.32};
    ok = writeScaledSet(images, "guardian_product_normal_background", 30, 30,
                        [blue](cairo_t* cr, double w, double h) { guardianLengthFace(cr, w, h, blue, false); }) && ok;
    ok = writeScaledSet(images, "guardian_product_select_background", 30, 30,
                        [blue](cairo_t* cr, double w, double h) { guardianLengthFace(cr, w, h, blue, true); }) && ok;
    ok = writeScaledSet(images, "guardian_year_product_normal_background", 30, 30,
                        [orange](cairo_t* cr, double w, double h) { guardianLengthFace(cr, w, h, orange, false); }) && ok;
    ok = writeScaledSet(images, "guardian_year_product_select_background", 30, 30,
                        [orange](cairo_t* cr, double w, double h) { guardianLengthFace(cr, w, h, orange, true); }) && ok;
    // The older panel's four features.
    const char* features[] = {"icon_id", "icon_colour", "icon_funs", "icon_location"};
    for (int i = 0; i < 4; ++i) {
        ok = writeScaledSet(images, features[i], 46, 46, [i](cairo_t* cr, double w, double h) {
                 guardianPrivilege(cr, w, h, i == 3 ? 2 : i, true);
             }) && ok;
    }
    // The vacant seat: a dashed ring with a plus.
    ok = writeScaledSet(images, "xuweiyidai", 55, 55, [](cairo_t* cr, double w, double h) {
             const double dash[] = {4, 3};
             setColor(cr, {0.8, 0.8, 0.82});
             cairo_set_line_width(cr, 1.5);
             cairo_set_dash(cr, dash, 2, 0);
             cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
             cairo_stroke(cr);
             cairo_set_dash(cr, nullptr, 0, 0);
             cairo_set_line_width(cr, 2);
             plusPath(cr, w, h, 0.38, 0.62);
             cairo_stroke(cr);
         }) && ok;
    ok = writeScaledSet(images, "boy", 12, 12, [](cairo_t* cr, double w, double h) { genderMark(cr, w, h, {0.35, 0.65, 0.95}, true); }) && ok;
    ok = writeScaledSet(images, "girl", 12, 12, [](cairo_t* cr, double w, double h) { genderMark(cr, w, h, {0.98, 0.45, 0.6}, false); }) && ok;
    return ok;
}

// ---- end of guardians' block ----
// ---- The user cards: their buttons, badges and backgrounds, and the report
// and block marks of their own bundle.
constexpr Rgb kCardBlue{0.04, 0.67, 0.82};
constexpr Rgb kCardYellow{1.0, 0.78, 0.02};
constexpr Rgb kCardLight{0.91, 0.91, 0.91};

void cardDots(cairo_t* cr, double w, double h, Rgb color) {
    setColor(cr, color);
    for (int i = -1; i <= 1; ++i) cairo_arc(cr, w / 2 + i * w * 0.25, h / 2, w * 0.08, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

void cardPlus(cairo_t* cr, double w, double h, Rgb color) {
    setPen(cr, {color, std::max(1.2, w * 0.14), CAIRO_LINE_CAP_ROUND});
    plusPath(cr, w, h, 0.2, 0.8);
    cairo_stroke(cr);
}

void cardTick(cairo_t* cr, double w, double h, Rgb color) {
    strokePolyline(cr, w, h, {color, std::max(1.2, w * 0.14), CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                   {{0.18, 0.52}, {0.42, 0.76}, {0.84, 0.26}});
}

void cardPill(cairo_t* cr, double w, double h, Rgb fill, bool outline) {
    roundedRect(cr, 1, 1, w - 2, h - 2, std::min(w, h) / 2 - 1);
    setColor(cr, fill);
    if (outline) {
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

bool writeUserCardImages(const fs::path& resources, const fs::path& images) {
    const std::vector<Icon> icons{
        {"user_cards_more", 22, 22, [](cairo_t* cr, double w, double h) { cardDots(cr, w, h, kGrey); }},
        {"button_more20", 25, 25, [](cairo_t* cr, double w, double h) { cardDots(cr, w, h, kGrey); }},
        {"goto_homepage_btn_bg_normal", 125, 30, [](cairo_t* cr, double w, double h) { cardPill(cr, w, h, kCardYellow, true); }},
        {"follow_btn_bg_normal", 125, 30, [](cairo_t* cr, double w, double h) { cardPill(cr, w, h, kCardYellow, false); }},
        {"follow_btn_bg_following", 125, 30, [](cairo_t* cr, double w, double h) { cardPill(cr, w, h, kCardLight, false); }},
        {"button_background_#0AABD1", 41, 41, [](cairo_t* cr, double w, double h) { cardPill(cr, w, h, kCardBlue, false); }},
        {"button_background_#E8E8E8", 41, 41, [](cairo_t* cr, double w, double h) { cardPill(cr, w, h, kCardLight, false); }},
        {"btn_concern_small", 12, 12, [](cairo_t* cr, double w, double h) { cardPlus(cr, w, h, kDark); }},
        {"btn_concern_finish", 12, 12, [](cairo_t* cr, double w, double h) { cardTick(cr, w, h, kGrey); }},
        {"button_follow", 14, 14, [](cairo_t* cr, double w, double h) { cardPlus(cr, w, h, kWhite); }},
        {"button_followed", 14, 14, [](cairo_t* cr, double w, double h) { cardTick(cr, w, h, kGrey); }},
        {"button_gift_giving", 16, 16, [](cairo_t* cr, double w, double h) { giftBox(cr, w, h, kWhite, kGold); }},
        {"gift_candy_none", 60, 60, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kGrey); }},
        {"dynamic_sex_man", 12, 12, [](cairo_t* cr, double w, double h) { genderMark(cr, w, h, kManBlue, true); }},
        {"dynamic_sex_female", 12, 12, [](cairo_t* cr, double w, double h) { genderMark(cr, w, h, kWomanPink, false); }},
        {"fensi", 12, 12, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kBrand); }},
        {"marker_super_fans", 14, 15, [](cairo_t* cr, double w, double h) { star(cr, w, h, kBrand); }},
        {"guide_head_portrait", 150, 95,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kCardBlue, 0.25);
             cairo_arc(cr, w / 2, h * 0.55, h * 0.5, 0, 2 * std::numbers::pi);
             cairo_fill(cr);
         }},
        {"recommend_guide_delete", 35, 35,
         [](cairo_t* cr, double w, double h) { strokeCross(cr, w, h, {kGrey, 1.6}, 0.35, 0.65); }},
    };
    bool ok = true;
    for (const auto& icon : icons) ok = writeScaledSet(images, icon.key, icon.width, icon.height, icon.draw) && ok;
    const fs::path kit = resources / "QVUserCardsKit.bundle";
    std::error_code ignored;
    fs::create_directories(kit, ignored);
    const auto flag = [](Rgb color, bool crossed) {
        return [color, crossed](cairo_t* cr, double w, double h) {
            setColor(cr, color);
            cairo_set_line_width(cr, 1.5);
            cairo_arc(cr, w / 2, h / 2, w * 0.3, 0, 2 * std::numbers::pi);
            cairo_stroke(cr);
            if (crossed) {
                polyline(cr, w, h, {{0.29, 0.29}, {0.71, 0.71}});
                cairo_stroke(cr);
            }
        };
    };
    ok = writeScaledSet(kit, "btn_img_report", 30, 30,
                        [](cairo_t* cr, double w, double h) {
                            strokePolyline(cr, w, h, {kGrey, 1.5}, {{0.35, 0.78}, {0.35, 0.22}, {0.72, 0.32}, {0.35, 0.46}});
                        }) && ok;
    ok = writeScaledSet(kit, "btn_img_block", 30, 30, flag(kGrey, true)) && ok;
    ok = writeScaledSet(kit, "btn_img_blocked", 30, 30, flag(kBrand, true)) && ok;
    return ok;
}

// ---- end of the user cards' images ----

// The audience page and the votes: presence mark and button, empty pictures,
// place medals, the load-more arrow, the segment frame and the vote rows' parts.
bool writeAudienceVoteImages(const fs::path& images) {
    const Rgb teal{0.04, 0.67, 0.82};
    const Rgb orange{0.99, 0.69, 0.31};
    const Rgb lineGrey{0.82, 0.83, 0.83};
    bool ok = true;
    ok = writeScaledSet(images, "xingxiang", 80, 80, [](cairo_t* cr, double w, double h) { face(cr, w, h, kGrey, 0.0); }) && ok;
    ok = writeScaledSet(images, "vote_empty", 80, 80, [teal](cairo_t* cr, double w, double h) {
             fillRoundedRect(cr, teal, 0.35, w * 0.15, h * 0.1, w * 0.7, h * 0.8, 6);
             strokePolyline(cr, w, h, {kWhite, 3}, {{0.32, 0.5}, {0.45, 0.63}, {0.68, 0.38}});
         }) && ok;
    const Rgb medals[] = {{0.98, 0.76, 0.2}, {0.75, 0.77, 0.8}, {0.8, 0.52, 0.3}};
    for (int place = 1; place <= 3; ++place) {
        const Rgb color = medals[place - 1];
        ok = writeScaledSet(images, std::to_string(place) + "ming", 20, 25, [color, place](cairo_t* cr, double w, double h) {
                 setColor(cr, {0.9, 0.3, 0.3});
                 cairo_move_to(cr, w * 0.3, 0);
                 cairo_line_to(cr, w * 0.7, 0);
                 cairo_line_to(cr, w * 0.6, h * 0.4);
                 cairo_line_to(cr, w * 0.4, h * 0.4);
                 cairo_close_path(cr);
                 cairo_fill(cr);
                 setColor(cr, color);
                 cairo_arc(cr, w / 2, h - w / 2, w / 2, 0, 2 * std::numbers::pi);
                 cairo_fill(cr);
                 setColor(cr, kWhite);
                 centredText(cr, "Sans", CAIRO_FONT_WEIGHT_BOLD, w * 0.6, std::to_string(place).c_str(), w / 2,
                             h - w / 2);
             }) && ok;
    }
    ok = writeScaledSet(images, "blueArrowLoadMore", 30, 55, [](cairo_t* cr, double w, double h) {
             strokePolyline(cr, w, h, {{0.34, 0.42, 0.54}, 2}, {{0.5, 0.2}, {0.5, 0.8}});
             polyline(cr, w, h, {{0.25, 0.4}, {0.5, 0.2}, {0.75, 0.4}});
             cairo_stroke(cr);
         }) && ok;
    // As wide as the segments stand on a 375-point screen: stretched, the rounded ends went oval.
    ok = writeScaledSet(images, "segBg", 355, 30, [lineGrey](cairo_t* cr, double w, double h) {
             setColor(cr, kWhite);
             roundedRect(cr, 0.25, 0.25, w - 0.5, h - 0.5, 3);
             cairo_fill_preserve(cr);
             setColor(cr, lineGrey);
             cairo_set_line_width(cr, 0.5);
             cairo_stroke(cr);
         }) && ok;
    for (bool up : {true, false}) {
        ok = writeScaledSet(images, up ? "list_up" : "list_down", 21, 21, [up](cairo_t* cr, double w, double h) {
                 const double tip = up ? 0.35 : 0.65;
                 const double ends = up ? 0.62 : 0.38;
                 strokePolyline(cr, w, h, {{0.51, 0.51, 0.51}, 1.6}, {{0.28, ends}, {0.5, tip}, {0.72, ends}});
             }) && ok;
    }
    ok = writeScaledSet(images, "vote_avatar", 50, 50, [teal](cairo_t* cr, double w, double h) {
             fillRoundedRect(cr, teal, 1, 0, 0, w, h, 4);
         }) && ok;
    ok = writeScaledSet(images, "votedButton", 20, 20, [](cairo_t* cr, double w, double h) {
             strokePolyline(cr, w, h, {kWhite, 2.2}, {{0.2, 0.52}, {0.42, 0.74}, {0.8, 0.3}});
         }) && ok;
    ok = writeScaledSet(images, "vote_progress", 2, 7, [orange](cairo_t* cr, double w, double h) {
             setColor(cr, orange);
             cairo_rectangle(cr, 0, 0, w, h);
             cairo_fill(cr);
         }) && ok;
    ok = writeScaledSet(images, "vote_pop", 93, 60, [](cairo_t* cr, double w, double h) {
             setColor(cr, kWhite);
             roundedRect(cr, 1, 1, w - 2, h - 12, 8);
             cairo_fill(cr);
             cairo_move_to(cr, w / 2 - 7, h - 11.5);
             cairo_line_to(cr, w / 2, h - 2);
             cairo_line_to(cr, w / 2 + 7, h - 11.5);
             cairo_close_path(cr);
             cairo_fill(cr);
             setColor(cr, {0.93, 0.41, 0.25});
             cairo_set_line_width(cr, 1);
             roundedRect(cr, 1, 1, w - 2, h - 12, 8);
             cairo_stroke(cr);
         }) && ok;
    return ok;
}

// ---- the anchor panels' images: the information tab, the home page, the fan list ----

void giftGlyph(cairo_t* cr, double w, double h, Rgb color) {
    setColor(cr, color);
    cairo_rectangle(cr, w * 0.15, h * 0.42, w * 0.7, h * 0.45);
    cairo_rectangle(cr, w * 0.1, h * 0.28, w * 0.8, h * 0.14);
    cairo_fill(cr);
    setColor(cr, color, 0.5);
    cairo_rectangle(cr, w * 0.45, h * 0.28, w * 0.1, h * 0.59);
    cairo_fill(cr);
}

void playGlyph(cairo_t* cr, double w, double h, Rgb color) {
    setColor(cr, color);
    cairo_set_line_width(cr, 1.4);
    roundedRect(cr, w * 0.1, h * 0.2, w * 0.8, h * 0.6, 2);
    cairo_stroke(cr);
    polyline(cr, w, h, {{0.42, 0.36}, {0.64, 0.5}, {0.42, 0.64}});
    cairo_close_path(cr);
    cairo_fill(cr);
}

void medal(cairo_t* cr, double w, double h, Rgb color, int place) {
    discUnderMark(cr, w, h, std::min(w, h) / 2 - 0.5, color, {kWhite, 1.2});
    for (int i = 0; i < place; ++i) {
        const double x = w / 2 + (i - (place - 1) / 2.0) * w * 0.18;
        cairo_move_to(cr, x, h * 0.32);
        cairo_line_to(cr, x, h * 0.68);
    }
    cairo_stroke(cr);
}

// A clock's ring and its hour hand, with the minute hand when time is still running.
void clockFace(cairo_t* cr, double w, double h, Rgb color, bool running) {
    setPen(cr, {color, 1.6});
    cairo_arc(cr, w / 2, h / 2, w * 0.4, 0, 2 * std::numbers::pi);
    if (running) polyline(cr, w, h, {{0.5, 0.25}, {0.5, 0.5}, {0.7, 0.5}});
    else polyline(cr, w, h, {{0.5, 0.25}, {0.5, 0.5}});
    cairo_stroke(cr);
}

void stealth(cairo_t* cr, double w, double h, Rgb color, bool filled) {
    setColor(cr, color);
    cairo_set_line_width(cr, 1.2);
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2 - 0.5);
    if (filled) cairo_fill(cr);
    else cairo_stroke(cr);
    setColor(cr, filled ? kWhite : color);
    cairo_arc(cr, w * 0.3, h / 2, h * 0.18, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
}

bool writeAnchorPanelImages(const fs::path& images) {
    constexpr Rgb kInfoBlue{0.043, 0.671, 0.82};  // 0BABD1
    constexpr Rgb kActionRed{0.867, 0.263, 0.271};  // DD4345
    constexpr Rgb kMedalColors[3] = {{0.96, 0.72, 0.16}, {0.7, 0.72, 0.76}, {0.8, 0.5, 0.25}};
    std::vector<Icon> icons{
        {"home_title_icon02", 4, 16, [=](cairo_t* cr, double w, double h) { fillRoundedRect(cr, kInfoBlue, 1, 0, 0, w, h, 1); }},
        {"shangla", 10, 6, [=](cairo_t* cr, double w, double h) {
             strokePolyline(cr, w, h, {kInfoBlue, 1.4}, {{0.1, 0.2}, {0.5, 0.8}, {0.9, 0.2}});
         }},
        {"nian", 16, 12, [=](cairo_t* cr, double w, double h) { fillRoundedRect(cr, kGold, 1, 0, 0, w, h, 3); star(cr, w, h, kWhite); }},
        {"mark_present_luxury", 12, 12, [=](cairo_t* cr, double w, double h) { giftGlyph(cr, w, h, kGold); }},
        {"achievenment_star_count", 22, 22, [=](cairo_t* cr, double w, double h) { star(cr, w, h, kGold); }},
        {"achievement_fans_count", 22, 22, [=](cairo_t* cr, double w, double h) { avatar(cr, w, h, kBrand); }},
        {"achievement_time_remain", 22, 22, [=](cairo_t* cr, double w, double h) { clockFace(cr, w, h, kInfoBlue, true); }},
        {"achievement_time_total", 22, 22, [=](cairo_t* cr, double w, double h) { clockFace(cr, w, h, kGrey, false); }},
        {"icon_hot", 15, 15, [=](cairo_t* cr, double w, double h) {
             setColor(cr, kActionRed);
             cairo_move_to(cr, w / 2, 0.5);
             cairo_curve_to(cr, w * 1.0, h * 0.45, w * 0.9, h, w / 2, h - 0.5);
             cairo_curve_to(cr, w * 0.1, h, 0, h * 0.45, w / 2, 0.5);
             cairo_fill(cr);
         }},
        {"present_icon_red", 15, 15, [=](cairo_t* cr, double w, double h) { giftGlyph(cr, w, h, kActionRed); }},
        {"present_icon_white", 15, 15, [=](cairo_t* cr, double w, double h) { giftGlyph(cr, w, h, kWhite); }},
        {"live_icon_red", 15, 15, [=](cairo_t* cr, double w, double h) { playGlyph(cr, w, h, kActionRed); }},
        {"live_icon_white", 15, 15, [=](cairo_t* cr, double w, double h) { playGlyph(cr, w, h, kWhite); }},
        {"icon_onlineusers", 19, 15, [=](cairo_t* cr, double w, double h) { avatar(cr, h, h, kInfoBlue); (void)w; }},
        {"btn_ying", 98, 25, [=](cairo_t* cr, double w, double h) { stealth(cr, w, h, kGrey, false); }},
        {"btn_ying_on", 98, 25, [=](cairo_t* cr, double w, double h) { stealth(cr, w, h, kInfoBlue, true); }},
        {"icon_ying", 14, 14, [=](cairo_t* cr, double w, double h) { stealth(cr, w, h, kDark, true); }},
    };
    for (int place = 1; place <= 3; ++place)
        icons.push_back({"rank_icon_" + std::to_string(place), 16, 16,
                         [=](cairo_t* cr, double w, double h) { medal(cr, w, h, kMedalColors[place - 1], place); }});
    // The check-in lists' medals, the feed board's place marks and its podium medals.
    for (int place = 1; place <= 3; ++place) {
        icons.push_back({"checkinRank_" + std::to_string(place), 14, 14,
                         [=](cairo_t* cr, double w, double h) { medal(cr, w, h, kMedalColors[place - 1], place); }});
        icons.push_back({"sign_no" + std::to_string(place), 54, 54,
                         [=](cairo_t* cr, double w, double h) { medal(cr, w, h, kMedalColors[place - 1], place); }});
        icons.push_back({"Sign_in_no" + std::to_string(place), 22, 22,
                         [=](cairo_t* cr, double w, double h) { medal(cr, w, h, kMedalColors[place - 1], place); }});
    }
    // The check-in calendar: a checked day's ring, the button's grounds and check mark, the lists' "more" arrow.
    const Rgb checkinOrange{1.0, 0xA0 / 255.0, 0.0};
    icons.push_back({"yiqiandao", 34, 34, [=](cairo_t* cr, double w, double h) {
                         setColor(cr, checkinOrange, 0.18);
                         cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
                         cairo_fill_preserve(cr);
                         setColor(cr, checkinOrange);
                         cairo_set_line_width(cr, 1.5);
                         cairo_stroke(cr);
                     }});
    icons.push_back({"check_in_btn_bg_uncheck", 60, 40, [=](cairo_t* cr, double w, double h) {
                         fillRoundedRect(cr, checkinOrange, 1, 0, 0, w, h, 6);
                     }});
    icons.push_back({"check_in_btn_bg_checked", 60, 40, [=](cairo_t* cr, double w, double h) {
                         fillRoundedRect(cr, Rgb{0.9, 0.9, 0.9}, 1, 0, 0, w, h, 6);
                     }});
    icons.push_back({"checkin_checkmark_image", 14, 14, [=](cairo_t* cr, double w, double h) {
                         strokePolyline(cr, w, h, Pen{checkinOrange, 2}, {{0.15, 0.5}, {0.42, 0.78}, {0.88, 0.22}});
                     }});
    icons.push_back({"information_more_go", 7, 12, [](cairo_t* cr, double w, double h) { chevron(cr, w, h, false, Rgb{0.04, 0.67, 0.82}, 1.5); }});
    // The eight numbered holders behind the home page's guardian seats.
    for (int seat = 1; seat <= 8; ++seat)
        icons.push_back({"superfans_holder_" + std::to_string(seat), 52, 52, [=](cairo_t* cr, double w, double h) {
                             setColor(cr, seat <= 2 ? kGold : kGrey, 0.35);
                             cairo_arc(cr, w / 2, h / 2, w / 2, 0, 2 * std::numbers::pi);
                             cairo_fill(cr);
                             setColor(cr, kWhite);
                             centredText(cr, "sans-serif", CAIRO_FONT_WEIGHT_BOLD, h * 0.4, std::to_string(seat).c_str(),
                                         w / 2, h / 2);
                         }});
    bool ok = true;
    for (const auto& icon : icons) ok = writeScaledSet(images, icon.key, icon.width, icon.height, icon.draw) && ok;
    return ok;
}

// ---- end of the anchor panels' images ----
// ---- the room community tab's images ----

constexpr Rgb kCommunityYellow{1.0, 0xD8 / 255.0, 0x55 / 255.0};
constexpr Rgb kCommunityHot{0xF0 / 255.0, 0x71 / 255.0, 0x7E / 255.0};

// A round task icon: a tinted disc with a white mark.
std::function<void(cairo_t*, double, double)> taskIcon(Rgb back, int mark) {
    return [back, mark](cairo_t* cr, double w, double h) {
        discUnderMark(cr, w, h, w / 2, back, {kWhite, w * 0.07});
        switch (mark) {
        case 0:  // a clock
            cairo_arc(cr, w / 2, h / 2, w * 0.28, 0, 2 * M_PI);
            polyline(cr, w, h, {{0.5, 0.5}, {0.5, 0.3}});
            polyline(cr, w, h, {{0.5, 0.5}, {0.65, 0.5}});
            cairo_stroke(cr);
            break;
        case 1:  // a star
            cairo_save(cr);
            cairo_translate(cr, w * 0.2, h * 0.2);
            star(cr, w * 0.6, h * 0.6, kWhite);
            cairo_restore(cr);
            break;
        case 2:  // a gift box
            cairo_rectangle(cr, w * 0.28, h * 0.42, w * 0.44, h * 0.3);
            cairo_rectangle(cr, w * 0.24, h * 0.32, w * 0.52, h * 0.1);
            polyline(cr, w, h, {{0.5, 0.32}, {0.5, 0.72}});
            cairo_stroke(cr);
            break;
        case 3:  // a tick
            polyline(cr, w, h, {{0.3, 0.5}, {0.45, 0.65}, {0.72, 0.35}});
            cairo_stroke(cr);
            break;
        default:  // a dot
            cairo_arc(cr, w / 2, h / 2, w * 0.12, 0, 2 * M_PI);
            cairo_fill(cr);
            break;
        }
    };
}

// A hot circle: a ring with a flame-coloured core.
std::function<void(cairo_t*, double, double)> hotCircle(Rgb color, double alpha) {
    return [color, alpha](cairo_t* cr, double w, double h) {
        setColor(cr, color, alpha);
        cairo_set_line_width(cr, w * 0.12);
        cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * M_PI);
        cairo_stroke(cr);
        cairo_arc(cr, w / 2, h / 2, w * 0.16, 0, 2 * M_PI);
        cairo_fill(cr);
    };
}

bool writeCommunityImages(const fs::path& images) {
    bool ok = true;
    const struct {
        const char* key;
        Rgb back;
        int mark;
    } tasks[] = {{"dailytask_time", {0.36, 0.72, 0.95}, 0}, {"dailytask_star", kCommunityYellow, 1},
                 {"dailytask_gift", kCommunityHot, 2},      {"dailytask_sign", {0.45, 0.8, 0.5}, 3},
                 {"dailytask_perch", kGrey, 4}};
    for (const auto& task : tasks) ok = writeScaledSet(images, task.key, 30, 30, taskIcon(task.back, task.mark)) && ok;
    ok = writeScaledSet(images, "hot_circle_small_hl", 44, 44, hotCircle(kCommunityHot, 1)) && ok;
    ok = writeScaledSet(images, "hot_circle_large_hl", 60, 60, hotCircle(kCommunityHot, 1)) && ok;
    ok = writeScaledSet(images, "hot_circle_large", 60, 60, hotCircle(kGrey, 0.6)) && ok;
    ok = writeScaledSet(images, "community_level_icon", 13, 13,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, {0xF9 / 255.0, 0xD0 / 255.0, 0x86 / 255.0});
                            cairo_move_to(cr, w / 2, 0);
                            cairo_line_to(cr, w, h * 0.4);
                            cairo_line_to(cr, w / 2, h);
                            cairo_line_to(cr, 0, h * 0.4);
                            cairo_close_path(cr);
                            cairo_fill(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "notice_editor", 20, 20,
                        [](cairo_t* cr, double w, double h) {
                            setPen(cr, {kGrey, 1.6});
                            polyline(cr, w, h, {{0.25, 0.75}, {0.3, 0.55}, {0.7, 0.15}, {0.85, 0.3}, {0.45, 0.7}});
                            cairo_close_path(cr);
                            cairo_stroke(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "notice_delete", 20, 20,
                        [](cairo_t* cr, double w, double h) { strokeCross(cr, w, h, {kGrey, 1.6}, 0.28, 0.72); }) &&
         ok;
    ok = writeScaledSet(images, "tabbar_selected_banner", 40, 3,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, {0, 162 / 255.0, 149 / 255.0});
                            cairo_rectangle(cr, 0, 0, w, h);
                            cairo_fill(cr);
                        }) &&
         ok;
    return ok;
}

// ---- end of the community tab's images ----

// ---- fans-group feed: the action bar's icons, the picture placeholder and the lollipops ----

constexpr Rgb kFeedGrey{0x82 / 255.0, 0x82 / 255.0, 0x82 / 255.0};
constexpr Rgb kFeedPink{0xf0 / 255.0, 0x77 / 255.0, 0x80 / 255.0};
constexpr Rgb kCandyStick{0.96, 0.93, 0.86};

// The outline (or the filled shape) of a heart in the unit square of (x, y, side).
void feedHeartPath(cairo_t* cr, double x, double y, double side) {
    auto at = [&](double fx, double fy) { return std::pair{x + side * fx, y + side * fy}; };
    auto [mx, my] = at(0.5, 0.86);
    cairo_move_to(cr, mx, my);
    auto c = [&](double a, double b, double c2, double d, double e, double f) {
        auto [x1, y1] = at(a, b);
        auto [x2, y2] = at(c2, d);
        auto [x3, y3] = at(e, f);
        cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
    };
    c(0.08, 0.58, 0.04, 0.24, 0.27, 0.17);
    c(0.4, 0.13, 0.48, 0.22, 0.5, 0.3);
    c(0.52, 0.22, 0.6, 0.13, 0.73, 0.17);
    c(0.96, 0.24, 0.92, 0.58, 0.5, 0.86);
    cairo_close_path(cr);
}

// A lollipop: a round candy with a swirl on a stick, its candy centred at (cx, cy).
void lollipop(cairo_t* cr, double cx, double cy, double radius, Rgb candy, double stick) {
    setColor(cr, kCandyStick);
    cairo_set_line_width(cr, std::max(1.0, radius * 0.22));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx, cy + radius * 0.8);
    cairo_line_to(cr, cx, cy + radius + stick);
    cairo_stroke(cr);
    setColor(cr, {0.55, 0.5, 0.45});
    cairo_set_line_width(cr, std::max(0.5, radius * 0.06));
    cairo_move_to(cr, cx + radius * 0.11, cy + radius * 0.8);
    cairo_line_to(cr, cx + radius * 0.11, cy + radius + stick);
    cairo_stroke(cr);
    setColor(cr, candy);
    cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    // The swirl: a white spiral of a little more than two turns.
    setColor(cr, kWhite, 0.85);
    cairo_set_line_width(cr, std::max(0.8, radius * 0.16));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const int steps = 48;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double angle = t * 4.4 * std::numbers::pi;
        const double r = radius * 0.78 * t;
        const double px = cx + r * std::cos(angle), py = cy + r * std::sin(angle);
        if (i == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
    }
    cairo_stroke(cr);
}

// One picture of the counting animation: a lollipop swelling with the count
// and the count it stands for under it ("x20"), ring of sparks growing with it.
void lollipopCountFrame(cairo_t* cr, double w, double h, int frame, int count) {
    const double grow = 0.55 + 0.45 * std::min(1.0, frame / 40.0);
    setColor(cr, {0, 0, 0}, 0.25);
    cairo_arc(cr, w / 2, h / 2, w * 0.46, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    const int sparks = 6 + frame / 4;
    for (int i = 0; i < sparks; ++i) {
        const double angle = 2 * std::numbers::pi * i / sparks + frame * 0.12;
        const double r = w * (0.3 + 0.12 * grow);
        setColor(cr, i % 2 ? kGold : kFeedPink, 0.9);
        cairo_arc(cr, w / 2 + r * std::cos(angle), h * 0.42 + r * std::sin(angle), w * 0.018, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    }
    lollipop(cr, w / 2, h * 0.4, w * 0.2 * grow, kFeedPink, w * 0.12 * grow);
    char label[16];
    std::snprintf(label, sizeof label, "x%d", count);
    setColor(cr, kWhite);
    centredText(cr, "DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, w * 0.13, label, w / 2, h * 0.84);
}

bool writeFansFeedImages(const fs::path& images) {
    bool ok = true;
    ok = writeScaledSet(images, "feed_like", 18, 18,
                        [](cairo_t* cr, double w, double) {
                            feedHeartPath(cr, 0, 0, w);
                            setColor(cr, kFeedGrey);
                            cairo_set_line_width(cr, 1.4);
                            cairo_stroke(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "feed_liked", 18, 18,
                        [](cairo_t* cr, double w, double) {
                            feedHeartPath(cr, 0, 0, w);
                            setColor(cr, kFeedPink);
                            cairo_fill(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "feed_comment", 18, 18,
                        [](cairo_t* cr, double w, double h) {
                            setPen(cr, {kFeedGrey, 1.4, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
                            roundedRect(cr, w * 0.1, h * 0.14, w * 0.8, h * 0.58, 3);
                            cairo_stroke(cr);
                            polyline(cr, w, h, {{0.3, 0.72}, {0.28, 0.9}, {0.5, 0.72}});
                            cairo_stroke(cr);
                            for (int i = 0; i < 3; ++i) {
                                cairo_arc(cr, w * (0.32 + 0.18 * i), h * 0.43, 1, 0, 2 * std::numbers::pi);
                                cairo_fill(cr);
                            }
                        }) &&
         ok;
    ok = writeScaledSet(images, "feed_support", 18, 18,
                        [](cairo_t* cr, double w, double h) { lollipop(cr, w / 2, h * 0.36, w * 0.3, kFeedGrey, h * 0.3); }) &&
         ok;
    ok = writeScaledSet(images, "lollipop", 16, 16,
                        [](cairo_t* cr, double w, double h) { lollipop(cr, w / 2, h * 0.36, w * 0.3, kFeedPink, h * 0.3); }) &&
         ok;
    ok = writeScaledSet(images, "lollipop_big", 30, 36,
                        [](cairo_t* cr, double w, double h) { lollipop(cr, w / 2, h * 0.36, w * 0.34, kFeedPink, h * 0.28); }) &&
         ok;
    ok = writeScaledSet(images, "present_border", 30, 36,
                        [](cairo_t* cr, double w, double h) {
                            setPen(cr, {kFeedPink, 1});
                            roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
                            cairo_stroke(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "lollipop_send_one", 80, 80,
                        [](cairo_t* cr, double w, double h) {
                            lollipop(cr, w / 2, h * 0.36, w * 0.26, kFeedPink, h * 0.26);
                            setColor(cr, kFeedPink);
                            centredText(cr, "DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, 13, "x1", w / 2, h * 0.9);
                        }) &&
         ok;
    // The picture placeholder: a pale grey field with a faint landscape mark.
    ok = writeScaledSet(images, "qv_crazymodulebackground", 100, 100,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, {0.93, 0.93, 0.94});
                            cairo_rectangle(cr, 0, 0, w, h);
                            cairo_fill(cr);
                            setColor(cr, {0.84, 0.84, 0.86});
                            cairo_move_to(cr, w * 0.3, h * 0.64);
                            cairo_line_to(cr, w * 0.44, h * 0.46);
                            cairo_line_to(cr, w * 0.56, h * 0.58);
                            cairo_line_to(cr, w * 0.62, h * 0.52);
                            cairo_line_to(cr, w * 0.72, h * 0.64);
                            cairo_close_path(cr);
                            cairo_fill(cr);
                            cairo_arc(cr, w * 0.64, h * 0.4, w * 0.05, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                        }) &&
         ok;
    // The one-time tip: a card telling a tap from a hold, shown over a dimmed screen.
    ok = writeScaledSet(images, "zanzhu_tip_mask", 240, 150,
                        [](cairo_t* cr, double w, double h) {
                            fillRoundedRect(cr, kWhite, 0.96, 0, 0, w, h, 12);
                            lollipop(cr, w / 2, h * 0.3, 18, kFeedPink, 12);
                            setColor(cr, kDark);
                            centredText(cr, "Noto Sans CJK SC", CAIRO_FONT_WEIGHT_NORMAL, 14, "轻点赞助1个棒棒糖", w / 2,
                                        h * 0.66);
                            centredText(cr, "Noto Sans CJK SC", CAIRO_FONT_WEIGHT_NORMAL, 14, "按住不放，越久越多",
                                        w / 2, h * 0.84);
                        }) &&
         ok;
    for (int i = 0; i < 60; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "lollipop_send_frame_%d@2x.png", i);
        ok = writePng(images / name, 150, 150, 2,
                      [i](cairo_t* cr, double w, double h) { lollipopCountFrame(cr, w, h, i, static_cast<int>(lollipopCountForFrame(static_cast<std::uint64_t>(i)))); }) &&
             ok;
    }
    return ok;
}

// ---- end of the fans-group feed's block ----
// ---- the fans-group feed rows' images ----

// A role badge: a rounded tag in the role's colour with its character in white.
std::function<void(cairo_t*, double, double)> roleBadge(Rgb color, const char* glyph) {
    return [color, glyph](cairo_t* cr, double w, double h) {
        fillRoundedRect(cr, color, 1, 0, 0, w, h, 3);
        setColor(cr, kWhite);
        centredText(cr, "Noto Sans CJK SC", CAIRO_FONT_WEIGHT_BOLD, h * 0.72, glyph, w / 2, h / 2);
    };
}

bool writeFeedRowImages(const fs::path& images) {
    bool ok = true;
    ok = writeScaledSet(images, "admin_mark", 15, 15, roleBadge({0.29, 0.6, 0.93}, "管")) && ok;
    ok = writeScaledSet(images, "icon_bo", 15, 15, roleBadge(kBrand, "播")) && ok;
    ok = writeScaledSet(images, "icon_guan", 15, 15, roleBadge({0.95, 0.59, 0.0}, "官")) && ok;
    // The send-failed marker: a red disc with an exclamation mark.
    ok = writeScaledSet(images, "feed_send_fail", 28, 28,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, {0xF9 / 255.0, 0x52 / 255.0, 0x43 / 255.0});
                            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            setColor(cr, kWhite);
                            roundedRect(cr, w * 0.44, h * 0.2, w * 0.12, h * 0.38, w * 0.06);
                            cairo_fill(cr);
                            cairo_arc(cr, w / 2, h * 0.74, w * 0.07, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                        }) &&
         ok;
    // The see-all-comments arrow.
    ok = writeScaledSet(images, "icon_comment_next", 7, 11,
                        [](cairo_t* cr, double w, double h) {
                            chevron(cr, w, h, false, {0x6D / 255.0, 0x86 / 255.0, 0x9F / 255.0}, 1.4);
                        }) &&
         ok;
    // The sponsor label's lollipop, drawn as the action bar's.
    ok = writeScaledSet(images, "icon_lollipop", 13, 13,
                        [](cairo_t* cr, double w, double h) { lollipop(cr, w / 2, h * 0.38, w * 0.34, kFeedPink, h * 0.2); }) &&
         ok;
    // Picture mode without pictures: an empty photo frame on a soft disc.
    ok = writeScaledSet(images, "notContent", 100, 100,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, kGrey, 0.25);
                            cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            setColor(cr, kGrey);
                            cairo_set_line_width(cr, 3);
                            roundedRect(cr, w * 0.28, h * 0.32, w * 0.44, h * 0.36, 4);
                            cairo_stroke(cr);
                            polyline(cr, w, h, {{0.32, 0.64}, {0.45, 0.5}, {0.55, 0.6}, {0.62, 0.54}, {0.68, 0.64}});
                            cairo_stroke(cr);
                        }) &&
         ok;
    return ok;
}

// ---- end of the fans-group feed rows' images ----

// ---- the older fans wall: header buttons, the pull ring's spinner, star signs, the post menu and the guide ----

constexpr Rgb kWallBlue{0x0B / 255.0, 0xAB / 255.0, 0xD1 / 255.0};

// A round choice of the post menu: a coloured disc with a white glyph.
std::function<void(cairo_t*, double, double)> wallChoice(Rgb disc, int glyph) {
    return [disc, glyph](cairo_t* cr, double w, double h) {
        setColor(cr, disc);
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2 - 1, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, w * 0.045);
        if (glyph == 0) {  // a photo: frame and hills
            roundedRect(cr, w * 0.28, h * 0.32, w * 0.44, h * 0.36, 3);
            cairo_stroke(cr);
            polyline(cr, w, h, {{0.32, 0.64}, {0.45, 0.5}, {0.55, 0.6}, {0.62, 0.54}, {0.68, 0.64}});
            cairo_stroke(cr);
        } else if (glyph == 1) {  // a camera: body and lens
            roundedRect(cr, w * 0.27, h * 0.36, w * 0.46, h * 0.32, 3);
            cairo_stroke(cr);
            cairo_arc(cr, w / 2, h * 0.52, w * 0.09, 0, 2 * std::numbers::pi);
            cairo_stroke(cr);
            cairo_rectangle(cr, w * 0.42, h * 0.3, w * 0.16, h * 0.06);
            cairo_fill(cr);
        } else {  // a mood: a smiling face
            cairo_arc(cr, w / 2, h / 2, w * 0.2, 0, 2 * std::numbers::pi);
            cairo_stroke(cr);
            cairo_arc(cr, w * 0.44, h * 0.45, w * 0.025, 0, 2 * std::numbers::pi);
            cairo_arc(cr, w * 0.56, h * 0.45, w * 0.025, 0, 2 * std::numbers::pi);
            cairo_fill(cr);
            cairo_arc(cr, w / 2, h * 0.52, w * 0.1, 0.15 * std::numbers::pi, 0.85 * std::numbers::pi);
            cairo_stroke(cr);
        }
    };
}

bool writeFansWallImages(const fs::path& images) {
    bool ok = true;
    ok = writeScaledSet(images, "btn_alive2_back", 44, 44,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, {0, 0, 0}, 0.25);
                            cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            chevron(cr, w * 0.6, h, true, kWhite, 2.4);
                        }) &&
         ok;
    ok = writeScaledSet(images, "loading_funswall", 76, 76,
                        [](cairo_t* cr, double w, double h) {
                            cairo_set_line_width(cr, 3.2);
                            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                            for (int i = 0; i < 12; ++i) {
                                setColor(cr, kWhite, 0.2 + 0.8 * i / 11.0);
                                const double a0 = 2 * std::numbers::pi * i / 12;
                                cairo_arc(cr, w / 2, h / 2, w / 2 - 2.5, a0, a0 + 2 * std::numbers::pi / 14);
                                cairo_stroke(cr);
                            }
                        }) &&
         ok;
    ok = writeScaledSet(images, "fans_live_in", 7, 11,
                        [](cairo_t* cr, double w, double h) { chevron(cr, w, h, false, kWhite, 1.6); }) &&
         ok;
    for (int sign = 0; sign <= 12; ++sign) {
        const std::string name = "xingzuo_" + std::to_string(sign);
        ok = writeScaledSet(images, name, 14, 14,
                            [sign](cairo_t* cr, double w, double h) {
                                setColor(cr, kWhite);
                                cairo_set_line_width(cr, 1.2);
                                cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
                                cairo_stroke(cr);
                                // As many small points round the rim as the sign's place in the year.
                                for (int k = 0; k < sign; ++k) {
                                    const double a = 2 * std::numbers::pi * k / 12 - std::numbers::pi / 2;
                                    cairo_arc(cr, w / 2 + (w / 2 - 3.2) * std::cos(a), h / 2 + (h / 2 - 3.2) * std::sin(a),
                                              0.7, 0, 2 * std::numbers::pi);
                                    cairo_fill(cr);
                                }
                            }) &&
             ok;
    }
    ok = writeScaledSet(images, "btn_post_add", 50, 50,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, kWallBlue);
                            cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            setColor(cr, kWhite);
                            cairo_rectangle(cr, w * 0.47, h * 0.28, w * 0.06, h * 0.44);
                            cairo_rectangle(cr, w * 0.28, h * 0.47, w * 0.44, h * 0.06);
                            cairo_fill(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "btn_post_photo", 74, 74, wallChoice({0.35, 0.73, 0.38}, 0)) && ok;
    ok = writeScaledSet(images, "btn_post_camera", 74, 74, wallChoice({0.3, 0.6, 0.92}, 1)) && ok;
    ok = writeScaledSet(images, "btn_post_mood", 74, 74, wallChoice({0.98, 0.62, 0.2}, 2)) && ok;
    ok = writeScaledSet(images, "fgpromt01", 120, 120,
                        [](cairo_t* cr, double w, double h) {  // a gift box
                            fillRoundedRect(cr, kBrand, 1, w * 0.2, h * 0.4, w * 0.6, h * 0.45, 6);
                            fillRoundedRect(cr, kBrand, 0.8, w * 0.15, h * 0.3, w * 0.7, h * 0.14, 4);
                            setColor(cr, kGold);
                            cairo_rectangle(cr, w * 0.46, h * 0.3, w * 0.08, h * 0.55);
                            cairo_fill(cr);
                            cairo_arc(cr, w * 0.42, h * 0.24, w * 0.07, 0, 2 * std::numbers::pi);
                            cairo_arc(cr, w * 0.58, h * 0.24, w * 0.07, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "fgpromt02", 175, 162,
                        [](cairo_t* cr, double w, double h) {  // a stage screen with a play mark
                            fillRoundedRect(cr, kWallBlue, 1, w * 0.12, h * 0.18, w * 0.76, h * 0.52, 8);
                            setColor(cr, kWhite);
                            cairo_move_to(cr, w * 0.45, h * 0.32);
                            cairo_line_to(cr, w * 0.6, h * 0.44);
                            cairo_line_to(cr, w * 0.45, h * 0.56);
                            cairo_close_path(cr);
                            cairo_fill(cr);
                            fillRoundedRect(cr, kGrey, 1, w * 0.35, h * 0.76, w * 0.3, h * 0.05, 3);
                        }) &&
         ok;
    ok = writeScaledSet(images, "fgpromt03", 120, 120,
                        [](cairo_t* cr, double w, double h) {  // a ring frame round the avatar
                            cairo_set_line_width(cr, w * 0.05);
                            setColor(cr, kWallBlue);
                            cairo_arc(cr, w / 2, h / 2, w * 0.36, 0, 2 * std::numbers::pi);
                            cairo_stroke(cr);
                            setColor(cr, kGold);
                            for (int k = 0; k < 8; ++k) {
                                const double a = 2 * std::numbers::pi * k / 8;
                                cairo_arc(cr, w / 2 + w * 0.44 * std::cos(a), h / 2 + h * 0.44 * std::sin(a), w * 0.025,
                                          0, 2 * std::numbers::pi);
                                cairo_fill(cr);
                            }
                        }) &&
         ok;
    ok = writeScaledSet(images, "fgpromt_delete", 16, 16,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, kGrey);
                            cairo_set_line_width(cr, 1.6);
                            cairo_move_to(cr, w * 0.25, h * 0.25);
                            cairo_line_to(cr, w * 0.75, h * 0.75);
                            cairo_move_to(cr, w * 0.75, h * 0.25);
                            cairo_line_to(cr, w * 0.25, h * 0.75);
                            cairo_stroke(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "fgpromt_textbg", 260, 44,
                        [](cairo_t* cr, double w, double h) { fillRoundedRect(cr, kWallBlue, 1, 0, 4, w, h - 8, (h - 8) / 2); }) &&
         ok;
    ok = writeScaledSet(images, "theme_april_fool", 320, 50,
                        [](cairo_t* cr, double w, double h) {
                            for (int k = 0; k < 16; ++k) {
                                setColor(cr, k % 2 ? kGold : kBrand, 0.85);
                                cairo_move_to(cr, w * k / 16, h * 0.55);
                                cairo_line_to(cr, w * (k + 0.5) / 16, h * 0.95);
                                cairo_line_to(cr, w * (k + 1) / 16, h * 0.55);
                                cairo_close_path(cr);
                                cairo_fill(cr);
                            }
                            setColor(cr, kWhite);
                            centredText(cr, "Noto Sans CJK SC", CAIRO_FONT_WEIGHT_BOLD, h * 0.32, "愚人节快乐", w / 2, h * 0.3);
                        }) &&
         ok;
    return ok;
}

// ---- end of the older fans wall's images ----

// ---- fans-group post detail: its bar, the sponsor rank and the thanks choices ----

// ---- The message box: the session icons, the list's bar buttons, the
// notice icon, the link arrow and the sender placeholder.

// A coloured disc for a message type with its white glyph.
void messageTypeDisc(cairo_t* cr, double w, double h, Rgb color, const std::function<void(cairo_t*, double, double)>& glyph) {
    setColor(cr, color);
    cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * std::numbers::pi);
    cairo_fill(cr);
    setColor(cr, kWhite);
    glyph(cr, w, h);
}

void messageGiftGlyph(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, w * 0.27, h * 0.44, w * 0.46, h * 0.3);
    cairo_rectangle(cr, w * 0.23, h * 0.33, w * 0.54, h * 0.1);
    cairo_fill(cr);
    setColor(cr, kBrand);
    cairo_rectangle(cr, w * 0.47, h * 0.33, w * 0.06, h * 0.41);
    cairo_fill(cr);
    strokePolyline(cr, w, h, {kWhite, w * 0.04, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                   {{0.36, 0.24}, {0.5, 0.33}, {0.64, 0.24}});
}

std::vector<Icon> messageBoxIcons() {
    static constexpr Rgb kAchievement{1.0, 0.7, 0.16}, kSystem{0.3, 0.58, 0.96}, kService{0.2, 0.76, 0.55},
        kActor{0.6, 0.42, 0.92}, kReport{1.0, 0.52, 0.3};
    return {
        {"classify_gift", 45, 45, [](cairo_t* cr, double w, double h) { messageTypeDisc(cr, w, h, kBrand, messageGiftGlyph); }},
        {"classify_achievement", 45, 45,
         [](cairo_t* cr, double w, double h) {
             messageTypeDisc(cr, w, h, kAchievement, [](cairo_t* c, double iw, double ih) {
                 cairo_save(c);
                 cairo_translate(c, iw * 0.25, ih * 0.25);
                 star(c, iw * 0.5, ih * 0.5, kWhite);
                 cairo_restore(c);
             });
         }},
        {"classify_system", 45, 45,
         [](cairo_t* cr, double w, double h) {
             messageTypeDisc(cr, w, h, kSystem, [](cairo_t* c, double iw, double ih) {
                 // A bell: dome, rim and clapper.
                 cairo_move_to(c, iw * 0.3, ih * 0.64);
                 cairo_curve_to(c, iw * 0.32, ih * 0.26, iw * 0.68, ih * 0.26, iw * 0.7, ih * 0.64);
                 cairo_close_path(c);
                 cairo_fill(c);
                 cairo_rectangle(c, iw * 0.26, ih * 0.63, iw * 0.48, ih * 0.05);
                 cairo_fill(c);
                 cairo_arc(c, iw * 0.5, ih * 0.73, iw * 0.05, 0, 2 * std::numbers::pi);
                 cairo_fill(c);
             });
         }},
        {"classify_service", 45, 45,
         [](cairo_t* cr, double w, double h) {
             messageTypeDisc(cr, w, h, kService, [](cairo_t* c, double iw, double ih) {
                 // A speech bubble with three dots.
                 roundedRect(c, iw * 0.24, ih * 0.28, iw * 0.52, ih * 0.36, iw * 0.08);
                 cairo_fill(c);
                 cairo_move_to(c, iw * 0.34, ih * 0.62);
                 cairo_line_to(c, iw * 0.3, ih * 0.76);
                 cairo_line_to(c, iw * 0.46, ih * 0.63);
                 cairo_fill(c);
                 setColor(c, kService);
                 for (double x : {0.38, 0.5, 0.62}) cairo_arc(c, iw * x, ih * 0.46, iw * 0.035, 0, 2 * std::numbers::pi);
                 cairo_fill(c);
             });
         }},
        {"classify_actor", 45, 45,
         [](cairo_t* cr, double w, double h) {
             messageTypeDisc(cr, w, h, kActor, [](cairo_t* c, double iw, double ih) {
                 // A microphone on its stand.
                 roundedRect(c, iw * 0.41, ih * 0.22, iw * 0.18, ih * 0.34, iw * 0.09);
                 cairo_fill(c);
                 strokePolyline(c, iw, ih, {kWhite, iw * 0.04, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                                {{0.33, 0.46}, {0.36, 0.58}, {0.5, 0.64}, {0.64, 0.58}, {0.67, 0.46}});
                 strokePolyline(c, iw, ih, {kWhite, iw * 0.04, CAIRO_LINE_CAP_ROUND}, {{0.5, 0.64}, {0.5, 0.76}});
             });
         }},
        {"classify_DynamicReport", 45, 45,
         [](cairo_t* cr, double w, double h) {
             messageTypeDisc(cr, w, h, kReport, [](cairo_t* c, double iw, double ih) {
                 // A sheet with lines.
                 roundedRect(c, iw * 0.3, ih * 0.24, iw * 0.4, ih * 0.52, iw * 0.05);
                 cairo_fill(c);
                 setColor(c, kReport);
                 for (double y : {0.36, 0.46, 0.56}) cairo_rectangle(c, iw * 0.37, ih * y, iw * 0.26, ih * 0.04);
                 cairo_fill(c);
             });
         }},
        {"classify_Dynamic", 45, 45,
         [](cairo_t* cr, double w, double h) {
             messageTypeDisc(cr, w, h, kBrand, [](cairo_t* c, double iw, double ih) {
                 // A heart.
                 cairo_move_to(c, iw * 0.5, ih * 0.74);
                 cairo_curve_to(c, iw * 0.16, ih * 0.5, iw * 0.26, ih * 0.22, iw * 0.5, ih * 0.38);
                 cairo_curve_to(c, iw * 0.74, ih * 0.22, iw * 0.84, ih * 0.5, iw * 0.5, ih * 0.74);
                 cairo_fill(c);
             });
         }},
        {"btn_msg_edit", 24, 24,
         [](cairo_t* cr, double w, double h) {
             // Three list lines: the list is to be edited.
             for (double y : {0.3, 0.5, 0.7})
                 strokePolyline(cr, w, h, {kDark, 2, CAIRO_LINE_CAP_ROUND}, {{0.22, y}, {0.78, y}});
         }},
        {"btn_msg_cancel", 24, 24,
         [](cairo_t* cr, double w, double h) { strokeCross(cr, w, h, {kDark, 2, CAIRO_LINE_CAP_ROUND}, 0.28, 0.72); }},
        {"comment_btn_more", 8, 14, [](cairo_t* cr, double w, double h) { chevron(cr, w, h, false, kGrey, 1.5); }},
        {"gift_btn", 40, 40,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kBrand);
             roundedRect(cr, w * 0.16, h * 0.42, w * 0.68, h * 0.44, 3);
             cairo_fill(cr);
             setColor(cr, kGold);
             cairo_rectangle(cr, w * 0.46, h * 0.42, w * 0.08, h * 0.44);
             cairo_rectangle(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.13);
             cairo_fill(cr);
             strokePolyline(cr, w, h, {kGold, 2, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                            {{0.32, 0.16}, {0.5, 0.3}, {0.68, 0.16}});
         }},
    };
}

bool writeMessageBoxImages(const fs::path& images) {
    bool ok = true;
    for (const auto& icon : messageBoxIcons()) ok = writeScaledSet(images, icon.key, icon.width, icon.height, icon.draw) && ok;
    return ok;
}

// The anchor report's reason buttons, in their own bundle: a grey frame, and
// a yellow one on a pale fill when chosen; both stretch from the centre.
bool writeReportImages(const fs::path& resources) {
    const fs::path kit = resources / "QVFeedbackKit.bundle";
    std::error_code ignored;
    fs::create_directories(kit, ignored);
    const auto frame = [](Rgb line, Rgb fill, double fillAlpha) {
        return [line, fill, fillAlpha](cairo_t* cr, double w, double h) {
            roundedRect(cr, 0.5, 0.5, w - 1, h - 1, 4);
            setColor(cr, fill, fillAlpha);
            cairo_fill_preserve(cr);
            setColor(cr, line);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        };
    };
    const Rgb lineGrey{0.87, 0.87, 0.88};
    const Rgb yellow{1.0, 0.85, 0.33};
    bool ok = writeScaledSet(kit, "btn_bg_reason_unselected", 20, 20, frame(lineGrey, kWhite, 1));
    ok = writeScaledSet(kit, "btn_bg_reason_selected", 20, 20, frame(yellow, yellow, 0.15)) && ok;
    return ok;
}

constexpr Rgb kDetailCrownGold{1.0, 0.76, 0.18};
constexpr Rgb kDetailCrownRim{0.86, 0.55, 0.08};

// The home follow feed: the live badge and title shade of a live card, the
// public card's follow and action icons, and the publish rows' buttons.
bool writeFollowFeedImages(const fs::path& images) {
    bool ok = true;
    ok = writeScaledSet(images, "label_living", 40, 18,
                        [](cairo_t* cr, double w, double h) {
                            setColor(cr, kFeedPink);
                            roundedRect(cr, 0, 0, w, h, 3);
                            cairo_fill(cr);
                            setColor(cr, kWhite);
                            centredText(cr, "DejaVu Sans", CAIRO_FONT_WEIGHT_BOLD, 10, "LIVE", w / 2, h * 0.7);
                        }) &&
         ok;
    ok = writeScaledSet(images, "title_mask", 40, 30,
                        [](cairo_t* cr, double w, double h) {
                            cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, 0, h);
                            cairo_pattern_add_color_stop_rgba(shade, 0, 0, 0, 0, 0);
                            cairo_pattern_add_color_stop_rgba(shade, 1, 0, 0, 0, 0.6);
                            cairo_set_source(cr, shade);
                            cairo_rectangle(cr, 0, 0, w, h);
                            cairo_fill(cr);
                            cairo_pattern_destroy(shade);
                        }) &&
         ok;
    ok = writeScaledSet(images, "concern", 14, 14, [](cairo_t* cr, double w, double h) { cardPlus(cr, w, h, kCardBlue); }) && ok;
    ok = writeScaledSet(images, "concern_selected", 14, 14,
                        [](cairo_t* cr, double w, double h) { cardTick(cr, w, h, kGrey); }) &&
         ok;
    ok = writeScaledSet(images, "xihuan", 18, 18,
                        [](cairo_t* cr, double w, double) {
                            feedHeartPath(cr, 0, 0, w);
                            setColor(cr, kFeedGrey);
                            cairo_set_line_width(cr, 1.4);
                            cairo_stroke(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "xihuan2", 18, 18,
                        [](cairo_t* cr, double w, double) {
                            feedHeartPath(cr, 0, 0, w);
                            setColor(cr, kFeedPink);
                            cairo_fill(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "pinglun", 18, 18,
                        [](cairo_t* cr, double w, double h) {
                            setPen(cr, {kFeedGrey, 1.4, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
                            roundedRect(cr, w * 0.1, h * 0.14, w * 0.8, h * 0.58, 3);
                            cairo_stroke(cr);
                            polyline(cr, w, h, {{0.3, 0.72}, {0.28, 0.9}, {0.5, 0.72}});
                            cairo_stroke(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "btn_icon_lollipop_fg", 18, 18,
                        [](cairo_t* cr, double w, double h) { lollipop(cr, w / 2, h * 0.36, w * 0.3, kFeedPink, h * 0.3); }) &&
         ok;
    ok = writeScaledSet(images, "guanbi", 20, 20,
                        [](cairo_t* cr, double w, double h) {
                            setPen(cr, {kGrey, 1.6, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
                            polyline(cr, w, h, {{0.3, 0.3}, {0.7, 0.7}});
                            cairo_stroke(cr);
                            polyline(cr, w, h, {{0.7, 0.3}, {0.3, 0.7}});
                            cairo_stroke(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "chenggong", 20, 20,
                        [](cairo_t* cr, double w, double h) {
                            setPen(cr, {Rgb{0.2, 0.7, 0.35}, 2, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
                            polyline(cr, w, h, {{0.25, 0.52}, {0.43, 0.7}, {0.76, 0.32}});
                            cairo_stroke(cr);
                        }) &&
         ok;
    const auto turnArrow = [](Rgb color) {
        return [color](cairo_t* cr, double w, double h) {
            setPen(cr, {color, 1.6, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
            cairo_arc(cr, w / 2, h / 2, w * 0.3, 0.3, 2 * std::numbers::pi - 0.4);
            cairo_stroke(cr);
            polyline(cr, w, h, {{0.72, 0.22}, {0.8, 0.42}, {0.6, 0.44}});
            cairo_stroke(cr);
        };
    };
    ok = writeScaledSet(images, "shuaxinquan", 20, 20, turnArrow(kGrey)) && ok;
    ok = writeScaledSet(images, "chongshi", 20, 20, turnArrow(kFeedPink)) && ok;
    return ok;
}

bool writeFeedDetailImages(const fs::path& images) {
    bool ok = true;
    // The detail page's own bar: the app's pink, a little darker at the bottom.
    ok = writeScaledSet(images, "navigationBarBackground", 32, 64,
                        [](cairo_t* cr, double w, double h) {
                            cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, h);
                            cairo_pattern_add_color_stop_rgb(fill, 0, kBrand.r, kBrand.g, kBrand.b);
                            cairo_pattern_add_color_stop_rgb(fill, 1, kBrand.r * 0.9, kBrand.g * 0.9, kBrand.b * 0.9);
                            cairo_set_source(cr, fill);
                            cairo_rectangle(cr, 0, 0, w, h);
                            cairo_fill(cr);
                            cairo_pattern_destroy(fill);
                        }) &&
         ok;
    // A user row's avatar until the picture has loaded.
    ok = writeScaledSet(images, "portrait_mine_logout", 60, 60,
                        [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kGrey); }) &&
         ok;
    // Over the first sponsor's seat: a three-pointed gold crown.
    ok = writeScaledSet(images, "fans_crown", 24, 18,
                        [](cairo_t* cr, double w, double h) {
                            polyline(cr, w, h,
                                     {{0.08, 0.9}, {0.04, 0.3}, {0.3, 0.55}, {0.5, 0.1}, {0.7, 0.55}, {0.96, 0.3},
                                      {0.92, 0.9}});
                            cairo_close_path(cr);
                            setColor(cr, kDetailCrownGold);
                            cairo_fill_preserve(cr);
                            setColor(cr, kDetailCrownRim);
                            cairo_set_line_width(cr, 1);
                            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                            cairo_stroke(cr);
                            setColor(cr, kBrand);
                            for (double x : {0.04, 0.5, 0.96}) {
                                const double y = x == 0.5 ? 0.1 : 0.3;
                                cairo_arc(cr, w * x, h * y, w * 0.05, 0, 2 * std::numbers::pi);
                                cairo_fill(cr);
                            }
                        }) &&
         ok;
    // The free fourth seat to sponsor from: a lollipop in a dashed pink ring.
    ok = writeScaledSet(images, "gift_candy_reward", 56, 56,
                        [](cairo_t* cr, double w, double h) {
                            // Opaque: it lies over the seat's empty avatar.
                            setColor(cr, {1.0, 0.94, 0.95});
                            cairo_arc(cr, w / 2, h / 2, w / 2 - 1, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            setColor(cr, kFeedPink);
                            cairo_set_line_width(cr, 1.5);
                            const double dash[] = {4, 3};
                            cairo_set_dash(cr, dash, 2, 0);
                            cairo_arc(cr, w / 2, h / 2, w / 2 - 1.5, 0, 2 * std::numbers::pi);
                            cairo_stroke(cr);
                            cairo_set_dash(cr, nullptr, 0, 0);
                            lollipop(cr, w / 2, h * 0.4, w * 0.17, kFeedPink, h * 0.2);
                        }) &&
         ok;
    // The three thanks: a smile, a kiss and a heart, each on a soft disc.
    auto disc = [](cairo_t* cr, double w, double h) {
        setColor(cr, kFeedPink, 0.15);
        cairo_arc(cr, w / 2, h / 2, std::min(w, h) / 2, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
    };
    ok = writeScaledSet(images, "thanks_you", 44, 44,
                        [disc](cairo_t* cr, double w, double h) {
                            disc(cr, w, h);
                            cairo_save(cr);
                            cairo_translate(cr, w * 0.15, h * 0.15);
                            face(cr, w * 0.7, h * 0.7, kGold, 0.35);
                            cairo_restore(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "thanks_yoyo", 44, 44,
                        [disc](cairo_t* cr, double w, double h) {
                            disc(cr, w, h);
                            // A kiss: closed happy eyes, pursed pink lips, cheeks and a heart blown away.
                            setColor(cr, kGold);
                            cairo_arc(cr, w / 2, h / 2, w * 0.34, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            setPen(cr, {kDark, std::max(1.0, w * 0.035), CAIRO_LINE_CAP_ROUND});
                            for (double x : {0.38, 0.62}) {
                                cairo_new_sub_path(cr);
                                cairo_arc(cr, w * x, h * 0.46, w * 0.05, std::numbers::pi, 2 * std::numbers::pi);
                            }
                            cairo_stroke(cr);
                            setColor(cr, kBrand);
                            cairo_arc(cr, w * 0.5, h * 0.6, w * 0.035, 0, 2 * std::numbers::pi);
                            cairo_arc(cr, w * 0.5, h * 0.67, w * 0.035, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            setColor(cr, kFeedPink, 0.6);
                            cairo_arc(cr, w * 0.32, h * 0.56, w * 0.05, 0, 2 * std::numbers::pi);
                            cairo_arc(cr, w * 0.68, h * 0.56, w * 0.05, 0, 2 * std::numbers::pi);
                            cairo_fill(cr);
                            cairo_save(cr);
                            cairo_translate(cr, w * 0.68, h * 0.08);
                            heart(cr, w * 0.3, h * 0.3, kFeedPink);
                            cairo_restore(cr);
                        }) &&
         ok;
    ok = writeScaledSet(images, "thanks_love", 44, 44,
                        [disc](cairo_t* cr, double w, double h) {
                            disc(cr, w, h);
                            cairo_save(cr);
                            cairo_translate(cr, w * 0.14, h * 0.16);
                            heart(cr, w * 0.72, h * 0.72, kBrand);
                            cairo_restore(cr);
                        }) &&
         ok;
    return ok;
}

// ---- end of the post detail's images ----

// ---- recharge's block: the Alipay and WeChat Pay marks and the panels' check mark ----

// A rounded badge in the platform's colour with a simple white mark: a
// seal-like cross for Alipay, two speech bubbles for WeChat.
void rechargePayIcon(cairo_t* cr, double w, double h, Rgb fill, bool wechat) {
    setColor(cr, fill);
    roundedRect(cr, 0, 0, w, h, w * 0.22);
    cairo_fill(cr);
    setColor(cr, kWhite);
    if (wechat) {
        cairo_save(cr);
        cairo_translate(cr, w * 0.40, h * 0.42);
        cairo_scale(cr, w * 0.26, h * 0.21);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
        cairo_fill(cr);
        setColor(cr, fill);
        cairo_set_line_width(cr, w * 0.05);
        cairo_save(cr);
        cairo_translate(cr, w * 0.62, h * 0.62);
        cairo_scale(cr, w * 0.22, h * 0.18);
        cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
        cairo_restore(cr);
        cairo_stroke_preserve(cr);
        setColor(cr, kWhite);
        cairo_fill(cr);
        return;
    }
    cairo_set_line_width(cr, w * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, w * 0.25, h * 0.32);
    cairo_line_to(cr, w * 0.75, h * 0.32);
    cairo_move_to(cr, w * 0.50, h * 0.20);
    cairo_line_to(cr, w * 0.50, h * 0.50);
    cairo_move_to(cr, w * 0.22, h * 0.52);
    cairo_line_to(cr, w * 0.78, h * 0.52);
    cairo_move_to(cr, w * 0.68, h * 0.52);
    cairo_curve_to(cr, w * 0.60, h * 0.72, w * 0.40, h * 0.80, w * 0.24, h * 0.80);
    cairo_move_to(cr, w * 0.38, h * 0.60);
    cairo_curve_to(cr, w * 0.50, h * 0.70, w * 0.64, h * 0.78, w * 0.80, h * 0.80);
    cairo_stroke(cr);
}

// A white tick on the panels' dark ground.
void panelCheckmark(cairo_t* cr, double w, double h) {
    setColor(cr, {0.1, 0.1, 0.1});
    cairo_paint(cr);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, w * 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, w * 0.2, h * 0.52);
    cairo_line_to(cr, w * 0.42, h * 0.74);
    cairo_line_to(cr, w * 0.80, h * 0.28);
    cairo_stroke(cr);
}

// An opaque picture written as a JPEG (quality 90).
bool writeJpeg(const fs::path& path, int width, int height, const std::function<void(cairo_t*, double, double)>& draw) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    draw(cr, width, height);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        cairo_surface_destroy(surface);
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        const auto* source = reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = static_cast<unsigned char>((source[x] >> 16) & 0xff);
            row[x * 3 + 1] = static_cast<unsigned char>((source[x] >> 8) & 0xff);
            row[x * 3 + 2] = static_cast<unsigned char>(source[x] & 0xff);
        }
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
    cairo_surface_destroy(surface);
    return true;
}

bool writeRechargeImages(const fs::path& resources, const fs::path& images) {
    const Rgb alipay{0x00 / 255.0, 0xA0 / 255.0, 0xE9 / 255.0};
    const Rgb wechat{0x2A / 255.0, 0xAE / 255.0, 0x67 / 255.0};
    bool ok = writeScaledSet(images, "chongzhi_zhifubao_icon", 40, 40,
                             [&](cairo_t* cr, double w, double h) { rechargePayIcon(cr, w, h, alipay, false); });
    ok = writeScaledSet(images, "chognzhi_weixin_icon", 40, 40,
                        [&](cairo_t* cr, double w, double h) { rechargePayIcon(cr, w, h, wechat, true); }) &&
         ok;
    return writeJpeg(resources / "37x-Checkmark.jpg", 37, 37, panelCheckmark) && ok;
}

// ---- end of recharge's block ----

// The personal page's header and its bar.
bool writePersonalPageImages(const fs::path& images) {
    const std::vector<Icon> icons{
        // The header's cover until the subject's picture has loaded: a dusk gradient.
        {"personalPageInfoBg", 375, 226,
         [](cairo_t* cr, double w, double h) {
             cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, w, h);
             cairo_pattern_add_color_stop_rgb(fill, 0, 0.36, 0.42, 0.62);
             cairo_pattern_add_color_stop_rgb(fill, 1, kBrand.r, kBrand.g * 0.9, kBrand.b);
             cairo_set_source(cr, fill);
             cairo_rectangle(cr, 0, 0, w, h);
             cairo_fill(cr);
             cairo_pattern_destroy(fill);
         }},
        {"titlebar_back_white", 22, 22, [](cairo_t* cr, double w, double h) { chevron(cr, w, h, true, kWhite, 2); }},
        {"mine_title_more", 22, 22, [](cairo_t* cr, double w, double h) { cardDots(cr, w, h, kWhite); }},
        // The check-in button: a calendar page, ticked once checked in today.
        {"mine_title_signin", 22, 22,
         [](cairo_t* cr, double w, double h) {
             setPen(cr, {kWhite, 1.5, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND});
             roundedRect(cr, w * 0.15, h * 0.22, w * 0.7, h * 0.62, 2);
             cairo_stroke(cr);
             strokePolyline(cr, w, h, {kWhite, 1.5, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND}, {{0.35, 0.12}, {0.35, 0.3}});
             strokePolyline(cr, w, h, {kWhite, 1.5, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND}, {{0.65, 0.12}, {0.65, 0.3}});
         }},
        {"mine_title_signin_finish", 22, 22,
         [](cairo_t* cr, double w, double h) {
             setColor(cr, kGold);
             roundedRect(cr, w * 0.15, h * 0.22, w * 0.7, h * 0.62, 2);
             cairo_fill(cr);
             strokePolyline(cr, w, h, {kWhite, 1.5, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                            {{0.32, 0.54}, {0.46, 0.68}, {0.7, 0.4}});
         }},
        {"headIcon_medium", 66, 66, [](cairo_t* cr, double w, double h) { avatar(cr, w, h, kGrey); }},
        // The edit pill's pencil.
        {"edit", 12, 12,
         [](cairo_t* cr, double w, double h) {
             strokePolyline(cr, w, h, {kWhite, 1.5, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_JOIN_ROUND},
                            {{0.15, 0.85}, {0.25, 0.6}, {0.7, 0.15}, {0.85, 0.3}, {0.4, 0.75}, {0.15, 0.85}});
         }},
    };
    bool ok = true;
    for (const auto& icon : icons) ok = writeScaledSet(images, icon.key, icon.width, icon.height, icon.draw) && ok;
    // The live pill's five frames: three bars rising and falling in turn.
    for (int frame = 1; frame <= 5; ++frame) {
        ok = writeScaledSet(images, "icon_living0" + std::to_string(frame), 12, 12,
                            [frame](cairo_t* cr, double w, double h) {
                                setColor(cr, kWhite);
                                for (int bar = 0; bar < 3; ++bar) {
                                    const double phase = std::sin((frame + bar * 1.7) * std::numbers::pi / 2.5);
                                    const double height = h * (0.45 + 0.4 * std::abs(phase));
                                    cairo_rectangle(cr, w * (0.12 + bar * 0.3), h - height, w * 0.18, height);
                                }
                                cairo_fill(cr);
                            }) &&
             ok;
    }
    return ok;
}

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
    ok = writeEmoticons(resources, images, emotions) && ok;
    ok = writeText(bundle / "styleConfig.plist", styleConfig()) && ok;
    ok = writeText(resources / "moodsDesc.plist", moodsDescription()) && ok;
    ok = writeLoadingGif(resources / "qv_loading@2x.gif", 60, 20) && ok;
    ok = writeStateViewImages(resources, images) && ok;
    ok = writeLaunchResources(resources, images) && ok;
    ok = writeWebScreenBarButtons(images) && ok;
    ok = writeLevelBadges(images) && ok;
    ok = writeSignInPartImages(images) && ok;
    ok = writeSignInScreenImages(images) && ok;
    ok = writePhotoPickerImages(images) && ok;
    ok = writeComposerImages(images) && ok;
    ok = writeReleaseMenuImages(images) && ok;
    ok = writeAnchorFeedPanelImages(images) && ok;
    ok = writeImagePreviewImages(images) && ok;
    ok = writeShellTabBarImages(images) && ok;
    ok = writeDefaultHead(images) && ok;
    ok = writeRechargeImages(resources, images) && ok;
    ok = writeGiftPanelImages(images) && ok;
    ok = writeRoomOverlayImages(images) && ok;
    ok = writeLiveHouseChatImages(images) && ok;
    ok = writeRoomChatImages(resources, images) && ok;
    ok = writeRedPacketImages(images) && ok;
    ok = writeGiftEffectImages(images) && ok;
    ok = writeStarImages(images) && ok;
    ok = writeGuardianImages(images) && ok;
    ok = writeUserCardImages(resources, images) && ok;
    ok = writeReportImages(resources) && ok;
    ok = writeAudienceVoteImages(images) && ok;
    ok = writeAnchorPanelImages(images) && ok;
    ok = writeCommunityImages(images) && ok;
    ok = writeFansFeedImages(images) && ok;
    ok = writeFeedRowImages(images) && ok;
    ok = writeFeedDetailImages(images) && ok;
    ok = writePersonalPageImages(images) && ok;
    ok = writeFansWallImages(images) && ok;
    ok = writeFollowFeedImages(images) && ok;
    ok = writeMessageBoxImages(images) && ok;
    return ok ? 0 : 1;
}
