#include "platform/base/ZipEntryPath.h"

#include <algorithm>

#include "platform/base/Utf8.h"
#include "platform/base/ZipArchive.h"

namespace base::zip {
namespace {

Error unsafe(std::string_view storedName, std::string_view why) {
    std::string shown(storedName.substr(0, 200));
    std::replace(shown.begin(), shown.end(), '\0', '?');
    return Error(std::string(ZipArchive::kErrorDomain), ZipArchive::kUnsafeEntry,
                 "unsafe entry \"" + shown + "\": " + std::string(why));
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8::sequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string join(const std::vector<std::string>& parts, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out.push_back('/');
        out += parts[i];
    }
    return out;
}

// "C:", "c:x": a Windows drive, absolute or drive-relative.
bool startsWithDrive(std::string_view part) {
    return part.size() >= 2 && part[1] == ':' &&
           ((part[0] >= 'a' && part[0] <= 'z') || (part[0] >= 'A' && part[0] <= 'Z'));
}

} // namespace

std::string EntryPath::relative() const { return join(parts, parts.size()); }

std::vector<std::string> EntryPath::parents() const {
    std::vector<std::string> out;
    for (std::size_t count = 1; count < parts.size(); ++count) out.push_back(join(parts, count));
    return out;
}

Result<EntryPath> safeEntryPath(std::string_view storedName) {
    if (storedName.empty()) return unsafe(storedName, "empty name");
    if (storedName.find('\0') != std::string_view::npos) return unsafe(storedName, "NUL in name");
    if (!isValidUtf8(storedName)) return unsafe(storedName, "name is not UTF-8");
    std::string name(storedName);
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name.front() == '/') return unsafe(storedName, "absolute path");

    EntryPath path;
    path.directory = name.back() == '/';
    for (std::string_view part : split(name)) {
        if (part.empty() || part == ".") continue;
        if (part == "..") return unsafe(storedName, "\"..\" step");
        if (path.parts.empty() && startsWithDrive(part)) return unsafe(storedName, "absolute path");
        path.parts.emplace_back(part);
    }
    if (path.parts.empty() && !path.directory) return unsafe(storedName, "no file name");
    return path;
}

bool linkTargetStaysInside(const EntryPath& link, std::string_view target,
                           const std::function<bool(const std::string&)>& isLink) {
    if (target.empty() || target.front() == '/' || target.find('\0') != std::string_view::npos) return false;
    if (link.parts.empty()) return false;
    std::vector<std::string> at(link.parts.begin(), link.parts.end() - 1); // the link's folder
    std::vector<std::string_view> steps;
    for (std::string_view part : split(target)) {
        if (!part.empty() && part != ".") steps.push_back(part);
    }
    if (steps.empty()) return false; // the link's own folder: a loop, never a file
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == "..") {
            if (at.empty()) return false;
            at.pop_back();
            continue;
        }
        at.emplace_back(steps[i]);
        const bool last = i + 1 == steps.size();
        if (!last && isLink(join(at, at.size()))) return false;
    }
    return true;
}

} // namespace base::zip
