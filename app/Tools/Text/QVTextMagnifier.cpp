#include "app/Tools/Text/QVTextMagnifier.h"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "app/Tools/Text/QVTextSelectionView.h"
#include "app/Tools/Text/QVTextUtilities.h"
#include "platform/base/Application.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"
#include "platform/ui/LayerRenderer.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kMagnifierCaretSide = 127;
constexpr double kMagnifierRangedWidth = 141;
constexpr double kMagnifierRangedHeight = 60;

double magnifierPixelMiddle() {
    const double s = QVScreenScale();
    return (std::floor(6 * s) + 0.5) / s;
}

class QVTextMagnifierCaret : public QVTextMagnifier {
public:
    QVTextMagnifierCaret() : QVTextMagnifier({0, 0, kMagnifierCaretSide, kMagnifierCaretSide}) {
        contentView_->setFrame({7, 7, 113, 113});
        contentView_->setCornerRadius(56.5);
        coverView_->setFrame({0, 0, kMagnifierCaretSide, kMagnifierCaretSide});
        coverView_->setImage(caretCoverImage());
    }
    QVTextMagnifierType type() const override { return QVTextMagnifierTypeCaret; }
    gfx::Size fitSize() const override { return {kMagnifierCaretSide, kMagnifierCaretSide}; }
    gfx::Size snapshotSize() const override { return {94, 94}; }
};

class QVTextMagnifierRanged : public QVTextMagnifier {
public:
    QVTextMagnifierRanged() : QVTextMagnifier({0, 0, kMagnifierRangedWidth, kMagnifierRangedHeight}) {
        const double p = magnifierPixelMiddle();
        contentView_->setFrame({p, p, kMagnifierRangedWidth - 2 * p, 32});
        contentView_->setCornerRadius(6);
        coverView_->setFrame({0, 0, kMagnifierRangedWidth, kMagnifierRangedHeight});
        coverView_->setImage(rangedCoverImage());
        // The centre set lies 0.2 of the height below the bubble.
        setAnchorPoint({0.5, 1.2});
    }
    QVTextMagnifierType type() const override { return QVTextMagnifierTypeRanged; }
    gfx::Size fitSize() const override { return {kMagnifierRangedWidth, kMagnifierRangedHeight}; }
    gfx::Size snapshotSize() const override {
        return {std::floor((kMagnifierRangedWidth - 2 * magnifierPixelMiddle()) / 1.2), 26};
    }
};

std::shared_ptr<gfx::Image> magnifierPlaceholder(gfx::Size size) {
    gfx::Bitmap bitmap(std::max(1, static_cast<int>(std::ceil(size.width))), std::max(1, static_cast<int>(std::ceil(size.height))));
    {
        gfx::Context context(bitmap);
        cairo_set_source_rgba(context.cairo(), 1, 1, 1, 0.8);
        cairo_paint(context.cairo());
    }
    return gfx::Image::withBitmap(std::move(bitmap), 1);
}

} // namespace

std::shared_ptr<QVTextMagnifier> QVTextMagnifier::magnifierWithType(int type) {
    if (type == QVTextMagnifierTypeCaret) return std::make_shared<QVTextMagnifierCaret>();
    if (type == QVTextMagnifierTypeRanged) return std::make_shared<QVTextMagnifierRanged>();
    return nullptr;
}

QVTextMagnifier::QVTextMagnifier(const gfx::Rect& frame)
    : ui::View(frame), contentView_(std::make_shared<ui::ImageView>()), coverView_(std::make_shared<ui::ImageView>()) {
    setUserInteractionEnabled(false);
    contentView_->setClipsToBounds(true);
    contentView_->setBackgroundColor(gfx::Color(1, 1, 1, 1));
    addSubview(contentView_);
    addSubview(coverView_);
}

void QVTextMagnifier::setSnapshot(std::shared_ptr<gfx::Image> image) {
    if (captureFadeAnimation_) {
        auto content = contentView_;
        contentView_->setAlpha(0.6);
        ui::View::animate(0.1, 0, ui::AnimationOptions::CurveEaseOut, [content] { content->setAlpha(1); });
    }
    contentView_->setImage(std::move(image));
}

// ---- The effect window

std::shared_ptr<QVTextEffectWindow> QVTextEffectWindow::sharedWindow() {
    static std::shared_ptr<QVTextEffectWindow> window;
    if (window) return window;
    // Not during start-up: windows made then would sit under the app's own.
    if (!base::Application::shared().hasFinishedLaunching()) return nullptr;
    auto size = ui::Screen::main().bounds().size;
    window = std::make_shared<QVTextEffectWindow>(gfx::Rect{0, 0, size.width, size.height});
    return window;
}

