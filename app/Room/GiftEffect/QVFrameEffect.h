#pragma once

// One frame animation loaded from a pack folder (see QVFrameActor): its
// actors, its playing time (the longest actor's) and the optional offsets
// from the file beside the folder ("<folder>old"). Loading reads the index
// synchronously on the caller's thread and never throws; anything unusable
// gives null. The actors are immutable and shared between copies; `num`,
// the count the player shows, belongs to each copy, so every requester of an
// effect gets its own copy and its own count.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QVFrameActor;

class QVFrameEffect {
public:
    static std::shared_ptr<QVFrameEffect> initWithPath(const std::filesystem::path& packFolder);
    // A copy sharing the actors, with the same count.
    std::shared_ptr<QVFrameEffect> copy() const { return std::make_shared<QVFrameEffect>(*this); }

    const std::vector<std::shared_ptr<const QVFrameActor>>& actors() const { return actors_; }
    double totalTime() const { return totalTime_; }
    const std::optional<double>& xSplite() const { return xSplite_; }
    const std::optional<double>& ySplite() const { return ySplite_; }
    std::uint64_t num() const { return num_; }
    void setNum(std::uint64_t num) { num_ = num; }

    // For tests and the demo: an effect of these actors.
    static std::shared_ptr<QVFrameEffect> withActors(std::vector<std::shared_ptr<const QVFrameActor>> actors);

private:
    std::vector<std::shared_ptr<const QVFrameActor>> actors_;
    double totalTime_ = 0;
    std::optional<double> xSplite_;
    std::optional<double> ySplite_;
    std::uint64_t num_ = 0;
};
