#pragma once

// The viewer as the check-in lists show their own row: a copy of the current
// user taken on the main thread, so that items parsed on a worker queue never
// read the profile there.

#include <cstdint>
#include <memory>

namespace base {
class String;
}

struct QVFGCheckinViewer {
    std::shared_ptr<base::String> uid;
    std::shared_ptr<base::String> name;
    std::shared_ptr<base::String> avatarURL;
    std::uint64_t level = 0;

    // The current user now; main thread only (empty elsewhere or signed out).
    static QVFGCheckinViewer capture();
    // The viewer a parse on this thread uses: the innermost Scope's, else on
    // the main thread the current user, else nobody.
    static QVFGCheckinViewer forParse();

    // Hands a snapshot to the parses run on this thread while it lives.
    class Scope {
    public:
        explicit Scope(const QVFGCheckinViewer& viewer);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const QVFGCheckinViewer* previous_;
    };
};
