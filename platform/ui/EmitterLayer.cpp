#include "platform/ui/EmitterLayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include <cairo.h>

#include "platform/base/DisplayLink.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Image.h"

namespace ui {

namespace {

constexpr int kTurnSteps = 32;
constexpr int kScaleSteps = 16;  // per whole scale
constexpr std::size_t kMaxVariants = 1024;

} // namespace

// One cell as particles born of it see it, with its picture: tinted once,
// and scaled and turned once per (step, device scale) it is drawn at.
struct EmitterLayer::CellState {
    EmitterCell cell;
    cairo_surface_t* base = nullptr;  // the tinted picture, at its own pixels
    double pointWidth = 0, pointHeight = 0;
    struct Variant {
        cairo_surface_t* surface;
        int width, height;
    };
    std::map<std::uint64_t, Variant> variants;

    explicit CellState(EmitterCell from) : cell(std::move(from)) {
        if (!cell.contents || cell.contents->size().isEmpty()) return;
        const auto& bitmap = cell.contents->bitmap();
        if (bitmap.isEmpty()) return;
        pointWidth = cell.contents->size().width * cell.contentsRect.size.width;
        pointHeight = cell.contents->size().height * cell.contentsRect.size.height;
        const int w = std::max(1, static_cast<int>(std::lround(bitmap.width() * cell.contentsRect.size.width)));
        const int h = std::max(1, static_cast<int>(std::lround(bitmap.height() * cell.contentsRect.size.height)));
        base = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(base);
        cairo_set_source_surface(cr, bitmap.cairoSurface(), -bitmap.width() * cell.contentsRect.origin.x,
                                 -bitmap.height() * cell.contentsRect.origin.y);
        cairo_paint(cr);
        const auto& c = cell.color;
        if (c.red < 1 || c.green < 1 || c.blue < 1) {
            // Multiply the picture's colours by the cell's, keeping its alpha.
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            cairo_set_source_rgb(cr, c.red, c.green, c.blue);
            cairo_mask_surface(cr, base, 0, 0);
        }
        cairo_destroy(cr);
        cairo_surface_flush(base);
    }
    ~CellState() {
        for (auto& [key, variant] : variants) cairo_surface_destroy(variant.surface);
        if (base) cairo_surface_destroy(base);
    }
    CellState(const CellState&) = delete;
    CellState& operator=(const CellState&) = delete;

    // The picture at `pixelsPerPoint` × `scale`, turned by `turnStep` of kTurnSteps; null when none.
    const Variant* variant(double pixelsPerPoint, double scale, int turnStep) {
        if (!base) return nullptr;
        const int scaleStep = static_cast<int>(std::lround(std::abs(scale) * kScaleSteps));
        if (scaleStep <= 0) return nullptr;
        const std::uint64_t key = (static_cast<std::uint64_t>(std::lround(pixelsPerPoint * 8)) << 32) |
                                  (static_cast<std::uint64_t>(scaleStep) << 8) | static_cast<std::uint64_t>(turnStep);
        if (auto found = variants.find(key); found != variants.end()) return &found->second;
        if (variants.size() >= kMaxVariants) return nullptr;
        const double s = static_cast<double>(scaleStep) / kScaleSteps * pixelsPerPoint;
        const double w = pointWidth * s, h = pointHeight * s;
        const double angle = 2 * M_PI * turnStep / kTurnSteps;
        const double bw = std::abs(w * std::cos(angle)) + std::abs(h * std::sin(angle));
        const double bh = std::abs(w * std::sin(angle)) + std::abs(h * std::cos(angle));
        const int vw = std::max(1, static_cast<int>(std::ceil(bw))), vh = std::max(1, static_cast<int>(std::ceil(bh)));
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, vw, vh);
        cairo_t* cr = cairo_create(surface);
        cairo_translate(cr, vw / 2.0, vh / 2.0);
        cairo_rotate(cr, angle);
        cairo_scale(cr, w / cairo_image_surface_get_width(base), h / cairo_image_surface_get_height(base));
        cairo_translate(cr, -cairo_image_surface_get_width(base) / 2.0, -cairo_image_surface_get_height(base) / 2.0);
        cairo_set_source_surface(cr, base, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), cell.magnificationFilter == "nearest" ? CAIRO_FILTER_NEAREST
                                                                                             : CAIRO_FILTER_BILINEAR);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        return &variants.emplace(key, Variant{surface, vw, vh}).first->second;
    }
};

