#include "platform/media/testing/MediaTestFiles.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include <unistd.h>

namespace media::testing {

namespace {

struct MediaTestFolderHolder {
    std::filesystem::path path;
    MediaTestFolderHolder() {
        path = std::filesystem::temp_directory_path() / ("qv-media-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~MediaTestFolderHolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& mediaTestFolder() {
    static MediaTestFolderHolder holder;
    return holder.path;
}

std::filesystem::path makeMediaFile(const std::string& name, const std::string& arguments) {
    auto path = mediaTestFolder() / name;
    if (std::filesystem::exists(path)) return path;
    std::string command = "ffmpeg -hide_banner -nostdin -loglevel error -y " + arguments + " '" + path.string() + "'";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(path)) return {};
    return path;
}

std::filesystem::path damagedCopy(const std::filesystem::path& source, const std::string& name, std::size_t bytes,
                                  std::size_t garbage) {
    auto path = mediaTestFolder() / name;
    std::ifstream in(source, std::ios::binary);
    std::vector<char> data(bytes);
    in.read(data.data(), static_cast<std::streamsize>(bytes));
    data.resize(static_cast<std::size_t>(in.gcount()));
    std::mt19937 random(7);
    for (std::size_t i = 0; i < garbage; ++i) data.push_back(static_cast<char>(random() & 0xff));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    return path;
}

void useSilentAudio() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

} // namespace media::testing
