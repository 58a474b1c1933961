#include "app/Room/GiftEffect/QVFrameOperation.h"

#include <chrono>
#include <condition_variable>
#include <regex>
#include <system_error>

#include <spdlog/spdlog.h>

#include "app/Room/GiftEffect/QVFrameActor.h"
#include "app/Room/GiftEffect/QVFrameEffect.h"
#include "app/Room/GiftEffect/QVFrameEffectManager.h"
#include "app/Tools/Category/DeviceQVAdd.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/QVFrameImage.h"
#include "platform/base/Ascii.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/Array.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Json.h"
#include "platform/base/MutableArray.h"
#include "platform/base/MutableDictionary.h"
#include "platform/base/Number.h"
#include "platform/base/RunLoop.h"
#include "platform/base/String.h"
#include "platform/base/ZipArchive.h"
#include "platform/base/ZipEntryPath.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpClient.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxPathJsonBytes = 4u << 20;

std::string resourceValueText(const base::Dictionary* resource, const char* key) {
    if (!resource) return {};
    auto value = stringForKey(*resource, key);
    return value ? value->utf8() : std::string{};
}

// Whether `path` lies inside `root` once both are resolved as far as they exist.
bool packLiesUnder(const fs::path& path, const fs::path& root) {
    std::error_code error;
    const auto resolvedRoot = fs::weakly_canonical(root, error);
    if (error) return false;
    const auto resolved = fs::weakly_canonical(path, error);
    if (error) return false;
    auto r = resolvedRoot.begin();
    auto p = resolved.begin();
    for (; r != resolvedRoot.end(); ++r, ++p) {
        if (p == resolved.end() || *p != *r) return false;
    }
    return p != resolved.end();
}

// "actor<N>" with N a plain decimal below the actor cap.
std::optional<std::size_t> packActorNumber(std::string_view name) {
    // Kept past exit: an unpacking on a pool thread may still be matching.
    static base::NoDestructor<const std::regex> pattern("actor(0|[1-9][0-9]?)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(name.begin(), name.end(), match, *pattern)) return std::nullopt;
    const auto n = static_cast<std::size_t>(std::stoul(match[1].str()));
    if (n >= QVFrameActor::kMaxActors) return std::nullopt;
    return n;
}

// "path.json" or "frame<M>.png" with M a plain decimal below the frame cap.
bool isPackActorFile(std::string_view name) {
    if (name == "path.json") return true;
    static base::NoDestructor<const std::regex> pattern("frame(0|[1-9][0-9]{0,2})\\.png");  // past exit, as above
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(name.begin(), name.end(), match, *pattern)) return false;
    return std::stoul(match[1].str()) < QVFrameActor::kMaxFrames;
}

bool isPlainPackFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

bool isPlainPackFolder(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

// Whether a frame file's stated size is within the frame cap.
bool packFrameWithinCap(const fs::path& frame) {
    auto size = QVFrameImage::pixelSizeOfFile(frame);
    return size && size->width >= 1 && size->height >= 1 && size->width <= QVFrameActor::kMaxFrameSide &&
           size->height <= QVFrameActor::kMaxFrameSide;
}

} // namespace

bool QVFrameOperation::isSafeFolderName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

bool QVFrameOperation::isWebLink(std::string_view link) {
    return (link.size() > 7 && base::startsWithIgnoringAsciiCase(link, "http://")) ||
           (link.size() > 8 && base::startsWithIgnoringAsciiCase(link, "https://"));
}

fs::path QVFrameOperation::packFolder(std::string_view giftID, std::string_view time) {
    if (!isSafeFolderName(giftID) || !isSafeFolderName(time)) return {};
    const auto root = QVFrameEffectManager::cacheFolder();
    auto folder = root / std::string(giftID) / std::string(time);
    if (!packLiesUnder(folder, root)) return {};
    return folder;
}

std::shared_ptr<QVFrameOperation> QVFrameOperation::initWithID(std::string_view giftID,
                                                               const base::Dictionary* resource) {
    if (!resource || giftID.empty()) return nullptr;
    auto time = resourceValueText(resource, "time");
    auto link = resourceValueText(resource, "link");
    if (time.empty() || link.empty()) return nullptr;
    if (!isWebLink(link)) {
        spdlog::warn("frame effect: skipped gift {} whose link is not http or https", giftID);
        return nullptr;
    }
    auto folder = packFolder(giftID, time);
    if (folder.empty()) {
        spdlog::warn("frame effect: skipped a resource whose id or time cannot name a folder");
        return nullptr;
    }
    return std::make_shared<QVFrameOperation>(std::string(giftID), std::move(time), std::move(link),
                                              std::move(folder));
}