std::shared_ptr<EmitterLayer> EmitterLayer::create(const gfx::Rect& frame) {
    return std::make_shared<EmitterLayer>(frame);
}

EmitterLayer::EmitterLayer(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    particles_.reserve(1024);
    setSeed(0);
}

EmitterLayer::~EmitterLayer() {
    if (link_) link_->invalidate();
}

void EmitterLayer::setSeed(std::uint32_t seed) {
    seed_ = seed;
    random_.seed(seed);
}

double EmitterLayer::unit() { return std::uniform_real_distribution<double>(0, 1)(random_); }
double EmitterLayer::uniform() { return std::uniform_real_distribution<double>(-1, 1)(random_); }

void EmitterLayer::setEmitterCells(std::vector<EmitterCell> cells) {
    cells_ = std::move(cells);
    current_.clear();
    for (const auto& cell : cells_) {
        auto state = std::make_shared<CellState>(cell);
        current_.push_back(state);
        states_.push_back(state);
    }
    pending_.assign(current_.size(), 0);
    // Cell states no particle refers to any more are dropped.
    std::vector<bool> used(states_.size(), false);
    for (const auto& p : particles_) used[p.cell] = true;
    for (const auto& state : current_) {
        auto it = std::find(states_.begin(), states_.end(), state);
        used[static_cast<std::size_t>(it - states_.begin())] = true;
    }
    std::vector<std::uint32_t> remap(states_.size(), 0);
    std::vector<std::shared_ptr<CellState>> kept;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (!used[i]) continue;
        remap[i] = static_cast<std::uint32_t>(kept.size());
        kept.push_back(states_[i]);
    }
    for (auto& p : particles_) p.cell = remap[p.cell];
    states_ = std::move(kept);
}

std::uint32_t EmitterLayer::cellSlot(const std::shared_ptr<CellState>& cell) {
    auto it = std::find(states_.begin(), states_.end(), cell);
    return static_cast<std::uint32_t>(it - states_.begin());
}

std::size_t EmitterLayer::visibleParticleCount() const {
    return static_cast<std::size_t>(
        std::count_if(particles_.begin(), particles_.end(), [&](const Particle& p) {
            return p.alpha > 0 && states_[p.cell]->cell.color.alpha > 0;
        }));
}

std::size_t EmitterLayer::spriteVariantCount() const {
    std::size_t n = 0;
    for (const auto& state : states_) n += state->variants.size();
    return n;
}

void EmitterLayer::emit(const std::shared_ptr<CellState>& state, std::uint32_t index) {
    const auto& cell = state->cell;
    double life = (cell.lifetime + cell.lifetimeRange * uniform()) * lifetime;
    if (life <= 0) return;
    double x = emitterPosition.x, y = emitterPosition.y;
    const double hw = emitterSize.width / 2, hh = emitterSize.height / 2;
    switch (emitterShape) {
    case EmitterShape::Point:
        break;
    case EmitterShape::Line:
        x += hw * uniform();
        break;
    case EmitterShape::Rectangle:
    case EmitterShape::Cuboid:
        if (emitterMode == EmitterMode::Outline) {
            const bool vertical = unit() < 0.5;
            x += vertical ? (unit() < 0.5 ? -hw : hw) : hw * uniform();
            y += vertical ? hh * uniform() : (unit() < 0.5 ? -hh : hh);
        } else {
            x += hw * uniform();
            y += hh * uniform();
        }
        break;
    case EmitterShape::Circle:
    case EmitterShape::Sphere: {
        const double a = 2 * M_PI * unit();
        const double r = emitterMode == EmitterMode::Outline ? 1 : std::sqrt(unit());
        x += hw * r * std::cos(a);
        y += hh * r * std::sin(a);
        break;
    }
    }
    const double longitude = cell.emissionLongitude + cell.emissionRange * uniform() / 2;
    const double flat = std::cos(cell.emissionLatitude);
    const double speed = cell.velocity + cell.velocityRange * uniform();
    Particle p{};
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    p.vx = static_cast<float>(speed * flat * std::cos(longitude));
    p.vy = static_cast<float>(speed * flat * std::sin(longitude));
    p.ax = static_cast<float>(cell.xAcceleration);
    p.ay = static_cast<float>(cell.yAcceleration);
    p.age = 0;
    p.life = static_cast<float>(life);
    p.scale = static_cast<float>(cell.scale + cell.scaleRange * uniform());
    p.scaleSpeed = static_cast<float>(cell.scaleSpeed);
    p.alpha = static_cast<float>(std::clamp(cell.color.alpha + cell.alphaRange * uniform(), 0.0, 1.0));
    p.alphaSpeed = static_cast<float>(cell.alphaSpeed);
    p.angle = 0;
    p.spin = static_cast<float>(cell.spin + cell.spinRange * uniform());
    p.cell = index;
    p.birth = births_++;
    particles_.push_back(p);
}