QVTextEffectWindow::QVTextEffectWindow(const gfx::Rect& frame) : ui::Window(frame) {
    setUserInteractionEnabled(false);
    setWindowLevel(kLevelStatusBar + 1);
    setOpaque(false);
    setBackgroundColor(gfx::Color(0, 0, 0, 0));
}

void QVTextEffectWindow::_updateWindowLevel() {
    auto windows = ui::Window::applicationWindows();
    std::shared_ptr<ui::Window> top = windows.empty() ? nullptr : windows.back();
    auto key = ui::Window::keyWindow();
    if (key && (!top || key->windowLevel() > top->windowLevel())) top = key;
    if (top && top.get() != this) setWindowLevel(top->windowLevel() + 1);
    auto shown = ui::Window::visibleWindows();
    if (std::none_of(shown.begin(), shown.end(), [this](const auto& w) { return w.get() == this; })) makeVisible();
}

int QVTextEffectWindow::_keyboardDirection() const {
    auto& manager = QVTextKeyboardManager::defaultManager();
    gfx::Rect k = manager.convertRect(manager.keyboardFrame(), this);
    if (QVTextRectIsNull(k) || k.isEmpty()) return 0;
    const double W = frame().size.width, H = frame().size.height;
    if (k.minY() == 0 && k.minX() == 0 && k.maxX() == W) return 1;
    if (k.maxX() == W && k.minY() == 0 && k.maxY() == H) return 2;
    if (k.maxY() == H && k.minX() == 0 && k.maxX() == W) return 4;
    if (k.minX() == 0 && k.minY() == 0 && k.maxY() == H) return 8;
    return 0;
}

gfx::Point QVTextEffectWindow::_correctedCaptureCenter(gfx::Point point) const {
    auto& manager = QVTextKeyboardManager::defaultManager();
    gfx::Rect k = manager.convertRect(manager.keyboardFrame(), this);
    if (QVTextRectIsNull(k) || k.isEmpty()) return point;
    switch (_keyboardDirection()) {
    case 1: point.y = std::max(point.y, k.maxY()); break;
    case 2: point.x = std::min(point.x, k.minX()); break;
    case 4: point.y = std::min(point.y, k.minY()); break;
    case 8: point.x = std::max(point.x, k.maxX()); break;
    default: break;
    }
    return point;
}

gfx::Point QVTextEffectWindow::_correctedCenter(gfx::Point point, const QVTextMagnifier& magnifier,
                                                double rotation) const {
    const bool caret = magnifier.type() == QVTextMagnifierTypeCaret;
    const double W = bounds().size.width, H = bounds().size.height;
    const double w = magnifier.bounds().size.width, h = magnifier.bounds().size.height;
    double q = rotation * 180 / M_PI / 45;
    if (q < 0) q += 8 * std::trunc(-q / 8 + 1);
    if (q > 8) q -= 8 * std::trunc(q / 8);
    // Quarter turns from upright: the octants around each axis.
    const int quarter = (q <= 1 || q >= 7) ? 0 : q < 3 ? 1 : q <= 5 ? 2 : 3;
    if (caret) {
        const double edge = 10;
        switch (quarter) {
        case 0: point.y = std::max(point.y, edge); break;
        case 1: point.x = std::min(point.x, W - edge); break;
        case 2: point.y = std::min(point.y, H - edge); break;
        default: point.x = std::max(point.x, edge); break;
        }
    } else {
        // The whole bubble stays inside the window on every edge: its frame
        // around the anchor point (1.2 heights below its top), turned.
        const gfx::Point anchor = magnifier.anchorPoint();
        const double cosine[] = {1, 0, -1, 0}, sine[] = {0, 1, 0, -1};
        const double c = cosine[quarter], s = sine[quarter];
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        bool first = true;
        for (double fx : {0.0, 1.0})
            for (double fy : {0.0, 1.0}) {
                const double x = (fx - anchor.x) * w, y = (fy - anchor.y) * h;
                const double tx = x * c - y * s, ty = x * s + y * c;
                minX = first ? tx : std::min(minX, tx);
                maxX = first ? tx : std::max(maxX, tx);
                minY = first ? ty : std::min(minY, ty);
                maxY = first ? ty : std::max(maxY, ty);
                first = false;
            }
        // In a window smaller than the bubble, the window's top and left edges win.
        point.x = std::max(std::min(point.x, W - maxX), -minX);
        point.y = std::max(std::min(point.y, H - maxY), -minY);
    }

    auto& manager = QVTextKeyboardManager::defaultManager();
    gfx::Rect k = manager.convertRect(manager.keyboardFrame(), this);
    if (QVTextRectIsNull(k) || k.isEmpty()) return point;
    switch (_keyboardDirection()) {
    case 1:
        if (!caret) point.y = std::max(point.y, k.maxY());
        else if (point.y - h / 2 < k.maxY()) point.y = k.maxY() + h / 2;
        break;
    case 2:
        if (!caret) point.x = std::min(point.x, k.minX());
        else if (point.x + h / 2 > k.minX()) point.x = k.minX() - w / 2;
        break;
    case 4:
        if (!caret) point.y = std::min(point.y, k.minY());
        else if (point.y + h / 2 > k.minY()) point.y = k.minY() - h / 2;
        break;
    case 8:
        if (!caret) point.x = std::max(point.x, k.maxX());
        else if (point.x - h / 2 < k.maxX()) point.x = k.maxX() + w / 2;
        break;
    default: break;
    }
    return point;
}

