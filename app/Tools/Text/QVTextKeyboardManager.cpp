#include "app/Tools/Text/QVTextKeyboardManager.h"

#include <algorithm>

#include "app/Tools/Text/QVTextInput.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Number.h"
#include "platform/base/PropertyObserver.h"
#include "platform/base/RunLoop.h"
#include "platform/base/TimePoint.h"
#include "platform/base/Value.h"
#include "platform/gfx/GeometryEncoding.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace {

gfx::Rect qvKeyboardWindowToScreen(const ui::Window& window, const gfx::Rect& rect) {
    gfx::Point origin = window.frame().origin;
    return rect.offsetBy(origin.x, origin.y);
}

gfx::Rect qvKeyboardScreenToWindow(const ui::Window& window, const gfx::Rect& rect) {
    gfx::Point origin = window.frame().origin;
    return rect.offsetBy(-origin.x, -origin.y);
}

bool qvKeyboardRectIsInfinite(const gfx::Rect& rect) {
    return std::isinf(rect.size.width) || std::isinf(rect.size.height);
}

// Asks for the manager a moment after start-up, so the first keyboard
// change is already watched.
struct QVKeyboardManagerStartup {
    QVKeyboardManagerStartup() {
        base::DispatchQueue::main().after(base::fromSeconds(0.1), [] { QVTextKeyboardManager::defaultManager(); });
    }
};
const QVKeyboardManagerStartup kQVKeyboardManagerStartup;

} // namespace

// Watches the keyboard's view geometry. The view owns it (its one property
// observer), so a new keyboard view gets a new one.
class QVTextKeyboardManager::FrameObserver : public base::PropertyObserver {
public:
    void propertyDidChange(base::Object& object, std::string_view key, const base::ObjectPtr&,
                           const base::ObjectPtr&) override {
        if (key != "frame" && key != "center" && key != "bounds" && key != "transform") return;
        QVTextKeyboardManager::defaultManager().keyboardFrameChanged(dynamic_cast<const ui::View*>(&object));
    }
};

QVTextKeyboardManager& QVTextKeyboardManager::defaultManager() {
    static QVTextKeyboardManager* manager = new QVTextKeyboardManager;  // for the life of the process
    return *manager;
}

QVTextKeyboardManager::QVTextKeyboardManager() {
    auto& center = base::NotificationCenter::defaultCenter();
    for (const char* name : {ui::kKeyboardWillChangeFrameNotification, ui::kKeyboardDidChangeFrameNotification}) {
        tokens_.push_back(center.addObserver(name, nullptr, [this](const base::Notification& notification) {
            keyboardFrameWillChangeNotification(notification);
        }));
    }
}

QVTextKeyboardManager::~QVTextKeyboardManager() { base::RunLoop::main().cancelPerforms(this); }

void QVTextKeyboardManager::addObserver(const std::shared_ptr<QVTextKeyboardObserver>& observer) {
    if (!observer) return;
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : observers_) {
        if (weak.lock() == observer) return;
    }
    observers_.push_back(observer);
}

void QVTextKeyboardManager::removeObserver(const std::shared_ptr<QVTextKeyboardObserver>& observer) {
    if (!observer) return;
    std::erase_if(observers_, [&](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong == observer;
    });
}

std::shared_ptr<ui::View> QVTextKeyboardManager::keyboardView() const {
    // Only the keyboard's own window holds the keyboard's view.
    return ui::Keyboard::shared().hostView();
}

std::shared_ptr<ui::Window> QVTextKeyboardManager::keyboardWindow() const {
    auto view = keyboardView();
    return view ? view->window() : nullptr;
}

bool QVTextKeyboardManager::isKeyboardVisible() const {
    auto window = keyboardWindow();
    auto view = keyboardView();
    if (!window || !view) return false;
    gfx::Rect overlap = window->bounds().intersection(view->frame());
    return overlap.width() > 0 && overlap.height() > 0;
}

gfx::Rect QVTextKeyboardManager::keyboardFrame() const {
    auto view = keyboardView();
    if (!view) return QVTextRectNull;
    auto window = view->window();
    return window ? qvKeyboardWindowToScreen(*window, view->frame()) : view->frame();
}

void QVTextKeyboardManager::initFrameObserver() {
    auto view = keyboardView();
    if (!view || observedView_.lock() == view) return;
    if (std::dynamic_pointer_cast<FrameObserver>(base::propertyObserver(*view))) return;
    base::setPropertyObserver(*view, std::make_shared<FrameObserver>());
    observedView_ = view;
}

