#pragma once
// The fuzz targets linked into fuzz_replay: their entry points, renamed per
// target at compile time (each source defines libFuzzer's names).

#include <cstddef>
#include <cstdint>
#include <span>

struct FuzzTarget {
    const char* name;
    int (*testOneInput)(const std::uint8_t* data, std::size_t size);
    int (*initialize)(int* argc, char*** argv);  // null when the target has none
};

std::span<const FuzzTarget> fuzzTargets();
