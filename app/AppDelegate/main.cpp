#include <cstdio>

#include "app/AppDelegate/AppLauncher.h"
#include "app/AppDelegate/LaunchOptions.h"
#include "app/AppDelegate/OpenUrlForwarder.h"

int main(int argc, char** argv) {
    const char* program = argc > 0 && argv[0] ? argv[0] : "quenvar";
    auto options = LaunchOptions::parse(argc, argv);
    if (!options) {
        std::fprintf(stderr, "%s: %s\n\n%s", program, options.error().localizedDescription().c_str(),
                     LaunchOptions::usage(program).c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(LaunchOptions::usage(program).c_str(), stdout);
        return 0;
    }
    if (options->openUrl) return forwardOpenUrl(*options);
    return AppLauncher(std::move(options).value(), argc, argv).run();
}
