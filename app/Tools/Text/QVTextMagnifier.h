#pragma once

#include <memory>

#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

class QVTextSelectionView;

enum QVTextMagnifierType : int { QVTextMagnifierTypeCaret = 0, QVTextMagnifierTypeRanged = 1 };

// The loupe shown over text while a finger places the caret (a round lens)
// or drags a selection end (a bubble). Only its two kinds can be made.
class QVTextMagnifier : public ui::View {
public:
    // Nothing for any other type.
    static std::shared_ptr<QVTextMagnifier> magnifierWithType(int type);

    virtual QVTextMagnifierType type() const = 0;
    virtual gfx::Size fitSize() const = 0;
    virtual gfx::Size snapshotSize() const = 0;
    gfx::Size sizeThatFits(gfx::Size) const override { return fitSize(); }

    std::shared_ptr<ui::View> hostView() const { return hostView_.lock(); }
    void setHostView(std::weak_ptr<ui::View> host) { hostView_ = std::move(host); }
    gfx::Point hostCaptureCenter() const { return hostCaptureCenter_; }
    void setHostCaptureCenter(gfx::Point point) { hostCaptureCenter_ = point; }
    gfx::Point hostPopoverCenter() const { return hostPopoverCenter_; }
    void setHostPopoverCenter(gfx::Point point) { hostPopoverCenter_ = point; }
    bool captureDisabled() const { return captureDisabled_; }
    void setCaptureDisabled(bool disabled) { captureDisabled_ = disabled; }
    bool captureFadeAnimation() const { return captureFadeAnimation_; }
    void setCaptureFadeAnimation(bool fade) { captureFadeAnimation_ = fade; }

    std::shared_ptr<gfx::Image> snapshot() const { return contentView_->image(); }
    void setSnapshot(std::shared_ptr<gfx::Image> image);
    const std::shared_ptr<ui::ImageView>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::ImageView>& coverView() const { return coverView_; }
    // The lens and the bubble laid over the photograph, each drawn once per process.
    static std::shared_ptr<gfx::Image> caretCoverImage();
    static std::shared_ptr<gfx::Image> rangedCoverImage();

protected:
    explicit QVTextMagnifier(const gfx::Rect& frame);
    std::shared_ptr<ui::ImageView> contentView_;
    std::shared_ptr<ui::ImageView> coverView_;

private:
    std::weak_ptr<ui::View> hostView_;
    gfx::Point hostCaptureCenter_;
    gfx::Point hostPopoverCenter_;
    bool captureDisabled_ = false;
    bool captureFadeAnimation_ = false;
};

// The transparent window above everything else that shows the magnifiers and
// the mirrors of clipped grabber dots; it takes no touches.
class QVTextEffectWindow : public ui::Window {
public:
    // Nothing before the application has finished launching; made once after.
    static std::shared_ptr<QVTextEffectWindow> sharedWindow();
    explicit QVTextEffectWindow(const gfx::Rect& frame);

    void showMagnifier(const std::shared_ptr<QVTextMagnifier>& magnifier);
    void moveMagnifier(const std::shared_ptr<QVTextMagnifier>& magnifier);
    void hideMagnifier(const std::shared_ptr<QVTextMagnifier>& magnifier);
    void showSelectionDot(const std::shared_ptr<QVTextSelectionView>& selection);
    void hideSelectionDot(const std::shared_ptr<QVTextSelectionView>& selection);

    // Edge of the window the keyboard sits on: 1 top, 2 right, 4 bottom, 8 left, 0 none.
    int _keyboardDirection() const;
    gfx::Point _correctedCaptureCenter(gfx::Point point) const;
    gfx::Point _correctedCenter(gfx::Point point, const QVTextMagnifier& magnifier, double rotation) const;
    // Photographs what lies under the capture centre; answers the host's rotation.
    double _updateMagnifier(QVTextMagnifier& magnifier);
    void _updateWindowLevel();

private:
    gfx::Point targetCenter(const QVTextMagnifier& magnifier, double rotation) const;
    void updateDotMirror(const std::shared_ptr<ui::View>& dot, const QVTextSelectionView& selection);
};