void QVTextKeyboardManager::keyboardFrameWillChangeNotification(const base::Notification& notification) {
    const auto& info = notification.userInfo;
    if (!info) return;
    initFrameObserver();
    auto endValue = info->objectForKeyAs<base::Value>(ui::kKeyboardFrameEndUserInfoKey);
    auto curveValue = info->objectForKeyAs<base::Number>(ui::kKeyboardAnimationCurveUserInfoKey);
    auto durationValue = info->objectForKeyAs<base::Number>(ui::kKeyboardAnimationDurationUserInfoKey);
    gfx::Rect end = endValue ? endValue->get<gfx::Rect>().value_or(gfx::Rect{}) : gfx::Rect{};
    if (!(end.width() > 0) && !(end.height() > 0)) return;
    notificationToFrame_ = end;
    notificationCurve_ = curveValue ? curveValue->longLongValue() : 0;
    notificationDuration_ = durationValue ? durationValue->doubleValue() : 0;
    lastIsNotification_ = true;
    base::RunLoop::main().cancelPerforms(this);
    if (notificationDuration_ != 0) notifyAllObservers();
    else requestDeferredNotify();
}

void QVTextKeyboardManager::keyboardFrameChanged(const ui::View* view) {
    auto current = keyboardView();
    if (!view || view != current.get()) return;
    auto window = current->window();
    observedToFrame_ = window ? qvKeyboardWindowToScreen(*window, current->frame()) : current->frame();
    hasObservedChange_ = true;
    lastIsNotification_ = false;
    base::RunLoop::main().cancelPerforms(this);
    requestDeferredNotify();
}

void QVTextKeyboardManager::requestDeferredNotify() {
    base::RunLoop::main().performAfter(this, base::Duration::zero(), [this] { notifyAllObservers(); },
                                       base::RunLoopMode::Common);
}

std::shared_ptr<ui::Window> QVTextKeyboardManager::referenceWindow() const {
    if (auto view = keyboardView(); view && view->window()) return view->window();
    if (auto key = ui::Window::keyWindow()) return key;
    auto windows = ui::Window::applicationWindows();
    return windows.empty() ? nullptr : windows.front();
}

void QVTextKeyboardManager::notifyAllObservers() {
    auto window = referenceWindow();
    if (fromFrame_.size.width == 0 && fromFrame_.size.height == 0 && window) {
        // Nothing reported yet: the keyboard was down, just below the window.
        fromFrame_ = {0, window->bounds().height(), window->bounds().width(), 0};
    }
    QVTextKeyboardTransition transition;
    gfx::Rect to;
    if (lastIsNotification_ || (hasObservedChange_ && observedToFrame_ == notificationToFrame_)) {
        to = notificationToFrame_;
        transition.animationDuration = notificationDuration_;
        transition.animationCurve = notificationCurve_;
        transition.animationOption = static_cast<std::uint64_t>(notificationCurve_) << 16;
    } else {
        to = observedToFrame_;
    }
    bool toVisible = false;
    if (window && to.width() > 0 && to.height() > 0) {
        gfx::Rect overlap = window->bounds().intersection(to);
        toVisible = !overlap.isEmpty();
    }
    if (to != fromFrame_) {
        transition.fromVisible = fromVisible_;
        transition.toVisible = toVisible;
        transition.fromFrame = fromFrame_;
        transition.toFrame = to;
        // Observers may add or remove observers while being told.
        auto observers = observers_;
        for (const auto& weak : observers) {
            if (auto observer = weak.lock()) observer->keyboardChangedWithTransition(transition);
        }
    }
    hasObservedChange_ = false;
    fromFrame_ = to;
    fromVisible_ = toVisible;
}

gfx::Rect QVTextKeyboardManager::convertRect(const gfx::Rect& rect, const ui::View* view) const {
    if (QVTextRectIsNull(rect) || qvKeyboardRectIsInfinite(rect)) return rect;
    auto mainWindow = ui::Window::keyWindow();
    if (!mainWindow) {
        auto windows = ui::Window::applicationWindows();
        if (!windows.empty()) mainWindow = windows.front();
    }
    if (!mainWindow) {
        if (!view) return rect;
        // No window of the application: the view's own window, or the view itself, decides.
        auto own = view->window();
        gfx::Rect inWindow = own ? qvKeyboardScreenToWindow(*own, rect) : rect;
        return view->convertRectFromView(inWindow, nullptr);
    }
    gfx::Rect inMain = qvKeyboardScreenToWindow(*mainWindow, rect);
    if (!view) return qvKeyboardWindowToScreen(*mainWindow, inMain);
    if (view == mainWindow.get()) return inMain;
    auto viewWindow = view->window();
    if (!viewWindow || viewWindow == mainWindow) return view->convertRectFromView(inMain, nullptr);
    gfx::Rect inOther = qvKeyboardScreenToWindow(*viewWindow, qvKeyboardWindowToScreen(*mainWindow, inMain));
    if (view == viewWindow.get()) return inOther;
    return view->convertRectFromView(inOther, nullptr);
}

void QVTextKeyboardManager::moveKeyboardViewForTesting(const gfx::Rect& frame) {
    auto& manager = defaultManager();
    auto view = manager.keyboardView();
    manager.initFrameObserver();
    ui::View::performWithoutAnimation([&] { view->setFrame(frame); });
}
