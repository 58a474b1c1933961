#include "app/Room/Level/LevelImageManager.h"

#include <spdlog/spdlog.h>

#include <system_error>

#include "app/NetWork/BaseRequest.h"
#include "app/Tools/Category/DictionaryModelValue.h"
#include "app/Tools/Category/ImageQVAdd.h"
#include "app/Tools/Category/ImageResource.h"
#include "app/Tools/Category/QVZipArchive.h"
#include "app/Tools/Managers/ResourceManager.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Ascii.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/Dictionary.h"
#include "platform/base/String.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpClient.h"

namespace {

std::filesystem::path levelPackRoot() { return ToolsHelper::documentPath() / std::string(LevelImageManager::kRootFolder); }

bool levelPackIsWebLink(std::string_view link) {
    // Something must follow the scheme.
    const auto startsWith = [link](std::string_view prefix) {
        return link.size() > prefix.size() && base::startsWithIgnoringAsciiCase(link, prefix);
    };
    return startsWith("http://") || startsWith("https://");
}

void levelPackFinish(const LevelImageManager::Installed& installed, bool done) {
    if (installed) installed(done);
}

// A pack that was not installed leaves nothing behind: no zip, and no kind
// folder when it holds nothing (one with an older pack stays as it is).
void levelPackDiscard(const std::filesystem::path& zipPath, const std::filesystem::path& kindFolder) {
    std::error_code error;
    std::filesystem::remove(zipPath, error);
    if (!kindFolder.empty() && std::filesystem::is_empty(kindFolder, error)) std::filesystem::remove(kindFolder, error);
}

} // namespace

std::string LevelImageManager::imageKey(std::int64_t type, std::int64_t level) {
    return (type == 0 ? std::string("alevel_") : std::string("level_")) + std::to_string(level);
}

std::string LevelImageManager::storedSign(std::int64_t type) {
    auto sign = base::UserDefaults::standard().stringForKey(signKey(type));
    return sign && !sign->utf8().empty() ? sign->utf8() : std::string("-1");
}

std::shared_ptr<gfx::Image> LevelImageManager::getLevelImage(std::int64_t level, std::int64_t type) {
    if (level < 1) return nullptr;
    const std::string key = imageKey(type, level);
    auto& resources = ResourceManager::shareInstance();
    if (auto cached = resources.cachedImage(key)) return cached;
    if (auto path = getImagePath(type, level)) {
        auto loaded = gfx::Image::fromFile(*path);
        if (loaded && *loaded) {
            auto decoded = ImageQVAdd::imageByDecoded(*loaded);
            if (decoded) {
                resources.setCachedImage(key, decoded);
                return decoded;
            }
        }
    }
    return ImageResource::imageForKey(key);
}

std::optional<std::filesystem::path> LevelImageManager::getImagePath(std::int64_t type, std::int64_t level) {
    std::error_code error;
    const auto root = levelPackRoot();
    if (!std::filesystem::is_directory(root, error)) return std::nullopt;
    const auto folder = root / std::string(kindName(type));
    if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
    for (const char* extension : {".png", ".jpg"}) {
        auto file = folder / (std::to_string(level) + extension);
        if (std::filesystem::is_regular_file(file, error)) return file;
    }
    return std::nullopt;
}

std::shared_ptr<BaseRequest> LevelImageManager::sendGetLevelImage(std::int64_t type, std::string_view sign,
                                                                  Completion completion, Failed failed) {
    auto parameters = base::Dictionary::make({{"sign", base::String::make(sign)}});
    return BaseRequest::sendGetRequestWithMethod(
        type == 0 ? "v1/level/anchor" : "v1/level/user", parameters,
        [completion = std::move(completion), failed = std::move(failed)](
            const base::ObjectPtr&, const base::ObjectPtr& data, const std::optional<base::Error>& error) {
            if (error) {
                if (failed) failed(*error);
                return;
            }
            if (completion) completion(data);
        });
}

void LevelImageManager::checkUpdateLevelImage() {
    checkLevelImageByType(0);
    checkLevelImageByType(1);
}

void LevelImageManager::checkLevelImageByType(std::int64_t type, Installed installed) {
    sendGetLevelImage(
        type, storedSign(type),
        [type, installed](const base::ObjectPtr& data) {
            const ModelValueDictionary reply(data);
            if (!reply.get()) return levelPackFinish(installed, false);
            auto link = stringForKey(reply, "link", base::String::make());
            auto sign = stringForKey(reply, "sign", base::String::make());
            DownloadLevelImageZip(link ? link->utf8() : "", type, sign ? sign->utf8() : "", installed);
        },
        [type, installed](const base::Error& error) {
            spdlog::info("level pack: the {} pack check failed: {}", kindName(type), error.localizedDescription());
            levelPackFinish(installed, false);
        });
}

