#include "app/FansGroup/Publish/QVPublishItem.h"

#include <fcntl.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <mutex>
#include <system_error>

#include "app/AppBox/Persistence/QVPersistenceObjectMateInfo.h"
#include "app/FansGroup/Feed/QVFGFeedNormalItem.h"
#include "app/FansGroup/Feed/QVFGPhotoItem.h"
#include "app/FansGroup/Publish/QVPublishImage.h"
#include "app/QVCore/AppUser.h"
#include "app/QVCore/QVApp.h"
#include "app/Tools/Category/ImageAdditions.h"
#include "app/Tools/ToolsHelper.h"
#include "platform/base/Array.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Clock.h"
#include "platform/base/MutableArray.h"
#include "platform/base/NoDestructor.h"
#include "platform/base/String.h"
#include "platform/base/Uuid.h"
#include "platform/gfx/Image.h"

namespace {

constexpr double kJpegQuality = 0.7;
constexpr double kTimeOutMinutes = 5;

struct UploadUser {
    std::mutex mutex;
    std::string id;
};

UploadUser& uploadUser() {
    static base::NoDestructor<UploadUser> user;
    return *user;
}

bool isDecimal(std::string_view text) {
    return !text.empty() && text.size() <= 32 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Picture names are "<uuid>_<n>": nothing else may name a file.
bool isPictureName(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::ranges::all_of(name, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
    });
}

// A new picture's file, written in place and not synced. Nothing names it
// until the post's row is saved after every file is whole, so a kill
// mid-write leaves only a file the next launch sweeps; the row is the record
// of truth, and a picture a power loss took from under a row fails its post
// visibly. A sync per file cost more than encoding the picture.
base::Result<void> writePictureFile(const std::filesystem::path& path, std::string_view bytes) {
    auto failure = [&](int code) {
        ::unlink(path.c_str());
        return base::Error(std::string(base::kFileErrorDomain), code, "cannot write " + path.filename().string());
    };
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return base::Error(std::string(base::kFileErrorDomain), errno, "cannot create " + path.filename().string());
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int code = written < 0 ? errno : EIO;
            ::close(fd);
            return failure(code);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0) return failure(errno);
    return {};
}

} // namespace

// The pictures' records are archived into the row's blob.
class QVPublishItemMateInfo : public QVPersistenceObjectMateInfo {
    QV_CLASS(QVPublishItemMateInfo, QVPersistenceObjectMateInfo)
public:
    static std::shared_ptr<base::Array> archivedClasses() {
        return base::Array::make({base::String::make("QVPublishImage")});
    }
};
QV_REGISTER_CLASS(QVPublishItemMateInfo, QV_CLASS_METHOD(archivedClasses))

const base::Class* QVPublishItem::persistenceMateInfoClass() { return &QVPublishItemMateInfo::classObject(); }

std::int64_t QVPublishItem::nowMilliseconds() {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(base::Clock::wallClockNow().time_since_epoch());
    return static_cast<std::int64_t>(seconds.count()) * 1000;
}

std::shared_ptr<QVPublishItem> QVPublishItem::initWithText(const std::string& text) {
    auto item = std::make_shared<QVPublishItem>();
    item->images = base::MutableArray::make();
    item->timestamp = nowMilliseconds();
    item->status = Waiting;
    item->text = base::String::make(text);
    item->publishId = base::String::make(base::makeUuidString());
    return item;
}

std::shared_ptr<QVPublishItem> QVPublishItem::initWithTextImages(const std::string& text,
                                                                 const std::vector<std::shared_ptr<gfx::Image>>& images) {
    auto item = initWithText(text);
    item->setImages(makeImages(item->publishIdText(), images, getUploadFolder()));
    return item;
}

std::vector<std::shared_ptr<QVPublishImage>> QVPublishItem::makeImages(
    const std::string& publishId, const std::vector<std::shared_ptr<gfx::Image>>& images,
    const std::optional<std::filesystem::path>& folder) {
    std::vector<std::shared_ptr<QVPublishImage>> made;
    if (!folder) return made;
    for (std::size_t k = 0; k < images.size(); ++k)
        if (auto image = makeImage(publishId, k, images[k], *folder)) made.push_back(std::move(image));
    return made;
}

