#include "app/Tools/Category/BaseModel.h"

#include <filesystem>
#include <optional>

#include <spdlog/spdlog.h>

#include "app/Tools/Category/KeyedUnarchiverQVAdd.h"
#include "platform/base/AppFolders.h"
#include "platform/base/ClassRegistration.h"
#include "platform/base/Error.h"
#include "platform/base/KeyedArchiver.h"

QV_REGISTER_CLASS(BaseModel, QV_CLASS_METHOD(supportsSecureCoding))

namespace {

// The archive file of `key`, or nothing when the key could name a file
// outside Documents.
std::optional<std::filesystem::path> archivePath(std::string_view key) {
    bool plainName = !key.empty() && key != "." && key != ".." && key.find('/') == std::string_view::npos &&
                     key.find('\0') == std::string_view::npos;
    if (!plainName) {
        spdlog::warn("BaseModel: archive key \"{}\" is no plain file name; refused", key);
        return std::nullopt;
    }
    return base::AppFolders::documents() / std::string(key);
}

} // namespace

void BaseModel::encodeWithCoder(base::KeyedArchiver&) const {}

bool BaseModel::initWithCoder(base::KeyedUnarchiver&) { return true; }

bool BaseModel::saveStateWithKey(std::string_view key) const {
    auto path = archivePath(key);
    if (!path) return false;
    base::ObjectPtr me = self();
    if (!me) {
        spdlog::warn("BaseModel: only a model held by a shared pointer can be saved");
        return false;
    }
    auto written = base::KeyedArchiver::archiveRootObjectToFile(me, *path);
    if (!written.ok()) {
        spdlog::warn("BaseModel: saving \"{}\" failed: {}", key, written.error().description());
        return false;
    }
    return true;
}

base::ObjectPtr BaseModel::recoverArchivedObject(std::string_view key, const AllowedClasses& allowed) {
    auto path = archivePath(key);
    if (!path) return nullptr;
    return unarchiveObjectWithFile(*path, allowed);
}
