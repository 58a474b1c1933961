#include "app/AppDelegate/OpenUrlForwarder.h"

#include <cstdio>

#include "platform/base/AppFolders.h"
#include "platform/base/Json.h"
#include "platform/base/LinkSocket.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/String.h"

int forwardOpenUrl(const LaunchOptions& options) {
    std::filesystem::path root = options.home ? *options.home : base::AppFolders::defaultDataRoot();
    auto message = base::MutableDictionary::make();
    message->setObjectForKey(base::String::make(*options.openUrl), "url");
    message->setObjectForKey(base::String::make("quenvar"), "source");
    auto line = base::Json::write(message);
    if (!line) {
        std::fprintf(stderr, "quenvar: the link cannot be sent\n");
        return 2;
    }
    auto sent = base::LinkSocket::send(root, *line);
    if (sent) return 0;
    if (sent.error().code == base::LinkSocket::kNoListener) {
        std::fprintf(stderr, "no running quenvar uses %s\n", root.string().c_str());
        return kOpenUrlNoListenerExitCode;
    }
    if (sent.error().code == base::LinkSocket::kTimedOut) {
        std::fprintf(stderr, "the quenvar on %s did not take the link in time\n", root.string().c_str());
        return kOpenUrlTimedOutExitCode;
    }
    if (sent.error().code == base::LinkSocket::kRefused) {
        std::fprintf(stderr, "the quenvar on %s refused the link: %s\n", root.string().c_str(),
                     sent.error().localizedDescription().c_str());
        return kOpenUrlRefusedExitCode;
    }
    std::fprintf(stderr, "quenvar: %s\n", sent.error().localizedDescription().c_str());
    return 1;
}
