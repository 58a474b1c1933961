#include "platform/ui/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <spdlog/spdlog.h>
#include <system_error>
#include <thread>

#include "platform/base/AppEvent.h"
#include "platform/base/Application.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/ScopedVirtualClock.h"
#include "platform/base/VirtualClock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Image.h"
#include "platform/ui/AnimationEngine.h"
#include "platform/ui/Compositor.h"
#include "platform/ui/Control.h"
#include "platform/ui/Host.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace ui {
namespace {

// Splits a line into words; "quoted text" is one word (\" and \\ escape, \n breaks the line),
// marked in `quoted`.
std::optional<std::vector<std::string>> splitWords(std::string_view line, std::vector<bool>& quoted,
                                                   std::string& error) {
    std::vector<std::string> words;
    quoted.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
            ++i;
            continue;
        }
        std::string word;
        quoted.push_back(line[i] == '"');
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '\\' && i < line.size()) {
                    const char escaped = line[i++];
                    word += escaped == 'n' ? '\n' : escaped;
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<double> number(const std::string& word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<base::AppEvent> appEventNamed(std::string_view name) {
    static const std::pair<std::string_view, base::AppEvent> names[] = {
        {"launched", base::AppEvent::DidFinishLaunching},
        {"active", base::AppEvent::DidBecomeActive},
        {"resign", base::AppEvent::WillResignActive},
        {"background", base::AppEvent::DidEnterBackground},
        {"foreground", base::AppEvent::WillEnterForeground},
        {"terminate", base::AppEvent::WillTerminate},
        {"memory-warning", base::AppEvent::DidReceiveMemoryWarning},
    };
    for (const auto& [known, event] : names)
        if (known == name) return event;
    return std::nullopt;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20)
                out += fmt::format("\\u{:04x}", c);
            else
                out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string jsonRect(const gfx::Rect& r) {
    return fmt::format("[{}, {}, {}, {}]", r.origin.x, r.origin.y, r.size.width, r.size.height);
}

// Front-most first: the subviews (front to back, each before its own
// subviews' owner), then the view itself.
template <class Visit>
bool frontToBack(const std::shared_ptr<View>& view, const Visit& visit) {
    auto ordered = view->subviewsInDrawingOrder();
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it)
        if (frontToBack(*it, visit)) return true;
    return visit(view);
}

base::Duration durationOf(double s) {
    return std::chrono::duration_cast<base::Duration>(std::chrono::duration<double>(s));
}

} // namespace

ScriptRunner::ScriptRunner(std::shared_ptr<Host> host, Hooks hooks) : host_(std::move(host)), hooks_(std::move(hooks)) {
    if (!hooks_.event)
        hooks_.event = [](std::string_view name) {
            auto event = appEventNamed(name);
            if (!event) return false;
            base::Application::shared().raise(*event);
            return true;
        };
}

ScriptRunner::Result ScriptRunner::runFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {false, 0, fmt::format("{}: cannot read the script", path.string())};
    std::stringstream text;
    text << in.rdbuf();
    return run(text.str(), path.string());
}

ScriptRunner::Result ScriptRunner::run(std::string_view script, std::string_view name) {
    std::optional<base::ScopedVirtualClock> ownClock;
    auto sessionClock = std::dynamic_pointer_cast<base::VirtualClock>(base::Clock::currentShared());
    if (!sessionClock) ownClock.emplace();
    clock_ = sessionClock ? sessionClock.get() : &ownClock->clock();
    down_ = false;
    Result result;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start <= script.size() && result.ok) {
        std::size_t end = script.find('\n', start);
        if (end == std::string_view::npos) end = script.size();
        std::string_view line = script.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') {
            if (end == script.size()) break;
            continue;
        }
        std::string error;
        auto words = splitWords(line, quoted_, error);
        if (words && !words->empty()) error = execute(*words);
        if (!error.empty()) result = {false, lineNumber, fmt::format("{}:{}: {} ({})", name, lineNumber, error, line)};
        if (end == script.size()) break;
    }
    if (down_) pointer(PointerEvent::Kind::Up, last_);  // a script that forgot to lift
    clock_ = nullptr;
    return result;
}

