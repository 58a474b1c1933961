#pragma once
// A fans-group photo post being published, as the publish queue stores it
// (table publish_item of the user's publishQueue.sqlit): status 0 waiting,
// 1 sent, 2 failed, 3 sending; the pictures not yet uploaded wait as files
// "<publishId>_<n>.png" (JPEG bytes) in Documents/UploadResource/<user id>/.
// Main thread, but for makeImages and makeImage, which encode and write files on any thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/gfx/Size.h"

namespace base {
class MutableArray;
class String;
} // namespace base
namespace gfx {
class Image;
}
class QVFGFeedNormalItem;
class QVPublishImage;

class QVPublishItem : public base::Object {
    QV_CLASS(QVPublishItem, base::Object)
public:
    enum Status : std::int64_t { Waiting = 0, Sent = 1, Failed = 2, Sending = 3 };

    // A new post: a fresh publish id, the time now, its pictures encoded and
    // written to their files here, on the calling thread.
    static std::shared_ptr<QVPublishItem> initWithTextImages(const std::string& text,
                                                             const std::vector<std::shared_ptr<gfx::Image>>& images);
    // A new post without pictures yet (the queue adds them once encoded).
    static std::shared_ptr<QVPublishItem> initWithText(const std::string& text);
    // Encodes the pictures (upright, JPEG at 0.7) and writes their files in
    // `folder` (unsynced: the row saved after them is the record of truth);
    // a picture that cannot be encoded or written is left out.
    // Any thread.
    static std::vector<std::shared_ptr<QVPublishImage>> makeImages(
        const std::string& publishId, const std::vector<std::shared_ptr<gfx::Image>>& images,
        const std::optional<std::filesystem::path>& folder);
    // One of them: picture `index` (numbered index + 1); null when it cannot
    // be encoded or written. Any thread.
    static std::shared_ptr<QVPublishImage> makeImage(const std::string& publishId, std::size_t index,
                                                     const std::shared_ptr<gfx::Image>& picture,
                                                     const std::filesystem::path& folder);

    void setGroupId(std::shared_ptr<base::String> value);
    std::string groupIdText() const;
    std::string publishIdText() const;
    std::size_t imageCount() const;
    std::shared_ptr<QVPublishImage> firstImage() const;
    void setImages(const std::vector<std::shared_ptr<QVPublishImage>>& images);
    std::vector<std::shared_ptr<QVPublishImage>> imageList() const;

    // Five minutes or more past `timestamp`, by the current clock.
    bool isTimeOut() const;
    static std::int64_t nowMilliseconds();

    static std::int64_t feedStatusFromSendStatus(std::int64_t status);
    static gfx::Size getSingleThumbImageSize(gfx::Size size);
    static std::shared_ptr<QVFGFeedNormalItem> getQVFGFeedNormalItem(const std::shared_ptr<QVPublishItem>& item);

    // Files, keyed by a picture's name. The folder is the current user's;
    // without one (no usable user, or it cannot be made) nothing is written.
    // Only writing makes the folder; finding and deleting just name the path.
    static std::optional<std::filesystem::path> uploadFolderPath();
    static std::optional<std::filesystem::path> getUploadFolder();
    static std::optional<std::filesystem::path> getImagePath(std::string_view name);
    static std::optional<std::string> getImageData(std::string_view name);
    static bool saveImageData(std::string_view bytes, std::string_view name);
    static bool deleteImage(std::string_view name);
    // The user whose folder the files go to: set by the queue from its
    // store's folder (decimal digits only); empty for none.
    static void setUploadUserID(const std::string& userID);
    static std::string uploadUserID();
    // The store's hints: the pictures' records may be archived in the row.
    static const base::Class* persistenceMateInfoClass();

    std::int64_t timestamp = 0;
    std::int64_t status = Waiting;
    std::int64_t failCount = 0;
    std::shared_ptr<base::String> groupId;
    std::shared_ptr<base::String> text;
    std::shared_ptr<base::String> publishId;
    std::shared_ptr<base::MutableArray> images;
};
