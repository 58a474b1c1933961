// Runs the fuzz targets without libFuzzer, in the sanitizer build of GCC:
//   fuzz_replay TARGET SECONDS [SEED_FOLDER] [DICTIONARY]
// Every seed runs as it is, then mutations of the seeds (bit flips, random
// bytes, inserted and deleted runs, copied runs, dictionary tokens, splices)
// run until SECONDS have passed. No coverage guides it: it is the smoke run
// every test pass gets, and scripts/fuzz-smoke does the real fuzzing with
// clang. A sanitizer report ends the run; the input that caused it is written
// to "crash-TARGET-<mutation number>" in the working folder first, as it is
// when a target's own check aborts (and a short one is printed in hex, so a
// run's log alone repeats it).
// QV_FUZZ_SEED=N repeats a run's mutations (each run prints its seed).

#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/replay/FuzzTargets.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kMinimumMaxLength = 4096;

// What the sanitizer's death callback and the abort handler write out: the
// input being run, once.
const Bytes* currentInput = nullptr;
std::string crashPath;
volatile std::sig_atomic_t inputWritten = 0;

// Only what a signal handler may call: the path was made before the run. The
// hex copy lets a CI log alone repeat the failure.
void writeCurrentInput() {
    if (inputWritten || !currentInput || crashPath.empty()) return;
    inputWritten = 1;
    const int fd = ::open(crashPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] auto written = ::write(fd, currentInput->data(), currentInput->size());
        ::close(fd);
    }
    static constexpr char kSaid[] = "fuzz_replay: the input is in the file below, and in hex:\n";
    [[maybe_unused]] auto said = ::write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    said = ::write(STDERR_FILENO, crashPath.data(), crashPath.size());
    said = ::write(STDERR_FILENO, "\n", 1);
    constexpr std::size_t kPrintedBytes = 2048;
    static constexpr char kDigits[] = "0123456789abcdef";
    char line[64];
    std::size_t used = 0;
    for (std::size_t i = 0; i < currentInput->size() && i < kPrintedBytes; ++i) {
        line[used++] = kDigits[(*currentInput)[i] >> 4];
        line[used++] = kDigits[(*currentInput)[i] & 15];
        if (used == sizeof line || i + 1 == currentInput->size() || i + 1 == kPrintedBytes) {
            said = ::write(STDERR_FILENO, line, used);
            said = ::write(STDERR_FILENO, "\n", 1);
            used = 0;
        }
    }
}

// A target's own check aborts without a sanitizer report.
void writeInputOnAbort(int) {
    writeCurrentInput();
    std::signal(SIGABRT, SIG_DFL);
    std::raise(SIGABRT);
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Bytes> readSeeds(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file()) paths.push_back(it->path());
    std::sort(paths.begin(), paths.end());  // the same order on every machine, for QV_FUZZ_SEED
    std::vector<Bytes> seeds;
    for (const auto& path : paths) seeds.push_back(readFile(path));
    return seeds;
}

// libFuzzer's dictionary format: one "token" per line, with \\, \" and \xNN escapes.
std::vector<Bytes> readDictionary(const std::filesystem::path& path) {
    std::vector<Bytes> tokens;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        auto open = line.find('"');
        auto close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
        Bytes token;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                token.push_back(static_cast<std::uint8_t>(line[i]));
            } else if (line[i + 1] == 'x' && i + 3 < close) {
                token.push_back(static_cast<std::uint8_t>(std::strtoul(line.substr(i + 2, 2).c_str(), nullptr, 16)));
                i += 3;
            } else {
                token.push_back(static_cast<std::uint8_t>(line[++i]));
            }
        }
        if (!token.empty()) tokens.push_back(std::move(token));
    }
    return tokens;
}

class Mutator {
public:
    Mutator(std::uint64_t seed, std::vector<Bytes> tokens, std::size_t maxLength)
        : random_(seed), tokens_(std::move(tokens)), maxLength_(maxLength) {}

    Bytes mutate(const Bytes& base, const Bytes& other) {
        Bytes data = base;
        const int steps = 1 + static_cast<int>(below(4));
        for (int i = 0; i < steps; ++i) step(data, other);
        if (data.size() > maxLength_) data.resize(maxLength_);
        return data;
    }