std::string ScriptRunner::execute(const std::vector<std::string>& w) {
    const std::string& command = w[0];
    auto numbers = [&](std::size_t from, std::size_t count, std::vector<double>& out) {
        out.clear();
        for (std::size_t i = from; i < from + count; ++i) {
            auto n = i < w.size() ? number(w[i]) : std::nullopt;
            if (!n) return false;
            out.push_back(*n);
        }
        return true;
    };
    auto arity = [&](std::size_t least, std::size_t most) { return w.size() >= least + 1 && w.size() <= most + 1; };
    std::vector<double> n;
    // Durations beyond an hour are typing mistakes, not sessions.
    constexpr double kLongestDuration = 3600;
    auto duration = [&](std::size_t index) {
        auto d = index < w.size() ? number(w[index]) : std::nullopt;
        return d && *d >= 0 && *d <= kLongestDuration;
    };

    if (command == "tap") {
        if (w.size() == 2 && quoted_[1]) {
            layOut();  // where the text shows is known only once laid out
            auto view = findVisibleText(w[1]);
            auto visible = view ? visibleRect(*view) : std::nullopt;
            if (!visible) return fmt::format("no visible view shows \"{}\"", w[1]);
            // A finger lands on what shows of it: the middle of a text half
            // scrolled out of its list lies outside the list.
            pointer(PointerEvent::Kind::Down, visible->center());
            pointer(PointerEvent::Kind::Up, visible->center());
            return {};
        }
        if (!arity(2, 2) || !numbers(1, 2, n)) return "tap takes X Y or \"TEXT\"";
        pointer(PointerEvent::Kind::Down, {n[0], n[1]});
        pointer(PointerEvent::Kind::Up, {n[0], n[1]});
        return {};
    }
    if (command == "longpress") {
        if (!arity(2, 3) || !numbers(1, w.size() - 1, n)) return "longpress takes X Y [SECONDS]";
        double held = n.size() > 2 ? n[2] : 1.0;
        if (n.size() > 2 && !duration(3)) return "a duration from 0 to 3600 seconds";
        pointer(PointerEvent::Kind::Down, {n[0], n[1]});
        advance(held);
        pointer(PointerEvent::Kind::Up, {n[0], n[1]});
        return {};
    }
    if (command == "down") {
        if (!arity(2, 2) || !numbers(1, 2, n)) return "down takes X Y";
        pointer(PointerEvent::Kind::Down, {n[0], n[1]});
        return {};
    }
    if (command == "move") {
        if (!arity(2, 3) || !numbers(1, w.size() - 1, n)) return "move takes X Y [SECONDS]";
        if (!down_) return "move without a finger down";
        if (n.size() > 2 && !duration(3)) return "a duration from 0 to 3600 seconds";
        moveOver({n[0], n[1]}, n.size() > 2 ? n[2] : 0);
        return {};
    }
    if (command == "up") {
        if (!arity(0, 0)) return "up takes nothing";
        if (!down_) return "up without a finger down";
        pointer(PointerEvent::Kind::Up, last_);
        return {};
    }
    if (command == "drag") {
        if (!arity(5, 5) || !numbers(1, 5, n)) return "drag takes X1 Y1 X2 Y2 SECONDS";
        if (!duration(5)) return "a duration from 0 to 3600 seconds";
        pointer(PointerEvent::Kind::Down, {n[0], n[1]});
        moveOver({n[2], n[3]}, n[4]);
        pointer(PointerEvent::Kind::Up, {n[2], n[3]});
        return {};
    }
    if (command == "wait") {
        if (!arity(1, 1) || !duration(1)) return "wait takes SECONDS (0 to 3600)";
        numbers(1, 1, n);
        advance(n[0]);
        return {};
    }
    if (command == "settle") {
        if (!arity(0, 0)) return "settle takes nothing";
        return settle();
    }
    if (command == "await" || command == "await-no") {
        if (!arity(1, 2) || !quoted_[1] || (w.size() > 2 && !duration(2)))
            return fmt::format("{} takes \"TEXT\" [SECONDS]", command);
        return awaitText(w[1], w.size() > 2 ? *number(w[2]) : kAwaitRealSeconds, command == "await");
    }
    if (command == "event") {
        if (!arity(1, 1)) return "event takes NAME";
        if (!hooks_.event(w[1])) return fmt::format("unknown event {}", w[1]);
        return {};
    }
    if (command == "type") {
        if (!arity(1, 1) || !quoted_[1]) return "type takes \"TEXT\"";
        // As the desktop's text input arrives: one piece for the whole text.
        if (!sendTextToFirstResponder(w[1])) return "nothing is editing text";
        host_->renderFrame();
        return {};
    }
    if (command == "compose") {
        if (!arity(1, 2) || !quoted_[1] || (w.size() > 2 && !quoted_[2])) return "compose takes \"TEXT\" [\"COMMIT\"]";
        // An input method's composition, cursor at its end; "" ends it, type commits.
        if (!sendMarkedTextToFirstResponder(w[1], {toUtf16(w[1]).size(), 0})) return "nothing is editing text";
        host_->renderFrame();
        // With a second text the composition is shown, then committed as that text.
        if (w.size() > 2) {
            if (!sendTextToFirstResponder(w[2])) return "nothing is editing text";
            host_->renderFrame();
        }
        return {};
    }
    if (command == "shake") {
        if (!arity(0, 0)) return "shake takes nothing";
        if (!sendMotionToFirstResponder(MotionEvent::Shake)) return "nothing took the shake";
        host_->renderFrame();
        return {};
    }
    if (command == "key") {
        if (!arity(1, 1)) return "key takes NAME";
        std::string_view name = w[1];
        KeyModifiers modifiers;
        if (name.starts_with("shift+")) {
            modifiers.shift = true;
            name.remove_prefix(6);
        }
        auto key = editingKeyNamed(name);
        if (!key) return fmt::format("unknown key {}", w[1]);
        if (!sendEditingKeyToFirstResponder(*key, modifiers)) return "nothing is editing text";
        host_->renderFrame();
        return {};
    }
    if (command == "screenshot") {
        if (!arity(1, 1)) return "screenshot takes FILE";
        host_->renderFrame();
        if (!host_->compositor()) return "no window to take a screenshot of";
        if (auto written = host_->compositor()->bitmap().writePng(w[1]); !written)
            return written.error().localizedDescription();
        spdlog::info("screenshot written to {}", w[1]);
        return {};
    }
    if (command == "dump") {
        if (!arity(1, 1)) return "dump takes FILE";
        host_->renderFrame();
        // Renamed into place once whole, as a screenshot is.
        const std::string partial = w[1] + ".part";
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << dumpJson();
        out.close();
        std::error_code renamed;
        if (out) std::filesystem::rename(partial, w[1], renamed);
        if (!out || renamed) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            return fmt::format("cannot write {}", w[1]);
        }
        return {};
    }
    if (command == "expect" || command == "expect-no") {
        if (!arity(1, 1) || !quoted_[1]) return fmt::format("{} takes \"TEXT\"", command);
        host_->renderFrame();  // lays the tree out as it would show
        bool shown = findVisibleText(w[1]) != nullptr;
        if (command == "expect" && !shown) return fmt::format("expected \"{}\" on screen", w[1]);
        if (command == "expect-no" && shown) return fmt::format("\"{}\" is on screen", w[1]);
        return {};
    }
    return fmt::format("unknown command {}", command);
}

