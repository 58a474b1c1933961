#pragma once

// A particle emitter: a layer that gives birth to particles of one or more
// cells from a point, line, rectangle, circle or sphere and moves them on the
// clock (a display link while the layer is in a window, or advance()).
// Everything random comes from the layer's seed, so a run is repeatable.
//
// Particles keep the cell they were born of: replacing the cells changes only
// particles born afterwards. Each cell's picture is scaled (and turned, in
// steps) once and cached with the cell; drawing is a blit per particle at a
// whole pixel, and particles live in one buffer reused frame after frame.
// The colour's alpha (with its range and speed) fades each particle; its red,
// green and blue tint the cell's picture as the particle is born. Main
// thread only.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

namespace base {
class DisplayLink;
}
namespace gfx {
class Image;
}

namespace ui {

struct EmitterCell {
    std::string name;
    bool enabled = true;
    std::shared_ptr<gfx::Image> contents;
    gfx::Rect contentsRect{0, 0, 1, 1};
    std::string magnificationFilter = "linear";
    std::string minificationFilter = "linear";
    double minificationFilterBias = 0;
    double scale = 1, scaleRange = 0, scaleSpeed = 0;
    gfx::Color color = gfx::Color::whiteColor();
    double redRange = 0, greenRange = 0, blueRange = 0, alphaRange = 0;
    double redSpeed = 0, greenSpeed = 0, blueSpeed = 0, alphaSpeed = 0;
    double lifetime = 0, lifetimeRange = 0;
    double birthRate = 0;
    double velocity = 0, velocityRange = 0;
    double xAcceleration = 0, yAcceleration = 0, zAcceleration = 0;
    double spin = 0, spinRange = 0;
    double emissionLatitude = 0, emissionLongitude = 0, emissionRange = 0;
};

enum class EmitterShape { Point, Line, Rectangle, Cuboid, Circle, Sphere };
enum class EmitterMode { Points, Outline, Surface, Volume };
enum class EmitterRenderMode { Unordered, OldestFirst, OldestLast, BackToFront, Additive };

class EmitterLayer : public View {
public:
    static std::shared_ptr<EmitterLayer> create(const gfx::Rect& frame = {});
    explicit EmitterLayer(const gfx::Rect& frame);
    ~EmitterLayer() override;

    std::string name;
    double emitterDepth = 0;
    double emitterZPosition = 0;
    EmitterShape emitterShape = EmitterShape::Point;
    EmitterMode emitterMode = EmitterMode::Volume;
    EmitterRenderMode renderMode = EmitterRenderMode::Unordered;
    gfx::Point emitterPosition;
    gfx::Size emitterSize;
    // Multipliers of every cell's rate and lifetime.
    double birthRate = 1;
    double lifetime = 1;

    std::uint32_t seed() const { return seed_; }
    void setSeed(std::uint32_t seed);
    const std::vector<EmitterCell>& emitterCells() const { return cells_; }
    void setEmitterCells(std::vector<EmitterCell> cells);

    // Moves the simulation on by `seconds` (the display link calls it).
    void advance(double seconds);
    std::size_t liveParticleCount() const { return particles_.size(); }
    // Particles whose alpha is above zero.
    std::size_t visibleParticleCount() const;
    // Cells' cached sprite variants, for tests of the cache.
    std::size_t spriteVariantCount() const;

    void drawPresentedContent(gfx::Context& context, const LayerState& state) override;
    bool presentedContentMayOverflow() const override { return true; }
    void didMoveToWindow() override;

    struct CellState;
    struct Particle {
        float x, y, vx, vy, ax, ay;
        float age, life;
        float scale, scaleSpeed;
        float alpha, alphaSpeed;
        float angle, spin;
        std::uint32_t cell;    // index into the live cell states
        std::uint64_t birth;   // birth order
    };

private:
    void step(base::DisplayLink& link);
    void emit(const std::shared_ptr<CellState>& cell, std::uint32_t index);
    double uniform();  // -1...1
    double unit();     // 0...1
    std::uint32_t cellSlot(const std::shared_ptr<CellState>& cell);

    std::uint32_t seed_ = 0;
    std::mt19937 random_;
    std::vector<EmitterCell> cells_;
    std::vector<std::shared_ptr<CellState>> current_;   // the cells births use now
    std::vector<std::shared_ptr<CellState>> states_;    // every cell a particle may refer to
    std::vector<double> pending_;                       // fractional births per current cell
    std::vector<Particle> particles_;
    std::uint64_t births_ = 0;
    std::shared_ptr<base::DisplayLink> link_;
    gfx::Rect lastDrawn_;
};

} // namespace ui