void EmitterLayer::advance(double seconds) {
    if (seconds <= 0) return;
    const float dt = static_cast<float>(seconds);
    // Age and move, dropping the dead in place (births stay in order).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.vx += p.ax * dt;
        p.vy += p.ay * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.scale = std::max(0.0f, p.scale + p.scaleSpeed * dt);
        p.alpha = std::clamp(p.alpha + p.alphaSpeed * dt, 0.0f, 1.0f);
        p.angle += p.spin * dt;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    for (std::size_t c = 0; c < current_.size(); ++c) {
        const auto& cell = current_[c]->cell;
        if (!cell.enabled) continue;
        pending_[c] += cell.birthRate * birthRate * seconds;
        const auto births = static_cast<std::int64_t>(std::floor(pending_[c]));
        pending_[c] -= static_cast<double>(births);
        const auto slot = cellSlot(current_[c]);
        for (std::int64_t b = 0; b < births; ++b) emit(current_[c], slot);
    }
    invalidateRect(bounds());
}

void EmitterLayer::drawPresentedContent(gfx::Context& context, const LayerState&) {
    if (particles_.empty()) return;
    cairo_t* cr = context.cairo();
    double ppx = 1, ppy = 0;
    cairo_user_to_device_distance(cr, &ppx, &ppy);
    const double pixelsPerPoint = std::hypot(ppx, ppy);
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_save(cr);
    if (renderMode == EmitterRenderMode::Additive) cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    auto drawOne = [&](const Particle& p) {
        auto& state = *states_[p.cell];
        const double alpha = p.alpha * state.cell.color.alpha;
        if (alpha <= 0 || p.scale <= 0) return;
        double turn = std::fmod(p.angle, 2 * M_PI);
        if (turn < 0) turn += 2 * M_PI;
        const int step = static_cast<int>(std::lround(turn / (2 * M_PI) * kTurnSteps)) % kTurnSteps;
        const auto* variant = state.variant(pixelsPerPoint, p.scale, step);
        if (!variant) return;
        double x = p.x, y = p.y;
        cairo_matrix_transform_point(&user, &x, &y);
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, variant->surface, std::round(x - variant->width / 2.0),
                                 std::round(y - variant->height / 2.0));
        cairo_paint_with_alpha(cr, std::min(1.0, alpha));
    };
    if (renderMode == EmitterRenderMode::OldestLast) {
        for (auto it = particles_.rbegin(); it != particles_.rend(); ++it) drawOne(*it);
    } else {
        for (const auto& p : particles_) drawOne(p);
    }
    cairo_restore(cr);
}

void EmitterLayer::step(base::DisplayLink& link) {
    advance(std::chrono::duration<double>(link.duration()).count());
}

void EmitterLayer::didMoveToWindow() {
    View::didMoveToWindow();
    base::DisplayLink::runOnMainWhile(window() != nullptr, link_, std::static_pointer_cast<EmitterLayer>(sharedView()),
                                      &EmitterLayer::step);
}

} // namespace ui
