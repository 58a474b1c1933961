#include "platform/ui/AlertCenter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/typeset/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlEvents.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kAlertWidth = 270;
constexpr double kAlertPadding = 16;
constexpr double kAlertButtonHeight = 44;
constexpr double kSheetButtonHeight = 57;
constexpr double kSheetMargin = 8;
// An alert keeps this far from the top and bottom of the screen (below the status bar).
constexpr double kAlertScreenInset = 28;
constexpr gfx::Color kAlertBoxColour{0.97, 0.97, 0.97, 1};
constexpr gfx::Color kAlertLine{0, 0, 0, 0.2};
constexpr gfx::Color kAlertBlue = gfx::Color::fromRgb(0x007AFF);
constexpr gfx::Color kAlertRed = gfx::Color::fromRgb(0xFF3B30);

std::shared_ptr<Label> alertLabel(const std::string& text, std::shared_ptr<const typeset::Font> font, double width) {
    auto label = Label::create();
    label->setFont(std::move(font));
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::Center);
    label->setText(text);
    gfx::Size s = label->sizeThatFits({width, 0});
    label->setFrame({0, 0, width, s.height});
    return label;
}

// The texts or the buttons of an alert that is taller than the screen allows.
// A drag that starts on a button still scrolls, as in a list.
class AlertScrollView : public ScrollView {
public:
    using ScrollView::ScrollView;
    bool touchesShouldCancelInContentView(View&) override { return true; }
};

// `content` as it is when it fits in `frame`, else in a scroll view of that frame.
std::shared_ptr<View> alertScrolledIfNeeded(const std::shared_ptr<View>& content, const gfx::Rect& frame,
                                            double fullHeight) {
    content->setFrame({0, 0, frame.width(), fullHeight});
    if (fullHeight <= frame.height()) {
        content->setFrame(frame);
        return content;
    }
    auto scroll = std::make_shared<AlertScrollView>(frame);
    scroll->setContentSize({frame.width(), fullHeight});
    scroll->setDelaysContentTouches(false);
    scroll->setScrollsToTop(false);
    scroll->addSubview(content);
    scroll->flashScrollIndicators();
    return scroll;
}

} // namespace

AlertCenter& AlertCenter::shared() {
    static AlertCenter center;
    return center;
}

void AlertCenter::reset() {
    // An alert's callbacks hold its owner, which holds the entry: drop them,
    // or every alert still up or waiting would be kept alive by that cycle.
    std::vector<AlertContent> dropped;
    for (auto& entry : queue_) dropped.push_back(std::exchange(entry->content, {}));
    if (current_) dropped.push_back(std::exchange(current_->content, {}));
    queue_.clear();
    current_.reset();
    if (window_) window_->setHidden(true);
    window_.reset();
    dim_.reset();
}

std::shared_ptr<AlertCenter::Entry> AlertCenter::show(AlertContent content) {
    auto entry = std::make_shared<Entry>();
    entry->content = std::move(content);
    queue_.push_back(entry);
    if (!current_) presentNext();
    return entry;
}