bool LevelImageManager::isLevelFileName(std::string_view name) {
    const auto dot = name.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 4) return false;
    const auto extension = name.substr(dot);
    if (extension != ".png" && extension != ".jpg") return false;
    if (name[0] == '0') return false;
    for (std::size_t i = 0; i < dot; ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

std::size_t LevelImageManager::adoptLevelFiles(const std::filesystem::path& staged,
                                               const std::filesystem::path& kindFolder) {
    std::size_t moved = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(staged, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        // A link, a folder or any other name is left behind and removed with the stage.
        if (!isLevelFileName(name) || !entry->is_regular_file(error) || entry->is_symlink(error)) {
            spdlog::info("level pack: skipped \"{}\"", name.substr(0, 80));
            continue;
        }
        std::error_code moveError;
        std::filesystem::rename(entry->path(), kindFolder / name, moveError);
        if (moveError) {
            spdlog::warn("level pack: could not install {}: {}", name, moveError.message());
            continue;
        }
        ++moved;
    }
    return moved;
}

void LevelImageManager::DownloadLevelImageZip(std::string_view link, std::int64_t type, std::string_view sign,
                                              Installed installed) {
    if (link.empty()) return levelPackFinish(installed, false);
    if (!levelPackIsWebLink(link)) {
        spdlog::warn("level pack: ignored a link that is not http or https");
        return levelPackFinish(installed, false);
    }
    const auto root = levelPackRoot();
    std::error_code error;
    std::filesystem::create_directories(root, error);
    if (!std::filesystem::is_directory(root, error)) return levelPackFinish(installed, false);
    const std::string kind(kindName(type));
    const auto zipPath = root / (kind + ".zip");

    net::HttpRequest request;
    request.url = std::string(link);
    request.downloadPath = zipPath.string();
    request.maxBodyBytes = QVZipArchive::kLevelPackMaxBytes;
    net::HttpClient::shared().start(
        std::move(request),
        [root, kind, zipPath, type, newSign = std::string(sign), installed](net::HttpResponse response) {
            if (response.failed() || response.status < 200 || response.status >= 300) {
                spdlog::info("level pack: the {} pack download failed", kind);
                levelPackDiscard(zipPath, {});
                return levelPackFinish(installed, false);
            }
            const auto kindFolder = root / kind;
            std::error_code folderError;
            std::filesystem::create_directories(kindFolder, folderError);
            if (!std::filesystem::is_directory(kindFolder, folderError)) {
                levelPackDiscard(zipPath, {});
                return levelPackFinish(installed, false);
            }
            base::DispatchQueue::global().async([root, kind, zipPath, kindFolder, type, newSign, installed] {
                // Unpacked into a stage first: only level images move on, so a
                // hostile pack leaves nothing anywhere else.
                const auto staged = root / ("." + kind + ".staging");
                std::error_code fsError;
                std::filesystem::remove_all(staged, fsError);
                base::Error unzipError;
                bool unpacked = QVZipArchive::unzipFileAtPath(zipPath.string(), staged.string(),
                                                              QVZipArchive::kLevelPackMaxBytes, &unzipError);
                const std::size_t adopted = unpacked ? adoptLevelFiles(staged, kindFolder) : 0;
                std::filesystem::remove_all(staged, fsError);
                // A refused pack, or one without a single level image, is not
                // installed: its sign is not kept, so the next check asks again.
                if (adopted == 0) {
                    if (unpacked) {
                        spdlog::warn("level pack: the {} pack holds no level image", kind);
                    } else {
                        spdlog::warn("level pack: the {} pack could not be unpacked ({})", kind, unzipError.code);
                    }
                    levelPackDiscard(zipPath, kindFolder);
                    base::DispatchQueue::main().async([installed] { levelPackFinish(installed, false); });
                    return;
                }
                std::filesystem::remove(zipPath, fsError);
                std::filesystem::remove_all(kindFolder / "__MACOSX", fsError);
                base::DispatchQueue::main().async([type, newSign, installed] {
                    auto& defaults = base::UserDefaults::standard();
                    auto stored = defaults.stringForKey(signKey(type));
                    if (!newSign.empty() && (!stored || stored->utf8() != newSign)) {
                        defaults.setString(newSign, signKey(type));
                        defaults.synchronize();
                    }
                    levelPackFinish(installed, true);
                });
            });
        });
}