double QVTextEffectWindow::_updateMagnifier(QVTextMagnifier& magnifier) {
    auto host = magnifier.hostView();
    if (!host) return 0;
    auto hostWindow = std::dynamic_pointer_cast<ui::Window>(host);
    if (!hostWindow) hostWindow = host->window();
    if (!hostWindow) return 0;
    gfx::Point center = _correctedCaptureCenter(convertPointFromView(magnifier.hostCaptureCenter(), host.get()));
    // The host's rotation on the screen.
    gfx::Point o = convertPointFromView({0, 0}, host.get());
    gfx::Point x1 = convertPointFromView({1, 0}, host.get());
    const double rotation = std::atan2(x1.y - o.y, x1.x - o.x);
    if (magnifier.captureDisabled()) {
        static std::shared_ptr<gfx::Image> placeholders[2];
        auto& placeholder = placeholders[magnifier.type() == QVTextMagnifierTypeCaret ? 0 : 1];
        if (!placeholder) placeholder = magnifierPlaceholder(magnifier.frame().size);
        magnifier.setCaptureFadeAnimation(true);
        magnifier.setSnapshot(placeholder);
        magnifier.setCaptureFadeAnimation(false);
        return rotation;
    }
    const gfx::Size size = magnifier.snapshotSize();
    const double scale = ui::Screen::main().scale();
    gfx::Bitmap bitmap(static_cast<int>(std::ceil(size.width * scale)), static_cast<int>(std::ceil(size.height * scale)));
    if (bitmap.isEmpty()) return rotation;
    {
        gfx::Context context(bitmap);
        cairo_t* cr = context.cairo();
        cairo_scale(cr, scale, scale);
        const gfx::Point m{size.width / 2, size.height / 2};
        const gfx::Point turned{m.x * std::cos(rotation) - m.y * std::sin(rotation),
                                m.x * std::sin(rotation) + m.y * std::cos(rotation)};
        cairo_rotate(cr, -rotation);
        cairo_translate(cr, turned.x - center.x, turned.y - center.y);
        const double reach = std::max(size.width, size.height);
        const gfx::Rect dirty{center.x - reach, center.y - reach, 2 * reach, 2 * reach};
        ui::LayerRenderer renderer(scale);
        auto windows = ui::Window::applicationWindows();
        if (auto key = ui::Window::keyWindow(); key && std::find(windows.begin(), windows.end(), key) == windows.end())
            windows.push_back(key);
        std::stable_sort(windows.begin(), windows.end(),
                         [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
        for (const auto& window : windows) {
            // This window and everything above it stay out of the picture.
            if (dynamic_cast<QVTextEffectWindow*>(window.get())) break;
            if (window->hidden() || window->alpha() <= 0.01) continue;
            renderer.drawLayer(*window, cr, dirty);
        }
    }
    magnifier.setSnapshot(gfx::Image::withBitmap(std::move(bitmap), scale));
    return rotation;
}

gfx::Point QVTextEffectWindow::targetCenter(const QVTextMagnifier& magnifier, double rotation) const {
    auto host = magnifier.hostView();
    gfx::Point p = host ? convertPointFromView(magnifier.hostPopoverCenter(), host.get()) : magnifier.hostPopoverCenter();
    if (magnifier.type() == QVTextMagnifierTypeCaret) {
        const double h = magnifier.fitSize().height;
        // Upright, the lens sits with its bottom edge on the point.
        p = {p.x + (h / 2) * std::sin(rotation), p.y - (h / 2) * std::cos(rotation)};
    }
    return _correctedCenter(p, magnifier, rotation);
}

void QVTextEffectWindow::showMagnifier(const std::shared_ptr<QVTextMagnifier>& magnifier) {
    if (!magnifier) return;
    if (magnifier->superview().get() != this) addSubview(magnifier);
    _updateWindowLevel();
    const double r = _updateMagnifier(*magnifier);
    auto host = magnifier->hostView();
    gfx::Point start = host ? convertPointFromView(magnifier->hostPopoverCenter(), host.get()) : magnifier->hostPopoverCenter();
    const bool caret = magnifier->type() == QVTextMagnifierTypeCaret;
    magnifier->setTransform(gfx::AffineTransform::rotation(r).scaledBy(0.3, 0.3));
    magnifier->setCenter(start);
    if (!caret) magnifier->setAlpha(0);
    const gfx::Point target = targetCenter(*magnifier, r);
    ui::View::animate(caret ? 0.08 : 0.1, 0,
                      ui::AnimationOptions::BeginFromCurrentState | ui::AnimationOptions::AllowUserInteraction,
                      [magnifier, target, r] {
                          magnifier->setCenter(target);
                          magnifier->setTransform(gfx::AffineTransform::rotation(r));
                          magnifier->setAlpha(1);
                      });
}

void QVTextEffectWindow::moveMagnifier(const std::shared_ptr<QVTextMagnifier>& magnifier) {
    if (!magnifier) return;
    _updateWindowLevel();
    const double r = _updateMagnifier(*magnifier);
    const gfx::Point target = targetCenter(*magnifier, r);
    ui::View::performWithoutAnimation([&] {
        magnifier->setCenter(target);
        magnifier->setTransform(gfx::AffineTransform::rotation(r));
    });
}

void QVTextEffectWindow::hideMagnifier(const std::shared_ptr<QVTextMagnifier>& magnifier) {
    if (!magnifier || magnifier->superview().get() != this) return;
    const double r = _updateMagnifier(*magnifier);
    const gfx::Point target = targetCenter(*magnifier, r);
    const bool caret = magnifier->type() == QVTextMagnifierTypeCaret;
    ui::View::animate(
        caret ? 0.2 : 0.15, 0, ui::AnimationOptions::BeginFromCurrentState | ui::AnimationOptions::AllowUserInteraction,
        [magnifier, target, r, caret] {
            magnifier->setTransform(gfx::AffineTransform::rotation(r).scaledBy(0.01, 0.01));
            magnifier->setCenter(target);
            if (!caret) magnifier->setAlpha(0);
        },
        [magnifier](bool) {
            magnifier->removeFromSuperview();
            magnifier->setTransform(gfx::AffineTransform());
            magnifier->setAlpha(1);
        });
}

// ---- Mirrors of grabber dots

void QVTextEffectWindow::showSelectionDot(const std::shared_ptr<QVTextSelectionView>& selection) {
    if (!selection) return;
    _updateWindowLevel();
    for (const auto& grabber : {selection->startGrabber(), selection->endGrabber()}) {
        insertSubview(grabber->dot()->mirror(), 0);
        updateDotMirror(grabber->dot(), *selection);
    }
}

void QVTextEffectWindow::hideSelectionDot(const std::shared_ptr<QVTextSelectionView>& selection) {
    if (!selection) return;
    selection->startGrabber()->dot()->mirror()->removeFromSuperview();
    selection->endGrabber()->dot()->mirror()->removeFromSuperview();
}

void QVTextEffectWindow::updateDotMirror(const std::shared_ptr<ui::View>& dot, const QVTextSelectionView& selection) {
    auto dotView = std::static_pointer_cast<QVSelectionGrabberDot>(dot);
    auto& mirror = dotView->mirror();
    mirror->setHidden(true);
    auto host = selection.hostView();
    if (host && dot->window()) {
        gfx::Rect dotRect = convertRectFromView(dot->bounds(), dot.get());
        gfx::Rect hostRect = convertRectFromView(host->bounds(), host.get());
        auto& manager = QVTextKeyboardManager::defaultManager();
        gfx::Rect k = manager.convertRect(manager.keyboardFrame(), this);
        gfx::Rect under = (QVTextRectIsNull(k) || k.isEmpty()) ? gfx::Rect{} : k.intersection(dotRect);
        const bool underKeyboard = under.size.width > 1 || under.size.height > 1;
        gfx::Rect inside = dotRect.intersection(hostRect);
        const bool sticksOut = inside.size.width * inside.size.height < dotRect.size.width * dotRect.size.height;
        gfx::Point c = dotRect.center();
        double dx = std::max({hostRect.minX() - c.x, 0.0, c.x - hostRect.maxX()});
        double dy = std::max({hostRect.minY() - c.y, 0.0, c.y - hostRect.maxY()});
        const bool near = std::max(dx, dy) < 0.55 * dot->frame().size.width;
        double visible = 1;
        for (const ui::View* v = dot.get(); v; v = v->superview().get()) {
            if (v->hidden()) visible = 0;
            visible *= v->alpha();
        }
        if (host->clipsToBounds() && visible > 0.1 && !underKeyboard && sticksOut && near) mirror->setHidden(false);
    }
    mirror->setCenter(convertPointFromView(dot->bounds().center(), dot.get()));
}
