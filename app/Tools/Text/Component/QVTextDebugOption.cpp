#include "app/Tools/Text/Component/QVTextDebugOption.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct QVTextDebugShared {
    std::mutex lock;  // not recursive: targets must not call back
    std::shared_ptr<const QVTextDebugOption> option;
    std::vector<std::pair<const QVTextDebugTarget*, std::weak_ptr<QVTextDebugTarget>>> targets;
};

QVTextDebugShared& qvTextDebugShared() {
    static QVTextDebugShared* shared = new QVTextDebugShared();  // lives for the process
    return *shared;
}

bool qvDebugColorShows(const QVTextDebugOption::Color& color) { return color && color->alpha > 0; }

} // namespace

bool QVTextDebugOption::needDrawDebug() const {
    for (const Color* color : {&baselineColor, &CTFrameBorderColor, &CTFrameFillColor, &CTLineBorderColor,
                               &CTLineFillColor, &CTLineNumberColor, &CTRunBorderColor, &CTRunFillColor,
                               &CTRunNumberColor, &CGGlyphBorderColor, &CGGlyphFillColor}) {
        if (qvDebugColorShows(*color)) return true;
    }
    return false;
}

void QVTextDebugOption::clear() { *this = QVTextDebugOption(); }

std::shared_ptr<const QVTextDebugOption> QVTextDebugOption::sharedDebugOption() {
    auto& shared = qvTextDebugShared();
    std::lock_guard guard(shared.lock);
    return shared.option;
}

void QVTextDebugOption::setSharedDebugOption(const std::shared_ptr<const QVTextDebugOption>& option) {
    auto& shared = qvTextDebugShared();
    std::lock_guard guard(shared.lock);
    shared.option = option ? option->copy() : nullptr;
    std::erase_if(shared.targets, [](const auto& entry) { return entry.second.expired(); });
    for (const auto& entry : shared.targets) {
        if (auto target = entry.second.lock()) target->setDebugOption(shared.option);
    }
}

void QVTextDebugOption::addDebugTarget(const std::shared_ptr<QVTextDebugTarget>& target) {
    if (!target) return;
    auto& shared = qvTextDebugShared();
    std::lock_guard guard(shared.lock);
    for (const auto& entry : shared.targets)
        if (entry.first == target.get() && !entry.second.expired()) return;
    std::erase_if(shared.targets, [](const auto& entry) { return entry.second.expired(); });
    shared.targets.emplace_back(target.get(), target);
}

void QVTextDebugOption::removeDebugTarget(const QVTextDebugTarget* target) {
    if (!target) return;
    auto& shared = qvTextDebugShared();
    std::lock_guard guard(shared.lock);
    std::erase_if(shared.targets, [target](const auto& entry) { return entry.first == target || entry.second.expired(); });
}