std::shared_ptr<QVPublishImage> QVPublishItem::makeImage(const std::string& publishId, std::size_t index,
                                                         const std::shared_ptr<gfx::Image>& picture,
                                                         const std::filesystem::path& folder) {
    if (!picture || picture->isEmpty()) return nullptr;
    auto encoded = picture->jpegData(kJpegQuality);
    gfx::Size largeSize;
    if (picture->orientation() != gfx::ImageOrientation::Up) {
        if (auto upright = ImageAdditions::fixOrientation(picture)) {
            auto plain = upright->withScale(1)->withOrientation(gfx::ImageOrientation::Up);
            if (auto again = plain->jpegData(kJpegQuality)) {
                encoded = std::move(again);
                largeSize = plain->size();
            }
        }
    } else {
        largeSize = picture->size();
    }
    if (!encoded || encoded->empty()) {
        spdlog::warn("publish: picture {} of a post could not be encoded", index + 1);
        return nullptr;
    }
    auto image = std::make_shared<QVPublishImage>();
    image->number = static_cast<std::int64_t>(index + 1);
    image->name = base::String::make(publishId + "_" + std::to_string(index + 1));
    image->largeSize = largeSize;
    image->thumbSize = getSingleThumbImageSize(largeSize);
    auto path = folder / (image->name->utf8() + ".png");
    std::string_view bytes(reinterpret_cast<const char*>(encoded->data()), encoded->size());
    if (auto written = writePictureFile(path, bytes); !written) {
        spdlog::warn("publish: picture file could not be written: {}", written.error().description());
        return nullptr;
    }
    return image;
}

void QVPublishItem::setGroupId(std::shared_ptr<base::String> value) {
    groupId = value ? base::String::make(value->utf8()) : nullptr;
    for (const auto& image : imageList()) image->groupId = groupId;
}

std::string QVPublishItem::groupIdText() const { return groupId ? groupId->utf8() : std::string(); }
std::string QVPublishItem::publishIdText() const { return publishId ? publishId->utf8() : std::string(); }

std::vector<std::shared_ptr<QVPublishImage>> QVPublishItem::imageList() const {
    std::vector<std::shared_ptr<QVPublishImage>> list;
    if (!images) return list;
    for (std::size_t k = 0; k < images->count(); ++k) {
        if (auto image = base::as<QVPublishImage>(images->objectAtIndex(k))) list.push_back(std::move(image));
    }
    return list;
}

std::size_t QVPublishItem::imageCount() const { return imageList().size(); }

std::shared_ptr<QVPublishImage> QVPublishItem::firstImage() const {
    auto list = imageList();
    return list.empty() ? nullptr : list.front();
}

void QVPublishItem::setImages(const std::vector<std::shared_ptr<QVPublishImage>>& list) {
    images = base::MutableArray::make();
    for (const auto& image : list) {
        image->groupId = groupId;
        images->addObject(image);
    }
}

bool QVPublishItem::isTimeOut() const {
    auto now = nowMilliseconds();
    if (now == timestamp) return false;
    return static_cast<double>(now - timestamp) / 60000.0 >= kTimeOutMinutes;
}

std::int64_t QVPublishItem::feedStatusFromSendStatus(std::int64_t value) {
    switch (value) {
    case Sent: return static_cast<std::int64_t>(QVFGFeedItem::kSendSucceeded);
    case Failed: return static_cast<std::int64_t>(QVFGFeedItem::kSendFailed);
    case Sending: return static_cast<std::int64_t>(QVFGFeedItem::kSending);
    default: return static_cast<std::int64_t>(QVFGFeedItem::kSendWaiting);
    }
}

