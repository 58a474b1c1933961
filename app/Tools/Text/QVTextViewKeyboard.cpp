#include <algorithm>

#include "app/Tools/Text/QVTextContainerView.h"
#include "app/Tools/Text/QVTextKeyboardManager.h"
#include "app/Tools/Text/QVTextLayout.h"
#include "app/Tools/Text/QVTextView.h"
#include "platform/base/DispatchQueue.h"

namespace {

constexpr double kTextViewKeyboardAnimation = 0.25;
constexpr double kTextViewVisibleMargin = 3;
// The keyboard's own curve (field value 7), as the keyboard itself moves.

class TextViewKeyboardObserver : public QVTextKeyboardObserver {
public:
    explicit TextViewKeyboardObserver(std::weak_ptr<QVTextView> view) : view_(std::move(view)) {}
    void keyboardChangedWithTransition(const QVTextKeyboardTransition&) override {
        if (auto view = view_.lock()) view->_keyboardChanged();
    }

private:
    std::weak_ptr<QVTextView> view_;
};

gfx::EdgeInsets textViewWithBottom(gfx::EdgeInsets insets, double bottom) {
    insets.bottom = bottom;
    return insets;
}

} // namespace

std::shared_ptr<QVTextKeyboardObserver> makeTextViewKeyboardObserver(const std::shared_ptr<QVTextView>& view) {
    auto observer = std::make_shared<TextViewKeyboardObserver>(view);
    QVTextKeyboardManager::defaultManager().addObserver(observer);
    return observer;
}

void QVTextView::setContentInset(const gfx::EdgeInsets& insets) {
    if (insetModifiedByKeyboard_)
        originalContentInset_ = insets;
    else
        ui::ScrollView::setContentInset(insets);
}

void QVTextView::setScrollIndicatorInsets(const gfx::EdgeInsets& insets) {
    if (insetModifiedByKeyboard_)
        originalScrollIndicatorInsets_ = insets;
    else
        ui::ScrollView::setScrollIndicatorInsets(insets);
}

void QVTextView::_scrollRangeToVisible(const QVTextRangePtr& range) {
    if (!range) return;
    _updateIfNeeded();
    if (!innerLayout_) return;
    gfx::Rect rect = innerLayout_->rectForRange(range);
    if (QVTextRectIsNull(rect)) return;
    rect = containerView_->convertRectToView(_convertRectFromLayout(rect), this);
    rect.size.width = std::max(rect.size.width, 1.0);
    rect.size.height = std::max(rect.size.height, 1.0);
    const gfx::Rect grown = rect.insetBy(-kTextViewVisibleMargin, -kTextViewVisibleMargin);
    auto self = std::static_pointer_cast<QVTextView>(this->self());
    const auto options = ui::AnimationOptions::BeginFromCurrentState | ui::AnimationOptions::AllowUserInteraction;

    auto& manager = QVTextKeyboardManager::defaultManager();
    if (manager.isKeyboardVisible() && window() && superview() && isFirstResponder()) {
        const gfx::Rect visible{0, 0, bounds().size.width, bounds().size.height};
        gfx::Rect k = manager.convertRect(manager.keyboardFrame(), this);
        k = k.offsetBy(-contentOffset().x, -contentOffset().y);
        k.origin.y -= extraAccessoryViewHeight_;
        k.size.height += extraAccessoryViewHeight_;
        gfx::Rect cover = k.intersection(visible);
        if (cover.size.width > 3 && cover.size.height > 1 && cover.minY() > visible.minY()) {
            gfx::EdgeInsets content = insetModifiedByKeyboard_ ? originalContentInset_ : contentInset();
            gfx::EdgeInsets indicators = insetModifiedByKeyboard_ ? originalScrollIndicatorInsets_ : scrollIndicatorInsets();
            const double bottom = cover.size.height + kTextViewVisibleMargin;
            if (content.bottom < bottom) {
                if (!insetModifiedByKeyboard_) {
                    insetModifiedByKeyboard_ = true;
                    originalContentInset_ = contentInset();
                    originalScrollIndicatorInsets_ = scrollIndicatorInsets();
                }
                ui::View::animate(kTextViewKeyboardAnimation, 0, options | static_cast<ui::AnimationOptions>(7u << 16),
                                  [self, content, indicators, bottom, grown] {
                                      self->ui::ScrollView::setContentInset(textViewWithBottom(content, bottom));
                                      self->ui::ScrollView::setScrollIndicatorInsets(textViewWithBottom(indicators, bottom));
                                      self->scrollRectToVisible(grown, false);
                                  });
                return;
            }
        }
    }
    ui::View::animate(kTextViewKeyboardAnimation, 0, options, [self, grown] {
        self->_restoreInsetsAnimated(false);
        self->scrollRectToVisible(grown, false);
    });
}

void QVTextView::_restoreInsetsAnimated(bool animated) {
    if (!insetModifiedByKeyboard_) return;
    insetModifiedByKeyboard_ = false;
    auto self = std::static_pointer_cast<QVTextView>(this->self());
    auto restore = [self, content = originalContentInset_, indicators = originalScrollIndicatorInsets_] {
        self->ui::ScrollView::setContentInset(content);
        self->ui::ScrollView::setScrollIndicatorInsets(indicators);
    };
    if (animated)
        ui::View::animate(kTextViewKeyboardAnimation, 0,
                          ui::AnimationOptions::BeginFromCurrentState | ui::AnimationOptions::AllowUserInteraction,
                          restore);
    else
        restore();
}

void QVTextView::_keyboardChanged() {
    std::weak_ptr<QVTextView> weakSelf = std::static_pointer_cast<QVTextView>(self());
    base::DispatchQueue::main().async([weakSelf] {
        auto view = weakSelf.lock();
        if (!view) return;
        if (QVTextKeyboardManager::defaultManager().isKeyboardVisible())
            view->_scrollRangeToVisible(view->selectedTextRange());
        else
            view->_restoreInsetsAnimated(true);
        view->_updateMagnifier();
        if (!view->isShowingMenu()) return;
        // Another view took first responder meanwhile: the menu went with it, and must not take it back.
        if (view->isFirstResponder() || view->containerView()->isFirstResponder()) view->_showMenu();
        else view->_hideMenu();
    });
}