void ScriptRunner::pointer(PointerEvent::Kind kind, gfx::Point at) {
    if (kind == PointerEvent::Kind::Down && down_) pointer(PointerEvent::Kind::Up, last_);
    layOut();
    if (kind == PointerEvent::Kind::Down) {
        std::shared_ptr<View> hit;
        auto windows = windowsOnScreen();
        for (auto it = windows.rbegin(); it != windows.rend() && !hit; ++it) hit = (*it)->hitTest(at);
        // The view and its first holders: a plain view alone says little.
        std::string chain;
        int depth = 0;
        for (auto view = hit; view && depth < 4; view = view->superview(), ++depth)
            chain += (depth ? " in " : "") + view->dumpClassName();
        lastDown_.emplace(at, hit ? chain : std::string("nothing"));
    }
    host_->handlePointerEvent({kind, at, base::Clock::now(), PointerEvent::kMouse});
    last_ = at;
    if (kind == PointerEvent::Kind::Down) down_ = true;
    if (kind == PointerEvent::Kind::Up || kind == PointerEvent::Kind::Cancel) down_ = false;
}

void ScriptRunner::layOut() {
    // A touch finds its view by frames, and a tree not laid out yet has none
    // (the first line of a script runs before any frame).
    for (const auto& window : windowsOnScreen()) window->layoutTree();
}

