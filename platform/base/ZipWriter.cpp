#include "platform/base/ZipWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <minizip/zip.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <system_error>

#include "platform/base/Calendar.h"
#include "platform/base/Clock.h"
#include "platform/base/Date.h"
#include "platform/base/NoDestructor.h"

namespace base {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kReadPiece = 16 * 1024;
constexpr std::uint64_t kZip64Threshold = 0xffffffffu;
constexpr uLong kUnixHost = 3u << 8;
constexpr uLong kSpecVersion = 30; // 3.0: what we write needs nothing newer
constexpr uLong kUtf8NameFlag = 1u << 11;
constexpr std::uint32_t kRegularFileType = 0x8000;

// The entry date as local fields in the clock's time zone; zip stores no zone.
tm_zip localFields(WallTime time) {
    static NoDestructor<Calendar> calendar;
    const auto seconds = std::chrono::duration<double>(time.time_since_epoch()).count();
    const CalendarComponents c = calendar->components(Date(seconds));
    tm_zip fields{};
    fields.tm_sec = static_cast<uInt>(c.second);
    fields.tm_min = static_cast<uInt>(c.minute);
    fields.tm_hour = static_cast<uInt>(c.hour);
    fields.tm_mday = static_cast<uInt>(c.day);
    fields.tm_mon = static_cast<uInt>(c.month - 1);
    fields.tm_year = static_cast<uInt>(c.year); // minizip takes the full year
    return fields;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Writes in pieces that fit minizip's 32-bit length.
bool writePiece(void* zip, const std::uint8_t* bytes, std::size_t length) {
    while (length > 0) {
        const auto piece = static_cast<unsigned>(std::min<std::size_t>(length, std::numeric_limits<unsigned>::max()));
        if (zipWriteInFileInZip(zip, bytes, piece) != ZIP_OK) return false;
        bytes += piece;
        length -= piece;
    }
    return true;
}

} // namespace

ZipWriter::ZipWriter(fs::path path) : path_(std::move(path)) {}

ZipWriter::~ZipWriter() { close(); }

bool ZipWriter::open() {
    close();
    zip_ = zipOpen64(path_.c_str(), APPEND_STATUS_CREATE);
    return zip_ != nullptr;
}

bool ZipWriter::openEntry(std::string_view entryName, WallTime modified, std::uint32_t externalAttributes, bool large) {
    if (!zip_) return false;
    zip_fileinfo info{};
    info.tmz_date = localFields(modified);
    info.external_fa = externalAttributes;
    const std::string name(entryName);
    // A Unix host byte lets unzip tools apply the permissions we record.
    const uLong versionMadeBy = externalAttributes ? (kUnixHost | kSpecVersion) : 0;
    const uLong flags = isAscii(name) ? 0 : kUtf8NameFlag;
    return zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                   versionMadeBy, flags, large ? 1 : 0) == ZIP_OK;
}

bool ZipWriter::addFile(const fs::path& source, std::string_view entryName) {
    if (!zip_) return false;
    const int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const WallTime modified{std::chrono::duration_cast<WallTime::duration>(
        std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec))};
    const std::uint32_t attributes = (kRegularFileType + (st.st_mode & 07777)) << 16;
    const std::string name = entryName.empty() ? source.filename().string() : std::string(entryName);
    if (!openEntry(name, modified, attributes, static_cast<std::uint64_t>(st.st_size) >= kZip64Threshold)) {
        ::close(fd);
        return false;
    }
    std::vector<std::uint8_t> piece(kReadPiece);
    bool complete = true;
    for (;;) {
        const ssize_t n = ::read(fd, piece.data(), piece.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            spdlog::warn("zip: reading {} failed part way", source.string());
            complete = false;
            break;
        }
        if (n == 0) break;
        if (!writePiece(zip_, piece.data(), static_cast<std::size_t>(n))) {
            complete = false;
            break;
        }
    }
    ::close(fd);
    return zipCloseFileInZip(zip_) == ZIP_OK && complete;
}

bool ZipWriter::addData(std::span<const std::uint8_t> bytes, std::string_view entryName, std::optional<WallTime> modified) {
    if (!zip_) return false;
    if (!openEntry(entryName, modified.value_or(Clock::wallClockNow()), 0, bytes.size() >= kZip64Threshold)) return false;
    const bool written = writePiece(zip_, bytes.data(), bytes.size());
    return zipCloseFileInZip(zip_) == ZIP_OK && written;
}

bool ZipWriter::close() {
    if (!zip_) return true;
    const bool closed = zipClose(zip_, nullptr) == ZIP_OK;
    zip_ = nullptr;
    return closed;
}

bool ZipWriter::createWithFiles(const fs::path& archive, const std::vector<fs::path>& files) {
    ZipWriter writer(archive);
    if (!writer.open()) return false;
    for (const fs::path& file : files) writer.addFile(file);
    return writer.close();
}

bool ZipWriter::createWithDirectory(const fs::path& archive, const fs::path& folder) {
    ZipWriter writer(archive);
    if (!writer.open()) return false;
    std::vector<fs::path> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        if (!it->is_directory(error)) files.push_back(it->path());
    }
    // Sorted, so the same folder always gives the same archive.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) writer.addFile(file, file.lexically_relative(folder).generic_string());
    return writer.close();
}

} // namespace base