std::shared_ptr<View> AlertCenter::buildBox(const std::shared_ptr<Entry>& entry) {
    const auto& c = entry->content;
    gfx::Rect screen = window_->bounds();
    double width = c.sheet ? screen.width() - 2 * kSheetMargin : kAlertWidth;
    double buttonHeight = c.sheet ? kSheetButtonHeight : kAlertButtonHeight;
    auto box = View::create();
    auto panel = View::create();
    panel->setBackgroundColor(kAlertBoxColour);
    panel->setCornerRadius(c.sheet ? 13 : 12);
    panel->setClipsToBounds(true);
    box->addSubview(panel);

    // The texts, then the buttons, each measured at full height first.
    auto texts = View::create();
    double y = 0;
    if (!c.title.empty() || !c.message.empty()) {
        y = kAlertPadding;
        double textWidth = width - 2 * kAlertPadding;
        if (!c.title.empty()) {
            auto title = alertLabel(c.title, c.sheet ? typeset::Font::systemFont(13) : typeset::Font::boldSystemFont(17), textWidth);
            if (c.sheet) title->setTextColor(gfx::Color::fromRgb(0x8F8F8F));
            title->setFrame({kAlertPadding, y, textWidth, title->bounds().height()});
            texts->addSubview(title);
            y += title->bounds().height() + 4;
        }
        if (!c.message.empty()) {
            auto message = alertLabel(c.message, typeset::Font::systemFont(13), textWidth);
            message->setFrame({kAlertPadding, y, textWidth, message->bounds().height()});
            texts->addSubview(message);
            y += message->bounds().height();
        }
        y += kAlertPadding;
    }
    const double textsHeight = y;

    auto actions = View::create();
    std::weak_ptr<Entry> weakEntry = entry;
    auto makeButton = [&](std::size_t index, const gfx::Rect& frame, View& parent) {
        const auto& action = c.buttons[index];
        auto button = Button::create(ButtonType::Custom, frame);
        button->setTitle(action.title);
        button->setTitleColor(action.style == AlertActionStyle::Destructive ? kAlertRed : kAlertBlue);
        button->setTitleColor(gfx::Color{0.5, 0.5, 0.5, 1}, ControlState::Highlighted);
        button->titleLabel()->setFont(action.style == AlertActionStyle::Cancel && !c.sheet
                                          ? typeset::Font::boldSystemFont(17)
                                          : typeset::Font::systemFont(c.sheet ? 20 : 17));
        int i = int(index);
        button->addHandler(ControlEvent::TouchUpInside, [weakEntry, i](Control&) {
            auto e = weakEntry.lock();
            if (!e || e->dismissing || AlertCenter::shared().current() != e) return;
            // A copy: the owner may drop the entry's callbacks while answering.
            if (auto tapped = e->content.tapped) tapped(i);
        });
        auto line = View::create({frame.minX(), frame.minY(), frame.width(), 0.5});
        line->setBackgroundColor(kAlertLine);
        parent.addSubview(button);
        parent.addSubview(line);
    };
    // Side by side when an alert has two buttons; else stacked. A sheet's cancel button stands apart.
    std::vector<std::size_t> stacked;
    std::optional<std::size_t> sheetCancel;
    for (std::size_t i = 0; i < c.buttons.size(); ++i) {
        if (c.sheet && c.buttons[i].style == AlertActionStyle::Cancel && !sheetCancel) sheetCancel = i;
        else stacked.push_back(i);
    }
    y = 0;
    if (!c.sheet && stacked.size() == 2) {
        makeButton(stacked[0], {0, y, width / 2, buttonHeight}, *actions);
        makeButton(stacked[1], {width / 2, y, width / 2, buttonHeight}, *actions);
        auto divider = View::create({width / 2, y, 0.5, buttonHeight});
        divider->setBackgroundColor(kAlertLine);
        actions->addSubview(divider);
        y += buttonHeight;
    } else {
        for (std::size_t i : stacked) {
            makeButton(i, {0, y, width, buttonHeight}, *actions);
            y += buttonHeight;
        }
    }
    const double actionsHeight = y;

    // What does not fit on screen scrolls: the buttons keep at least half of
    // the room (all they need when that is less), the texts take the rest.
    const double cancelHeight = sheetCancel ? kSheetMargin + buttonHeight : 0;
    double room = c.sheet ? screen.height() - kAlertScreenInset - kSheetMargin - cancelHeight
                          : screen.height() - 2 * kAlertScreenInset;
    room = std::max(room, buttonHeight);
    const double textsShown = std::min(textsHeight, std::max(room - actionsHeight, room / 2));
    const double actionsShown = std::min(actionsHeight, room - textsShown);
    panel->addSubview(alertScrolledIfNeeded(texts, {0, 0, width, textsShown}, textsHeight));
    panel->addSubview(alertScrolledIfNeeded(actions, {0, textsShown, width, actionsShown}, actionsHeight));
    if (actionsShown < actionsHeight && textsShown > 0) {
        // The first button's line scrolls away with it; the texts keep one.
        auto line = View::create({0, textsShown, width, 0.5});
        line->setBackgroundColor(kAlertLine);
        panel->addSubview(line);
    }
    y = textsShown + actionsShown;
    panel->setFrame({0, 0, width, y});
    double total = y;
    if (sheetCancel) {
        auto cancelPanel = View::create({0, y + kSheetMargin, width, buttonHeight});
        cancelPanel->setBackgroundColor(gfx::Color::whiteColor());
        cancelPanel->setCornerRadius(13);
        cancelPanel->setClipsToBounds(true);
        box->addSubview(cancelPanel);
        makeButton(*sheetCancel, {0, 0, width, buttonHeight}, *cancelPanel);
        total = y + cancelHeight;
    }
    if (c.sheet) box->setFrame({kSheetMargin, screen.height() - total - kSheetMargin, width, total});
    else box->setFrame({(screen.width() - width) / 2, (screen.height() - total) / 2, width, total});
    return box;
}