QVFrameOperation::QVFrameOperation(std::string giftID, std::string version, std::string link, fs::path path)
    : giftID_(std::move(giftID)), giftVersion_(std::move(version)), downloadURL_(std::move(link)),
      path_(std::move(path)) {}

std::shared_ptr<QVFrameEffect> QVFrameOperation::effect() const {
    std::lock_guard lock(effectLock_);
    return effect_;
}

void QVFrameOperation::callEnd(bool success) {
    if (end_) end_(success);
}

void QVFrameOperation::main() {
    if (isCancelled()) return;
    std::error_code error;
    fs::create_directories(path_, error);
    if (!isPlainPackFolder(path_) || !packLiesUnder(path_, QVFrameEffectManager::cacheFolder())) return callEnd(false);
    if (isCancelled()) return;
    if (!checkNeedReDownload()) return callEnd(true);
    fs::remove_all(path_, error);
    fs::create_directories(path_, error);
    if (!isPlainPackFolder(path_)) return callEnd(false);
    // A pack that fails leaves nothing behind: no half pack is ever taken as complete.
    auto fail = [this] {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
        callEnd(false);
    };
    if (isCancelled()) return;
    if (!download()) return fail();
    if (isCancelled()) return;
    if (!unzip()) return fail();
    if (isCancelled()) return;
    if (!writeToJSON()) return fail();
    if (isCancelled()) return;
    // Written is not enough: the pack counts only once it loads as an effect.
    if (checkNeedReDownload()) {
        spdlog::warn("frame effect: the pack of gift {} does not load", giftID_);
        return fail();
    }
    callEnd(true);
}

bool QVFrameOperation::checkNeedReDownload() {
    std::error_code error;
    if (!fs::exists(path_ / "_total_.json", error)) return true;
    auto loaded = QVFrameEffect::initWithPath(path_);
    // An index that loads nothing is as good as none: fetch the pack again.
    if (!loaded) return true;
    for (const auto& actor : loaded->actors()) {
        const auto folder = path_ / ("actor" + std::to_string(actor->folderNumber()));
        if (!isPlainPackFolder(folder)) return true;
        for (const auto& frame : actor->framePaths()) {
            if (!isPlainPackFile(frame) || !packFrameWithinCap(frame)) return true;
        }
    }
    std::lock_guard lock(effectLock_);
    effect_ = std::move(loaded);
    return false;
}

bool QVFrameOperation::download() {
    const auto free = DeviceQVAdd::diskSpaceFree();
    if (free < kMinFreeBytes) {
        spdlog::info("frame effect: too little free space to download gift {}", giftID_);
        return false;
    }
    if (base::RunLoop::isMainThread()) return false;  // its completion comes through the main queue
    const auto archive = archivePath();
    std::error_code error;
    fs::remove(archive, error);

    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool success = false;
    };
    auto wait = std::make_shared<Wait>();
    net::HttpRequest request;
    request.url = downloadURL_;
    request.downloadPath = archive.string();
    request.maxBodyBytes = kMaxDownloadBytes;
    request.timeout = std::chrono::milliseconds(static_cast<int>(kTimeoutSeconds * 1000));
    const std::string gift = giftID_;
    auto task = net::HttpClient::shared().start(std::move(request), [wait, gift](net::HttpResponse response) {
        const bool ok = !response.failed() && response.status == 200;
        if (!ok) {
            spdlog::info("frame effect: the pack of gift {} did not download ({} {})", gift,
                         net::httpErrorKindName(response.error), response.status);
        }
        std::lock_guard lock(wait->mutex);
        wait->finished = true;
        wait->success = ok;
        wait->done.notify_all();
    });
    bool success = false;
    {
        std::unique_lock lock(wait->mutex);
        while (!wait->finished && !isCancelled()) {
            wait->done.wait_for(lock, std::chrono::milliseconds(100));
        }
        success = wait->finished && wait->success;
    }
    if (!success || isCancelled()) {
        task->cancel();
        fs::remove(archive, error);
        return false;
    }
    return isPlainPackFile(archive);
}

