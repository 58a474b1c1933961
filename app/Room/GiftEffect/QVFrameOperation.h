#pragma once

// Brings one gift's frame-effect pack onto the disk: checks whether the pack
// folder is complete; if not, empties it, downloads the zip into "tmp.zip",
// unpacks the actor files and writes the index "_total_.json". Runs on an
// operation queue's thread (main() blocks that thread, never the main one;
// the download's completion arrives through the main queue) and reports once
// through `end`, on that thread, unless it was cancelled between steps.
//
// What comes from the server is checked before it touches the disk: the id
// and time become folder names only when they match [A-Za-z0-9_-]{1,64} and
// the folder lies under the cache root; only http and https links count; the
// download needs status 200 and stops past 64 MiB; the archive unpacks into a
// stage with the pack caps, and only actor<N>/path.json and
// actor<N>/frame<M>.png move on (a link or an unsafe name fails the pack).
// Every frame must be within the frame cap. Success means the pack loads as
// an effect (then `effect` is set); a pack that fails is removed whole.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/base/Dictionary.h"
#include "platform/base/Operation.h"

class QVFrameEffect;

class QVFrameOperation : public base::Operation {
public:
    static constexpr std::uint64_t kMaxDownloadBytes = std::uint64_t{64} << 20;
    static constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{96} << 20;
    static constexpr std::uint64_t kMaxEntries = 5000;
    static constexpr std::int64_t kMinFreeBytes = std::int64_t{20} << 20;
    static constexpr double kTimeoutSeconds = 60;

    // From a resource ({"link", "time"}); null when the id, time or link is
    // missing, empty or unsafe (logged).
    static std::shared_ptr<QVFrameOperation> initWithID(std::string_view giftID, const base::Dictionary* resource);
    // Whether a server text may name a folder.
    static bool isSafeFolderName(std::string_view name);
    // Whether a link is an http or https address.
    static bool isWebLink(std::string_view link);
    // The pack folder of an id and time under the cache root; empty when unsafe.
    static std::filesystem::path packFolder(std::string_view giftID, std::string_view time);

    QVFrameOperation(std::string giftID, std::string version, std::string link, std::filesystem::path path);

    const std::string& giftID() const { return giftID_; }
    const std::string& giftVersion() const { return giftVersion_; }
    const std::string& downloadURL() const { return downloadURL_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path archivePath() const { return path_ / "tmp.zip"; }

    // Set before the operation is queued.
    void setEnd(std::function<void(bool success)> end) { end_ = std::move(end); }
    // The effect the completeness check loaded, when the pack was complete.
    std::shared_ptr<QVFrameEffect> effect() const;

    // YES when the pack must be downloaded; NO when it is complete (then
    // `effect` is set). An index that loads no effect is incomplete.
    bool checkNeedReDownload();
    bool download();
    bool unzip();
    bool writeToJSON();

protected:
    void main() override;

private:
    void callEnd(bool success);

    std::string giftID_;
    std::string giftVersion_;
    std::string downloadURL_;
    std::filesystem::path path_;
    std::function<void(bool)> end_;
    mutable std::mutex effectLock_;
    std::shared_ptr<QVFrameEffect> effect_;
};
