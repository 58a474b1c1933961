#include "app/Room/GiftEffect/QVFrameEffect.h"

#include <system_error>

#include <spdlog/spdlog.h>

#include "app/Room/GiftEffect/QVFrameActor.h"
#include "platform/base/Array.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Dictionary.h"
#include "platform/base/Json.h"
#include "platform/base/Number.h"

namespace {

// The index of a pack of the largest size allowed stays well below this.
constexpr std::uintmax_t kMaxIndexBytes = 16u << 20;
constexpr std::uintmax_t kMaxOffsetsBytes = 64u << 10;

std::optional<std::string> readPackFile(const std::filesystem::path& path, std::uintmax_t cap) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > cap) return std::nullopt;
    auto bytes = base::readWholeFile(path);
    if (!bytes) return std::nullopt;
    return std::move(bytes.value());
}

std::optional<double> offsetNumber(const base::Dictionary& dictionary, std::string_view key) {
    auto number = dictionary.objectForKeyAs<base::Number>(key);
    if (!number || number->isBool()) return std::nullopt;
    return number->doubleValue();
}

} // namespace

std::shared_ptr<QVFrameEffect> QVFrameEffect::initWithPath(const std::filesystem::path& packFolder) {
    if (packFolder.empty()) return nullptr;
    auto text = readPackFile(packFolder / "_total_.json", kMaxIndexBytes);
    if (!text || text->empty()) return nullptr;
    auto parsed = base::Json::parse(*text);
    if (!parsed) return nullptr;
    auto index = base::as<base::Array>(parsed.value());
    if (!index || index->empty()) return nullptr;
    if (index->count() > QVFrameActor::kMaxActors) {
        spdlog::warn("frame effect: an index of {} actors refused", index->count());
        return nullptr;
    }

    auto effect = std::make_shared<QVFrameEffect>();
    double longest = 0;
    for (std::size_t i = 0; i < index->count(); ++i) {
        auto actor = QVFrameActor::initWithDic(index->objectAtIndex(i), i, packFolder);
        if (!actor) return nullptr;
        if (actor->totalTime() > longest) longest = actor->totalTime();
        effect->actors_.push_back(std::move(actor));
    }
    effect->totalTime_ = longest;

    // The offsets file lies beside the folder: its path with "old" appended.
    auto folderText = packFolder.string();
    while (folderText.size() > 1 && folderText.back() == '/') folderText.pop_back();
    if (auto offsets = readPackFile(folderText + "old", kMaxOffsetsBytes)) {
        auto decoded = base::Json::parse(*offsets);
        if (decoded) {
            if (auto dictionary = base::as<base::Dictionary>(decoded.value())) {
                effect->xSplite_ = offsetNumber(*dictionary, "xSplite");
                effect->ySplite_ = offsetNumber(*dictionary, "ySplite");
            }
        }
    }
    return effect;
}

std::shared_ptr<QVFrameEffect> QVFrameEffect::withActors(std::vector<std::shared_ptr<const QVFrameActor>> actors) {
    auto effect = std::make_shared<QVFrameEffect>();
    for (const auto& actor : actors) {
        if (actor && actor->totalTime() > effect->totalTime_) effect->totalTime_ = actor->totalTime();
    }
    effect->actors_ = std::move(actors);
    return effect;
}
