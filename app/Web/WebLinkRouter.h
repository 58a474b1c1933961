#pragma once

#include <functional>
#include <string>
#include <string_view>

// Where the web screen sends the room links a platform page opens
// ("quenvar://room/..."): the app's router, which the shell installs (the
// router's folder sits above this one). Until then the link is logged.
class WebLinkRouter {
public:
    using Opener = std::function<void(const std::string& url)>;
    static void install(Opener opener);
    static void open(std::string_view url);
};
