#include "app/Room/GiftEffect/QVParticleEffectView.h"

#include <random>
#include <string>

#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Managers/ResourceManager.h"
#include "app/Tools/QVAnimatedImageView.h"
#include "app/Tools/QVFrameImage.h"
#include "platform/base/Bundle.h"
#include "platform/base/DispatchQueue.h"
#include "platform/gfx/Image.h"

namespace {

constexpr std::uint64_t kParticleTypes[] = {10, 66, 99, 188, 520, 1314, 3344};

std::uint32_t particleRandom() {
    static std::mt19937 engine{std::random_device{}()};
    return static_cast<std::uint32_t>(engine());
}

double shorterScreenSide() {
    const auto screen = DeviceQVAdd::screenSize();
    return std::min(screen.width, screen.height);
}

} // namespace

std::uint64_t QVParticleEffectView::typeForCount(std::uint64_t count) {
    std::uint64_t type = 0;
    for (auto threshold : kParticleTypes) {
        if (count >= threshold) type = threshold;
    }
    return type;
}

double QVParticleEffectView::durationForType(std::uint64_t type) {
    switch (type) {
    case 10: return 0.2;
    case 66: return 0.3;
    case 99: return 0.4;
    case 188: return 1.7;
    case 520: return 2.2;
    case 1314: return 2.9;
    case 3344: return 3.8;
    default: return 0.1;
    }
}

std::shared_ptr<QVParticleEffectView> QVParticleEffectView::create(const gfx::Rect& frame,
                                                                   const std::shared_ptr<gfx::Image>& image,
                                                                   std::uint64_t type) {
    if (!image || image->size().height < 1) return nullptr;
    auto view = std::make_shared<QVParticleEffectView>(frame, image, type);
    view->addSubview(view->frameView_);
    view->addSubview(view->emitterLayer_);
    view->layoutSubviews();
    return view;
}

QVParticleEffectView::QVParticleEffectView(const gfx::Rect& frame, std::shared_ptr<gfx::Image> image,
                                           std::uint64_t type)
    : ui::View(frame), type_(type), cellImage_(std::move(image)) {
    setUserInteractionEnabled(false);
    cellScale_ = 28 / cellImage_->size().height;
    if (DeviceQVAdd::systemVersionByFloat() < 7) cellScale_ = -cellScale_;
    initFrameView();
    initEmitterLayer();
}

void QVParticleEffectView::initFrameView() { frameView_ = std::make_shared<QVAnimatedImageView>(); }

void QVParticleEffectView::initEmitterLayer() {
    const double w = bounds().size.width, h = bounds().size.height;
    emitterLayer_ = ui::EmitterLayer::create(bounds());
    auto& e = *emitterLayer_;
    e.name = "quenvar.emitter.layer";
    e.emitterDepth = 100;
    e.emitterZPosition = 10;
    e.emitterShape = ui::EmitterShape::Sphere;
    e.emitterMode = ui::EmitterMode::Volume;
    e.renderMode = ui::EmitterRenderMode::OldestLast;
    e.setSeed(particleRandom());
    if (!isBoxKind()) {
        e.emitterSize = {1, 1};
        const float r1 = static_cast<float>(particleRandom() % 65535) / 65535.0f;
        const float r2 = static_cast<float>(particleRandom() % 65535) / 65535.0f;
        e.emitterPosition = {0.6 * w * r1 + 0.2 * w, 0.6 * h * r2 * 0.8 + 0.2 * h};
    } else {
        e.emitterSize = {25, 10};
        e.emitterPosition = {165, 319};
    }
}

void QVParticleEffectView::layoutSubviews() {
    emitterLayer_->setFrame(bounds());
    if (!isBoxKind()) return;
    emitterLayer_->emitterPosition = {0.5 * bounds().size.width, 0.55 * bounds().size.height + 23};
    layoutBoxFrame();
}

void QVParticleEffectView::layoutBoxFrame() {
    const double sw = shorterScreenSide();
    double centreY = 0.55 * bounds().size.height;
    if (type_ == 188 || type_ == 1314 || type_ == 3344) centreY -= 7 * sw / 320;
    if (type_ == 520) centreY -= 11 * sw / 320;
    frameView_->setCenter({0.5 * bounds().size.width, centreY});
}

