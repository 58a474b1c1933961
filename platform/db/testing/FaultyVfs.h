#pragma once

#include <string>

namespace db::testing {

// A SQLite file system over the default one that can be told to fail every
// write as a full disk would. Registered on first use; open a queue with
// Options{.vfs = FaultyVfs::name()}.
class FaultyVfs {
public:
    static const std::string& name();
    static void setDiskFull(bool full);
};

// Makes the disk full for the life of the object.
class ScopedFullDisk {
public:
    ScopedFullDisk() { FaultyVfs::setDiskFull(true); }
    ~ScopedFullDisk() { FaultyVfs::setDiskFull(false); }
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;
};

} // namespace db::testing
