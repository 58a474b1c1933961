#pragma once

// A burst of a gift's picture for a gift sent many times at once: small
// copies shoot up from a point and fall back; for large counts a gift box
// opens first, the particles spring from it, and it closes at the end. The
// particles are born invisible and show 0.05 s (types below 100) or 0.7 s
// after play(). The effect layer removes the view. Main thread only.

#include <cstdint>
#include <memory>

#include "platform/ui/EmitterLayer.h"
#include "platform/ui/View.h"

namespace gfx {
class Image;
}
class QVAnimatedImageView;

class QVParticleEffectView : public ui::View {
public:
    // The effect type of a count: the largest of 10, 66, 99, 188, 520, 1314,
    // 3344 not above it; 0 below 10.
    static std::uint64_t typeForCount(std::uint64_t count);
    // Seconds the burst plays; 0.1 for 0 and for any other value.
    static double durationForType(std::uint64_t type);

    // Null when the picture is less than 1 point high.
    static std::shared_ptr<QVParticleEffectView> create(const gfx::Rect& frame, const std::shared_ptr<gfx::Image>& image,
                                                        std::uint64_t type);
    QVParticleEffectView(const gfx::Rect& frame, std::shared_ptr<gfx::Image> image, std::uint64_t type);

    void play();
    void stop();
    void layoutSubviews() override;
    void layoutBoxFrame();

    std::uint64_t type() const { return type_; }
    double cellScale() const { return cellScale_; }
    bool isBoxKind() const { return type_ >= 188; }
    const std::shared_ptr<ui::EmitterLayer>& emitterLayer() const { return emitterLayer_; }
    const std::shared_ptr<QVAnimatedImageView>& frameView() const { return frameView_; }
    // An independent copy of a cell with all its settings.
    static ui::EmitterCell doCopyCell(const ui::EmitterCell& cell) { return cell; }

private:
    void initFrameView();
    void initEmitterLayer();
    ui::EmitterCell makeCell() const;
    std::shared_ptr<gfx::Image> boxImage(const std::vector<int>& frames, const std::vector<double>& durations) const;

    std::shared_ptr<ui::EmitterLayer> emitterLayer_;
    std::shared_ptr<QVAnimatedImageView> frameView_;
    std::uint64_t type_ = 0;
    std::shared_ptr<gfx::Image> cellImage_;
    double cellScale_ = 1;
};
