#include "app/Tools/Text/QVTextArchiver.h"

#include <mutex>

#include <spdlog/spdlog.h>

#include "app/Tools/Text/QVTextArchiveHolders.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Data.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/KeyedUnarchiver.h"

namespace {

const std::vector<std::string>& qvTextClassList() {
    static const std::vector<std::string> names{
        "QVTextBackedString", "QVTextBinding", "QVTextShadow", "QVTextDecoration", "QVTextBorder",
        "QVTextAttachment", "QVTextHighlight", "QVTextRunDelegate", "QVTextRubyAnnotation", "_QVCGColor",
        "_QVCGImage", "_QVTextFont", "_QVTextParagraphStyle", "_QVTextAttributedString",
    };
    return names;
}

struct QVTextAllowList {
    QVTextAllowList() {
        names = qvTextClassList();
        names.insert(names.end(), {"QVTextContainer", "QVTextLayout", "QVLabel", "QVTextView"});
    }
    std::mutex lock;
    std::vector<std::string> names;
};

QVTextAllowList& qvTextAllowList() {
    static QVTextAllowList* list = new QVTextAllowList();  // lives for the process
    return *list;
}

// Per object, as the archiver meets it: stand-ins in, stand-ins out.
base::ObjectPtr qvTextWillEncode(const base::ObjectPtr& object) { return QVTextArchivableObject(object, false); }
base::ObjectPtr qvTextDidDecode(const base::ObjectPtr& object) { return QVTextObjectFromArchive(object, false, false); }

// How many archives this thread is reading, one inside another. Each level
// reads its bytes again, so deep nesting costs time with the square of the
// depth, and enough of it overflows the stack.
thread_local int qvTextNesting = 0;

base::ObjectPtr qvTextUnarchive(std::string_view bytes, const std::vector<std::string>& allowed) {
    if (qvTextNesting >= QVTextUnarchiver::kMaxNesting) {
        spdlog::warn("QVTextUnarchiver: an archive nested more than {} deep is not read", QVTextUnarchiver::kMaxNesting);
        return nullptr;
    }
    ++qvTextNesting;
    auto root = base::KeyedUnarchiver::unarchivedObject(bytes, allowed, qvTextDidDecode);
    --qvTextNesting;
    if (!root) return nullptr;
    return *root;
}

} // namespace

base::ObjectPtr QVTextArchiver::willEncodeObject(const base::ObjectPtr& object) { return QVTextArchivableObject(object); }

std::shared_ptr<base::Data> QVTextArchiver::archivedDataWithRootObject(const base::ObjectPtr& root) {
    if (!root) return nullptr;
    auto bytes = base::KeyedArchiver::archivedBytes(root, qvTextWillEncode);
    if (!bytes) return nullptr;
    return base::Data::make(std::string_view(*bytes));
}

bool QVTextArchiver::archiveRootObjectToFile(const base::ObjectPtr& root, const std::filesystem::path& path) {
    if (!root) return false;
    auto bytes = base::KeyedArchiver::archivedBytes(root, qvTextWillEncode);
    return bytes && base::writeFileAtomically(path, *bytes).ok();
}

base::ObjectPtr QVTextUnarchiver::didDecodeObject(const base::ObjectPtr& object) { return QVTextObjectFromArchive(object, false); }

const std::vector<std::string>& QVTextUnarchiver::textClasses() { return qvTextClassList(); }

std::vector<std::string> QVTextUnarchiver::allowedClasses() {
    auto& list = qvTextAllowList();
    std::lock_guard guard(list.lock);
    return list.names;
}

void QVTextUnarchiver::addAllowedClass(std::string name) {
    auto& list = qvTextAllowList();
    std::lock_guard guard(list.lock);
    for (const auto& known : list.names)
        if (known == name) return;
    list.names.push_back(std::move(name));
}

base::ObjectPtr QVTextUnarchiver::unarchiveObjectWithData(const std::shared_ptr<base::Data>& data) {
    if (!data || data->length() == 0) return nullptr;
    return unarchiveObjectWithData(data, allowedClasses());
}

base::ObjectPtr QVTextUnarchiver::unarchiveObjectWithData(const std::shared_ptr<base::Data>& data,
                                                          const std::vector<std::string>& allowed) {
    if (!data || data->length() == 0) return nullptr;
    return qvTextUnarchive(std::string_view(reinterpret_cast<const char*>(data->bytes()), data->length()), allowed);
}

base::ObjectPtr QVTextUnarchiver::unarchiveObjectWithFile(const std::filesystem::path& path) {
    auto bytes = base::readWholeFile(path);
    if (!bytes) return nullptr;
    return qvTextUnarchive(*bytes, allowedClasses());
}