bool QVFrameOperation::unzip() {
    const auto archive = archivePath();
    const auto stage = path_ / ".stage";
    std::error_code error;
    bool ok = true;
    auto entries = base::ZipArchive::entries(archive);
    if (!entries) {
        spdlog::warn("frame effect: the pack of gift {} is not a readable zip", giftID_);
        ok = false;
    } else if (entries.value().size() > kMaxEntries) {
        spdlog::warn("frame effect: the pack of gift {} has {} entries", giftID_, entries.value().size());
        ok = false;
    } else {
        for (const auto& entry : entries.value()) {
            if (entry.isSymlink() || !base::zip::safeEntryPath(entry.name)) {
                spdlog::warn("frame effect: the pack of gift {} holds an unsafe entry", giftID_);
                ok = false;
                break;
            }
        }
    }
    if (ok) {
        base::ZipExtractOptions options;
        options.maxTotalBytes = kMaxUnpackedBytes;
        options.maxEntries = kMaxEntries;
        options.maxExpansionRatio = 200;
        fs::remove_all(stage, error);
        auto extracted = base::ZipArchive::extract(archive, stage, options);
        if (!extracted) {
            spdlog::warn("frame effect: the pack of gift {} could not be unpacked ({})", giftID_,
                         extracted.error().code);
            ok = false;
        }
    }
    if (ok) {
        // Only the actor files move on; everything else stays in the stage.
        std::size_t skipped = 0;
        for (const auto& item : fs::directory_iterator(stage, error)) {
            const auto name = item.path().filename().string();
            auto number = packActorNumber(name);
            if (!number || !isPlainPackFolder(item.path())) {
                ++skipped;
                continue;
            }
            const auto target = path_ / name;
            fs::create_directories(target, error);
            for (const auto& file : fs::directory_iterator(item.path(), error)) {
                const auto fileName = file.path().filename().string();
                if (!isPackActorFile(fileName) || !isPlainPackFile(file.path())) {
                    ++skipped;
                    continue;
                }
                fs::rename(file.path(), target / fileName, error);
                if (error) ok = false;
            }
        }
        if (skipped > 0) spdlog::info("frame effect: skipped {} other entries of gift {}'s pack", skipped, giftID_);
    }
    fs::remove_all(stage, error);
    fs::remove(archive, error);
    return ok;
}

bool QVFrameOperation::writeToJSON() {
    std::size_t folders = 0;
    while (folders < QVFrameActor::kMaxActors && isPlainPackFolder(path_ / ("actor" + std::to_string(folders)))) {
        ++folders;
    }
    if (folders == 0) return false;
    auto index = base::MutableArray::make();
    for (std::size_t i = 0; i < folders; ++i) {
        const auto folder = path_ / ("actor" + std::to_string(i));
        const auto pathFile = folder / "path.json";
        std::error_code error;
        base::DictionaryPtr path;
        if (isPlainPackFile(pathFile) && fs::file_size(pathFile, error) <= kMaxPathJsonBytes && !error) {
            if (auto text = base::readWholeFile(pathFile); text && !text.value().empty()) {
                if (auto parsed = base::Json::parse(text.value())) path = base::as<base::Dictionary>(parsed.value());
            }
        }
        if (!path) {
            spdlog::info("frame effect: actor {} of gift {} has no readable path.json", i, giftID_);
            continue;
        }
        std::size_t frames = 0;
        while (frames < QVFrameActor::kMaxFrames &&
               isPlainPackFile(folder / ("frame" + std::to_string(frames) + ".png"))) {
            ++frames;
        }
        if (frames == 0) return false;
        // Every frame, not the first alone: each one is decoded and buffered in turn.
        for (std::size_t j = 0; j < frames; ++j) {
            if (!packFrameWithinCap(folder / ("frame" + std::to_string(j) + ".png"))) {
                spdlog::warn("frame effect: frame {} of actor {} of gift {} is unreadable or too large", j, i, giftID_);
                return false;
            }
        }
        auto bytes = base::readWholeFile(folder / "frame0.png");
        if (!bytes) return false;
        const auto& data = bytes.value();
        std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        auto size = gfx::Image::imageSizeWithoutDecoding(span);
        if (!size || size->width > QVFrameActor::kMaxFrameSide || size->height > QVFrameActor::kMaxFrameSide) {
            spdlog::warn("frame effect: actor {} of gift {} has an unusable first frame", i, giftID_);
            return false;
        }
        auto image = gfx::Image::fromData(span, 1);
        if (!image) return false;
        auto element = base::MutableDictionary::make();
        element->setObjectForKey(base::Number::make(static_cast<unsigned long long>(frames)), "count");
        element->setObjectForKey(base::Number::make(image.value()->size().width), "width");
        element->setObjectForKey(base::Number::make(image.value()->size().height), "height");
        element->setObjectForKey(path, "path");
        element->setObjectForKey(base::Number::make(static_cast<unsigned long long>(i)), "actor");
        index->addObject(element);
    }
    if (index->empty()) return false;
    base::JsonWritingOptions options;
    options.prettyPrinted = true;
    auto text = base::Json::write(index, options);
    if (!text || text.value().empty()) return false;
    return static_cast<bool>(base::writeFileAtomically(path_ / "_total_.json", text.value(), 0644));
}