ui::EmitterCell QVParticleEffectView::makeCell() const {
    ui::EmitterCell cell;
    cell.name = "quenvar.emitter.cell";
    cell.enabled = true;
    cell.contents = cellImage_;
    cell.contentsRect = {0, 0, 1, 1};
    cell.magnificationFilter = cell.minificationFilter = "linear";
    cell.minificationFilterBias = 0;
    cell.scale = cellScale_;
    cell.scaleRange = cell.scaleSpeed = 0;
    cell.color = gfx::Color::whiteColor();
    cell.alphaSpeed = -0.08;
    cell.lifetime = 3.5;
    cell.lifetimeRange = 2;
    cell.birthRate = 140;
    cell.velocity = 500;
    cell.velocityRange = 50;
    cell.yAcceleration = 500;
    cell.spin = 0;
    cell.spinRange = M_PI;
    cell.emissionLatitude = 6.283;
    cell.emissionLongitude = 4.712;
    cell.emissionRange = 0.524;
    constexpr double kWide = 1.7453292519943295;  // 100 degrees
    switch (type_) {
    case 10: cell.scaleSpeed = -0.1; cell.alphaSpeed = -0.7; cell.birthRate = 100; break;
    case 66: cell.scaleSpeed = -0.05; cell.alphaSpeed = -0.7; cell.birthRate = 150; break;
    case 99: cell.scaleSpeed = -0.05; cell.alphaSpeed = -0.7; cell.birthRate = 200; break;
    case 188: cell.scale *= 0.8; cell.scaleSpeed = 0.09; cell.birthRate = 80; break;
    case 520: cell.scale *= 0.8; cell.scaleSpeed = 0.08; cell.birthRate = 120; break;
    case 1314: cell.scale *= 0.8; cell.scaleSpeed = 0.08; cell.birthRate = 160; break;
    case 3344: cell.scale *= 0.8; cell.scaleSpeed = 0.07; cell.birthRate = 160; break;
    default: break;
    }
    if (type_ == 10 || type_ == 66 || type_ == 99) {
        cell.velocity = 300;
        cell.yAcceleration = 300;
        cell.emissionRange = kWide;
    }
    return cell;
}

std::shared_ptr<gfx::Image> QVParticleEffectView::boxImage(const std::vector<int>& frames,
                                                           const std::vector<double>& durations) const {
    const auto folder = ResourceManager::shareInstance().commonBundle()->resourcePath() / "Images";
    std::vector<std::filesystem::path> paths;
    for (int frame : frames) {
        paths.push_back(folder / ("gift" + std::to_string(type_) + "_frame" + std::to_string(frame) + ".png"));
    }
    auto image = QVFrameImage::create(paths, durations);
    if (image) image->setRepeat(false);
    return image;
}

void QVParticleEffectView::play() {
    auto cell = makeCell();
    cell.color = gfx::Color::clearColor();
    emitterLayer_->setEmitterCells({cell});
    // Born invisible; shown a moment later, so the first frame does not flash.
    const double delay = type_ < 100 ? 0.05 : 0.7;
    std::weak_ptr<QVParticleEffectView> weak = std::static_pointer_cast<QVParticleEffectView>(sharedView());
    base::DispatchQueue::main().after(std::chrono::microseconds(static_cast<std::int64_t>(delay * 1e6)), [weak, cell] {
        auto self = weak.lock();
        if (!self) return;
        ui::View::animate(0.1, [self, cell] {
            auto shown = doCopyCell(cell);
            shown.color = gfx::Color::whiteColor();
            self->emitterLayer_->setEmitterCells({shown});
        });
    });
    if (!isBoxKind()) return;
    auto opening = boxImage({0, 0, 1, 2, 3, 4, 5}, {0.15, 0.12, 0.12, 0.18, 0.12, 0.06, 0.06});
    frameView_->setImage(opening);
    if (opening) {
        const double sw = shorterScreenSide();
        frameView_->setBounds({{0, 0}, {opening->size().width / 2 * sw / 320, opening->size().height / 2 * sw / 320}});
    }
    frameView_->setAlpha(0);
    auto box = frameView_;
    ui::View::animate(0.3, 0, ui::AnimationOptions::CurveLinear | ui::AnimationOptions::AllowUserInteraction,
                      [box] { box->setAlpha(1); });
    layoutBoxFrame();
}

void QVParticleEffectView::stop() {
    if (!emitterLayer_->emitterCells().empty()) {
        auto hidden = doCopyCell(emitterLayer_->emitterCells().front());
        hidden.color = gfx::Color::clearColor();
        emitterLayer_->setEmitterCells({hidden});
    }
    if (!isBoxKind()) return;
    frameView_->setImage(boxImage({6, 7, 8, 9, 0}, {0.12, 0.12, 0.06, 0.12, 0.06}));
    frameView_->stopAnimating();
    frameView_->startAnimating();
    auto box = frameView_;
    ui::View::animate(0.3, 0.48, ui::AnimationOptions::BeginFromCurrentState, [box] { box->setAlpha(0); });
}