    std::size_t below(std::size_t bound) { return bound == 0 ? 0 : random_() % bound; }

private:
    void step(Bytes& data, const Bytes& other) {
        switch (below(8)) {
        case 0:  // flip a bit
            if (!data.empty()) data[below(data.size())] ^= static_cast<std::uint8_t>(1u << below(8));
            break;
        case 1:  // a random byte, often an interesting one
            if (!data.empty()) data[below(data.size())] = interestingByte();
            break;
        case 2: {  // insert a few random bytes
            Bytes run(1 + below(8));
            for (auto& byte : run) byte = interestingByte();
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(below(data.size() + 1)), run.begin(), run.end());
            break;
        }
        case 3: {  // delete a run
            if (data.empty()) break;
            std::size_t at = below(data.size());
            std::size_t length = 1 + below(std::min<std::size_t>(data.size() - at, 16));
            data.erase(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + length));
            break;
        }
        case 4: {  // copy a run elsewhere
            if (data.empty()) break;
            std::size_t from = below(data.size());
            std::size_t length = 1 + below(std::min<std::size_t>(data.size() - from, 32));
            Bytes run(data.begin() + static_cast<std::ptrdiff_t>(from),
                      data.begin() + static_cast<std::ptrdiff_t>(from + length));
            data.insert(data.begin() + static_cast<std::ptrdiff_t>(below(data.size() + 1)), run.begin(), run.end());
            break;
        }
        case 5:  // a dictionary token
            if (!tokens_.empty()) {
                const Bytes& token = tokens_[below(tokens_.size())];
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(below(data.size() + 1)), token.begin(), token.end());
            }
            break;
        case 6:  // cut the end off
            if (!data.empty()) data.resize(below(data.size()));
            break;
        default: {  // splice with another seed
            if (other.empty()) break;
            std::size_t keep = below(data.size() + 1);
            std::size_t from = below(other.size());
            data.resize(keep);
            data.insert(data.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
            break;
        }
        }
    }

    std::uint8_t interestingByte() {
        static constexpr std::uint8_t kInteresting[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, 0xFE, '"', '\\', '{',
                                                        '}', '[', ']', ':', ',', '0', '-', 0xEF, 0xBF, 0xBD};
        if (below(2) == 0) return kInteresting[below(sizeof kInteresting)];
        return static_cast<std::uint8_t>(random_());
    }

    std::mt19937_64 random_;
    std::vector<Bytes> tokens_;
    std::size_t maxLength_;
};

int usage() {
    std::fprintf(stderr, "usage: fuzz_replay TARGET SECONDS [SEED_FOLDER] [DICTIONARY]\ntargets:");
    for (const auto& target : fuzzTargets()) std::fprintf(stderr, " %s", target.name);
    std::fprintf(stderr, "\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string_view name = argv[1];
    const FuzzTarget* target = nullptr;
    for (const auto& candidate : fuzzTargets())
        if (name == candidate.name) target = &candidate;
    char* end = nullptr;
    const double seconds = std::strtod(argv[2], &end);
    if (!target || end == argv[2] || seconds < 0) return usage();

    std::vector<Bytes> seeds = argc > 3 ? readSeeds(argv[3]) : std::vector<Bytes>{};
    std::vector<Bytes> tokens = argc > 4 ? readDictionary(argv[4]) : std::vector<Bytes>{};
    std::size_t maxLength = kMinimumMaxLength;
    for (const auto& seed : seeds) maxLength = std::max(maxLength, seed.size() * 2);
    if (seeds.empty()) seeds.emplace_back();

    std::uint64_t seed = std::random_device{}();
    if (const char* fixed = std::getenv("QV_FUZZ_SEED")) seed = std::strtoull(fixed, nullptr, 10);
    std::printf("== %s: %zu seeds, %zu dictionary tokens, %.0f s, QV_FUZZ_SEED=%llu\n", target->name, seeds.size(),
                tokens.size(), seconds, static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    __sanitizer_set_death_callback(writeCurrentInput);
    std::signal(SIGABRT, writeInputOnAbort);
    if (target->initialize) {
        int initArgc = argc;
        target->initialize(&initArgc, &argv);
    }

    auto run = [&](const Bytes& input, std::uint64_t number) {
        currentInput = &input;
        crashPath = "crash-" + std::string(target->name) + "-" + std::to_string(number);
        static const std::uint8_t kEmpty = 0;
        target->testOneInput(input.empty() ? &kEmpty : input.data(), input.size());
        currentInput = nullptr;
    };

    std::uint64_t runs = 0;
    for (const auto& input : seeds) run(input, runs++);
    Mutator mutator(seed, std::move(tokens), maxLength);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const Bytes& base = seeds[mutator.below(seeds.size())];
        const Bytes& other = seeds[mutator.below(seeds.size())];
        run(mutator.mutate(base, other), runs++);
    }
    std::printf("stat::number_of_executed_units: %llu\n", static_cast<unsigned long long>(runs));
    return 0;
}
