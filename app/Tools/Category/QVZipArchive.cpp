#include "app/Tools/Category/QVZipArchive.h"

#include "app/Tools/Category/QVZipArchiveDelegate.h"
#include "platform/base/Data.h"
#include "platform/base/Date.h"
#include "platform/base/Error.h"
#include "platform/base/ZipArchive.h"
#include "platform/base/ZipWriter.h"

namespace {

// Passes extraction progress to the delegate while it lives.
class DelegateObserver : public base::ZipExtractObserver {
public:
    explicit DelegateObserver(std::weak_ptr<QVZipArchiveDelegate> delegate) : delegate_(std::move(delegate)) {}

    void willExtractArchive(const std::filesystem::path& archive, const base::ZipArchiveInfo& info) override {
        if (auto d = delegate_.lock()) d->zipArchiveWillUnzipArchiveAtPath(archive.string(), info);
    }
    void progress(std::uint64_t position, std::uint64_t total) override {
        if (auto d = delegate_.lock()) d->zipArchiveProgressEvent(position, total);
    }
    void willExtractEntry(std::size_t index, std::size_t total, const std::filesystem::path& archive,
                          const base::ZipEntryInfo& info) override {
        if (auto d = delegate_.lock()) d->zipArchiveWillUnzipFileAtIndex(index, total, archive.string(), info);
    }
    void didExtractEntry(std::size_t index, std::size_t total, const std::filesystem::path& archive,
                         const base::ZipEntryInfo& info) override {
        if (auto d = delegate_.lock()) d->zipArchiveDidUnzipFileAtIndex(index, total, archive.string(), info);
    }
    void didExtractArchive(const std::filesystem::path& archive, const base::ZipArchiveInfo& info,
                           const std::filesystem::path& destination) override {
        if (auto d = delegate_.lock()) d->zipArchiveDidUnzipArchiveAtPath(archive.string(), info, destination.string());
    }

private:
    std::weak_ptr<QVZipArchiveDelegate> delegate_;
};

} // namespace

bool QVZipArchive::unzipFileAtPath(const std::string& path, const std::string& destination) {
    return unzipFileAtPath(path, destination, true, {}, nullptr, {});
}

bool QVZipArchive::unzipFileAtPath(const std::string& path, const std::string& destination,
                                   const std::weak_ptr<QVZipArchiveDelegate>& delegate) {
    return unzipFileAtPath(path, destination, true, {}, nullptr, delegate);
}

bool QVZipArchive::unzipFileAtPath(const std::string& path, const std::string& destination, bool overwrite,
                                   const std::string& password, base::Error* error) {
    return unzipFileAtPath(path, destination, overwrite, password, error, {});
}

bool QVZipArchive::unzipFileAtPath(const std::string& path, const std::string& destination, bool overwrite,
                                   const std::string& password, base::Error* error,
                                   const std::weak_ptr<QVZipArchiveDelegate>& delegate) {
    base::ZipExtractOptions options;
    options.overwrite = overwrite;
    options.password = password;
    if (!delegate.expired()) options.observer = std::make_shared<DelegateObserver>(delegate);
    return unzip(path, destination, options, error);
}

bool QVZipArchive::unzipFileAtPath(const std::string& path, const std::string& destination,
                                   std::uint64_t maxTotalBytes, base::Error* error) {
    base::ZipExtractOptions options;
    options.maxTotalBytes = maxTotalBytes;
    return unzip(path, destination, options, error);
}

bool QVZipArchive::unzip(const std::string& path, const std::string& destination,
                         const base::ZipExtractOptions& options, base::Error* error) {
    auto result = base::ZipArchive::extract(path, destination, options);
    if (!result) {
        if (error) *error = base::Error(std::string(kErrorDomain), result.error().code, result.error().userInfo);
        return false;
    }
    return true;
}

std::shared_ptr<base::Date> QVZipArchive::_dateWithMSDOSFormat(std::uint32_t msdosFormat) {
    return base::ZipArchive::dateFromDosDateTime(msdosFormat);
}

bool QVZipArchive::createZipFileAtPathWithFilesAtPaths(const std::string& path, const std::vector<std::string>& paths) {
    return base::ZipWriter::createWithFiles(path, {paths.begin(), paths.end()});
}

bool QVZipArchive::createZipFileAtPathWithContentsOfDirectory(const std::string& path, const std::string& directoryPath) {
    return base::ZipWriter::createWithDirectory(path, directoryPath);
}

std::shared_ptr<QVZipArchive> QVZipArchive::create(std::string path) {
    return std::make_shared<QVZipArchive>(std::move(path));
}

QVZipArchive::QVZipArchive(std::string path) : path_(std::move(path)), zip_(std::make_unique<base::ZipWriter>(path_)) {}

QVZipArchive::~QVZipArchive() = default;

bool QVZipArchive::open() { return zip_->open(); }

bool QVZipArchive::writeFile(const std::string& path) { return writeFileAtPath(path, std::nullopt); }

bool QVZipArchive::writeFileAtPath(const std::string& path, const std::optional<std::string>& fileName) {
    return zip_->addFile(path, fileName.value_or(std::string()));
}

bool QVZipArchive::writeData(const std::shared_ptr<const base::Data>& data, const std::string& filename) {
    if (!data) return false;
    return zip_->addData(data->span(), filename);
}

bool QVZipArchive::close() {
    zip_->close();
    return true;
}
