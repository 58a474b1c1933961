// A process holding the signed-in user's message services, as the app does,
// that pulls one notice type and exits once the batch is stored (0), or after
// two minutes without it (3). With --stop-at POINT[:ROW] it kills itself
// (SIGKILL) at that point of the stored batch: "wipe", "row:N" or "mark".
//
//   msgbox_store_child --home DIR --api URL --user ID --token T --secret S --type N [--stop-at P]

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "app/AppBox/Persistence/QVAppPersistence.h"
#include "app/MessageBox/Services/QVMessageServiceSupport.h"
#include "app/MessageBox/Services/QVRemindMessageService.h"
#include "app/QVCore/AppConfig.h"
#include "app/QVCore/QVAccessToken.h"
#include "app/QVCore/QVProfile.h"
#include "platform/base/AppFolders.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"

namespace {

std::string stopPoint;
std::int64_t stopRow = 0;

void stopHere(std::string_view point, std::int64_t row) {
    if (point != stopPoint || (point == "row" && row != stopRow)) return;
    std::fprintf(stderr, "stopping at %s %lld\n", std::string(point).c_str(), static_cast<long long>(row));
    kill(getpid(), SIGKILL);
}

} // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> options;
    for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
    for (const char* needed : {"--home", "--api", "--user", "--token", "--secret", "--type"})
        if (!options.count(needed)) {
            std::fprintf(stderr, "missing %s\n", needed);
            return 2;
        }
    if (auto at = options.find("--stop-at"); at != options.end()) {
        const auto colon = at->second.find(':');
        stopPoint = at->second.substr(0, colon);
        if (colon != std::string::npos) stopRow = std::atoll(at->second.c_str() + colon + 1);
        QVSetMessageStoreSeam(&stopHere);
    }
    base::AppFolders::setDataRoot(options["--home"]);
    AppConfig::setApiUrlOverride(options["--api"]);
    const std::string user = options["--user"];
    QVAccessToken::setCurrentAccessToken(
        QVAccessToken::make(user, kQVAccessTokenPlatformQuenVarSignIn, options["--token"], options["--secret"]), false);
    auto profile = QVProfile::initWithUserID(user);
    profile->isLogged = true;
    QVProfile::setCurrentProfile(profile);
    if (!QVAppPersistence::getInstance().switchToUser(user)) return 2;
    auto remind = QVAppPersistence::getInstance().serviceAs<QVRemindMessageService>(
        QVAppPersistence::ServiceKind::RemindMessage);
    if (!remind) return 2;

    const auto type = static_cast<std::uint64_t>(std::stoull(options["--type"]));
    bool stored = false;
    int token = 0;
    base::NotificationCenter::defaultCenter().addObserver(&token, std::string(kMessageCenterUnReadCountNotification),
                                                          nullptr, [&](const base::Notification&) { stored = true; });
    remind->loadNewRemindMessage(type);
    const bool done = base::RunLoop::main().runUntil([&] { return stored; }, std::chrono::seconds(120));
    base::NotificationCenter::defaultCenter().removeObserver(&token);
    QVAppPersistence::getInstance().close();
    std::fprintf(stderr, done ? "stored\n" : "nothing stored\n");
    return done ? 0 : 3;
}