void ScriptRunner::moveOver(gfx::Point to, double secs) {
    gfx::Point from = last_;
    int frames = static_cast<int>(std::lround(secs / kFrameSeconds));
    if (frames <= 0) {
        pointer(PointerEvent::Kind::Move, to);
        return;
    }
    for (int i = 1; i <= frames; ++i) {
        frame();
        double t = double(i) / frames;
        pointer(PointerEvent::Kind::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
}

void ScriptRunner::frame() {
    if (clock_) clock_->advance(durationOf(kFrameSeconds));
    host_->renderFrame();
}

void ScriptRunner::advance(double secs) {
    int frames = static_cast<int>(std::floor(secs / kFrameSeconds + 1e-9));
    for (int i = 0; i < frames; ++i) frame();
    double rest = secs - frames * kFrameSeconds;
    if (rest > 1e-9 && clock_) clock_->advance(durationOf(rest));
    host_->renderFrame();
}

std::string ScriptRunner::settle() {
    // Frames run while something changes; the clock moves while something
    // animates (or drew last frame); real time passes while work is in flight.
    constexpr int kQuietFrames = 2;
    constexpr int kMaxFrames = 360;
    auto realStart = std::chrono::steady_clock::now();
    int quiet = 0;
    int frames = 0;
    auto rendered = [&] { return host_->compositor() ? host_->compositor()->framesRendered() : 0; };
    while (std::chrono::steady_clock::now() - realStart < std::chrono::duration<double>(kSettleRealSeconds)) {
        base::RunLoop::main().runPending();
        bool busy = hooks_.busy && hooks_.busy();
        auto before = rendered();
        host_->renderFrame();
        bool drew = rendered() != before;
        bool animating = AnimationEngine::shared().isAnimating();
        if (!busy && !drew && !animating) {
            if (++quiet >= kQuietFrames) return {};
        } else {
            quiet = 0;
        }
        if ((drew || animating) && frames < kMaxFrames) {
            auto beforeTick = rendered();
            if (clock_) clock_->advance(durationOf(kFrameSeconds));
            ++frames;
            if (rendered() != beforeTick) quiet = 0;  // the host's own display link drew
        } else if (!busy && frames >= kMaxFrames) {
            return {};  // endless change (a spinner) still settles
        }
        if (busy) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    spdlog::warn("settle gave up after {} s of real time", kSettleRealSeconds);
    return {};
}

std::string ScriptRunner::awaitText(const std::string& text, double realSeconds, bool shown) {
    // The virtual clock keeps pace with real time here, a frame a frame, since
    // what is awaited is timed by the world outside.
    const auto start = std::chrono::steady_clock::now();
    const auto limit = std::chrono::duration<double>(realSeconds);
    for (;;) {
        base::RunLoop::main().runPending();
        frame();
        if ((findVisibleText(text) != nullptr) == shown) return {};
        if (std::chrono::steady_clock::now() - start >= limit)
            return fmt::format("\"{}\" did not {} within {} s", text, shown ? "show" : "go", realSeconds);
        std::this_thread::sleep_for(durationOf(kFrameSeconds));
    }
}

std::vector<std::shared_ptr<Window>> ScriptRunner::windowsOnScreen() const {
    return Window::windowsOnScreen(host_->window());
}

std::optional<gfx::Rect> ScriptRunner::visibleRect(const View& view) const {
    auto window = view.window();
    if (!window) return std::nullopt;
    auto shown = windowsOnScreen();
    if (std::find(shown.begin(), shown.end(), window) == shown.end()) return std::nullopt;
    gfx::Rect visible = view.convertRectToView(view.bounds(), nullptr);
    for (const View* v = &view; v; v = v->superview().get()) {
        if (v->hidden() || v->alpha() <= 0.01) return std::nullopt;
        if (v != &view && v->clipsToBounds()) visible = visible.intersection(v->convertRectToView(v->bounds(), nullptr));
    }
    visible = visible.intersection(window->bounds());
    if (!visible.isEmpty() || (view.bounds().isEmpty() && window->bounds().contains(visible.origin))) return visible;
    return std::nullopt;
}

bool ScriptRunner::isVisible(const View& view) const { return visibleRect(view).has_value(); }

std::shared_ptr<View> ScriptRunner::findVisibleText(std::string_view text) const {
    auto windows = windowsOnScreen();
    std::shared_ptr<View> found;
    for (auto it = windows.rbegin(); it != windows.rend() && !found; ++it) {
        frontToBack(*it, [&](const std::shared_ptr<View>& view) {
            if (view->displayedText() != text || !isVisible(*view)) return false;
            found = view;
            return true;
        });
    }
    return found;
}

namespace {

void dumpView(const View& view, std::string& out, int depth) {
    std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    out += pad + "{\"class\": " + jsonString(view.dumpClassName());
    out += ", \"frame\": " + jsonRect(view.convertRectToView(view.bounds(), nullptr));
    out += fmt::format(", \"hidden\": {}, \"alpha\": {}", view.hidden() ? "true" : "false", view.alpha());
    if (auto text = view.displayedText(); !text.empty()) out += ", \"text\": " + jsonString(text);
    if (auto imageView = dynamic_cast<const ImageView*>(&view); imageView && imageView->image()) {
        auto size = imageView->image()->size();
        out += fmt::format(", \"imageSize\": [{}, {}]", size.width, size.height);
    }
    if (auto control = dynamic_cast<const Control*>(&view))
        out += fmt::format(", \"enabled\": {}, \"selected\": {}", control->enabled() ? "true" : "false",
                           control->selected() ? "true" : "false");
    if (auto field = dynamic_cast<const TextField*>(&view)) {
        out += fmt::format(", \"editing\": {}", field->isEditing() ? "true" : "false");
        if (field->shownText().empty() && !field->placeholder().empty())
            out += ", \"placeholder\": true";
    }
    std::vector<std::shared_ptr<View>> shown;
    for (const auto& sub : view.subviewsInDrawingOrder())
        if (!sub->hidden() && sub->alpha() > 0.01) shown.push_back(sub);
    if (!shown.empty()) {
        out += ", \"subviews\": [\n";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            dumpView(*shown[i], out, depth + 1);
            out += i + 1 < shown.size() ? ",\n" : "\n";
        }
        out += pad + "]";
    }
    out += "}";
}

} // namespace

std::string ScriptRunner::dumpJson() const {
    std::string out = "[\n";
    auto windows = windowsOnScreen();
    bool first = true;
    for (const auto& window : windows) {
        if (window->hidden() || window->alpha() <= 0.01) continue;
        if (!first) out += ",\n";
        first = false;
        dumpView(*window, out, 1);
    }
    return out + "\n]\n";
}

std::string ScriptRunner::describeScreen() const {
    // Enough to tell from a log what showed instead; a long list is cut.
    constexpr std::size_t kMostTexts = 60;
    std::string out;
    std::size_t count = 0;
    auto windows = windowsOnScreen();
    for (auto it = windows.rbegin(); it != windows.rend() && count < kMostTexts; ++it) {
        frontToBack(*it, [&](const std::shared_ptr<View>& view) {
            auto text = view->displayedText();
            if (text.empty()) return false;
            auto visible = visibleRect(*view);
            if (!visible) return false;
            out += fmt::format("{}\"{}\" at {:.0f},{:.0f} {:.0f}x{:.0f}", count ? "; " : "", text, visible->minX(),
                               visible->minY(), visible->width(), visible->height());
            return ++count >= kMostTexts;
        });
    }
    if (lastDown_)
        out += fmt::format("{}the last finger went down at {:.0f},{:.0f} on {}", count ? "; " : "", lastDown_->first.x,
                           lastDown_->first.y, lastDown_->second);
    return out;
}

int runScript(const std::shared_ptr<Host>& host, const std::filesystem::path& script, ScriptRunner::Hooks hooks) {
    ScriptRunner runner(host, std::move(hooks));
    auto result = runner.runFile(script);
    if (result.ok) {
        spdlog::info("script {} ran to its end", script.string());
        return 0;
    }
    spdlog::error("script failed: {}", result.message);
    spdlog::error("on screen then: {}", runner.describeScreen());
    return 1;
}

} // namespace ui