void AlertCenter::presentNext() {
    if (current_ || queue_.empty()) return;
    current_ = queue_.front();
    queue_.pop_front();
    if (!window_) {
        window_ = Window::create(Screen::main().bounds());
        window_->setWindowLevel(Window::kLevelAlert);
        dim_ = View::create(window_->bounds());
        dim_->setBackgroundColor({0, 0, 0, 0.4});
        window_->addSubview(dim_);
    }
    auto entry = current_;
    entry->box = buildBox(entry);
    window_->addSubview(entry->box);
    window_->makeKeyAndVisible();
    if (entry->content.willPresent) entry->content.willPresent();
    auto dim = dim_;
    auto box = entry->box;
    dim->setAlpha(0);
    box->setAlpha(0);
    View::animate(kFadeDuration, 0, AnimationOptions::CurveEaseOut,
                  [dim, box] {
                      dim->setAlpha(1);
                      box->setAlpha(1);
                  },
                  [entry](bool) {
                      entry->presented = true;
                      if (entry->content.didPresent && !entry->dismissing) entry->content.didPresent();
                  });
}

void AlertCenter::dismiss(const std::shared_ptr<Entry>& entry, int index, bool animated) {
    if (!entry || entry->dismissing) return;
    if (entry != current_) {
        auto it = std::find(queue_.begin(), queue_.end(), entry);
        if (it == queue_.end()) return;
        queue_.erase(it);
        auto content = std::exchange(entry->content, {});
        if (content.willDismiss) content.willDismiss(index);
        if (content.didDismiss) content.didDismiss(index);
        return;
    }
    entry->dismissing = true;
    if (auto willDismiss = entry->content.willDismiss) willDismiss(index);
    auto finish = [entry, index](bool) {
        auto& center = AlertCenter::shared();
        if (entry->box) entry->box->removeFromSuperview();
        if (center.current_ == entry) center.current_.reset();
        bool more = !center.queue_.empty();
        if (!more && center.window_) center.window_->setHidden(true);
        // The callbacks leave the entry first: they hold its owner, which may let it go.
        auto content = std::exchange(entry->content, {});
        if (content.didDismiss) content.didDismiss(index);
        center.presentNext();
    };
    auto box = entry->box;
    auto dim = dim_;
    bool last = queue_.empty();
    if (animated && box) {
        View::animate(kFadeDuration, 0, AnimationOptions::CurveEaseIn,
                      [box, dim, last] {
                          box->setAlpha(0);
                          if (last) dim->setAlpha(0);
                      },
                      finish);
    } else {
        finish(true);
    }
}

} // namespace ui
