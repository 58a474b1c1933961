#include "app/FansGroup/Checkin/QVFGCheckinViewer.h"

#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"

namespace {

thread_local const QVFGCheckinViewer* tViewer = nullptr;

std::shared_ptr<base::String> viewerTextCopy(const std::shared_ptr<base::String>& text) {
    return text ? base::String::make(text->utf8()) : nullptr;
}

} // namespace

QVFGCheckinViewer QVFGCheckinViewer::capture() {
    QVFGCheckinViewer viewer;
    if (!base::RunLoop::isMainThread()) return viewer;
    auto user = QVApp::sharedApp().currentUser();
    if (!user) return viewer;
    const std::string id = user->userIdText();
    if (!id.empty()) viewer.uid = base::String::make(id);
    viewer.name = viewerTextCopy(user->userName());
    viewer.avatarURL = viewerTextCopy(user->headUrl());
    const std::int64_t level = user->nobleLevel();
    viewer.level = level > 0 ? static_cast<std::uint64_t>(level) : 0;
    return viewer;
}

QVFGCheckinViewer QVFGCheckinViewer::forParse() {
    if (tViewer) return *tViewer;
    return capture();
}

QVFGCheckinViewer::Scope::Scope(const QVFGCheckinViewer& viewer) : previous_(tViewer) { tViewer = &viewer; }

QVFGCheckinViewer::Scope::~Scope() { tViewer = previous_; }