gfx::Size QVPublishItem::getSingleThumbImageSize(gfx::Size size) {
    const double w = size.width;
    const double h = size.height;
    if (w <= 0 || h <= 0) return {};
    double width = 0;
    double height = 0;
    if (w >= h) {
        width = 107;
        height = w >= 2 * h ? 53.5 : h * 107 / w;
    } else {
        height = 140;
        width = h >= 2 * w ? 70 : w * 140 / h;
    }
    return {std::ceil(width), std::ceil(height)};
}

std::shared_ptr<QVFGFeedNormalItem> QVPublishItem::getQVFGFeedNormalItem(const std::shared_ptr<QVPublishItem>& item) {
    auto feed = std::make_shared<QVFGFeedNormalItem>();
    feed->type = 1;
    auto user = QVApp::sharedApp().currentUser();
    if (user) {
        feed->name = user->userName();
        feed->anchorId = user->userId();
        feed->postUid = user->userId();
        feed->avatarURL = user->headUrl();
    }
    feed->isFake = true;
    if (!item) return feed;
    if (item->groupId && !item->groupId->utf8().empty()) feed->bid = item->groupId;
    feed->timestamp = item->timestamp;
    feed->sendingId = item->publishId;
    feed->text = item->text;
    feed->sendStatus = static_cast<std::uint64_t>(feedStatusFromSendStatus(item->status));
    for (const auto& image : item->imageList()) {
        auto path = image->name ? getImagePath(image->name->utf8()) : std::nullopt;
        auto photo = std::make_shared<QVFGPhotoItem>();
        if (path) {
            auto url = base::String::make("file://" + path->string());
            photo->largeURL = url;
            photo->thumbURL = url;
        }
        photo->largeSize = image->largeSize;
        photo->thumbSize = image->thumbSize;
        feed->photos.push_back(std::move(photo));
    }
    return feed;
}

void QVPublishItem::setUploadUserID(const std::string& userID) {
    auto& user = uploadUser();
    std::lock_guard lock(user.mutex);
    user.id = isDecimal(userID) ? userID : std::string();
}

std::string QVPublishItem::uploadUserID() {
    auto& user = uploadUser();
    std::lock_guard lock(user.mutex);
    return user.id;
}

std::optional<std::filesystem::path> QVPublishItem::uploadFolderPath() {
    auto userID = uploadUserID();
    if (userID.empty()) return std::nullopt;
    return ToolsHelper::documentPath() / "UploadResource" / userID;
}

std::optional<std::filesystem::path> QVPublishItem::getUploadFolder() {
    auto folder = uploadFolderPath();
    if (!folder) return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(*folder, error);
    if (error || !std::filesystem::is_directory(*folder, error)) return std::nullopt;
    return folder;
}

std::optional<std::filesystem::path> QVPublishItem::getImagePath(std::string_view name) {
    if (!isPictureName(name)) return std::nullopt;
    auto folder = uploadFolderPath();
    if (!folder) return std::nullopt;
    return *folder / (std::string(name) + ".png");
}

std::optional<std::string> QVPublishItem::getImageData(std::string_view name) {
    auto path = getImagePath(name);
    if (!path) return std::nullopt;
    auto bytes = base::readWholeFile(*path);
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

bool QVPublishItem::saveImageData(std::string_view bytes, std::string_view name) {
    auto path = getImagePath(name);
    if (!path || bytes.empty() || !getUploadFolder()) return false;
    return static_cast<bool>(base::writeFileAtomically(*path, bytes));
}

bool QVPublishItem::deleteImage(std::string_view name) {
    auto path = getImagePath(name);
    if (!path) return false;
    std::error_code error;
    return std::filesystem::remove(*path, error);
}

QV_REGISTER_CLASS(QVPublishItem,
                  QV_PROPERTY(timestamp),
                  QV_PROPERTY(status),
                  QV_PROPERTY(failCount),
                  QV_PROPERTY(groupId, base::attr::copy),
                  QV_PROPERTY(text, base::attr::copy),
                  QV_PROPERTY(publishId, base::attr::copy),
                  QV_PROPERTY(images),
                  QV_CLASS_METHOD(persistenceMateInfoClass))
